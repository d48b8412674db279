// One pass of menu input with edges and the d-pad's auto-repeat.
#include "host/input/input.h"
#include "host/input/input_internal.h"
#include "host/runtime.h"
#include "host/video/video.h"
#include "machine/bus.h"

// The last mouse position an event reported.
static u8 pointer_memory_seen = 0;
// Last mouse position in window coordinates. input_menu_poll maps it into game coordinates on each
// pass, but only while pointer_memory_seen is set; input_menu_forget_pointer clears that flag.
static float pointer_memory_x = 0.0f;
static float pointer_memory_y = 0.0f;
// The menu test's injections for the next pass.
static u16 injected_buttons = 0;
// Injected buttons and pointer last for one poll only: input_menu_poll uses them and then clears
// them.
static u8 injected_pointer = 0;
// A value of -1 for x or y means no position. A click of 1 is a left click, 2 is a right click,
// and any other value is no click.
static i32 injected_x = -1, injected_y = -1, injected_click = 0;

// Only these four bits auto-repeat in input_menu_new_bits.
constexpr u16 INPUT_DPAD = JOY_UP | JOY_DOWN | JOY_LEFT | JOY_RIGHT;

void input_menu_reset() {
    pointer_memory_seen = 0;
    pointer_memory_x = pointer_memory_y = 0.0f;
    injected_buttons = 0;
    injected_pointer = 0;
    injected_x = injected_y = -1;
    injected_click = 0;
}

// The stored coordinates stay, but they are not used until a new mouse event sets the flag again.
void input_menu_forget_pointer() {
    pointer_memory_seen = 0;
}

void input_inject_menu_buttons(u16 bits) {
    // Bits are OR'd, so several injections before one poll add up.
    injected_buttons |= bits;
}

// A later call before the next poll replaces the earlier pointer injection.
void input_inject_menu_pointer(i32 x, i32 y, i32 click) {
    injected_pointer = 1;
    injected_x = x;
    injected_y = y;
    injected_click = click;
}

// A button bound to a SNES button does not also act as the menu's back.
static bool input_pad_button_bound(i32 button) {
    for (int i = 0; i < CFG_BUTTON_COUNT; ++i)
        if (host_settings.Buttons[i] == button) return true;
    return false;
}

// A touch-made event also marks the whole pass as coming from touch.
static void input_menu_remember(MenuInput* out, const PlatEvent& e) {
    pointer_memory_seen = 1;
    pointer_memory_x = e.x;
    pointer_memory_y = e.y;
    if (e.from_touch) out->from_touch = 1;
}

// The joypad bits a key gives in a menu: its bindings and, whatever they are, the arrow it is.
static u16 input_menu_key_bits(u32 scancode) {
    // A key with no binding still gives a direction if it is an arrow. A key bound to two buttons
    // gives both bits. A binding of 0 never matches.
    u16 bits = 0;
    for (int i = 0; i < CFG_BUTTON_COUNT; ++i)
        if (host_settings.Keys[i] != 0 && host_settings.Keys[i] == scancode) bits |= CFG_BUTTONS[i].joy_bit;
    if (scancode == INPUT_SCANCODE_UP) bits |= JOY_UP;
    if (scancode == INPUT_SCANCODE_DOWN) bits |= JOY_DOWN;
    if (scancode == INPUT_SCANCODE_LEFT) bits |= JOY_LEFT;
    if (scancode == INPUT_SCANCODE_RIGHT) bits |= JOY_RIGHT;
    return bits;
}

