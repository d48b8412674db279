// Building a scene from its record: picture set-up, graphics, tile maps, camera and the scroll-in.
#include "base/debug_line.h"
#include "game/engine/eng_regs.h"
#include "game/engine/lz.h"
#include "game/engine/scroll.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/flow/scene.h"
#include "game/world/map_params.h"
#include "game/world/mpatch.h"
#include "game/world/tile_draw.h"

const SceneCalls SCENE_CALLS = {
    {TILE_FIELD_BANK, tile_redraw_field},
    {MPATCH_BANK, mpatch_run_for_map},
};

namespace {

constexpr u16 SITE_MODE = 0x9E1B;
constexpr u16 SITE_GFX_PTR = 0x9E6A, SITE_GFX_UNPACK = 0x9E6D, SITE_GFX_SEND = 0x9E8C;
constexpr u16 SITE_MAP_PTR = 0x9EA4, SITE_MAP_UNPACK = 0x9EC9, SITE_FIELD = 0x9ED3, SITE_PATCH = 0x9EE6;
constexpr u16 SITE_SEND_LEFT = 0x9F4B, SITE_SEND_RIGHT = 0x9F62;

// Scratch of the loader.
constexpr u32 GFX_LEFT = w_fade_from;     // DP $92: graphics blocks left
constexpr u32 MAPS_LEFT = w_fade_frames;  // DP $93: tile-map blocks left
constexpr u32 MAP_VRAM = w_scratch + 0xC;  // DP $8A: VRAM word address of the current tile map
constexpr u32 IMAGE_OFFSET = w_scratch;    // DP $7E: source offset in w_bg_map_image
constexpr u32 ROW_SKIP = w_scratch + 0x2;  // DP $80: row bytes - 64

constexpr u16 SCREEN_WORDS = 0x400;  // one 32 x 32 screen of the tile map
constexpr u16 ROW_SEND_BYTES = 64;   // 32 tile words

u8 rec8(u8* wram, const CpuRegs* cpu, u16 offset) {
    return rc_read8_dp18_y(wram, offset, cpu->db, cpu->d);
}

u16 rec16(u8* wram, const CpuRegs* cpu, u16 offset) {
    return static_cast<u16>(rec8(wram, cpu, offset) | (rec8(wram, cpu, static_cast<u16>(offset + 1)) << 8));
}

// Scene numbers refused: always shown, a few a run.
DebugChannel scene_refused_lines = debug_channel("scene: ", nullptr, 8);

void scene_refuse(u8 n) {
    debug_line(scene_refused_lines, "%u is not a scene number (0-95); nothing was loaded\n", n);
}

// Steps 2-4: picture set-up and state bits (field scenes), the classes and counts, the camera.
void scene_read_header(u8* wram, CpuRegs* cpu, u8 n) {
    const bool field = n < SCENE_FIRST_SHORT;
    if (field) {
        const u8 setup = rec8(wram, cpu, SCENE_REC_SETUP);
        wram_wr8(wram, w_scene_setup, setup);
        eng_set_a8(cpu, setup);
        rc_call_short(wram, cpu, SITE_MODE, vdma_ppu_mode_setup);
        u16 flags = static_cast<u16>(wram_rd16(wram, w_state_flags) | rec16(wram, cpu, SCENE_REC_STATE));
        if (wram_rd16(wram, w_event_word(1)) & EVENT1_CLOCK_STOPPED) flags &= static_cast<u16>(~STATE_CLOCK_MAP);
        wram_wr16(wram, w_state_flags, flags);
    }
    u16 y = field ? SCENE_REC_FULL_CLASS : 0;
    wram_wr8(wram, w_map_width_class, rec8(wram, cpu, y));
    const u8 class_b = rec8(wram, cpu, static_cast<u16>(y + 1));
    wram_wr8(wram, w_map_class_b, class_b);
    if (class_b >= 3) wram_wr16(wram, w_state_flags, wram_rd16(wram, w_state_flags) | STATE_STREAMING);
    dp_wr8(wram, cpu, GFX_LEFT, rec8(wram, cpu, static_cast<u16>(y + 2)));
    dp_wr8(wram, cpu, MAPS_LEFT, rec8(wram, cpu, static_cast<u16>(y + 3)));
    y = static_cast<u16>(y + 4);
    if (field) {
        const u32 limits[4] = {w_camera_min_x, w_camera_max_x, w_camera_min_y, w_camera_max_y};
        for (u32 i = 0; i < 4; ++i) dp_wr16(wram, cpu, limits[i], rec16(wram, cpu, static_cast<u16>(y + 2 * i)));
        y = static_cast<u16>(y + SCENE_REC_CAMERA_BYTES);
    }
    cpu->y = y;
}

// Step 5: each graphics block unpacked and sent whole, 8 KB.
void scene_load_graphics(u8* wram, CpuRegs* cpu) {
    while (dp_rd8(wram, cpu, GFX_LEFT) != 0) {
        const u16 vram = rec16(wram, cpu, cpu->y);
        cpu->y = static_cast<u16>(cpu->y + 2);
        rc_call_short(wram, cpu, SITE_GFX_PTR, vdma_ptr_list_read);
        rc_call_long(wram, cpu, SITE_GFX_UNPACK, LZ_BANK, scene_unpack);
        scene_send_now(wram, cpu, w_bg_map_image, vram, SCENE_GFX_BLOCK_BYTES, SITE_GFX_SEND);
        cpu->y = rc_pull16(wram, cpu);
        dp_wr8(wram, cpu, GFX_LEFT, static_cast<u8>(dp_rd8(wram, cpu, GFX_LEFT) - 1));
    }
}

// Step 6.2: the tile map into w_bg_map_image, as it lies or unpacked.
void scene_fill_image(u8* wram, CpuRegs* cpu) {
    if (!(wram_rd16(wram, w_state_flags) & STATE_RAW_TILE_MAPS)) {
        rc_call_long(wram, cpu, SITE_MAP_UNPACK, LZ_BANK, scene_unpack);
        return;
    }
    const u32 src = dp_rd24(wram, cpu, w_src_ptr);
    for (u32 off = 0; off < SCENE_IMAGE_BYTES; off += 2)
        wram_wr16(wram, w_bg_map_image + off, rc_read16(wram, (src + off) & 0xFFFFFF));
}

// Steps 6.5-6.6: the camera, the player and the streaming position at the map's corner.
void scene_reset_position(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_camera_x, 0);
    dp_wr16(wram, cpu, w_camera_y, 0);
    dp_wr16(wram, cpu, w_player_x, 0);
    dp_wr16(wram, cpu, w_player_y, 0);
    dp_wr16(wram, cpu, w_scroll_vram_col, 0x0410);
    dp_wr16(wram, cpu, w_scroll_map_col, 0);
    dp_wr16(wram, cpu, w_scroll_vram_row, 0x0A00);
    dp_wr16(wram, cpu, w_scroll_map_row, 0);
    dp_wr8(wram, cpu, w_scroll_acc_x, 0);
    dp_wr8(wram, cpu, w_scroll_acc_y, 0);
    const u8 width_class = wram_rd8(wram, w_map_width_class);
    const u16 row_bytes = rc_read16(wram, SCENE_ROW_BYTES_TABLE + 2u * width_class);
    dp_wr16(wram, cpu, w_scroll_row_bytes, row_bytes);
    dp_wr16(wram, cpu, ROW_SKIP, static_cast<u16>(row_bytes - ROW_SEND_BYTES));
    dp_wr16(wram, cpu, w_scroll_span, rc_read16(wram, SCENE_ROW_SPAN_TABLE + 2u * width_class));
    dp_wr16(wram, cpu, IMAGE_OFFSET, 0);
}

