// Environment switches: the hardware model's debug and tuning switches (KORVAL_*) and the host's test
// switches (TL_*), listed in the README. Debug lines go through channels (base/debug_line.h); other
// switches are read at first need and kept by their reader.
#pragma once

#include "base/types.h"

// The variable's text, or null when it is not set.
const char* env_text(const char* name);
// True when the variable is set to anything but "" or "0".
bool env_flag(const char* name);
// The variable as an integer (automatic base: decimal, 0x hexadecimal, leading-0 octal), or
// `fallback` when it is unset or not a number.
i64 env_int(const char* name, i64 fallback);
