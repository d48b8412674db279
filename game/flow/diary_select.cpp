// The diary-selection screens: their opening, their frames, the step that ends each frame, and the
// two entries that take the chosen slot into play.
#include "game/engine/frame.h"
#include "game/engine/nmi.h"
#include "game/engine/palette.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/flow/diary.h"
#include "game/flow/flow.h"
#include "game/flow/modes.h"
#include "game/flow/play.h"
#include "game/flow/scene.h"
#include "game/flow/title.h"
#include "machine/rc.h"

namespace {

constexpr u8 SCROLL_WORDS = 6;                 // BG1 to BG3, X and Y, from w_bg1_scroll_x on

// Call sites of the routines below (bank $82).
constexpr u16 SITE_OPEN_SCREEN = 0xE1F5, SITE_OPEN_SLOT = 0xE1FC, SITE_OPEN_MUSIC = 0xE212;
constexpr u16 SITE_OPEN_BLANK = 0xE215, SITE_OPEN_WAIT = 0xE219;
constexpr u16 SITE_WAIT_PC = 0xE23A;           // where a frame waits for V-blank
constexpr u16 SITE_TICK = 0xE245, SITE_DISPATCH = 0xE249, SITE_HEADER = 0xE258, SITE_SLOT = 0xE25E;
constexpr u16 SITE_BACK_LEAVE = 0xE29A, SITE_BACK_CLEAR = 0xE29D, SITE_BACK_MODE = 0xE2A4;
constexpr u16 SITE_BACK_STATE = 0xE2B1, SITE_BACK_PICTURE = 0xE2B8, SITE_BACK_MENU = 0xE2C0;
constexpr u16 SITE_BACK_PALETTE = 0xE2C6, SITE_BACK_CGRAM = 0xE2CC, SITE_BACK_MUSIC = 0xE2CF;
constexpr u16 SITE_BACK_BLANK = 0xE2D2, SITE_BACK_WAIT = 0xE2D6;
constexpr u16 SITE_LOAD = 0xE7EF, SITE_LOAD_PLAY = 0xE7F3;
constexpr u16 SITE_NEW_GAME = 0xE7FC, SITE_NEW_GAME_PLAY = 0xE800;

// Every select screen starts each visit with fade_to set to stay and with both the hold counter
// and the redraw flag cleared.
void select_dp_clear(u8* wram, CpuRegs* cpu) {
    dp_wr8(wram, cpu, w_fade_to, TITLE_SELECT_STAY);
    dp_wr8(wram, cpu, w_title_hold, 0);
    dp_wr8(wram, cpu, w_title_redraw, 0);
}

// The body shared by both screens' frames; `header` rereads the slot's header on a cursor move.
void select_frame(u8* wram, CpuRegs* cpu, bool header, u32 stay, u32 chosen) {
    // NMI handling is repeated with the M flag set until the V-blank flag turns nonzero.
    while (dp_rd8(wram, cpu, w_vblank_flag) == 0)
        nmi_enter(wram, cpu, SITE_WAIT_PC, static_cast<u8>(cpu->p | CPU_P_M));
    dp_wr16(wram, cpu, w_dma_budget, FRAME_DMA_BUDGET);
    rc_call_long(wram, cpu, SITE_TICK, TITLE_PAL_BANK, pal_anim_tick);
    rc_call_long(wram, cpu, SITE_DISPATCH, MODE_BANK, mode_dispatch);
    // The redraw flag is cleared before drawing, so each request gives one redraw. On the new-game
    // screen, diary_header_read also overwrites w_year, w_season and w_day, and sets w_player_name
    // for a slot that holds a diary.
    if (dp_rd8(wram, cpu, w_title_redraw) != 0) {
        dp_wr8(wram, cpu, w_title_redraw, 0);
        if (header) {
            cpu->a = wram_rd8(wram, w_diary_slot);
            rc_call_long(wram, cpu, SITE_HEADER, DIARY_BANK, diary_header_read);
        }
        cpu->a = wram_rd8(wram, w_diary_slot);
        rc_call_short(wram, cpu, SITE_SLOT, title_slot_show);
    }
    title_diary_select_step(wram, cpu, stay, chosen);
}

// Back to the title: its picture rebuilt with the menu scene, faded in.
void select_back(u8* wram, CpuRegs* cpu) {
    rc_call_short(wram, cpu, SITE_BACK_LEAVE, title_leave);
    rc_call_long(wram, cpu, SITE_BACK_CLEAR, VDMA_BANK, vdma_vram_clear);
    cpu->a = TITLE_PICTURE_SETUP;
    rc_call_long(wram, cpu, SITE_BACK_MODE, VDMA_BANK, vdma_ppu_mode_setup);
    for (u32 place : {w_bg1_scroll_x, w_bg1_scroll_y, w_bg2_scroll_x, w_bg2_scroll_y}) wram_wr16(wram, place, 0);
    rc_call_short(wram, cpu, SITE_BACK_STATE, title_play_state_clear);
    dp_wr8(wram, cpu, w_map_id, TITLE_SCENE_PICTURE);
    rc_call_long(wram, cpu, SITE_BACK_PICTURE, SCENE_BANK, scene_load);
    dp_wr8(wram, cpu, w_map_id, TITLE_SCENE_MENU);
    rc_call_long(wram, cpu, SITE_BACK_MENU, SCENE_BANK, scene_load);
    cpu->a = TITLE_PAL_PICTURE;
    rc_call_long(wram, cpu, SITE_BACK_PALETTE, TITLE_PAL_BANK, pal_load_scene);
    cpu->a = TITLE_CGRAM_PICTURE;
    rc_call_short(wram, cpu, SITE_BACK_CGRAM, title_cgram_upload);
    rc_call_short(wram, cpu, SITE_BACK_MUSIC, title_music_start);
    rc_call_long(wram, cpu, SITE_BACK_BLANK, VDMA_BANK, vdma_blank_off);
    rc_call_long(wram, cpu, SITE_BACK_WAIT, NMI_BANK, nmi_wait_frame);
    title_fade(wram, cpu, 1, 1, 15, nmi_fade_in);
    // Setting the title state and fade_to, and zeroing the idle counter, makes the title frame
    // start over as if newly entered.
    dp_wr8(wram, cpu, w_title_state, TITLE_STATE_MENU_APPEARING);
    dp_wr8(wram, cpu, w_fade_to, TITLE_SELECT_STAY);
    dp_wr16(wram, cpu, w_title_idle, 0);
}

}  // namespace

