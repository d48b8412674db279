// The platform log.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "host/platform/platform.h"

void plat_log(const char* fmt, ...) {
    char line[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    // One line on standard error in the platform's log form, a line end of the text dropped.
    size_t len = std::strlen(line);
    if (len > 0 && line[len - 1] == '\n') {
        line[--len] = 0;
        if (len > 0 && line[len - 1] == '\r') line[--len] = 0;
    }
    std::fprintf(stderr, "INFO: %s\n", line);
}
