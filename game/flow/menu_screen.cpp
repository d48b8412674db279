// The name-entry screen (bank $82): its opening, its frames and its leaving.
#include "game/engine/frame.h"
#include "game/engine/nmi.h"
#include "game/engine/palette.h"
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/sprite.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/flow/diary.h"
#include "game/flow/flow.h"
#include "game/flow/front_draw.h"
#include "game/flow/menu.h"
#include "game/flow/modes.h"
#include "game/flow/scene.h"
#include "game/flow/text.h"
#include "game/flow/title.h"
#include "machine/rc.h"

namespace {

// menu_open's calls.
constexpr u16 SITE_PICK = 0xE813, SITE_STOP_SLOW = 0xE817, SITE_BLANK_ON = 0xE82C;
constexpr u16 SITE_VRAM_CLEAR = 0xE830, SITE_ANIM_CLEAR = 0xE834, SITE_TILES_RESET = 0xE838;
constexpr u16 SITE_RECORDS_RESET = 0xE83C, SITE_SETUP = 0xE85B, SITE_SCENE = 0xE861, SITE_PALETTE = 0xE868;
constexpr u16 SITE_CGRAM_LOW = 0xE889, SITE_CGRAM_HIGH = 0xE8AA, SITE_FLUSH = 0xE8AE;
constexpr u16 SITE_EFFECTS_CLEAR = 0xE8B2, SITE_CREATE = 0xE8DA, SITE_BLOCKS = 0xE8E2, SITE_LINES = 0xE8E6;
constexpr u16 SITE_MUSIC = 0xE8FC, SITE_BLANK_OFF = 0xE90E;
constexpr u16 SITE_WAIT = 0xE912, SITE_FIRST_FRAME = 0xE95C;
// menu_frame's.
constexpr u16 SITE_VBLANK_WAIT = 0xE961, SITE_BLINK = 0xE98B, SITE_MODE = 0xE993, SITE_DRAW = 0xE9B6;
constexpr u16 SITE_POS_SET = 0xE9F9, SITE_ANIM_TICK = 0xE9FD, SITE_TILES_STREAM = 0xEA01, SITE_OAM = 0xEA05;
// menu_leave's.
constexpr u16 SITE_LEAVE_BLANK = 0xEA2E, SITE_LEAVE_VRAM = 0xEA32;
constexpr u16 SITE_LEAVE_CGRAM = 0xEA36;
// menu_name_player's.
constexpr u16 SITE_NAME_PLAYER_OPEN = 0xEA44;

// mode_dispatch is called in the mode bank.
constexpr u8 MODE_BANK_DISPATCH = MODE_BANK;
constexpr u8 PAL_CALL_BANK = 0x80;

// One of the two CGRAM halves, queued on `channel`.
void cgram_half_queue(u8* wram, CpuRegs* cpu, u8 channel, u32 source, u16 index, u16 site) {
    // The queue reads its channel, B-bus target and 24-bit source from the direct page, the first
    // CGRAM index from x and the byte count from y. menu_open queues the low half at index 0 and
    // the high half at 128.
    dp_wr8(wram, cpu, w_dmaq_channel, channel);
    dp_wr8(wram, cpu, w_dmaq_bbus, VDMA_BBUS_CGRAM);
    dp_wr24(wram, cpu, w_src_ptr, source);
    cpu->x = index;
    cpu->y = MENU_CGRAM_HALF_BYTES;
    rc_call_long(wram, cpu, site, VDMA_BANK, vdma_queue);
}

// The cursor sprite over cell 0 of page 0.
void cursor_create(u8* wram, CpuRegs* cpu) {
    // The start values follow MENU_DP_SAVE's order (animation, flags, x, y). Each is set both in
    // the direct page for spr_create and in w_name_cursor_state, the copy that menu_frame restores
    // every frame.
    const u16 start[4] = {MENU_CURSOR_ANIM, 0, MENU_CURSOR_X, MENU_CURSOR_Y};
    for (u32 i = 0; i < MENU_DP_SAVE.size(); ++i) {
        dp_wr16(wram, cpu, MENU_DP_SAVE[i].dp, start[i]);
        wram_wr16(wram, MENU_DP_SAVE[i].wram, start[i]);
    }
    dp_wr16(wram, cpu, w_spr_user, 0);
    rc_call_long(wram, cpu, SITE_CREATE, SPR_BANK, spr_create);
    // spr_create leaves the new record in w_spr_record, and it is kept so every frame can hand it
    // back to spr_pos_set.
    wram_wr16(wram, w_name_cursor_sprite, dp_rd16(wram, cpu, w_spr_record));
}

// The position being typed blinks between the blank and the letter cell, 20 frames each.
void blink(u8* wram, CpuRegs* cpu) {
    // A full name has no position left to blink.
    if (wram_rd8(wram, w_name_pos) == NAME_LETTERS) return;
    u8 b = wram_rd8(wram, w_blink_timer);
    // The timer byte holds a phase bit and a frame count. When the count reaches NAME_BLINK_FRAMES
    // it drops to 0 and the phase flips, so each phase is drawn with counts 0 to NAME_BLINK_FRAMES
    // - 1. A timer of 0 starts in the letter-cell phase.
    if ((b & ~NAME_BLINK_PHASE) == NAME_BLINK_FRAMES) b = static_cast<u8>((b & NAME_BLINK_PHASE) ^ NAME_BLINK_PHASE);
    wram_wr8(wram, w_blink_timer, b);
    cpu->a = (b & NAME_BLINK_PHASE) ? DIARY_GLYPH_BLANK : GLYPH_LETTER_CELL;
    rc_call_long(wram, cpu, SITE_BLINK, MENU_BANK, menu_letter_draw);
    wram_wr8(wram, w_blink_timer, static_cast<u8>(wram_rd8(wram, w_blink_timer) + 1));
}

// The background drifts one pixel right and up every second frame.
void drift(u8* wram, const CpuRegs* cpu) {
    // w_title_hold works as a frame toggle here: 0 becomes 1, and at 1 it goes back to 0 and the
    // scroll moves by x + 1 and y - 1.
    const u8 hold = dp_rd8(wram, cpu, w_title_hold);
    if (hold == 1) {
        dp_wr8(wram, cpu, w_title_hold, 0);
        wram_wr16(wram, w_bg2_scroll_x, static_cast<u16>(wram_rd16(wram, w_bg2_scroll_x) + 1));
        wram_wr16(wram, w_bg2_scroll_y, static_cast<u16>(wram_rd16(wram, w_bg2_scroll_y) - 1));
    } else {
        dp_wr8(wram, cpu, w_title_hold, static_cast<u8>(hold + 1));
    }
}

}  // namespace

