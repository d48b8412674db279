// The enhancement layer as the host sees it: the per-frame work, the four joypad filters, the mouse
// controls, the crop bag, the wife's help and her offer dialog, the pause menu and second screen,
// and the endless game. The host calls none of these while host_enhancements_on is 0.
//
// The host, once per game frame: enh_frame first (before the frame is drawn and before the game's
// tasks run), then the margins (wsm.h) for the frame driver, then the joypad word through
// titleopt_filter_joypad, mouse_filter_joypad, bag_filter_joypad and wife_filter_joypad, in this
// order, before it latches it. Before each run of the game's in-game frame entry: wife_drive, the
// pending save state, then the endless snapshot when endless_want_snapshot asks for one.
#pragma once

#include "base/menu_input.h"
#include "base/types.h"
#include "host/settings/settings_record.h"
#include "machine/cpu.h"

// The settings the layer reads, afresh in every frame; the layer never writes them. Until the host
// hands over its own record (at start-up), a record of the layer's own with everything off.
extern const Settings* enh_settings;

// A game is in progress: w_day 1..30, w_season at most 3 and w_stamina_max not 0. The whole layer
// uses this one test.
bool enh_game_in_progress(const u8* wram);

// Per-frame work (with the work RAM) and the reset run when the game is started again (restart or
// another ROM). The reset leaves the crop bag, the seed counters and the margins alone.
void enh_frame(u8* wram);
void enh_reset();
// After a machine state was loaded (a save state or the endless game's rewind): a crop-bag item
// handed over, and any bag hand-over or shipping still pending, belong to the state left behind
// and are dropped, so that the item is not handed out twice.
void enh_state_restored();

// The title screen's OPTIONS entry: the joypad word through it; `chosen` is set when the entry was
// chosen (the host then opens the launcher).
u16 titleopt_filter_joypad(u16 pad, u8* chosen);

// Mouse controls (mouse.h has their state): x, y in picture pixels (-1, -1 = outside), button 0
// none, 1 left, 2 right, and whether it is down.
void mouse_set_state(i32 x, i32 y, i32 button, u8 down);
u16 mouse_filter_joypad(u16 pad);
// With no picture: whether a cursor is to be drawn this frame; with one: draws it.
bool mouse_draw_cursor(u32* picture, i32 width);

// The crop bag: `active` while the bag button is held.
u16 bag_filter_joypad(u16 pad, bool active);

// The wife's help on the farm and her offer.
u16 wife_filter_joypad(u16 pad);
void wife_drive(u8* wram, CpuRegs* cpu);
bool wife_take_offer();
void wife_dialog_reset();
bool wife_dialog_step(const MenuInput& in);
void wife_dialog_draw(u32* picture, i32 width);

// The pause menu and the second screen.
bool pause_can_open();
void pause_open();
void pause_on_key(const char* key);
void pause_on_pointer(i32 x, i32 y, bool seen, bool left, bool right, i32 wheel);
bool pause_is_open();
// The pause menu closed, as at start.
void pause_reset();
void pause_render_wide(u32* picture, i32 width);
void pause_second_screen_init();
void pause_second_screen_poll();
void pause_second_screen_changed();
void pause_second_screen_frame(u32* picture_256x224);
// Before a run of the game's frame loop, beside wife_drive: when the menu changed the hand tool, the
// tool's sounds are made ready once (never from inside the menu's loop, which runs within a frame).
void pause_before_frame_loop(u8* wram, const CpuRegs& cpu);

// The endless game.
bool endless_want_snapshot();
void endless_set_have_snapshot(bool have);
bool endless_take_skip();
void endless_after_restore();

// Puts the layer's process-wide values (its host-side state and the widescreen margins) back to their
// start.
void enhance_reset_process_state();
