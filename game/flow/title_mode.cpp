// The front end's field-mode handler (bank $84): the input routine of the title state, and the
// title's own input routines.
#include "game/engine/wram_map.h"
#include "game/farm/player.h"
#include "game/flow/flow.h"
#include "game/flow/modes.h"
#include "game/flow/title.h"
#include "machine/bus.h"
#include "machine/rc.h"

namespace {

constexpr u16 PLAYER_ACTION_HELD = 3;  // the scripted player is not moved in this action
constexpr u8 TITLE_ENTRIES = 3;
constexpr u16 SITE_SCRIPTED_PAD = 0xB00C;

// Start counts only once TITLE_EVENT0_LIT is set in event word 0; both tests are needed, and Start
// alone returns false.
bool lit_start(u8* wram) {
    const bool lit = wram_rd16(wram, w_event_word(0)) & TITLE_EVENT0_LIT;
    return lit && (wram_rd16(wram, w_joy1_pressed) & JOY_START);
}

// Any cursor move zeroes the idle count, so title_idle_test's comparison with TITLE_IDLE_FRAMES
// starts over. The cursor wraps: down from 2 gives 0, up from 0 gives 2.
void cursor_move(u8* wram, CpuRegs* cpu, bool down) {
    dp_wr16(wram, cpu, w_title_idle, 0);
    const u8 cursor = wram_rd8(wram, w_title_cursor);
    u8 next;
    if (down) next = cursor == TITLE_ENTRIES - 1 ? 0 : static_cast<u8>(cursor + 1);
    else next = cursor == 0 ? TITLE_ENTRIES - 1 : static_cast<u8>(cursor - 1);
    wram_wr8(wram, w_title_cursor, next);
    // The redraw flag makes step_menu call title_cursor_show with the new cursor and then clear
    // the flag.
    dp_wr8(wram, cpu, w_title_redraw, 1);
    mode_sfx(wram, cpu, MODE_SFX_MOVE);
}

}  // namespace

// Pairs each title state with its input handler. The two scroll states share the skip handler.
// States missing from the table (opening picture, menu appearing, skip, after scene, story) take
// no input.
const std::array<TitleModeRow, 6> MODE_TITLE_TABLE = {{
    {TITLE_STATE_OPENING_SCENE, mode_title_intro},
    {TITLE_STATE_SCROLL_X, mode_title_skip},
    {TITLE_STATE_SCROLL_Y, mode_title_skip},
    {TITLE_STATE_MENU, mode_title_menu},
    {TITLE_STATE_NEW_GAME, mode_new_game_select},
    {TITLE_STATE_CONTINUE, mode_continue_select},
}};

// A linear search where the first matching row wins. A state with no row returns without doing
// anything.
void mode_title_dispatch(u8* wram, CpuRegs* cpu) {
    const u8 state = dp_rd8(wram, cpu, w_title_state);
    for (const TitleModeRow& row : MODE_TITLE_TABLE)
        if (row.state == state) {
            row.handler(wram, cpu);
            return;
        }
}

void mode_title_intro(u8* wram, CpuRegs* cpu) {
    if (dp_rd16(wram, cpu, w_player_action) != PLAYER_ACTION_HELD)
        rc_call_long(wram, cpu, SITE_SCRIPTED_PAD, PLAYER_BANK, player_scripted_pad_update);
    // This runs after the scripted pad update, so a Start press in a skip frame still follows that
    // frame's scripted input.
    if (lit_start(wram)) mode_intro_skip(wram, cpu);
}

void mode_intro_skip(u8* wram, CpuRegs* cpu) {
    dp_wr8(wram, cpu, w_title_state, TITLE_STATE_AFTER_SCENE);
    mode_sfx(wram, cpu, MODE_SFX_MOVE);
    // The SCENE_OVER bit makes title_world_frame return true. title_picture_setup then sees
    // TITLE_STATE_AFTER_SCENE and only ends the frame, and step_after_scene rebuilds the picture
    // in the next title frame.
    wram_wr16(wram, w_event_word(1), static_cast<u16>(wram_rd16(wram, w_event_word(1)) | TITLE_EVENT1_SCENE_OVER));
}

void mode_title_skip(u8* wram, CpuRegs* cpu) {
    if (!lit_start(wram)) return;
    // In TITLE_STATE_SKIP, title_frame's next pass calls step_to_menu, which cuts the scroll-in
    // short.
    dp_wr8(wram, cpu, w_title_state, TITLE_STATE_SKIP);
    mode_sfx(wram, cpu, MODE_SFX_MOVE);
}

// Entries beyond the game's three (the enhancement layer's own) are not taken here.
void mode_title_menu(u8* wram, CpuRegs* cpu) {
    // Cursor 0 leads to continue, 1 to new game, 2 to the story.
    constexpr u8 STATE_OF_ENTRY[TITLE_ENTRIES] = {TITLE_STATE_CONTINUE, TITLE_STATE_NEW_GAME, TITLE_STATE_STORY};
    const u16 pressed = wram_rd16(wram, w_joy1_pressed);
    // When several buttons are pressed in one frame, Down wins over Up and Up wins over A.
    if (pressed & JOY_DOWN) {
        cursor_move(wram, cpu, true);
    } else if (pressed & JOY_UP) {
        cursor_move(wram, cpu, false);
    } else if (pressed & JOY_A) {
        const u8 cursor = wram_rd8(wram, w_title_cursor);
        // A cursor of 3 or more makes A do nothing: the state stays and no sound plays.
        if (cursor >= TITLE_ENTRIES) return;
        dp_wr8(wram, cpu, w_title_state, STATE_OF_ENTRY[cursor]);
        mode_sfx(wram, cpu, MODE_SFX_CONFIRM);
    }
}
