// The four scroll steps and their edge check.
#include "game/engine/scroll.h"

#include "game/engine/wram_map.h"

namespace {

// One axis and direction of a step.
struct ScrollStep {
    // DP address of the camera word.
    u8 camera;       // DP address of the camera word
    u32 shadow;      // BG1 scroll shadow
    u8 lo, hi;       // DP addresses of the limits
    // The accumulator is the DP address of the axis's position within its 8-pixel tile (0-7).
    bool forward;    // down or right: the accumulator adds
    u32 accumulator;
    // The drawer that streams one row or column when the accumulator crosses a tile boundary.
    RcRoutine draw;
};

// Down and up share the camera and limits; only the direction and the drawer differ.
constexpr ScrollStep STEP_DOWN = {0xF7, w_bg1_scroll_y, 0xEF, 0xF3, true, w_scroll_acc_y,
                                  scroll_draw_row_down};
constexpr ScrollStep STEP_UP = {0xF7, w_bg1_scroll_y, 0xEF, 0xF3, false, w_scroll_acc_y,
                                scroll_draw_row_up};
constexpr ScrollStep STEP_RIGHT = {0xF5, w_bg1_scroll_x, 0xED, 0xF1, true, w_scroll_acc_x,
                                   scroll_draw_col_right};
constexpr ScrollStep STEP_LEFT = {0xF5, w_bg1_scroll_x, 0xED, 0xF1, false, w_scroll_acc_x,
                                  scroll_draw_col_left};
// The DP addresses must be the low bytes of the wram_map names, since they are read through the
// direct page.
static_assert(STEP_DOWN.camera == (w_camera_y & 0xFF) && STEP_RIGHT.camera == (w_camera_x & 0xFF));
static_assert(STEP_DOWN.lo == (w_camera_min_y & 0xFF) && STEP_DOWN.hi == (w_camera_max_y & 0xFF));
static_assert(STEP_LEFT.lo == (w_camera_min_x & 0xFF) && STEP_LEFT.hi == (w_camera_max_x & 0xFF));

void scroll_step_run(u8* wram, CpuRegs* cpu, const ScrollStep& s) {
    // The edge check runs first: it writes the BG1 shadow and may lower w_move_step, so the
    // accumulator below adds the lowered step.
    scroll_edge_check(wram, cpu, s.camera, s.shadow, s.lo, s.hi, s.forward);
    // At a limit, or on a map without streaming, the accumulator stays as it is; the shadow has
    // already been written.
    if ((cpu->a & 0xFF) == 0) return;
    const u8 acc = dp_rd8(wram, cpu, s.accumulator);
    const u8 step = dp_rd8(wram, cpu, w_move_step);
    if (s.forward) {
        const u8 sum = static_cast<u8>(acc + step);
        // Example: accumulator 6 plus step 4 gives 10, so it becomes 2 and one row or column is
        // drawn.
        if (sum < 8) {
            dp_wr8(wram, cpu, s.accumulator, sum);
            return;
        }
        dp_wr8(wram, cpu, s.accumulator, static_cast<u8>(sum - 8));
    } else {
        const u8 diff = static_cast<u8>(acc - step);
        // Bit 7 set means the difference went below 0. Example: 2 - 3 = $FF, which becomes 7 and
        // draws.
        if (!(diff & 0x80)) {
            dp_wr8(wram, cpu, s.accumulator, diff);
            return;
        }
        dp_wr8(wram, cpu, s.accumulator, static_cast<u8>(diff + 8));
    }
    s.draw(wram, cpu);
}

}  // namespace

void scroll_edge_check(u8* wram, CpuRegs* cpu, u8 camera, u32 shadow, u8 lo, u8 hi, bool forward) {
    const u16 cam = dp_rd16(wram, cpu, camera);
    wram_wr16(wram, shadow, cam);
    const u16 high = dp_rd16(wram, cpu, hi);
    // On a limit the step is not lowered and a = 0.
    if (cam == dp_rd16(wram, cpu, lo) || cam == high) {
        cpu->a = 0;
        return;
    }
    // How far the camera can really have moved: from coordinate 0 forward, from the high limit
    // backward.
    const u16 reach = forward ? cam : static_cast<u16>(high - cam);
    // The step is only ever lowered here, never raised.
    if (reach < dp_rd16(wram, cpu, w_move_step)) dp_wr16(wram, cpu, w_move_step, reach);
    // Bit 0 of w_state_flags marks a streaming map.
    cpu->a = wram_rd16(wram, w_state_flags) & 1;
}

void scroll_step_down(u8* wram, CpuRegs* cpu) {
    scroll_step_run(wram, cpu, STEP_DOWN);
}

void scroll_step_up(u8* wram, CpuRegs* cpu) {
    scroll_step_run(wram, cpu, STEP_UP);
}

void scroll_step_right(u8* wram, CpuRegs* cpu) {
    scroll_step_run(wram, cpu, STEP_RIGHT);
}

void scroll_step_left(u8* wram, CpuRegs* cpu) {
    scroll_step_run(wram, cpu, STEP_LEFT);
}
