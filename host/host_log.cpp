/*
 * Appends printf-style text to the log file named by host_log_path, opening and closing the file
 * on every call.
 */
#include "host/host_log.h"

#include <cstdarg>
#include <cstdio>

char host_log_path[HOST_LOG_PATH_MAX];

void host_log_append(const char* fmt, ...) {
    if (host_log_path[0] == 0) return;
    std::FILE* f = std::fopen(host_log_path, "a");
    if (f == nullptr) return;
    va_list args;
    va_start(args, fmt);
    std::vfprintf(f, fmt, args);
    va_end(args);
    std::fclose(f);
}
