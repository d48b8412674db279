// Environment switches and rate-limited debug lines.
//
// Debug switches of the hardware model (KORVAL_*) and the host's test switches (TL_*) are read once,
// at first need, and cached by the caller in a function-local static:
//
//     static const bool on = env_flag("KORVAL_DMA_DEBUG");
//
// Each kind of debug line has its own DebugLimit and stops after a fixed number of lines.
#pragma once

#include "base/types.h"

// The variable's text, or null when it is not set.
const char* env_text(const char* name);
// True when the variable is set to anything but "" or "0".
bool env_flag(const char* name);
// The variable as an integer (automatic base: decimal, 0x hexadecimal, leading-0 octal), or
// `fallback` when it is unset or not a number.
i64 env_int(const char* name, i64 fallback);

struct DebugLimit {
    u32 count;
    u32 max;
};

// True (and counts the line) while fewer than `max` lines of this kind were printed.
inline bool debug_limit_take(DebugLimit& limit) {
    if (limit.count >= limit.max) return false;
    ++limit.count;
    return true;
}
