// The touch overlay's fingers: layout, hit tests, joypad bits, menu requests and the pointer on
// the game picture.
#include <cmath>
#include <cstring>

#include "host/input/touch.h"
#include "host/platform/platform.h"
#include "host/settings/settings.h"
#include "machine/bus.h"

TouchState touch;

namespace {

constexpr i32 DPAD_Y = 132;
// Half the side of the square around the d-pad centre that counts as the d-pad.
constexpr i32 DPAD_REACH = 42;
constexpr i32 FACE_RADIUS = 12;
// The face hit radius is FACE_RADIUS + FACE_SLACK = 18 logical pixels, wider than the 12 drawn.
constexpr i32 FACE_SLACK = 6;
// Every button rectangle accepts touches up to 3 pixels outside its drawn edge.
constexpr i32 RECT_SLACK = 3;

struct FaceButton {
    i32 dx, y;
    u16 bit;
};
// Centres relative to the right column's centre.
constexpr FaceButton FACE_BUTTONS[4] = {
    {23, 132, JOY_A}, {0, 155, JOY_B}, {0, 109, JOY_X}, {-23, 132, JOY_Y},
};

struct HitRect {
    i32 x, y, w, h;
};

bool in_rect(const HitRect& r, float px, float py) {
    return px >= r.x - RECT_SLACK && px < r.x + r.w + RECT_SLACK && py >= r.y - RECT_SLACK &&
           py < r.y + r.h + RECT_SLACK;
}

u16 dpad_direction(float dx, float dy) {
    // Dead zone: within 6 logical pixels of the centre no direction is pressed. Each axis counts
    // when it is more than 0.42 times the other. For example, dx = 10, dy = 5 gives right and
    // down, because 2.1 < 10 and 4.2 < 5. But dx = 10, dy = 3 gives only right, because 4.2 is not
    // below 3.
    if (dx * dx + dy * dy < 36.0f) return 0;
    u16 bits = 0;
    if (std::fabs(dy) * 0.42f < std::fabs(dx)) bits |= dx < 0 ? JOY_LEFT : JOY_RIGHT;
    if (std::fabs(dx) * 0.42f < std::fabs(dy)) bits |= dy < 0 ? JOY_UP : JOY_DOWN;
    return bits;
}

// The face button under (x, y), or 0.
u16 face_hit(const TouchLayout& l, float x, float y) {
    // A, B, X and Y are 23 pixels apart while each reaches 18, so their circles overlap, and the
    // first button in table order wins.
    for (const FaceButton& b : FACE_BUTTONS) {
        const float dx = x - static_cast<float>(l.right + b.dx), dy = y - static_cast<float>(b.y);
        const float reach = FACE_RADIUS + FACE_SLACK;
        if (dx * dx + dy * dy <= reach * reach) return b.bit;
    }
    return 0;
}

bool picture_finger_down() {
    for (const TouchFinger& f : touch.fingers)
        if (f.used && f.kind == TOUCH_PICTURE) return true;
    return false;
}

void pointer(float x, float y, i32 button, i32 down) {
    if (touch.pointer != nullptr) touch.pointer(x, y, button, down);
}

// The tests run in a fixed order: d-pad, face, L/R/SELECT/START, pause, bag, launcher, fast
// forward. A finger that hits nothing keeps the kind its caller gave it.
void hit_test(TouchFinger& f) {
    const TouchLayout& l = touch.layout;
    const Settings& s = host_settings;
    if (std::fabs(f.x - l.left) <= DPAD_REACH && std::fabs(f.y - DPAD_Y) <= DPAD_REACH) {
        f.kind = TOUCH_DPAD;
        f.bits = dpad_direction(f.x - l.left, f.y - DPAD_Y);
        return;
    }
    if (const u16 bit = face_hit(l, f.x, f.y)) {
        f.kind = TOUCH_FACE;
        f.bits = bit;
        return;
    }
    const struct {
        HitRect r;
        u16 bit;
    } fixed[4] = {
        {{l.left - 30, 10, 60, 18}, JOY_L},
        {{l.right - 30, 10, 60, 18}, JOY_R},
        {{l.left - 24, 190, 48, 16}, JOY_SELECT},
        {{l.right - 24, 190, 48, 16}, JOY_START},
    };
    for (const auto& b : fixed)
        if (in_rect(b.r, f.x, f.y)) {
            f.kind = TOUCH_FIXED;
            f.bits = b.bit;
            return;
        }
    if (s.PauseMenu && in_rect({l.left - 30, 34, 28, 18}, f.x, f.y)) {
        f.kind = TOUCH_MENU;
        // Menu and launcher requests are raised on finger down, not on release.
        touch.menu_request = TOUCH_REQUEST_PAUSE;
        return;
    }
    if (s.PauseMenu && s.CropBag && in_rect({l.left + 2, 34, 28, 18}, f.x, f.y)) {
        f.kind = TOUCH_BAG;
        return;
    }
    if (in_rect({l.right - 30, 34, 28, 18}, f.x, f.y)) {
        f.kind = TOUCH_LAUNCHER;
        touch.menu_request = TOUCH_REQUEST_LAUNCHER;
        return;
    }
    if (in_rect({l.right + 2, 34, 28, 18}, f.x, f.y)) {
        f.kind = TOUCH_FAST_FORWARD;
        return;
    }
}

void picture_test(TouchFinger& f) {
    const TouchLayout& l = touch.layout;
    // Only a finger that hit no control becomes a picture finger, and only when mouse controls are
    // on and a callback is set.
    if (f.kind != TOUCH_NONE || !host_settings.MouseControls || touch.pointer == nullptr) return;
    // Only the column is tested; any row inside the picture columns counts.
    if (f.x < static_cast<float>(l.picture_left) || f.x >= static_cast<float>(l.picture_right))
        return;
    f.kind = TOUCH_PICTURE;
    // The first message is a move to where the finger went down.
    pointer(f.window_x, f.window_y, 0, 0);
}

i32 round_half(float v) {
    // Adds 0.5 and truncates toward zero, which rounds halves up for non-negative values; 2.5
    // gives 3.
    return static_cast<i32>(v + 0.5f);
}

}  // namespace

