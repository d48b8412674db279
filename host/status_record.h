// The status line's message record: what the launcher shares with the status line (status.h)
// without calling it.
#pragma once

#include "base/types.h"

constexpr int STATUS_TEXT_MAX = 160;   // buffer size: at most 159 characters are kept
constexpr u64 STATUS_SHOW_MS = 2500;

struct StatusMessage {
    char text[STATUS_TEXT_MAX];
    u64 until_ms;   // shown while the platform's millisecond clock is before this
};