// Each pair ties a direct-page sprite field to its saved word. menu_draw rewrites the x and y
// words from the cell under the cursor, which is how the cursor sprite follows the cell.
const std::array<MenuDpPair, 4> MENU_DP_SAVE = {{
    {w_spr_anim, w_name_cursor_state + 0},
    {w_spr_flags, w_name_cursor_state + 2},
    {w_spr_x, w_name_cursor_state + 4},
    {w_spr_y, w_name_cursor_state + 6},
}};

void menu_open(u8* wram, CpuRegs* cpu) {
    dp_wr8(wram, cpu, w_map_id, MENU_SCENE);
    rc_call_long(wram, cpu, SITE_PICK, SND_PICK_BANK, snd_music_pick_for_map);
    rc_call_long(wram, cpu, SITE_STOP_SLOW, SND_BANK, snd_music_stop_if_changed_slow);
    title_fade(wram, cpu, 15, 3, 1, nmi_fade_out);
    rc_call_long(wram, cpu, SITE_BLANK_ON, VDMA_BANK, vdma_blank_on);
    rc_call_long(wram, cpu, SITE_VRAM_CLEAR, VDMA_BANK, vdma_vram_clear);
    rc_call_long(wram, cpu, SITE_ANIM_CLEAR, PAL_CALL_BANK, pal_anim_clear_all);
    rc_call_long(wram, cpu, SITE_TILES_RESET, SPR_BANK, spr_tiles_reset);
    rc_call_long(wram, cpu, SITE_RECORDS_RESET, SPR_BANK, spr_records_reset);

    // The flag word is kept and zeroed while the screen runs, and menu_frame puts it back just
    // before the exit.
    wram_wr16(wram, w_state_flags_saved, wram_rd16(wram, w_state_flags));
    wram_wr16(wram, w_state_flags, 0);
    wram_wr16(wram, w_action_sprite, 0);
    // Mode 5 makes mode_dispatch run menu_input each frame.
    wram_wr8(wram, w_mode, MODE_NAME_ENTRY);

    cpu->a = MENU_PPU_SETUP;
    rc_call_long(wram, cpu, SITE_SETUP, VDMA_BANK, vdma_ppu_mode_setup);
    rc_call_long(wram, cpu, SITE_SCENE, SCENE_BANK, scene_load);
    cpu->a = MENU_SCENE_PALETTE;
    rc_call_long(wram, cpu, SITE_PALETTE, PAL_CALL_BANK, pal_load_scene);
    cgram_half_queue(wram, cpu, 0, MENU_CGRAM_LOW, 0, SITE_CGRAM_LOW);
    cgram_half_queue(wram, cpu, 1, MENU_CGRAM_HIGH, 128, SITE_CGRAM_HIGH);
    // This flush sends the two queued CGRAM halves.
    rc_call_long(wram, cpu, SITE_FLUSH, VDMA_BANK, vdma_flush);
    rc_call_long(wram, cpu, SITE_EFFECTS_CLEAR, SPR_OBJECT_BANK, spr_effects_clear);

    cursor_create(wram, cpu);
    rc_call_long(wram, cpu, SITE_BLOCKS, FRONT_BANK, scene_blocks_draw);
    rc_call_long(wram, cpu, SITE_LINES, FRONT_BANK, scene_text_lines_draw);
    // Zeroes each 16-bit word from w_bg1_scroll_x through w_bg3_scroll_y, both included.
    for (u32 s = w_bg1_scroll_x; s <= w_bg3_scroll_y; s += 2) wram_wr16(wram, s, 0);
    rc_call_short(wram, cpu, SITE_MUSIC, title_music_start);
    rc_call_long(wram, cpu, SITE_BLANK_OFF, VDMA_BANK, vdma_blank_off);
    rc_call_long(wram, cpu, SITE_WAIT, NMI_BANK, nmi_wait_frame);
    title_fade(wram, cpu, 3, 3, 15, nmi_fade_in);

    // The entry state is reset only after the fade-in. The name starts as NAME_LETTERS blanks at
    // position 0, page 0, cell 0.
    wram_wr16(wram, w_name_cursor, 0);
    wram_wr8(wram, w_name_page, 0);
    wram_wr8(wram, w_name_pos, 0);
    wram_wr8(wram, w_blink_timer, 0);
    for (u32 i = 0; i < NAME_LETTERS; ++i) wram_wr8(wram, w_name_entry + i, DIARY_GLYPH_BLANK);
    dp_wr8(wram, cpu, w_fade_to, 0);
    dp_wr8(wram, cpu, w_title_hold, 0);
    dp_wr8(wram, cpu, w_title_redraw, 0);
    // The first frame runs here, and later ones come through frame_next_address, which menu_frame
    // sets to MENU_FRAME_ADDRESS.
    rc_call_short(wram, cpu, SITE_FIRST_FRAME, menu_frame);
}

