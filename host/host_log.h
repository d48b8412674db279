// The program's log file beside the program (rewritten at each start by start-up). Other parts of
// the host append lines to it while its path is set; it stays empty in headless runs.
#pragma once

#include "base/types.h"

constexpr int HOST_LOG_PATH_MAX = 1100;
extern char host_log_path[HOST_LOG_PATH_MAX];

// Appends the formatted text to the log file; nothing when the path is empty or it cannot be opened.
void host_log_append(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