// keyed collects press edges from key-down events, so a key pressed and released between two polls
// still counts as pressed, even though input_key_held no longer sees it.
void input_menu_take_event(MenuInput* out, const PlatEvent& e, u16* keyed) {
    switch (e.kind) {
    case PLAT_EVENT_QUIT: host_quit_requested = 1; break;
    case PLAT_EVENT_KEY_DOWN:
        // Operating-system key repeats are dropped; menu repeat comes only from
        // input_menu_new_bits.
        if (e.repeat) break;
        // Only the first key of the pass is reported.
        if (out->key == 0) out->key = static_cast<i32>(e.scancode);
        if ((e.key == PLAT_KEY_RETURN && e.alt) || e.key == PLAT_KEY_F1 + 10) {
            // The hot key's own key is no button until it is released: no confirm, no Start.
            video_toggle_fullscreen();
            input_consume_key(e.scancode);
            // Clears the key recorded for this pass, so Alt+Return is not reported as a key.
            if (e.key == PLAT_KEY_RETURN) out->key = 0;
            break;
        }
        input_key_pressed_again(e.scancode);
        *keyed |= input_menu_key_bits(e.scancode);
        if (e.key == PLAT_KEY_RETURN || e.key == PLAT_KEY_SPACE || e.key == PLAT_KEY_KP_ENTER) {
            out->confirm = 1;
        } else if (e.key == PLAT_KEY_ESCAPE || e.key == PLAT_KEY_BACKSPACE || e.key == PLAT_KEY_AC_BACK) {
            out->back = 1;
        } else if (e.key == PLAT_KEY_PAGE_UP || e.key == PLAT_KEY_Q) {
            *keyed |= JOY_L;
        } else if (e.key == PLAT_KEY_PAGE_DOWN || e.key == PLAT_KEY_E || e.key == PLAT_KEY_TAB) {
            *keyed |= JOY_R;
        }
        break;
    case PLAT_EVENT_MOUSE_MOTION:
        // Only motion sets pointer_seen; a click still records the position without setting it.
        out->pointer_seen = 1;
        input_menu_remember(out, e);
        break;
    case PLAT_EVENT_MOUSE_DOWN:
        input_menu_remember(out, e);
        if (e.button == PLAT_MOUSE_LEFT) out->click_left = 1;
        if (e.button == PLAT_MOUSE_RIGHT) out->click_right = 1;
        break;
    case PLAT_EVENT_MOUSE_WHEEL:
        // Each wheel event moves the total by exactly one step, whatever its size.
        if (e.wheel > 0) out->wheel += 1;
        if (e.wheel < 0) out->wheel -= 1;
        break;
    case PLAT_EVENT_PAD_BUTTON_DOWN: {
        PlatPad* pad = input_active_pad();
        // Button events from any pad other than the active one are ignored.
        if (pad == nullptr || plat_pad_id(pad) != e.pad) break;
        // Keeps the first pad button of the pass.
        if (out->pad_button < 0) out->pad_button = e.button;
        const bool back_button =
            e.button == PLAT_PAD_GUIDE || e.button == PLAT_PAD_LEFT_STICK || e.button == PLAT_PAD_RIGHT_STICK;
        if (back_button && !input_pad_button_bound(e.button)) out->back = 1;
        break;
    }
    case PLAT_EVENT_PAD_ADDED:
    case PLAT_EVENT_PAD_REMOVED: input_gamepad_event(e); break;
    default: break;
    }
}

// Returns the bits newly held since the last pass, plus repeats for a d-pad combination that is
// held unchanged. *repeat counts consecutive passes with the same directions and goes back to 0
// when they change or are released.
u16 input_menu_new_bits(u16 held, u16 prev_held, i32* repeat) {
    u16 fresh = static_cast<u16>(held & ~prev_held);
    const u16 dirs = held & INPUT_DPAD;
    const i32 before = *repeat;
    *repeat = (dirs != 0 && dirs == (prev_held & INPUT_DPAD)) ? before + 1 : 0;
    // Uses the count from before this pass. The press itself counts 0, and the first repeat comes
    // when before is 22, that is 23 passes after the press. Later repeats come every fifth pass,
    // at 27, 32 and so on.
    if (dirs != 0 && before >= 18 && before % 5 == 2) fresh |= dirs;
    return fresh;
}

void input_menu_poll(MenuInput* out, u16* prev_held, i32* repeat) {
    *out = menu_input_none();
    u16 keyed = 0;
    PlatEvent e;
    while (plat_poll_event(&e)) input_menu_take_event(out, e, &keyed);

    i32 gx = -1, gy = -1;
    // The pointer is mapped only once a position is known and the picture has a width; otherwise
    // the empty pointer values stay.
    if (pointer_memory_seen && host_picture_rect.w > 0.0f &&
        input_window_to_game(pointer_memory_x, pointer_memory_y, &gx, &gy)) {
        out->pointer_x = gx;
        out->pointer_y = gy;
    }

    // Injected buttons count as held for this one pass.
    u16 held = input_joypad_bits() | injected_buttons;
    injected_buttons = 0;
    // Arrow keys always give directions, matching input_menu_key_bits, whatever the bindings are.
    if (input_key_held(INPUT_SCANCODE_UP)) held |= JOY_UP;
    if (input_key_held(INPUT_SCANCODE_DOWN)) held |= JOY_DOWN;
    if (input_key_held(INPUT_SCANCODE_LEFT)) held |= JOY_LEFT;
    if (input_key_held(INPUT_SCANCODE_RIGHT)) held |= JOY_RIGHT;

    out->held = held;
    out->pressed = static_cast<u16>(input_menu_new_bits(held, *prev_held, repeat) | keyed);
    *prev_held = held;

    // An injected pointer replaces any real position found on this pass.
    if (injected_pointer) {
        out->pointer_seen = 1;
        out->pointer_x = injected_x;
        out->pointer_y = injected_y;
        if (injected_click == 1) out->click_left = 1;
        if (injected_click == 2) out->click_right = 1;
        injected_pointer = 0;
    }
    // Tested after keyed is merged, so a key bound to A or Start confirms and a key bound to B
    // goes back.
    if (out->pressed & (JOY_A | JOY_START)) out->confirm = 1;
    if (out->pressed & JOY_B) out->back = 1;
}
