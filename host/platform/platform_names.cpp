// Names of keys and gamepad buttons, as the platform spells them.
#include "host/platform/plat_sdl.h"
#include "host/platform/platform.h"

// A null or empty name and a missing library all give 0, the same value SDL uses for an unknown
// scancode, so callers test a single case.
u32 plat_scancode_from_name(const char* name) {
    if (name == nullptr || name[0] == 0) return 0;
    const PlatSdl* sdl = plat_sdl();
    if (sdl == nullptr) return 0;
    SDL_Scancode sc = sdl->SDL_GetScancodeFromName(name);
    return sc == SDL_SCANCODE_UNKNOWN ? 0 : static_cast<u32>(sc);
}

const char* plat_scancode_name(u32 scancode) {
    // The range is checked before the library is loaded, so 0 or an out-of-range value never
    // reaches SDL.
    if (scancode == 0 || scancode >= SDL_NUM_SCANCODES) return "";
    const PlatSdl* sdl = plat_sdl();
    const char* name = sdl != nullptr ? sdl->SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode)) : nullptr;
    return name != nullptr ? name : "";
}

i32 plat_pad_button_from_name(const char* name) {
    if (name == nullptr || name[0] == 0) return -1;
    const PlatSdl* sdl = plat_sdl();
    if (sdl == nullptr) return -1;
    // SDL's invalid button is mapped to -1, as are the empty-name and missing-library cases above.
    SDL_GameControllerButton b = sdl->SDL_GameControllerGetButtonFromString(name);
    return b == SDL_CONTROLLER_BUTTON_INVALID ? -1 : static_cast<i32>(b);
}

const char* plat_pad_button_name(i32 button) {
    // Valid buttons run from 0 to SDL_CONTROLLER_BUTTON_MAX - 1; anything else gives null without
    // loading the library.
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return nullptr;
    const PlatSdl* sdl = plat_sdl();
    return sdl != nullptr ? sdl->SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button))
                          : nullptr;
}
