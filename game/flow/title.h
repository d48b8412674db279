// The front end (bank $82, input handlers in bank $84): the title screen and the two diary-selection
// screens. Each screen is a chain of FRAME_ENTRY_TABLE entries; the input reaches it through field
// mode 4, whose handler picks the routine of w_title_state from MODE_TITLE_TABLE.
//
// The diary-selection screens show both diary panels over a drifting background and highlight the
// slot under the cursor w_diary_slot. Up and Down move the cursor, B goes back to the title, A takes
// the slot: the continue screen loads its diary (and refuses an empty slot), the new-game screen
// starts a new game in it. Between the handler and the frame routine the screen's result travels in
// DP $94 (0 stay, 1 back, 2 slot taken), the redraw request in DP $97; DP $96 toggles each frame
// and drifts the background every second one.
#pragma once

#include <array>

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 TITLE_BANK = 0x82;
constexpr u8 TITLE_PAL_BANK = 0x80;  // the palette routines the front end calls

// Scenes of the title picture and of its menu, of the opening picture; their palettes.
constexpr u8 TITLE_SCENE_PICTURE = 91;
constexpr u8 TITLE_SCENE_MENU = 92;
constexpr u8 TITLE_SCENE_OPENING = 93;
constexpr u8 TITLE_PAL_PICTURE = 109;
constexpr u8 TITLE_PAL_OPENING = 110;
constexpr u16 TITLE_CGRAM_PICTURE = 0xD800;  // the whole palettes at $A9:hh00
constexpr u16 TITLE_CGRAM_OPENING = 0xDA00;
constexpr u8 TITLE_PICTURE_SETUP = 3;        // the picture set-up of the title screens

// A menu left alone this many frames starts the attract demo.
constexpr u16 TITLE_IDLE_FRAMES = 600;

// Entries of the front end.
constexpr u32 TITLE_START_ADDRESS = 0x82D75E;         // the title set up after the reset
constexpr u32 TITLE_FRAME_ADDRESS = 0x82D80D;         // the title screen's frame
constexpr u32 TITLE_INTRO_ADDRESS = 0x82D93F;         // a frame of the opening scene
constexpr u32 TITLE_IDLE_CHECK_ADDRESS = 0x82D871;    // the scenes come back to the title here
constexpr u32 TITLE_STORY_ADDRESS = 0x82D1C0;         // the story introduction
constexpr u32 TITLE_DEMO_ADDRESS = 0x82D3C7;          // the attract demo
constexpr u32 TITLE_NEW_GAME_ADDRESS = 0x82E0EB;      // a frame of the new-game screen
constexpr u32 TITLE_CONTINUE_OPEN_ADDRESS = 0x82E1F1; // the continue screen opens
constexpr u32 TITLE_CONTINUE_ADDRESS = 0x82E337;      // a frame of the continue screen
constexpr u32 TITLE_CONTINUE_LOAD_ADDRESS = 0x82E7E9; // the continue screen's slot was taken
constexpr u32 TITLE_NEW_GAME_BEGIN_ADDRESS = 0x82E7F9;// the new-game screen's slot was taken

// w_title_state values.
constexpr u8 TITLE_STATE_OPENING_PICTURE = 0;
constexpr u8 TITLE_STATE_OPENING_SCENE = 1;
constexpr u8 TITLE_STATE_SCROLL_X = 2;
constexpr u8 TITLE_STATE_SCROLL_Y = 3;
constexpr u8 TITLE_STATE_MENU_APPEARING = 4;
constexpr u8 TITLE_STATE_MENU = 5;
constexpr u8 TITLE_STATE_SKIP = 6;
constexpr u8 TITLE_STATE_NEW_GAME = 7;
constexpr u8 TITLE_STATE_CONTINUE = 8;
constexpr u8 TITLE_STATE_AFTER_SCENE = 9;
constexpr u8 TITLE_STATE_STORY = 10;

// Event bits the title reads: word 0 the screen is lit, word 1 the opening scene has ended, word 3
// neither diary passed its check at boot.
constexpr u16 TITLE_EVENT0_LIT = 0x8000;
constexpr u16 TITLE_EVENT1_SCENE_OVER = 0x0004;
constexpr u16 TITLE_EVENT3_NO_DIARY = 0x0800;

// The diary screens' result in DP $94.
constexpr u8 TITLE_SELECT_STAY = 0;
constexpr u8 TITLE_SELECT_BACK = 1;
constexpr u8 TITLE_SELECT_TAKEN = 2;

// The highlight streams of the selected and the other diary (bank $82).
constexpr u16 TITLE_SLOT_STREAM_SELECTED = 0xF2E2;
constexpr u16 TITLE_SLOT_STREAM_OTHER = 0xF2F9;
// The menu's streams: its two animated lines, the highlighted entry and the others (bank $82).
constexpr u16 TITLE_MENU_STREAM_LINE_A = 0xF2A4;
constexpr u16 TITLE_MENU_STREAM_LINE_B = 0xF2B5;
constexpr u16 TITLE_CURSOR_STREAM_SELECTED = 0xF2C9;
constexpr u16 TITLE_CURSOR_STREAM_OTHER = 0xF2DA;

// The palette-animation channel of each menu entry.
struct TitleCursorChannel {
    u8 colour;
    u8 channel;
    u8 kind;
};
constexpr std::array<TitleCursorChannel, 3> TITLE_CURSOR_CHANNELS = {{{13, 6, 7}, {15, 7, 7}, {9, 8, 2}}};

// One row of MODE_TITLE_TABLE: the input handler of a title state.
struct TitleModeRow {
    u8 state;
    RcRoutine handler;
};
extern const std::array<TitleModeRow, 6> MODE_TITLE_TABLE;

// --- The title screen ---