// Step 6.7: the image's top-left 64 x 64 tiles to the screens at DP $8A, in two halves of 32 rows;
// a field scene's tile map at $7000 gets the left-hand screens only.
void scene_send_tile_map(u8* wram, CpuRegs* cpu, u8 n) {
    const u16 base = dp_rd16(wram, cpu, MAP_VRAM);
    const bool right = n >= SCENE_FIRST_FRONT || base != SCENE_LEFT_ONLY_VRAM;
    u16 x = base;
    for (u32 half = 0; half < 2; ++half) {
        for (u32 row = 0; row < 32; ++row) {
            cpu->x = x;
            cpu->y = ROW_SEND_BYTES;
            rc_call_short(wram, cpu, SITE_SEND_LEFT, vdma_vram_send);
            dp_wr16(wram, cpu, IMAGE_OFFSET, static_cast<u16>(dp_rd16(wram, cpu, IMAGE_OFFSET) + ROW_SEND_BYTES));
            if (right) {
                cpu->x = static_cast<u16>(x + SCREEN_WORDS);
                rc_call_short(wram, cpu, SITE_SEND_RIGHT, vdma_vram_send);
            }
            dp_wr16(wram, cpu, IMAGE_OFFSET,
                    static_cast<u16>(dp_rd16(wram, cpu, IMAGE_OFFSET) + dp_rd16(wram, cpu, ROW_SKIP)));
            x = static_cast<u16>(x + 32);
        }
        if (right) x = static_cast<u16>(x + SCREEN_WORDS);
    }
    cpu->x = x;
}

