// Input mapping: the SNES joypad word from the keyboard, the active gamepad and the touch overlay by
// the bindings of the settings; the host's own held keys (fast forward, crop bag); one gamepad kept
// open as devices come and go; mouse positions as game pixels for the mouse controls; and, for the
// modal menus, one pass of events condensed into a MenuInput with edges and auto-repeat.
#pragma once

#include "base/menu_input.h"
#include "base/types.h"
#include "host/platform/plat_input.h"
#include "host/settings/settings.h"

constexpr i32 INPUT_STICK_DEAD_ZONE = 16000;    // -16000..16000 is no direction
constexpr i32 INPUT_TRIGGER_HELD = 12000;       // a trigger beyond this is held
constexpr u32 INPUT_SCANCODE_RETURN = 40;
constexpr u32 INPUT_SCANCODE_TAB = 43;          // fast forward
constexpr u32 INPUT_SCANCODE_Q = 20;            // crop bag
constexpr u32 INPUT_SCANCODE_M = 16;            // pause menu
constexpr u32 INPUT_SCANCODE_RIGHT = 79;
constexpr u32 INPUT_SCANCODE_LEFT = 80;
constexpr u32 INPUT_SCANCODE_DOWN = 81;
constexpr u32 INPUT_SCANCODE_UP = 82;
constexpr i32 INPUT_NAME_SLOTS = 8;

extern u8 host_ff_key;   // the fast-forward key, trigger or touch button is held
extern u8 host_bag_key;  // the crop-bag key, button, trigger or touch button is held

// What the joypad word is made from at one moment, without the touch overlay.
struct InputSnapshot {
    const u8* keys;        // PLAT_SCANCODE_COUNT entries, non-zero = down
    u8 pad_active;         // a gamepad is open
    u8 pad_buttons[PLAT_PAD_BUTTON_COUNT];
    i32 pad_axes[PLAT_PAD_AXIS_COUNT];
    u8 mouse_middle;
};
struct InputBits {
    u16 joypad;  // before opposite directions cancel
    u8 fast_forward;
    u8 bag;
};
// The keyboard and gamepad bindings of `s` applied to a snapshot.
InputBits input_map(const Settings* s, const InputSnapshot* in);
// Left with Right, and Up with Down, cancel each other.
u16 input_cancel_opposites(u16 bits);

// The joypad word for this moment; updates host_ff_key and host_bag_key.
u16 input_joypad_bits();
// A key that a hot key acted on (Alt+Enter, F11, Escape, F1-F10...): until it is released it gives
// no button, neither to the game nor to the menus.
void input_consume_key(u32 scancode);
// A new press of a key (its key-down event, not a repeat): a hot key's hold on it is over.
void input_key_pressed_again(u32 scancode);
// True while the key is down and not consumed by a hot key.
bool input_key_held(u32 scancode);

// A mouse position in the window (x < 0: the pointer left), a button (0 none, 1 left, 2 right) and
// whether it went down: handed to the mouse controls in game pixels. Also the touch overlay's
// pointer callback.
void input_mouse_event(float x, float y, i32 button, i32 down);
// A window position as game pixels inside the picture; false outside it (or with no picture).
bool input_window_to_game(float x, float y, i32* gx, i32* gy);

// A gamepad added or removed (PLAT_EVENT_PAD_ADDED or PLAT_EVENT_PAD_REMOVED with its id).
void input_gamepad_event(const PlatEvent& e);
// Opens the first connected gamepad when none is active (start-up).
void input_gamepad_open_first();
i32 input_gamepad_count();
const char* input_gamepad_name(i32 n);
i32 input_gamepad_active_index();
// True when the gamepad with this id is the active one.
bool input_gamepad_is_active(u32 id);
void input_gamepad_switch(i32 n);
bool input_gamepad_button_down(i32 button);
const char* input_gamepad_button_name(i32 button);
// The face-button name for a pad labelled `labels` ("A", "Cross"...), English, or null when the
// button's number names it.
const char* input_face_label(PlatFaceLabels labels, i32 button);

// One pass of menu input: drains the event queue into `out`. `prev_held` and `repeat` carry the
// held bits and the auto-repeat counter from pass to pass (the modal loop starts them). A key
// pressed and released between two passes still counts as pressed: presses come from the key-down
// events as well as from what is held.
void input_menu_poll(MenuInput* out, u16* prev_held, i32* repeat);
// One event of a menu pass into `out`; the pass's presses that come from key-down events (L and R
// from their keys, and the buttons and arrows of keys pressed) collect in `keyed`.
void input_menu_take_event(MenuInput* out, const PlatEvent& e, u16* keyed);
// Held bits to newly pressed bits with the d-pad's auto-repeat: a direction held unchanged repeats
// 23 passes after it went down and every 5 passes after that.
u16 input_menu_new_bits(u16 held, u16 prev_held, i32* repeat);
// Forgets the remembered menu pointer (a modal loop opens).
void input_menu_forget_pointer();
// The menu test's injections for the next menu pass: buttons, and a pointer with a click kind
// (0 none, 1 left, 2 right).
void input_inject_menu_buttons(u16 bits);
void input_inject_menu_pointer(i32 x, i32 y, i32 click);

// Closes the active gamepad and puts the state back to its start.
void input_globals_reset();
