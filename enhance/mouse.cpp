// Mouse controls.
#include "enhance/enh.h"

MouseState mouse_state = MOUSE_STATE_START;

void mouse_set_state(i32 x, i32 y, i32 button, u8 down) {
    mouse_state = MouseState{x, y, button, down};
}

u16 mouse_filter_joypad(u16 pad) {
    return pad;
}

bool mouse_draw_cursor(u32*, i32) {
    return false;
}
