// The thin layer between the host and the operating system. Everything the host needs of the
// platform (folders, file listings, path information, clocks, key and gamepad button names, the
// platform log) goes through here; no other file of the program includes SDL.
//
// The rest of the layer has headers of its own: plat_app.h (start-up, nanosecond clock, precise
// delay), plat_video.h (window, renderer, textures), plat_input.h (events, keyboard, mouse, touch,
// gamepads), plat_audio.h (the sound stream) and plat_dialog.h (open-file window, file manager).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/types.h"

// ---- Folders and paths -------------------------------------------------------------------------

// The program's folder, ending in the separator, or "" when the platform cannot tell.
// Read once and cached.
const char* plat_base_path();
// The working folder, ending in the separator; "" when it cannot be had.
std::string plat_current_dir();

enum PlatPathKind : u8 {
    PLAT_PATH_NONE = 0,   // missing or unreachable
    PLAT_PATH_FILE = 1,   // a regular file
    PLAT_PATH_FOLDER = 2,
    PLAT_PATH_OTHER = 3,  // a pipe, device, socket and the like
};

struct PlatPathInfo {
    PlatPathKind kind;
    u64 size;         // bytes, for a regular file
    i64 mtime_sec;    // last modification, seconds since 1970-01-01 UTC
};

// Information about `path` (symbolic links followed). False when it does not exist.
bool plat_path_info(const char* path, PlatPathInfo* out);
// True when nothing is found at `path` (it or a folder on the way does not exist, or a symbolic link
// points nowhere); false when something is there, even if it cannot be reached or read.
bool plat_path_missing(const char* path);

// The program's per-user folders, ending in the separator: settings in $XDG_CONFIG_HOME/tillvale/
// (else ~/.config/tillvale/), data in $XDG_DATA_HOME/tillvale/ (else ~/.local/share/tillvale/).
// "" when neither the variable nor HOME is set. Nothing is created.
std::string plat_user_config_folder();
std::string plat_user_data_folder();
// Creates the folder and the folders above it that are missing. True when it is a folder after.
bool plat_make_folders(const char* folder);
// True when files can be created in `folder` ("" is the working folder). The test variable
// TL_NOT_WRITABLE, folders separated by ':', makes those folders count as not writable (a root user
// can write whatever the permission bits say).
bool plat_folder_writable(const char* folder);

// The names of the entries of `folder` ("" means the working folder) that match `pattern` ("*" and
// "?" wildcards), compared without regard to ASCII case when `ignore_case`. "." and ".." are never
// listed. The names come sorted by their bytes, so a listing is the same on every run.
// An unreadable or missing folder gives an empty list.
std::vector<std::string> plat_glob(const char* folder, const char* pattern, bool ignore_case);

// True when `name` matches the wildcard `pattern` ("*" any run, "?" one byte).
bool plat_wildcard_match(const char* pattern, const char* name, bool ignore_case);

// ---- Files -------------------------------------------------------------------------------------

// Opens `path` for binary reading only when it is a regular file (a pipe or a device is never
// opened, and opening one never blocks). Null otherwise.
std::FILE* plat_open_regular(const char* path);
// Creates `path` for binary writing; fails when it exists already. Null on failure.
std::FILE* plat_create_new(const char* path);
// Flushes `f` to the disk and closes it. False when anything failed.
bool plat_close_synced(std::FILE* f);
// Renames `from` over `to` (replacing it). False on failure.
bool plat_rename_over(const char* from, const char* to);
// The file a write of `path` replaces: symbolic links followed to their last target, which need not
// exist yet. False for a loop of links or a target that does not fit.
bool plat_link_target(const char* path, std::string* out);
// The permission bits of the file at `path`; false when there is none.
bool plat_file_mode(const char* path, u32* mode);
// Gives the open file these permission bits; false when it cannot.
bool plat_set_file_mode(std::FILE* f, u32 mode);
// Flushes the folder's entries (a file renamed into it) to the disk; false when it cannot.
bool plat_sync_folder(const char* folder);
// Removes a file; false when it could not be removed.
bool plat_remove(const char* path);
// A number that differs between processes running at once (for temporary file names).
u64 plat_process_id();
// True while a process with this number runs.
bool plat_process_alive(u64 id);
// Sets the process up for the program: a limit on file sizes makes a write fail (and be reported)
// instead of ending the process.
void plat_process_setup();

// ---- Memory ------------------------------------------------------------------------------------

// `size` bytes (at least 1) for a large buffer, released with std::free. From 1 MiB on it is backed
// by large pages where the system offers them, so that filling it costs a few page faults instead
// of one per 4 KiB (a ROM read at start-up). Null when out of memory.
void* plat_alloc_large(u64 size);

// ---- Time --------------------------------------------------------------------------------------

// Milliseconds since the program started.
u64 plat_ticks_ms();

struct PlatDateTime {
    i32 year, month, day, hour, minute, second;
};
// Seconds since 1970-01-01 UTC as local date and time. False when the conversion fails.
bool plat_local_time(i64 sec, PlatDateTime* out);

// ---- Names of keys and gamepad buttons ---------------------------------------------------------

// The scancode of a key name ("X", "Return", "Right Shift"...), 0 when there is none.
u32 plat_scancode_from_name(const char* name);
// The name of a scancode, "" when it has none.
const char* plat_scancode_name(u32 scancode);
// The gamepad button of a name ("a", "back", "dpup"...), -1 when there is none.
i32 plat_pad_button_from_name(const char* name);
// The name of a gamepad button, null when it has none.
const char* plat_pad_button_name(i32 button);

// ---- Log ---------------------------------------------------------------------------------------

// One line to the platform log.
void plat_log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
