// The joypad word from the keyboard, the active gamepad and the touch overlay.
#include <cstring>

#include "base/hooks.h"
#include "enhance/enh.h"
#include "host/frame_hook.h"
#include "host/input/input.h"
#include "host/input/input_internal.h"
#include "host/input/touch.h"
#include "host/platform/plat_video.h"
#include "host/runtime.h"
#include "host/video/video.h"
#include "machine/bus.h"

// input_joypad_bits rewrites both on every call, from keys, gamepad and touch together.
u8 host_ff_key = 0;
u8 host_bag_key = 0;

// Keys a hot key acted on, masked until they are released.
static u8 consumed_keys[PLAT_SCANCODE_COUNT];

// Scancodes at or beyond PLAT_SCANCODE_COUNT are ignored.
void input_consume_key(u32 scancode) {
    if (scancode < static_cast<u32>(PLAT_SCANCODE_COUNT)) consumed_keys[scancode] = 1;
}

// Clears the consumed keys that are up and masks those still down.
static void input_mask_consumed(u8 keys[PLAT_SCANCODE_COUNT]) {
    // For example, Escape consumed while down is zeroed in this copy on every pass; on the first
    // pass that finds it up, its flag clears, so the next press reaches the game.
    for (i32 i = 0; i < PLAT_SCANCODE_COUNT; ++i) {
        if (consumed_keys[i] == 0) continue;
        if (keys[i] == 0) consumed_keys[i] = 0;
        else keys[i] = 0;
    }
}

bool input_key_held(u32 scancode) {
    if (scancode >= static_cast<u32>(PLAT_SCANCODE_COUNT)) return false;
    // A key found up also ends its hold here, the same as in input_mask_consumed.
    if (!plat_key_down(scancode)) {
        consumed_keys[scancode] = 0;
        return false;
    }
    return consumed_keys[scancode] == 0;
}

void input_key_pressed_again(u32 scancode) {
    // Clears the hold on a fresh key-down even when no pass saw the key up in between.
    if (scancode < static_cast<u32>(PLAT_SCANCODE_COUNT)) consumed_keys[scancode] = 0;
}

// Depends only on its arguments. A key of 0 or one out of range is unbound, and so is a negative
// or out-of-range button.
InputBits input_map(const Settings* s, const InputSnapshot* in) {
    InputBits out{0, 0, 0};
    for (int i = 0; i < CFG_BUTTON_COUNT; ++i) {
        const u32 key = s->Keys[i];
        if (key != 0 && key < static_cast<u32>(PLAT_SCANCODE_COUNT) && in->keys[key] != 0)
            out.joypad |= CFG_BUTTONS[i].joy_bit;
    }
    // Tab is fixed as fast forward and does not come from the bindings.
    if (in->keys[INPUT_SCANCODE_TAB] != 0) out.fast_forward = 1;
    if (in->pad_active) {
        for (int i = 0; i < CFG_BUTTON_COUNT; ++i) {
            const i32 b = s->Buttons[i];
            if (b >= 0 && b < PLAT_PAD_BUTTON_COUNT && in->pad_buttons[b] != 0) out.joypad |= CFG_BUTTONS[i].joy_bit;
        }
        const i32 x = in->pad_axes[PLAT_AXIS_LEFT_X];
        const i32 y = in->pad_axes[PLAT_AXIS_LEFT_Y];
        // The dead-zone bounds are exclusive: x = -20000 adds LEFT, while x = -16000 or -10000
        // adds nothing.
        if (x < -INPUT_STICK_DEAD_ZONE) out.joypad |= JOY_LEFT;
        if (x > INPUT_STICK_DEAD_ZONE) out.joypad |= JOY_RIGHT;
        if (y < -INPUT_STICK_DEAD_ZONE) out.joypad |= JOY_UP;
        if (y > INPUT_STICK_DEAD_ZONE) out.joypad |= JOY_DOWN;
        // The right trigger is fast forward and the left is the crop bag, each only above 12000.
        if (in->pad_axes[PLAT_AXIS_RIGHT_TRIGGER] > INPUT_TRIGGER_HELD) out.fast_forward = 1;
        if (in->pad_axes[PLAT_AXIS_LEFT_TRIGGER] > INPUT_TRIGGER_HELD) out.bag = 1;
    }
    // Q and the middle mouse button work with or without a gamepad.
    if (in->keys[INPUT_SCANCODE_Q] != 0 || in->mouse_middle) out.bag = 1;
    return out;
}