void menu_frame_entry(u8* wram, CpuRegs* cpu) {
    menu_frame(wram, cpu);
}

void menu_frame(u8* wram, CpuRegs* cpu) {
    while (dp_rd8(wram, cpu, w_vblank_flag) == 0) nmi_enter(wram, cpu, SITE_VBLANK_WAIT, static_cast<u8>(cpu->p | CPU_P_M));
    dp_wr16(wram, cpu, w_dma_budget, FRAME_DMA_BUDGET);
    blink(wram, cpu);
    // Runs menu_input, which may set NAME_PAGE_DONE.
    rc_call_long(wram, cpu, SITE_MODE, MODE_BANK_DISPATCH, mode_dispatch);

    if (wram_rd8(wram, w_name_page) == NAME_PAGE_DONE) {
        // Finished: the flag word back, and on to the exit of what is named (w_vblank_flag stays set).
        wram_wr16(wram, w_state_flags, wram_rd16(wram, w_state_flags_saved));
        const u8 target = wram_rd8(wram, w_name_target);
        // Targets 0-6 reach their exit through the next frame address. Any other target leaves at
        // once through menu_exit_none, which stores no name.
        if (target < MENU_EXIT_TABLE.size())
            frame_next_address = MENU_EXIT_TABLE[target];
        else
            menu_exit_none(wram, cpu);
        return;
    }
    // menu_draw copies the cell's x and y into the saved cursor state, and the next line loads
    // that state into the direct page for the sprite calls.
    rc_call_short(wram, cpu, SITE_DRAW, menu_draw);
    drift(wram, cpu);
    for (const MenuDpPair& pair : MENU_DP_SAVE) dp_wr16(wram, cpu, pair.dp, wram_rd16(wram, pair.wram));
    dp_wr16(wram, cpu, w_spr_record, wram_rd16(wram, w_name_cursor_sprite));
    rc_call_long(wram, cpu, SITE_POS_SET, SPR_BANK, spr_pos_set);
    rc_call_long(wram, cpu, SITE_ANIM_TICK, SPR_BANK, spr_anim_tick);
    rc_call_long(wram, cpu, SITE_TILES_STREAM, SPR_BANK, spr_tiles_stream);
    rc_call_long(wram, cpu, SITE_OAM, SPR_BANK, spr_oam_build);
    // Cleared so that the next frame waits for the flag to be set again.
    dp_wr8(wram, cpu, w_vblank_flag, 0);
    frame_next_address = MENU_FRAME_ADDRESS;
}

// Each exit calls this first, before it stores the name.
void menu_leave(u8* wram, CpuRegs* cpu) {
    title_fade(wram, cpu, 15, 3, 1, nmi_fade_out);
    rc_call_long(wram, cpu, SITE_LEAVE_BLANK, VDMA_BANK, vdma_blank_on);
    rc_call_long(wram, cpu, SITE_LEAVE_VRAM, VDMA_BANK, vdma_vram_clear);
    rc_call_long(wram, cpu, SITE_LEAVE_CGRAM, VDMA_BANK, vdma_cgram_clear);
}

void menu_name_player(u8* wram, CpuRegs* cpu) {
    // Target 0 selects entry 0 of MENU_EXIT_TABLE once the name is finished.
    wram_wr8(wram, w_name_target, 0);
    rc_call_short(wram, cpu, SITE_NAME_PLAYER_OPEN, menu_open);
}
