// Events, keyboard and mouse over SDL2.
#include "host/platform/plat_input.h"
#include "host/platform/plat_sdl.h"

// Keys held by plat_key_inject, indexed by scancode. A nonzero entry reads as down in
// plat_key_down and plat_keys_down, on top of the real keyboard state.
static u8 injected_keys[PLAT_SCANCODE_COUNT];

// Works from the key symbol, which follows the keyboard layout (what the key means), unlike the
// scancode. Every unlisted symbol gives PLAT_KEY_OTHER.
static PlatKey plat_key_of(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_RETURN: return PLAT_KEY_RETURN;
    case SDLK_KP_ENTER: return PLAT_KEY_KP_ENTER;
    case SDLK_SPACE: return PLAT_KEY_SPACE;
    case SDLK_ESCAPE: return PLAT_KEY_ESCAPE;
    case SDLK_BACKSPACE: return PLAT_KEY_BACKSPACE;
    case SDLK_AC_BACK: return PLAT_KEY_AC_BACK;
    case SDLK_TAB: return PLAT_KEY_TAB;
    case SDLK_PAGEUP: return PLAT_KEY_PAGE_UP;
    case SDLK_PAGEDOWN: return PLAT_KEY_PAGE_DOWN;
    case SDLK_DELETE: return PLAT_KEY_DELETE;
    case SDLK_m: return PLAT_KEY_M;
    case SDLK_q: return PLAT_KEY_Q;
    case SDLK_e: return PLAT_KEY_E;
    default: break;
    }
    // SDL's F1..F12 and PlatKey's F1..F12 both run in order, so an offset maps them: F5 gives
    // PLAT_KEY_F1 + 4.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<PlatKey>(PLAT_KEY_F1 + (sym - SDLK_F1));
    return PLAT_KEY_OTHER;
}

static void plat_mouse_fill(PlatEvent* out, u32 which, i32 x, i32 y) {
    // SDL marks mouse events it synthesizes from touch with SDL_TOUCH_MOUSEID as the device.
    out->from_touch = which == SDL_TOUCH_MOUSEID ? 1 : 0;
    out->x = static_cast<float>(x);
    out->y = static_cast<float>(y);
}

static void plat_finger_fill(PlatEvent* out, const SDL_TouchFingerEvent& f) {
    out->touch_id = static_cast<u64>(f.touchId);
    out->finger_id = static_cast<u64>(f.fingerId);
    out->x = f.x;
    out->y = f.y;
    out->dx = f.dx;
    out->dy = f.dy;
    out->pressure = f.pressure;
    out->window_id = f.windowID;
}

bool plat_poll_event(PlatEvent* out) {
    const PlatSdl* api = plat_sdl();
    SDL_Event e;
    if (api == nullptr || api->SDL_PollEvent(&e) == 0) return false;
    *out = PlatEvent{};
    switch (e.type) {
    case SDL_QUIT: out->kind = PLAT_EVENT_QUIT; break;
    case SDL_APP_TERMINATING:
    case SDL_APP_LOWMEMORY:
    // All three system notices map to one kind, so the host saves on each.
    case SDL_APP_WILLENTERBACKGROUND: out->kind = PLAT_EVENT_SAVE_NOW; break;
    case SDL_WINDOWEVENT:
        out->window_id = e.window.windowID;
        // Other window events keep kind PLAT_EVENT_OTHER but still carry window_id.
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) out->kind = PLAT_EVENT_MOUSE_LEFT_WINDOW;
        if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) out->kind = PLAT_EVENT_DISPLAY_CHANGED;
        break;
    case SDL_KEYDOWN:
        out->kind = PLAT_EVENT_KEY_DOWN;
        out->repeat = e.key.repeat != 0 ? 1 : 0;
        out->alt = (e.key.keysym.mod & KMOD_ALT) != 0 ? 1 : 0;
        out->shift = (e.key.keysym.mod & KMOD_SHIFT) != 0 ? 1 : 0;
        out->key = plat_key_of(e.key.keysym.sym);
        out->scancode = static_cast<u32>(e.key.keysym.scancode);
        break;
    case SDL_MOUSEMOTION:
        out->kind = PLAT_EVENT_MOUSE_MOTION;
        plat_mouse_fill(out, e.motion.which, e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out->kind = e.type == SDL_MOUSEBUTTONDOWN ? PLAT_EVENT_MOUSE_DOWN : PLAT_EVENT_MOUSE_UP;
        plat_mouse_fill(out, e.button.which, e.button.x, e.button.y);
        out->button = e.button.button;
        break;
    case SDL_MOUSEWHEEL:
        out->kind = PLAT_EVENT_MOUSE_WHEEL;
        out->from_touch = e.wheel.which == SDL_TOUCH_MOUSEID ? 1 : 0;
        // A flipped wheel direction is negated, so the sign means the same physical direction
        // whatever the system's scroll setting.
        out->wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        out->kind = PLAT_EVENT_PAD_BUTTON_DOWN;
        // For button events, `which` is already an instance id, so +1 gives the same id that
        // plat_pad_id_of produces.
        out->pad = static_cast<u32>(e.cbutton.which) + 1;
        out->button = e.cbutton.button;
        break;
    case SDL_CONTROLLERDEVICEADDED: {
        // The event names a device index; the host knows pads by id (instance id + 1).
        const SDL_JoystickID id = api->SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
        // A negative instance id means the lookup failed; the event then stays PLAT_EVENT_OTHER.
        if (id < 0) break;
        out->kind = PLAT_EVENT_PAD_ADDED;
        out->pad = static_cast<u32>(id) + 1;
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        out->kind = PLAT_EVENT_PAD_REMOVED;
        // A removal names the instance id directly, so no lookup is needed here.
        out->pad = static_cast<u32>(e.cdevice.which) + 1;
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        out->kind = e.type == SDL_FINGERDOWN ? PLAT_EVENT_FINGER_DOWN
                    : e.type == SDL_FINGERUP ? PLAT_EVENT_FINGER_UP
                                             : PLAT_EVENT_FINGER_MOTION;
        plat_finger_fill(out, e.tfinger);
        break;
    default: break;
    }
    return true;
}