void touch_reset() {
    // Also clears the pointer callback and visibility, so touch_set_pointer_callback is needed
    // again afterwards.
    std::memset(&touch, 0, sizeof touch);
}

void touch_set_pointer_callback(u8 touched_already, TouchPointerCallback callback) {
    touch.pointer = callback;
    const i32 c = host_settings.Controls;
    // Setting 1 shows the overlay, 0 shows it only after a touch, and 2 never shows it.
    touch.visible = c == 1 || (c == 0 && touched_already);
}

TouchLayout touch_layout(i32 out_w, i32 out_h, float picture_x, float picture_w) {
    TouchLayout l{};
    // One logical row per 1/224 of the output height. Example: a 2560x1080 output gives scale
    // 4.821 and width 531. A picture of 1440 at x 560 then gives picture_left 116 and
    // picture_right 415, which puts the columns at 58 and 473.
    l.scale = out_h < 1 ? 1.0f : static_cast<float>(out_h) / 224.0f;
    l.width = round_half(static_cast<float>(out_w) / l.scale);
    // Width is clamped to 256..720 so the buffer in TouchState always fits.
    if (l.width < 256) l.width = 256;
    if (l.width > TOUCH_MAX_WIDTH) l.width = TOUCH_MAX_WIDTH;
    if (picture_w <= 0) {
        l.picture_left = 0;
        l.picture_right = l.width;
    } else {
        l.picture_left = round_half(picture_x / l.scale);
        l.picture_right = round_half((picture_x + picture_w) / l.scale);
    }
    const i32 room_right = l.width - l.picture_right;
    // A margin of 70 or more has the column centred in it; otherwise the column sits 44 pixels
    // from the edge, over the picture.
    l.left = l.picture_left >= 70 ? l.picture_left / 2 : 44;
    l.right = room_right >= 70 ? l.width - room_right / 2 : l.width - 44;
    return l;
}

void touch_finger_event(const TouchEvent& ev, i32 window_w, i32 window_h, i32 out_w, i32 out_h,
                        const TouchRect& picture) {
    touch_finger_event_at(ev, window_w, window_h, out_w, out_h, picture, plat_ticks_ms());
}

