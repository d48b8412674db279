// The platform log.
#include <SDL.h>

#include <cstdarg>
#include <cstdio>

#include "host/platform/platform.h"

void plat_log(const char* fmt, ...) {
    char line[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    SDL_Log("%s", line);
}
