// The desktop's open-file window and file manager. Part of the thin layer between the host and the
// operating system (see platform.h).
//
// The open-file window is a separate program (zenity or kdialog, whichever is installed), run with
// an argument vector (never through a shell) on a worker thread. The answer arrives on that thread:
// the callback must only store the path and set an atomic flag for the main thread to poll.
#pragma once

#include "base/types.h"

// The chosen path, or null when the window was closed without a choice or could not be shown.
using PlatFileDialogDone = void (*)(void* user, const char* path);

// True when a program for the open-file window is installed.
bool plat_file_dialog_available();
// Opens the window in `folder` ("" for the working folder), listing the files that match the
// blank-separated patterns (for example "*.sfc *.smc") under the title `filter_name`, with a second
// filter "*" that lists every file. False (and no callback) when no window can be shown; otherwise
// `done` is called exactly once, later.
bool plat_file_dialog_open(const char* title, const char* folder, const char* filter_name,
                           const char* patterns, PlatFileDialogDone done, void* user);
// Opens `folder` in the desktop's file manager. False when that could not be started.
bool plat_open_folder(const char* folder);

// A flag shared with the callback's thread.
struct PlatAtomicFlag {
    alignas(4) i32 value;
};
void plat_atomic_set(PlatAtomicFlag* flag, i32 value);
i32 plat_atomic_get(PlatAtomicFlag* flag);
