// The camera: placement from the player, BG2's ways of following it, the scripted shift, and the
// scroll-in to an area's entry point.
#include "game/engine/scroll.h"

#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"

namespace {

constexpr u16 CAMERA_PLAYER_OFFSET = 128;  // the player's screen position away from the limits
constexpr u8 MAP_BG2_FIXED = 38;
constexpr u8 MAP_BG2_HALF_SPEED_FIRST = 49;
constexpr u16 STATE_BG2_WITH_CAMERA = 0x0002, STATE_BG2_DRIFT = 0x0004,
              STATE_BG2_WITH_CAMERA_TOO = 0x0008;
constexpr u8 BG2_DRIFT_PERIOD = 10;

struct CameraAxis {
    u32 player, lo, hi, camera, screen, accumulator;
};
constexpr CameraAxis AXIS_X = {w_player_x, w_camera_min_x, w_camera_max_x,
                               w_camera_x, w_player_screen_x, w_scroll_acc_x};
constexpr CameraAxis AXIS_Y = {w_player_y, w_camera_min_y, w_camera_max_y,
                               w_camera_y, w_player_screen_y, w_scroll_acc_y};

void camera_place_axis(u8* wram, CpuRegs* cpu, const CameraAxis& ax) {
    const u16 p = dp_rd16(wram, cpu, ax.player);
    const u16 lo = dp_rd16(wram, cpu, ax.lo);
    const u16 hi = dp_rd16(wram, cpu, ax.hi);
    const u16 t = static_cast<u16>(p - CAMERA_PLAYER_OFFSET);
    if (static_cast<i16>(t - lo) <= 0 || t < lo) {
        dp_wr16(wram, cpu, ax.camera, lo);
        wram_wr16(wram, ax.screen, static_cast<u16>(p - lo));
        dp_wr8(wram, cpu, ax.accumulator, 0);
    } else if (t < hi) {
        dp_wr16(wram, cpu, ax.camera, t);
        wram_wr16(wram, ax.screen, CAMERA_PLAYER_OFFSET);
    } else {
        dp_wr16(wram, cpu, ax.camera, hi);
        wram_wr16(wram, ax.screen, static_cast<u16>(p - hi));
        dp_wr8(wram, cpu, ax.accumulator, 8);
    }
}

// The drifting BG2: the shadow of the move's axis follows the move while the camera is off its
// limits, and every tenth call BG2 drifts one pixel right and up.
void camera_bg2_drift(u8* wram, CpuRegs* cpu) {
    const u16 facing = dp_rd16(wram, cpu, w_player_facing);
    const CameraAxis& ax = facing < 2 ? AXIS_Y : AXIS_X;
    const u32 shadow = facing < 2 ? w_bg2_scroll_y : w_bg2_scroll_x;
    const u16 cam = dp_rd16(wram, cpu, ax.camera);
    if (cam != dp_rd16(wram, cpu, ax.lo) && cam != dp_rd16(wram, cpu, ax.hi)) {
        const u16 step = dp_rd16(wram, cpu, w_move_step);
        const u16 v = wram_rd16(wram, shadow);
        wram_wr16(wram, shadow, static_cast<u16>((facing & 1) ? v - step : v + step));
    }
    const u8 timer = static_cast<u8>(wram_rd8(wram, w_bg2_drift_timer) + 1);
    if (timer != BG2_DRIFT_PERIOD) {
        wram_wr8(wram, w_bg2_drift_timer, timer);
        return;
    }
    wram_wr8(wram, w_bg2_drift_timer, 0);
    wram_wr16(wram, w_bg2_scroll_x, static_cast<u16>(wram_rd16(wram, w_bg2_scroll_x) + 1));
    wram_wr16(wram, w_bg2_scroll_y, static_cast<u16>(wram_rd16(wram, w_bg2_scroll_y) - 1));
}

}  // namespace

void scroll_camera_place(u8* wram, CpuRegs* cpu) {
    camera_place_axis(wram, cpu, AXIS_X);
    camera_place_axis(wram, cpu, AXIS_Y);
}

void scroll_bg2_to_camera(u8* wram, CpuRegs* cpu) {
    wram_wr16(wram, w_bg2_scroll_x, dp_rd16(wram, cpu, w_camera_x));
    wram_wr16(wram, w_bg2_scroll_y, dp_rd16(wram, cpu, w_camera_y));
}

void scroll_camera_follow(u8* wram, CpuRegs* cpu) {
    const u8 map = dp_rd8(wram, cpu, w_map_id);
    if (map == MAP_BG2_FIXED) return;
    if (map >= MAP_BG2_HALF_SPEED_FIRST) {
        // BG2 follows horizontally, and at half speed vertically, while the camera Y is off its
        // limits.
        const u16 cam_y = dp_rd16(wram, cpu, w_camera_y);
        if (cam_y == dp_rd16(wram, cpu, w_camera_min_y) || cam_y == dp_rd16(wram, cpu, w_camera_max_y))
            return;
        wram_wr16(wram, w_bg2_scroll_x, dp_rd16(wram, cpu, w_camera_x));
        if (dp_rd16(wram, cpu, w_player_facing) < 2)
            wram_wr16(wram, w_bg2_scroll_y, static_cast<u16>(cam_y / 2 + 128));
        return;
    }
    const u16 flags = wram_rd16(wram, w_state_flags);
    if (flags & STATE_BG2_WITH_CAMERA)
        scroll_bg2_to_camera(wram, cpu);
    else if (flags & STATE_BG2_DRIFT)
        camera_bg2_drift(wram, cpu);
    else if (flags & STATE_BG2_WITH_CAMERA_TOO)
        scroll_bg2_to_camera(wram, cpu);
}

void scroll_shake_tick(u8* wram, CpuRegs* cpu) {
    const u8 timer = wram_rd8(wram, w_shake_timer);
    if (timer == 0) return;
    wram_wr8(wram, w_shake_timer, static_cast<u8>(timer - 1));
    const u16 x = static_cast<u16>(dp_rd16(wram, cpu, w_camera_x) + wram_rd16(wram, w_shake_step_x));
    dp_wr16(wram, cpu, w_camera_x, x);
    wram_wr16(wram, w_bg1_scroll_x, x);
    const u16 y = static_cast<u16>(dp_rd16(wram, cpu, w_camera_y) + wram_rd16(wram, w_shake_step_y));
    dp_wr16(wram, cpu, w_camera_y, y);
    // A camera above the map's top shows the top row instead.
    wram_wr16(wram, w_bg1_scroll_y, (y & 0x8000) ? 0 : y);
}

void scroll_run_to_entry(u8* wram, CpuRegs* cpu, u8 coord, u32 target, RcRoutine step) {
    // The entry is reached exactly when it lies a whole number of steps from the start; any other
    // entry ends the walk at the first step past it, and a walk that cannot advance ends at once.
    for (;;) {
        const u32 at = dp_rd16(wram, cpu, coord);
        const u16 goal = wram_rd16(wram, target);
        if (at >= goal) return;
        const u16 move = dp_rd16(wram, cpu, w_move_step);
        if (move == 0) return;
        const u32 next = at + move;
        dp_wr16(wram, cpu, coord, static_cast<u16>(next));
        scroll_camera_place(wram, cpu);
        step(wram, cpu);
        vdma_flush(wram, cpu);
        if (next > 0xFFFF) return;  // past the end of the coordinates: never reached
    }
}
