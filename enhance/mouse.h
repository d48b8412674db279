// Mouse controls: the state that the host's mouse events feed and the joypad filter reads.
#pragma once

#include "base/types.h"

struct MouseState {
    i32 x, y;          // picture pixels (margins included); -1 outside the picture
    u8 left_down;      // the left button is held
    u8 follow;         // the walk follows the mouse while the button is held
    i32 click;         // a press since the last filter run: 1 left, 2 right, 0 none
    i32 mode;          // MOUSE_IDLE, MOUSE_WALK, MOUSE_TOOL, MOUSE_TALK
    i32 target_x, target_y;  // the target 16-pixel map tile
    i32 turn_frames, total_frames, still_frames;
    i32 last_px, last_py;    // the player's position last frame
    i32 axis;          // MOUSE_AXIS_BOTH, MOUSE_AXIS_VERTICAL, MOUSE_AXIS_HORIZONTAL_FIRST
    i32 hold_frames;   // frames the buttons below stay pressed
    u16 hold_bits;
};

enum : i32 { MOUSE_IDLE = 0, MOUSE_WALK = 1, MOUSE_TOOL = 2, MOUSE_TALK = 3 };
enum : i32 { MOUSE_AXIS_BOTH = 0, MOUSE_AXIS_VERTICAL = 1, MOUSE_AXIS_HORIZONTAL_FIRST = 2 };

extern MouseState mouse_state;

// The 16-pixel map tile under the mouse; false when the mouse is outside the picture or left of or
// above the map.
bool mouse_to_map_tile(i32* tx, i32* ty);
// Tilled soil (codes 7 and 8) on a farm map at (x, y); on the player's own tile the tile in front of
// the player counts instead.
bool mouse_tile_is_tilled(i32 x, i32 y);
