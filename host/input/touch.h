// The touch overlay: SNES controls drawn over or beside the game picture on a touch screen.
//
// A d-pad, A B X Y, the L and R shoulders, SELECT and START, and four small buttons (pause menu,
// crop bag, launcher, fast forward). Fingers on them become joypad bits; a finger on the game
// picture itself acts as a mouse (move, click, drag, a long press as a right click) through the
// pointer callback. The overlay works in logical pixels: 224 rows high and as wide as the output
// allows (256..720), drawn on the UiCanvas in the launcher's look. The `Controls` setting decides
// when it shows: 0 after a touch until keys or a gamepad are used, 1 always, 2 never.
#pragma once

#include "base/types.h"

enum TouchKind : i32 {
    TOUCH_NONE = 0,
    TOUCH_DPAD = 1,
    TOUCH_FACE = 2,
    TOUCH_FIXED = 3,  // L, R, SELECT, START
    TOUCH_MENU = 4,
    TOUCH_LAUNCHER = 5,
    TOUCH_BAG = 6,
    TOUCH_FAST_FORWARD = 7,
    TOUCH_PICTURE = 8,
};

// Pending menu requests (touch_take_menu_request).
constexpr i32 TOUCH_REQUEST_PAUSE = 1;
constexpr i32 TOUCH_REQUEST_LAUNCHER = 2;

constexpr i32 TOUCH_FINGERS = 10;
constexpr i32 TOUCH_ROWS = 224;
constexpr i32 TOUCH_MAX_WIDTH = 720;
constexpr u64 TOUCH_LONG_PRESS_MS = 500;   // a still finger on the picture held this long right-clicks
constexpr u64 TOUCH_POINTER_GONE_MS = 700; // after the last picture finger leaves

struct TouchFinger {
    u8 used;
    i64 finger_id;
    i32 kind;              // TouchKind of what the finger went down on
    u16 bits;              // joypad bits pressed now
    float x, y;            // logical position now
    float start_x, start_y;
    float window_x, window_y;  // window position now, for the pointer callback
    u64 down_ms;
    u8 moved;              // went more than 6 logical pixels from its start
    u8 dragging;           // a left press was sent for a drag on the picture
    u8 long_press_sent;    // a right click was sent
};

// Where the controls lie for the current output (logical pixels).
struct TouchLayout {
    float scale;           // output rows per logical row
    i32 width;             // logical width lw
    i32 picture_left;      // pl
    i32 picture_right;     // pr
    i32 left;              // L: centre of the left column
    i32 right;             // R: centre of the right column
};

// A finger event as the platform reports it: positions normalised to 0..1 of the window.
enum TouchEventType : i32 {
    TOUCH_EVENT_DOWN = 1,
    TOUCH_EVENT_UP = 2,
    TOUCH_EVENT_MOTION = 3,
    TOUCH_EVENT_CANCELED = 4,
};

struct TouchEvent {
    i32 type;
    i64 touch_id;          // -1: a touch the platform made up from the mouse (ignored)
    i64 finger_id;
    float x, y;
};

// The game picture's rectangle in output pixels.
struct TouchRect {
    float x, y, w, h;
};

// The mouse entry of the mouse controls: (window x, window y, button 0 move / 1 left / 2 right,
// down 1 / up 0); (-1, -1, 0, 0) says that the pointer is gone.
using TouchPointerCallback = void (*)(float x, float y, i32 button, i32 down);

struct TouchState {
    TouchFinger fingers[TOUCH_FINGERS];
    u8 visible;
    i32 menu_request;      // 0 none, 1 pause menu, 2 launcher
    u64 pointer_gone_ms;   // 0 none
    TouchPointerCallback pointer;
    TouchLayout layout;
    u32 picture[TOUCH_MAX_WIDTH * TOUCH_ROWS];  // the overlay picture, layout.width x 224
};

extern TouchState touch;

// What presentation puts on the screen: the overlay picture stretched to dest_w x dest_h output
// pixels from the top-left corner (blended; transparent where the top byte is 0).
struct TouchPicture {
    const u32* pixels;
    i32 width;
    i32 height;
    float dest_w;
    float dest_h;
};

void touch_set_pointer_callback(u8 touched_already, TouchPointerCallback callback);
TouchLayout touch_layout(i32 out_w, i32 out_h, float picture_x, float picture_w);
void touch_finger_event(const TouchEvent& ev, i32 window_w, i32 window_h, i32 out_w, i32 out_h,
                        const TouchRect& picture);
// Once a frame: long presses, and the pointer-gone message.
void touch_long_press_tick();
u16 touch_joypad_bits();
bool touch_bag_held();
bool touch_fast_forward_held();
i32 touch_take_menu_request();
// Hides the overlay in automatic mode when keys or a pad are in use and no finger is down.
void touch_hide_on_keys(u8 keys_used);
void touch_clear();
bool touch_visible();
// Draws the overlay for this output into its picture; false when nothing is to be shown.
bool touch_present(i32 out_w, i32 out_h, const TouchRect& picture, TouchPicture* out);
void touch_draw_controls(u8 pressed_only);
void touch_draw_round_button(i32 cx, i32 cy, i32 r, const char* letter, u32 colour, u8 pressed);
void touch_draw_text_button(i32 x, i32 y, i32 w, i32 h, const char* label, u8 pressed);
void touch_draw_icon_button(i32 x, i32 y, i32 w, i32 h, u8 pressed);
// Puts the whole overlay state back to the start.
void touch_reset();

// The same with the time given (milliseconds on the platform clock), for the tests and the above.
void touch_finger_event_at(const TouchEvent& ev, i32 window_w, i32 window_h, i32 out_w, i32 out_h,
                           const TouchRect& picture, u64 now_ms);
void touch_long_press_tick_at(u64 now_ms);
