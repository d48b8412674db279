// The enhancement layer as the host sees it: the per-frame work, the four joypad filters, the mouse
// controls, the crop bag, the wife's help and her offer dialog, the pause menu and second screen,
// and the endless game. The host calls none of these while host_enhancements_on is 0.
//
// Until the layer's features are built, each operation here has its least form: the per-frame work
// and the filters change nothing, no menu or dialog asks to open, and the endless game never wants
// a snapshot.
#pragma once

#include "base/menu_input.h"
#include "base/types.h"
#include "machine/cpu.h"

// Per-frame work and reset.
void enh_frame(u8* wram);
void enh_reset();

// The title screen's OPTIONS entry: the joypad word through it; `chosen` is set when the entry was
// chosen (the host then opens the launcher).
u16 titleopt_filter_joypad(u16 pad, u8* chosen);

// Mouse controls: x, y in game pixels (-1, -1 = none), button 0 none, 1 left, 2 right, and whether
// it is down.
void mouse_set_state(i32 x, i32 y, i32 button, u8 down);
u16 mouse_filter_joypad(u16 pad);
// With no picture: whether a cursor is to be drawn this frame; with one: draws it.
bool mouse_draw_cursor(u32* picture, i32 width);
// The last state mouse_set_state recorded.
struct MouseState {
    i32 x, y, button;
    u8 down;
};
constexpr MouseState MOUSE_STATE_START = {-1, -1, 0, 0};  // no position, no button
extern MouseState mouse_state;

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

// The endless game.
bool endless_want_snapshot();
void endless_set_have_snapshot(bool have);
bool endless_take_skip();
void endless_after_restore();

// Puts the layer's process-wide values (its host-side state and the widescreen margins) back to their
// start.
void enhance_reset_process_state();
