// One pass of menu input: what the modal menus (launcher, pause menu, the wife's dialog) read.
// The input mapping fills it once per pass from the event queue, with edges and auto-repeat.
#pragma once

#include "base/types.h"

struct MenuInput {
    u16 pressed;      // joypad bits that went down this pass (auto-repeat included), plus JOY_L from
                      // Page Up or q and JOY_R from Page Down, e or Tab
    u16 held;         // joypad bits held now
    u8 confirm;       // Return (without Alt), Space, keypad Enter, or A or Start newly pressed
    u8 back;          // Escape, Backspace, AC Back, an unbound Guide or stick press, or B newly pressed
    i32 key;          // scancode of the first key pressed this pass, 0 none
    i32 pad_button;   // first button pressed on the active gamepad this pass, -1 none
    i32 pointer_x;    // the pointer in picture coordinates, or -1
    i32 pointer_y;
    u8 pointer_seen;  // the mouse moved this pass (or a test pointer was injected)
    u8 click_left;
    u8 click_right;
    u8 from_touch;    // a mouse event of this pass came from touch
    i32 wheel;        // sum of the signs of the vertical wheel movements
};

// A pass with nothing in it.
constexpr MenuInput menu_input_none() {
    return MenuInput{0, 0, 0, 0, 0, -1, -1, -1, 0, 0, 0, 0, 0};
}

// Scancodes the menus know by number.
constexpr i32 SCANCODE_RETURN = 40;
constexpr i32 SCANCODE_ESCAPE = 41;
constexpr i32 SCANCODE_BACKSPACE = 42;
constexpr i32 SCANCODE_SPACE = 44;
constexpr i32 SCANCODE_DELETE = 76;
