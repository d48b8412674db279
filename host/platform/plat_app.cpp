// Start-up, shut-down, errors and clocks.
#include <chrono>
#include <thread>

#include "host/platform/plat_app.h"
#include "host/platform/plat_sdl.h"
#include "host/platform/platform.h"

bool plat_load() {
    return plat_sdl() != nullptr;
}

bool plat_init() {
    const PlatSdl* sdl = plat_sdl();
    if (sdl == nullptr) return false;
    plat_ticks_ms();  // the program's clock starts no later than the platform, as the platform's own did
    // Positional face buttons: a binding of "a" means the south button on every pad.
    sdl->SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    return sdl->SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
}

bool plat_init_gamepads(bool background_events) {
    const PlatSdl* sdl = plat_sdl();
    if (sdl == nullptr) return false;
    sdl->SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (background_events) sdl->SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    return sdl->SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
}

bool plat_init_audio() {
    const PlatSdl* sdl = plat_sdl();
    return sdl != nullptr && sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void plat_quit() {
    if (const PlatSdl* sdl = plat_sdl()) sdl->SDL_Quit();
}

const char* plat_error() {
    const PlatSdl* sdl = plat_sdl();
    if (sdl == nullptr) return plat_sdl_error();
    const char* e = sdl->SDL_GetError();
    return e != nullptr ? e : "";
}

u64 plat_ticks_ns() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    u64 ns = static_cast<u64>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    return ns != 0 ? ns : 1;
}

void plat_delay_precise_ns(u64 ns) {
    constexpr u64 SPIN_NS = 1'500'000;  // the last 1.5 ms are spun: sleeps overshoot by about that
    const u64 target = plat_ticks_ns() + ns;
    if (ns > SPIN_NS) std::this_thread::sleep_for(std::chrono::nanoseconds(ns - SPIN_NS));
    while (plat_ticks_ns() < target) std::this_thread::yield();
}