void touch_finger_event_at(const TouchEvent& ev, i32 window_w, i32 window_h, i32 out_w, i32 out_h,
                           const TouchRect& picture, u64 now_ms) {
    // Unknown event types and touches the platform made from the mouse are dropped.
    if (ev.type < TOUCH_EVENT_DOWN || ev.type > TOUCH_EVENT_CANCELED || ev.touch_id == -1) return;
    // The layout is recomputed on every event, since the output size or picture can change between
    // events.
    touch.layout = touch_layout(out_w, out_h, picture.x, picture.w);
    const TouchLayout& l = touch.layout;

    TouchFinger* f = nullptr;
    for (TouchFinger& slot : touch.fingers)
        if (slot.used && slot.finger_id == ev.finger_id) f = &slot;
    if (f == nullptr) {
        // Motion, up or cancel for a finger that was never seen going down is ignored.
        if (ev.type != TOUCH_EVENT_DOWN) return;
        for (TouchFinger& slot : touch.fingers)
            if (!slot.used) {
                f = &slot;
                break;
            }
        if (f == nullptr) return;  // ten fingers already
        *f = TouchFinger{};
        f->used = 1;
        f->finger_id = ev.finger_id;
    }
    // Logical position is the normalised position times the output size over the scale. Example: x
    // 0.5 on a 1920-wide output at scale 4.821 gives about 199.
    f->x = ev.x * static_cast<float>(out_w) / l.scale;
    f->y = ev.y * static_cast<float>(out_h) / l.scale;
    f->window_x = ev.x * static_cast<float>(window_w);
    f->window_y = ev.y * static_cast<float>(window_h);

    switch (ev.type) {
    case TOUCH_EVENT_DOWN:
        f->down_ms = now_ms;
        f->kind = TOUCH_NONE;
        f->bits = 0;
        f->start_x = f->x;
        f->start_y = f->y;
        // Every down shows the overlay unless the setting is never, so even the touch that reveals
        // it can press a control.
        if (host_settings.Controls != 2) touch.visible = 1;
        if (touch.visible) hit_test(*f);
        picture_test(*f);
        return;
    case TOUCH_EVENT_MOTION: {
        const float dx = f->x - f->start_x, dy = f->y - f->start_y;
        // moved stays set once the finger has gone more than 6 logical pixels, even if it comes
        // back.
        if (dx * dx + dy * dy > 36.0f) f->moved = 1;
        // A d-pad or face finger keeps its kind while it slides, even off the control. A face
        // finger keeps its last button while between buttons.
        if (f->kind == TOUCH_DPAD) {
            f->bits = dpad_direction(f->x - l.left, f->y - DPAD_Y);
        } else if (f->kind == TOUCH_FACE) {
            if (const u16 bit = face_hit(l, f->x, f->y)) f->bits = bit;
        } else if (f->kind == TOUCH_PICTURE) {
            // The first motion after moving starts a drag with a left press; motion after that, or
            // after a long press, only moves the pointer.
            if (f->moved && !f->dragging && !f->long_press_sent) {
                f->dragging = 1;
                pointer(f->window_x, f->window_y, 1, 1);
            } else {
                pointer(f->window_x, f->window_y, 0, 0);
            }
        }
        return;
    }
    default:  // up or canceled
        if (f->kind == TOUCH_PICTURE) {
            if (f->dragging) {
                pointer(f->window_x, f->window_y, 1, 0);
            } else if (!f->long_press_sent && ev.type == TOUCH_EVENT_UP) {
                pointer(f->window_x, f->window_y, 1, 1);
                pointer(f->window_x, f->window_y, 1, 0);
            }
            // The pointer-gone message waits TOUCH_POINTER_GONE_MS after the last picture finger
            // leaves.
            touch.pointer_gone_ms = now_ms + TOUCH_POINTER_GONE_MS;
        }
        *f = TouchFinger{};
        return;
    }
}

void touch_long_press_tick() {
    touch_long_press_tick_at(plat_ticks_ms());
}

void touch_long_press_tick_at(u64 now_ms) {
    for (TouchFinger& f : touch.fingers) {
        // A still picture finger right-clicks once, after TOUCH_LONG_PRESS_MS. Moving or dragging
        // rules the long press out.
        if (!f.used || f.kind != TOUCH_PICTURE || f.moved || f.dragging || f.long_press_sent) continue;
        if (now_ms - f.down_ms < TOUCH_LONG_PRESS_MS) continue;
        pointer(f.window_x, f.window_y, 2, 1);
        pointer(f.window_x, f.window_y, 2, 0);
        f.long_press_sent = 1;
    }
    // The gone message is held back while any picture finger is down, and is sent once.
    if (touch.pointer_gone_ms != 0 && now_ms >= touch.pointer_gone_ms && !picture_finger_down()) {
        touch.pointer_gone_ms = 0;
        pointer(-1, -1, 0, 0);
    }
}

u16 touch_joypad_bits() {
    u16 bits = 0;
    for (const TouchFinger& f : touch.fingers)
        if (f.used && (f.kind == TOUCH_DPAD || f.kind == TOUCH_FACE || f.kind == TOUCH_FIXED))
            bits |= f.bits;
    return bits;
}

namespace {

bool finger_of_kind(i32 kind) {
    for (const TouchFinger& f : touch.fingers)
        if (f.used && f.kind == kind) return true;
    return false;
}

}  // namespace

bool touch_bag_held() {
    return finger_of_kind(TOUCH_BAG);
}

bool touch_fast_forward_held() {
    return finger_of_kind(TOUCH_FAST_FORWARD);
}

i32 touch_take_menu_request() {
    // Only one request is kept; a later touch overwrites an earlier one that was not taken.
    const i32 r = touch.menu_request;
    touch.menu_request = 0;
    return r;
}

void touch_hide_on_keys(u8 keys_used) {
    // Hides the overlay only in automatic mode, and only when it is shown.
    if (!keys_used || host_settings.Controls != 0 || !touch.visible) return;
    for (const TouchFinger& f : touch.fingers)
        if (f.used) return;
    touch.visible = 0;
}

void touch_clear() {
    // Fingers and the pending request are dropped without any pointer messages; visibility, layout
    // and the pointer-gone time stay.
    for (TouchFinger& f : touch.fingers) f = TouchFinger{};
    touch.menu_request = 0;
}

bool touch_visible() {
    // The never setting hides the overlay even when the visible flag is set.
    return touch.visible && host_settings.Controls != 2;
}
