// The player's settings: one process-wide record (settings_record.h) that mirrors two text files in
// the settings folder, `config.ini` (everything but the keyboard) and `keybinds.ini` (the keyboard
// bindings). The files are read once at start-up and rewritten whole from the record after every
// change; they can be edited by hand. Keys and section names are read without regard to case; values keep theirs.
//
// The settings folder is the program folder when a config.ini sits there (a portable copy of the
// program, set up by the player), otherwise the per-user settings folder ($XDG_CONFIG_HOME/tillvale,
// else ~/.config/tillvale), made when the files are first written. The log goes with them.
#pragma once

#include <string>

#include "base/types.h"
#include "host/settings/settings_record.h"

// The process-wide settings.
extern Settings host_settings;

// The program's folder (ending in the separator, or ""): prefixes config.ini, keybinds.ini, the log
// file and the roms and mods folders. From the platform unless set.
const char* host_program_folder();
// Replaces the program folder for this process (a separator is added when missing; "" = none); the
// settings folder is chosen again.
void host_set_program_folder(const char* folder);
// The folder of config.ini, keybinds.ini and the log, ending in the separator (see above); chosen at
// first need and kept.
const char* host_settings_folder();
// Replaces the settings folder for this process (a separator is added when missing).
void host_set_settings_folder(const char* folder);

// Zeroes the record and sets every default.
void cfg_defaults(Settings* s);
// Only the twelve keyboard (or gamepad) defaults.
void cfg_default_keys(Settings* s);
void cfg_default_buttons(Settings* s);

// Fills host_settings from the files in the settings folder (defaults first). True when config.ini
// was there to read; false leaves the defaults (and whatever keybinds.ini holds). A ROM path the file
// holds relative is taken in the working folder when it names something there, else in the program
// folder when it names something there, else as it stands.
bool cfg_read();
// Rewrites both files in the settings folder (made when missing) from host_settings; a file that
// cannot be written is left as it was and the status line says so.
void cfg_write();
// The same for any record and folder ("" is the working folder); cfg_read_from takes paths as they
// stand.
bool cfg_read_from(const char* folder, Settings* s);
// True when both files were written. ROM paths are stored whole: a relative one that names something
// in the working folder is stored as the path in that folder.
bool cfg_write_to(const char* folder, const Settings* s);
// The texts the two files hold for `s`.
std::string cfg_format_config(const Settings* s);
std::string cfg_format_keybinds(const Settings* s);
// Parsing the files' texts into `s` (its earlier values are the starting point).
void cfg_parse_config(const char* text, u64 len, Settings* s);
void cfg_parse_keybinds(const char* text, u64 len, Settings* s);

// Adds a ROM path to the recent list of host_settings (or `s`): a path already held changes nothing;
// a 17th drops the oldest. Empty paths and paths with line breaks are not taken.
void cfg_recent_add(const char* path);
void cfg_recent_add_to(Settings* s, const char* path);

// Each relative ROM path of `s` (Rom and the recent ROMs) that names something in `folder` (an
// absolute folder) becomes the path in that folder; the others, and one that would not fit, stay as
// they are. The recent list then keeps each path once.
void cfg_anchor_rom_paths(Settings* s, const char* folder);

// "1", "true", "yes" and "on" (any case) are true; everything else is false.
bool cfg_parse_bool(const char* text);
// Trims in place: trailing blanks, tabs, CR and LF, then leading blanks and tabs.
void cfg_trim(char* text);
// False for a text holding a line break (it cannot be stored as one value of the files).
bool cfg_value_ok(const char* text);

// Equal as texts without regard to ASCII case.
bool cfg_equal_no_case(const char* a, const char* b);
