// The SDL2 library loaded on demand (see plat_sdl.h).
#include <dlfcn.h>

#include <cstdio>

#include "host/platform/plat_sdl.h"

// The shared-object name given to dlopen, also quoted in both failure messages.
static constexpr const char* PLAT_SDL_LIBRARY = "libSDL2-2.0.so.0";

// Written only when a load fails; as zero-initialised static storage it reads as an empty string
// until then, which is what plat_sdl_error reports.
static char plat_sdl_failure[512];

static const PlatSdl* plat_sdl_load() {
    static PlatSdl table;
    // RTLD_NOW resolves every symbol while opening, so a broken library fails here instead of at a
    // later call.
    void* lib = ::dlopen(PLAT_SDL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        const char* why = ::dlerror();
        std::snprintf(plat_sdl_failure, sizeof plat_sdl_failure,
                      "the SDL2 library (%s) could not be loaded: %s. Install SDL2 2.24 or later.",
                      PLAT_SDL_LIBRARY, why != nullptr ? why : "not found");
        return nullptr;
    }
    const char* missing = nullptr;
// Every listed name is looked up even after one is missing, but only the first missing name is
// kept for the message.
#define PLAT_SDL_FIND(name)                                                  \
    table.name = reinterpret_cast<decltype(table.name)>(::dlsym(lib, #name)); \
    if (table.name == nullptr && missing == nullptr) missing = #name;
    PLAT_SDL_FUNCTIONS(PLAT_SDL_FIND)
#undef PLAT_SDL_FIND
    if (missing != nullptr) {
        std::snprintf(plat_sdl_failure, sizeof plat_sdl_failure,
                      "the SDL2 library (%s) has no %s. Install SDL2 2.24 or later.", PLAT_SDL_LIBRARY, missing);
        ::dlclose(lib);
        return nullptr;
    }
    return &table;
}

const PlatSdl* plat_sdl() {
    // A function-local static is initialised exactly once even when threads race on the first
    // call, and a failed load is cached as null and never retried.
    static const PlatSdl* const loaded = plat_sdl_load();
    return loaded;
}

const char* plat_sdl_error() {
    return plat_sdl_failure;
}
