// Mouse controls.
#include "enhance/mouse.h"

#include "enhance/enh.h"

MouseState mouse_state = {};

void mouse_set_state(i32 x, i32 y, i32 button, u8 down) {
    MouseState& m = mouse_state;
    m.x = x;
    m.y = y;
    if (button == 1) {
        m.left_down = down;
        if (down) m.click = 1;
        else m.follow = 0;
    } else if (button == 2 && down) {
        m.click = 2;
    }
}

u16 mouse_filter_joypad(u16 pad) {
    return pad;
}

bool mouse_draw_cursor(u32*, i32) {
    return false;
}