// Step 6: one pass per tile-map block (at least one; a count of 0 makes 256).
void scene_load_tile_maps(u8* wram, CpuRegs* cpu, u8 n, const SceneCalls& calls) {
    do {
        dp_wr16(wram, cpu, MAP_VRAM, rec16(wram, cpu, cpu->y));
        cpu->y = static_cast<u16>(cpu->y + 2);
        rc_call_short(wram, cpu, SITE_MAP_PTR, vdma_ptr_list_read);
        scene_fill_image(wram, cpu);
        if (n <= SCENE_FARM_LAST)
            rc_call_long(wram, cpu, SITE_FIELD, calls.field_redraw.bank, calls.field_redraw.routine);
        if (dp_rd8(wram, cpu, MAPS_LEFT) == 1 && !(wram_rd16(wram, w_event_word(2)) & EVENT2_NO_PATCHES))
            rc_call_long(wram, cpu, SITE_PATCH, calls.map_patches.bank, calls.map_patches.routine);
        scene_reset_position(wram, cpu);
        scene_send_tile_map(wram, cpu, n);
        cpu->y = rc_pull16(wram, cpu);
        dp_wr8(wram, cpu, MAPS_LEFT, static_cast<u8>(dp_rd8(wram, cpu, MAPS_LEFT) - 1));
    } while (dp_rd8(wram, cpu, MAPS_LEFT) != 0);
}

}  // namespace

void vdma_ptr_list_read(u8* wram, CpuRegs* cpu) {
    const u16 y = cpu->y;
    const u32 ptr = rec16(wram, cpu, y) | (static_cast<u32>(rec8(wram, cpu, static_cast<u16>(y + 2))) << 16);
    dp_wr24(wram, cpu, w_src_ptr, ptr);
    dp_wr24(wram, cpu, w_dst_ptr, w_bg_map_image);
    cpu->y = static_cast<u16>(y + 3);
    // The advanced Y goes under the return address: the unpacker does not keep Y.
    const u16 ret = rc_pull16(wram, cpu);
    rc_push16(wram, cpu, cpu->y);
    rc_push16(wram, cpu, ret);
}

void scene_load(u8* wram, CpuRegs* cpu) {
    scene_load_with(wram, cpu, SCENE_CALLS);
}

void scene_load_with(u8* wram, CpuRegs* cpu, const SceneCalls& calls) {
    const u8 n = dp_rd8(wram, cpu, w_map_id);
    if (n >= SCENE_COUNT) {
        scene_refuse(n);
        return;
    }
    dp_wr16(wram, cpu, w_map_record, rc_read16(wram, MAP_PARAMS_TABLE + 2u * n));
    scene_read_header(wram, cpu, n);
    scene_load_graphics(wram, cpu);
    scene_load_tile_maps(wram, cpu, n, calls);
    if (n >= SCENE_FIRST_SHORT) return;
    // The scroll-in: from the corner to the entry point, columns first, then rows.
    dp_wr16(wram, cpu, w_move_step, SCENE_SCROLL_IN_STEP);
    scroll_run_to_entry(wram, cpu, static_cast<u8>(w_player_x), w_entry_x, scroll_step_right);
    scroll_run_to_entry(wram, cpu, static_cast<u8>(w_player_y), w_entry_y, scroll_step_down);
}