void plat_pump_events() {
    const PlatSdl* api = plat_sdl();
    if (api == nullptr) return;
    api->SDL_PumpEvents();
    // Refreshes the controller states that plat_pad_button and plat_pad_axis read.
    api->SDL_GameControllerUpdate();
}

bool plat_push_finger_event(PlatEventKind kind, u64 touch_id, u64 finger_id, float x, float y,
                            u32 window_id) {
    const PlatSdl* api = plat_sdl();
    if (api == nullptr) return false;
    SDL_Event e{};
    // Every kind other than FINGER_DOWN or FINGER_MOTION becomes SDL_FINGERUP, which gets pressure
    // 0 below.
    e.type = kind == PLAT_EVENT_FINGER_DOWN ? SDL_FINGERDOWN
             : kind == PLAT_EVENT_FINGER_MOTION ? SDL_FINGERMOTION
                                                : SDL_FINGERUP;
    e.tfinger.timestamp = api->SDL_GetTicks();
    e.tfinger.touchId = static_cast<SDL_TouchID>(touch_id);
    e.tfinger.fingerId = static_cast<SDL_FingerID>(finger_id);
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = kind == PLAT_EVENT_FINGER_UP ? 0.0f : 1.0f;
    e.tfinger.windowID = window_id;
    // SDL_PushEvent returns 1 when queued, 0 when an event filter dropped it and a negative value
    // on error; only 1 gives true.
    return api->SDL_PushEvent(&e) == 1;
}

bool plat_push_key_event(u32 scancode, bool alt) {
    const PlatSdl* api = plat_sdl();
    if (scancode >= PLAT_SCANCODE_COUNT || api == nullptr) return false;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.timestamp = api->SDL_GetTicks();
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    // The symbol comes from the current layout, so plat_key_of maps a pushed key the way it maps a
    // real press of that key.
    e.key.keysym.sym = api->SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    return api->SDL_PushEvent(&e) == 1;
}

bool plat_key_down(u32 scancode) {
    const PlatSdl* api = plat_sdl();
    if (scancode >= PLAT_SCANCODE_COUNT) return false;
    // Injected keys are checked first, so they read as down even when the platform library is not
    // loaded.
    if (injected_keys[scancode] != 0) return true;
    int count = 0;
    const Uint8* state = api != nullptr ? api->SDL_GetKeyboardState(&count) : nullptr;
    // `count` bounds SDL's state array, which may be shorter than PLAT_SCANCODE_COUNT; scancodes
    // past it read as up.
    return state != nullptr && static_cast<i32>(scancode) < count && state[scancode] != 0;
}

void plat_keys_down(u8 out[PLAT_SCANCODE_COUNT]) {
    const PlatSdl* api = plat_sdl();
    int count = 0;
    const Uint8* state = api != nullptr ? api->SDL_GetKeyboardState(&count) : nullptr;
    for (i32 i = 0; i < PLAT_SCANCODE_COUNT; ++i)
        out[i] = injected_keys[i] != 0 || (state != nullptr && i < count && state[i] != 0) ? 1 : 0;
}

void plat_key_inject(u32 scancode, bool down) {
    if (scancode < PLAT_SCANCODE_COUNT) injected_keys[scancode] = down ? 1 : 0;
}

bool plat_mouse_middle_down() {
    const PlatSdl* api = plat_sdl();
    return api != nullptr && (api->SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0;
}