u16 input_cancel_opposites(u16 bits) {
    // For example, LEFT|RIGHT|UP becomes UP.
    if ((bits & (JOY_LEFT | JOY_RIGHT)) == (JOY_LEFT | JOY_RIGHT)) bits &= static_cast<u16>(~(JOY_LEFT | JOY_RIGHT));
    if ((bits & (JOY_UP | JOY_DOWN)) == (JOY_UP | JOY_DOWN)) bits &= static_cast<u16>(~(JOY_UP | JOY_DOWN));
    return bits;
}

u16 input_joypad_bits() {
    // The local copy lets consumed keys be masked without touching what the platform reports.
    u8 keys[PLAT_SCANCODE_COUNT];
    plat_keys_down(keys);
    input_mask_consumed(keys);
    InputSnapshot in{};
    in.keys = keys;
    PlatPad* pad = input_active_pad();
    in.pad_active = pad != nullptr ? 1 : 0;
    // Without a pad, the value-initialised snapshot leaves every button and axis at zero.
    if (pad != nullptr) {
        for (i32 b = 0; b < PLAT_PAD_BUTTON_COUNT; ++b) in.pad_buttons[b] = plat_pad_button(pad, b) ? 1 : 0;
        for (i32 a = 0; a < PLAT_PAD_AXIS_COUNT; ++a) in.pad_axes[a] = plat_pad_axis(pad, a);
    }
    in.mouse_middle = plat_mouse_middle_down() ? 1 : 0;
    InputBits bits = input_map(&host_settings, &in);

    // Only keyboard and gamepad input is passed here, before the touch bits are merged, so the
    // overlay's own buttons never hide it.
    touch_hide_on_keys(bits.joypad != 0 || bits.fast_forward || bits.bag);
    // Touch bits are merged before opposites cancel, so touch Left with keyboard Right gives
    // neither.
    bits.joypad |= touch_joypad_bits();
    if (!bits.fast_forward && touch_fast_forward_held()) bits.fast_forward = 1;
    if (!bits.bag && touch_bag_held()) bits.bag = 1;
    host_bag_key = bits.bag;
    host_ff_key = bits.fast_forward;
    return input_cancel_opposites(bits.joypad);
}

// Window coordinates are first turned into render coordinates, then scaled into the picture
// rectangle. For example, with r.x = 0, r.w = 512 and a width of 256, rx = 300 gives gx = 150.
// Right and bottom edges are excluded.
bool input_window_to_game(float x, float y, i32* gx, i32* gy) {
    const PlatRectF r = host_picture_rect;
    // The !(… > 0) form also rejects a NaN width or height.
    if (!(r.w > 0.0f) || !(r.h > 0.0f) || x < 0.0f || y < 0.0f) return false;
    float rx = x, ry = y;
    if (host_renderer != nullptr && host_window != nullptr) plat_render_from_window(host_renderer, host_window, x, y, &rx, &ry);
    const float fx = (rx - r.x) * static_cast<float>(host_frame_width) / r.w;
    const float fy = (ry - r.y) * static_cast<float>(HOST_FRAME_HEIGHT) / r.h;
    if (!(fx >= 0.0f && fx < static_cast<float>(host_frame_width) && fy >= 0.0f &&
          fy < static_cast<float>(HOST_FRAME_HEIGHT)))
        return false;
    *gx = static_cast<i32>(fx);
    *gy = static_cast<i32>(fy);
    return true;
}

void input_mouse_event(float x, float y, i32 button, i32 down) {
    // Nothing happens unless the enhancements and the mouse controls are on and a picture is
    // shown.
    if (!host_enhancements_on || !host_settings.MouseControls || !(host_picture_rect.w > 0.0f)) return;
    if (x < 0.0f) {
        mouse_set_state(-1, -1, 0, 0);
        return;
    }
    i32 gx = -1, gy = -1;
    // Inside the window but outside the picture, the position becomes -1, -1 while the button is
    // still passed on.
    if (!input_window_to_game(x, y, &gx, &gy)) gx = gy = -1;
    mouse_set_state(gx, gy, button, down != 0 ? 1 : 0);
}

// Clears the key holds, closes the gamepad, forgets the menu state and drops both held flags.
void input_globals_reset() {
    std::memset(consumed_keys, 0, sizeof consumed_keys);
    input_pads_reset();
    input_menu_reset();
    host_ff_key = 0;
    host_bag_key = 0;
}