// Entry $82:D75E (after the reset): the opening picture set up and faded in, the cursor on entry 0
// (entry 2 when neither diary passed its check), then the first title frame.
void title_start(u8* wram, CpuRegs* cpu);
// Entry $82:D80D: title_frame.
void title_frame_entry(u8* wram, CpuRegs* cpu);
// Entry $82:D93F: a frame of the opening scene; when it has ended, title_picture_setup.
void title_intro_entry(u8* wram, CpuRegs* cpu);
// Entry $82:D871: clears the V-blank flag and makes the idle test.
void title_idle_check(u8* wram, CpuRegs* cpu);
// One title frame: waits for V-blank, ticks the palette animation, runs the input handler of the
// state, then the state's step (see title_frame.cpp).
void title_frame(u8* wram, CpuRegs* cpu);
// The next entry after most title frames: the attract demo when w_title_idle is exactly 600, else
// $82:D80D.
void title_idle_test(u8* wram, CpuRegs* cpu);
// Runs the seven FRAME_INIT_TABLE routines in order.
void scene_init_run(u8* wram, CpuRegs* cpu);
// A frame of the opening scene on its map: waits for V-blank and runs play's frame tasks. Returns
// true when the scene has ended (V-blank flag left set); otherwise next entry $82:D93F.
bool title_world_frame(u8* wram, CpuRegs* cpu);
// The opening scene has ended: unless it was skipped, the title picture one screen off, faded in,
// state 2; then the idle test.
void title_picture_setup(u8* wram, CpuRegs* cpu);
// The menu scene in w_map_id faded in over the title picture, state 4, then the idle test.
void title_menu_reload(u8* wram, CpuRegs* cpu);
// a = menu entry 0-2: highlights it and dims the others.
void title_cursor_show(u8* wram, CpuRegs* cpu);
// w_bg2_scroll_x += 1: the drifting background.
void title_bg2_scroll_step(u8* wram, CpuRegs* cpu);

// --- The title screen's routines the diary screens share ---

// Stores w_fade_from, w_fade_frames and w_fade_to and runs `fade` (nmi_fade_in or nmi_fade_out).
void title_fade(u8* wram, CpuRegs* cpu, u8 from, u8 frames, u8 to, RcRoutine fade);
// stream in bank $82, a = colour index, x = channel, y = kind: starts that palette-animation channel.
void title_anim_start(u8* wram, CpuRegs* cpu, u16 stream, u8 colour, u8 channel, u8 kind);
// a = diary slot: highlights it (channels 4 and 5, colour index 6, kinds 0 and 1).
void title_slot_show(u8* wram, CpuRegs* cpu);
// w_player_x, w_player_y, w_entry_x, w_entry_y and w_state_flags = 0.
void title_play_state_clear(u8* wram, CpuRegs* cpu);
// y = screen kind (0 new game, 1 continue): the diary-selection picture with both panels, faded out
// and blanked; the caller turns it on.
void title_diary_screen_open(u8* wram, CpuRegs* cpu);
// Starts the music w_music_request asks for.
void title_music_start(u8* wram, CpuRegs* cpu);
// Leaves a title picture: the title music picked, a fade out, the screen blanked.
void title_leave(u8* wram, CpuRegs* cpu);
// a's high byte hh: the 512-byte palette at ROM $A9:hh00 to CGRAM at once.
void title_cgram_upload(u8* wram, CpuRegs* cpu);

// The title's input handlers (title states 1, 2 and 3, 5). START in the lit opening scene skips it
// (mode_intro_skip: state 9 and the scene's end), START in a lit scroll-in goes to the menu (state
// 6); on the menu Up and Down move the cursor with wrap-around and restart the idle count, A takes
// the entry (state 8, 7 or 10).
void mode_title_intro(u8* wram, CpuRegs* cpu);
void mode_intro_skip(u8* wram, CpuRegs* cpu);
void mode_title_skip(u8* wram, CpuRegs* cpu);
void mode_title_menu(u8* wram, CpuRegs* cpu);

// --- The diary-selection screens ---

// Entry $82:E1F1: builds the continue screen (cursor slot highlighted, scrolls zeroed, faded in),
// then runs its first frame.
void title_continue_open(u8* wram, CpuRegs* cpu);
// Entry $82:E337: one frame of the continue screen.
void title_continue_entry(u8* wram, CpuRegs* cpu);
// Entry $82:E0EB: one frame of the new-game screen.
void title_new_game_entry(u8* wram, CpuRegs* cpu);
// One frame of a screen: waits for V-blank, refills the DMA budget, ticks the highlight, runs the
// input handler and re-highlights a moved cursor (the new-game screen also rereads the slot's
// header), then title_diary_select_step.
void title_continue_frame(u8* wram, CpuRegs* cpu);
void title_new_game_frame(u8* wram, CpuRegs* cpu);
// The end of a screen's frame: the background drift, then by DP $94 the next entry: `stay`, the
// title rebuilt and $82:D80D (back), or `chosen` (taken; the V-blank flag is then left set).
void title_diary_select_step(u8* wram, CpuRegs* cpu, u32 stay, u32 chosen);
// Title states 7 and 8: Down or Up toggles the cursor, B goes back, A takes the slot (the continue
// screen refuses an empty one with effect 2); the first match only.
void mode_new_game_select(u8* wram, CpuRegs* cpu);
void mode_continue_select(u8* wram, CpuRegs* cpu);
// Entry $82:E7E9: loads the diary of w_diary_slot and enters play.
void title_continue_load(u8* wram, CpuRegs* cpu);
// Entry $82:E7F9: prepares a new game (w_diary_slot stays the chosen slot) and enters play.
void title_new_game_begin(u8* wram, CpuRegs* cpu);