// This opens the continue screen with y = 1, shows the preselected slot, zeroes all six scroll
// words and fades in. It then runs the first frame directly instead of waiting for the frame loop.
void title_continue_open(u8* wram, CpuRegs* cpu) {
    cpu->y = 1;
    rc_call_short(wram, cpu, SITE_OPEN_SCREEN, title_diary_screen_open);
    cpu->a = wram_rd8(wram, w_diary_slot);
    rc_call_short(wram, cpu, SITE_OPEN_SLOT, title_slot_show);
    for (u32 i = 0; i < SCROLL_WORDS; ++i) wram_wr16(wram, w_bg1_scroll_x + 2 * i, 0);
    rc_call_short(wram, cpu, SITE_OPEN_MUSIC, title_music_start);
    rc_call_long(wram, cpu, SITE_OPEN_BLANK, VDMA_BANK, vdma_blank_off);
    rc_call_long(wram, cpu, SITE_OPEN_WAIT, NMI_BANK, nmi_wait_frame);
    title_fade(wram, cpu, 3, 3, 15, nmi_fade_in);
    select_dp_clear(wram, cpu);
    title_continue_frame(wram, cpu);
}

void title_continue_entry(u8* wram, CpuRegs* cpu) {
    title_continue_frame(wram, cpu);
}

void title_new_game_entry(u8* wram, CpuRegs* cpu) {
    title_new_game_frame(wram, cpu);
}

// The continue screen passes header = false, so a cursor move only redraws the slot view. The
// new-game screen rereads the header of the slot shown.
void title_continue_frame(u8* wram, CpuRegs* cpu) {
    select_frame(wram, cpu, false, TITLE_CONTINUE_ADDRESS, TITLE_CONTINUE_LOAD_ADDRESS);
}

void title_new_game_frame(u8* wram, CpuRegs* cpu) {
    select_frame(wram, cpu, true, TITLE_NEW_GAME_ADDRESS, TITLE_NEW_GAME_BEGIN_ADDRESS);
}

// BG2 drifts one pixel right and one pixel up every second frame: w_title_hold counts 0, 1, and on
// reaching 1 it is reset and the scroll moves. Example: after 4 frames, x has grown by 2 and y has
// shrunk by 2.
void title_diary_select_step(u8* wram, CpuRegs* cpu, u32 stay, u32 chosen) {
    if (dp_rd8(wram, cpu, w_title_hold) == 1) {
        dp_wr8(wram, cpu, w_title_hold, 0);
        wram_wr16(wram, w_bg2_scroll_x, static_cast<u16>(wram_rd16(wram, w_bg2_scroll_x) + 1));
        wram_wr16(wram, w_bg2_scroll_y, static_cast<u16>(wram_rd16(wram, w_bg2_scroll_y) - 1));
    } else {
        dp_wr8(wram, cpu, w_title_hold, static_cast<u8>(dp_rd8(wram, cpu, w_title_hold) + 1));
    }
    // fade_to decides the next frame. "Back" rebuilds the title and goes to the title frame.
    // "Taken" goes to the chosen address without clearing w_vblank_flag. Anything else stays on
    // this screen.
    switch (dp_rd8(wram, cpu, w_fade_to)) {
    case TITLE_SELECT_BACK:
        select_back(wram, cpu);
        dp_wr8(wram, cpu, w_vblank_flag, 0);
        frame_next_address = TITLE_FRAME_ADDRESS;
        return;
    case TITLE_SELECT_TAKEN:
        frame_next_address = chosen;
        return;
    default:
        dp_wr8(wram, cpu, w_vblank_flag, 0);
        frame_next_address = stay;
        return;
    }
}

// The slot on the cursor is loaded into the game variables before play is entered. Nothing checks
// the slot here first.
void title_continue_load(u8* wram, CpuRegs* cpu) {
    cpu->a = wram_rd8(wram, w_diary_slot);
    rc_call_long(wram, cpu, SITE_LOAD, DIARY_BANK, diary_load);
    rc_call_short(wram, cpu, SITE_LOAD_PLAY, frame_play_enter);
}

// The fresh-game variables are set before play is entered. Battery RAM is left untouched until the
// first bedtime save.
void title_new_game_begin(u8* wram, CpuRegs* cpu) {
    rc_call_long(wram, cpu, SITE_NEW_GAME, DIARY_BANK, diary_new_game);
    rc_call_short(wram, cpu, SITE_NEW_GAME_PLAY, frame_play_enter);
}
