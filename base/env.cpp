/*
 * Reads the environment through std::getenv, as raw text, as a flag, or as an integer that falls
 * back on any parse failure.
 */
#include "base/env.h"

#include <cerrno>
#include <cstdlib>

const char* env_text(const char* name) {
    return std::getenv(name);
}

bool env_flag(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0' && !(v[0] == '0' && v[1] == '\0');
}

i64 env_int(const char* name, i64 fallback) {
    const char* v = std::getenv(name);
    if (v == nullptr || v[0] == '\0') return fallback;
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(v, &end, 0);
    // errno is cleared above because strtoll only sets it on overflow; trailing text such as "12k"
    // also gives the fallback.
    if (errno != 0 || end == v || *end != '\0') return fallback;
    return n;
}
