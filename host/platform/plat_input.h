// Events, keyboard, mouse, touch and gamepads. Part of the thin layer between the host and the
// operating system (see platform.h).
//
// Keys are named two ways: scancodes (the key's place on the keyboard, USB usage numbers: what the
// bindings store) and PlatKey values (the few keys the host reacts to by what they mean).
// Gamepad buttons and axes use the usual numbering: buttons 0 south, 1 east, 2 west, 3 north,
// 4 back, 5 guide, 6 start, 7 left stick, 8 right stick, 9 left shoulder, 10 right shoulder,
// 11-14 d-pad up, down, left, right, 15 misc, 16-19 paddles, 20 touchpad; axes 0-1 left stick x, y,
// 2-3 right stick x, y, 4 left trigger, 5 right trigger.
#pragma once

#include "base/types.h"

constexpr i32 PLAT_SCANCODE_COUNT = 512;
constexpr i32 PLAT_PAD_BUTTON_COUNT = 21;
constexpr i32 PLAT_PAD_AXIS_COUNT = 6;

constexpr i32 PLAT_PAD_GUIDE = 5;
constexpr i32 PLAT_PAD_LEFT_STICK = 7;
constexpr i32 PLAT_PAD_RIGHT_STICK = 8;
constexpr i32 PLAT_AXIS_LEFT_X = 0;
constexpr i32 PLAT_AXIS_LEFT_Y = 1;
constexpr i32 PLAT_AXIS_LEFT_TRIGGER = 4;
constexpr i32 PLAT_AXIS_RIGHT_TRIGGER = 5;

enum PlatKey : u8 {
    PLAT_KEY_OTHER = 0,
    PLAT_KEY_RETURN,
    PLAT_KEY_KP_ENTER,
    PLAT_KEY_SPACE,
    PLAT_KEY_ESCAPE,
    PLAT_KEY_BACKSPACE,
    PLAT_KEY_AC_BACK,
    PLAT_KEY_TAB,
    PLAT_KEY_PAGE_UP,
    PLAT_KEY_PAGE_DOWN,
    PLAT_KEY_DELETE,
    PLAT_KEY_M,
    PLAT_KEY_Q,
    PLAT_KEY_E,
    PLAT_KEY_F1,  // F1..F12 follow in order
    PLAT_KEY_F12 = PLAT_KEY_F1 + 11,
};

enum PlatEventKind : u8 {
    PLAT_EVENT_OTHER = 0,
    PLAT_EVENT_QUIT,
    PLAT_EVENT_SAVE_NOW,          // the system may end or suspend the program soon
    PLAT_EVENT_MOUSE_LEFT_WINDOW,
    PLAT_EVENT_DISPLAY_CHANGED,   // the window moved to another display
    PLAT_EVENT_KEY_DOWN,
    PLAT_EVENT_MOUSE_MOTION,
    PLAT_EVENT_MOUSE_DOWN,
    PLAT_EVENT_MOUSE_UP,
    PLAT_EVENT_MOUSE_WHEEL,
    PLAT_EVENT_PAD_BUTTON_DOWN,
    PLAT_EVENT_PAD_ADDED,
    PLAT_EVENT_PAD_REMOVED,
    PLAT_EVENT_FINGER_DOWN,
    PLAT_EVENT_FINGER_UP,
    PLAT_EVENT_FINGER_MOTION,
    PLAT_EVENT_FINGER_CANCELED,
};

// Mouse buttons as events report them.
constexpr i32 PLAT_MOUSE_LEFT = 1;
constexpr i32 PLAT_MOUSE_MIDDLE = 2;
constexpr i32 PLAT_MOUSE_RIGHT = 3;

struct PlatEvent {
    PlatEventKind kind;
    u8 repeat;       // key down: the key's automatic repeat
    u8 alt;          // key down: an Alt key is held
    u8 shift;        // key down: a Shift key is held
    u8 from_touch;   // mouse events made up from a touch
    PlatKey key;     // key down
    u32 scancode;    // key down
    float x, y;      // mouse: window position; finger: 0..1 across the touch surface
    float dx, dy;    // finger motion
    float pressure;  // finger
    i32 button;      // mouse button (PLAT_MOUSE_*), gamepad button
    i32 wheel;       // vertical wheel amount, positive away from the player
    u32 pad;         // gamepad id (never 0)
    u64 touch_id;
    u64 finger_id;
    u32 window_id;
};

// The next pending event; false when there is none.
bool plat_poll_event(PlatEvent* out);
// Brings the keyboard, mouse and gamepad states up to date without taking events.
void plat_pump_events();
// Puts a finger event (kind FINGER_DOWN, FINGER_UP or FINGER_MOTION) into the event queue.
bool plat_push_finger_event(PlatEventKind kind, u64 touch_id, u64 finger_id, float x, float y,
                            u32 window_id);

// True while the key with this scancode is down (or held by plat_key_inject).
bool plat_key_down(u32 scancode);
// Every key at once: out[scancode] is 1 while it is down (or held by plat_key_inject), else 0.
void plat_keys_down(u8 out[PLAT_SCANCODE_COUNT]);
// Holds or releases a key as if pressed on the keyboard; for tests and automated runs.
void plat_key_inject(u32 scancode, bool down);
// Puts the key-down event of a key (with Alt held when `alt`) into the event queue; with
// plat_key_inject, a key pressed as if on the keyboard. For tests and automated runs.
bool plat_push_key_event(u32 scancode, bool alt);
// True while the middle mouse button is down.
bool plat_mouse_middle_down();

// ---- Gamepads ----------------------------------------------------------------------------------

struct PlatPad;

// How a pad labels its four face buttons.
enum PlatFaceLabels : u8 {
    PLAT_FACE_UNKNOWN = 0,
    PLAT_FACE_ABXY = 1,      // south A, east B, west X, north Y
    PLAT_FACE_BAYX = 2,      // south B, east A, west Y, north X
    PLAT_FACE_SYMBOLS = 3,   // cross, circle, square, triangle
};

// The connected gamepads, in the platform's order: how many, and the id (never 0; 0 = none) and
// name of each.
i32 plat_pad_count();
u32 plat_pad_id_at(i32 index);
// The pad's name, "" when it has none.
const char* plat_pad_name_at(i32 index);
// Opens the pad with this id; null when it cannot be opened.
PlatPad* plat_pad_open(u32 id);
void plat_pad_close(PlatPad* pad);
u32 plat_pad_id(PlatPad* pad);
bool plat_pad_button(PlatPad* pad, i32 button);
// -32768..32767 for sticks, 0..32767 for triggers.
i32 plat_pad_axis(PlatPad* pad, i32 axis);
PlatFaceLabels plat_pad_face_labels(PlatPad* pad);

// A software gamepad with every button and axis, for tests; its id, 0 on failure.
u32 plat_virtual_pad_attach(const char* name);
void plat_virtual_pad_detach(u32 id);
void plat_virtual_pad_set_button(u32 id, i32 button, bool down);
void plat_virtual_pad_set_axis(u32 id, i32 axis, i32 value);
