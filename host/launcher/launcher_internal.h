// Helpers shared by the launcher's own files (not part of its contract).
#pragma once

#include <string>

#include "host/launcher/launcher.h"

// The settings the launcher shows and changes (the host's, once it has installed its services).
inline Settings& launcher_settings() {
    return *launcher_services.settings;
}

// The ROM list index whose path is the configured ROM, or -1.
i32 launcher_configured_rom_index();
// Switches to the ROM page with its cursor on the configured ROM (at least 0).
void launcher_show_rom_page();
// Switches to a page; a negative cursor of that page becomes 0 (it otherwise keeps its cursor and
// tab between visits).
void launcher_go_to_page(i32 page);
// Translates and shows a status message.
void launcher_say(const char* english);
// The configured ROM is set and identifies as the game (supported or another release).
bool launcher_configured_rom_ok();
// The label a row shows (slot rows: "Slot" and the number) into buf.
const char* launcher_row_label(const LauncherRow& row, char* buf, i32 size);
// The menu hand is drawn one pixel further right every other 10 passes.
i32 launcher_hand_bob();
// Records where drawing put a row, for the next input pass.
void launcher_add_row_box(i32 x, i32 y, i32 w, i32 h, i32 row);
// The help text of the ROM page's cursor row (an entry's identification, or the page's own).
const char* launcher_rom_help(char* buf, i32 size);
// A choice's option text as it fits the row: the font to draw it in, the text (maybe cut) in out.
i32 launcher_fit_choice(const char* text, char* out, i32 size);
// The desktop address of a folder: "file:///" and the path, with "\\" turned into "/" and bytes
// that cannot stand in an address (blanks, '%', '#', '?', non-ASCII) written as %XX.
std::string launcher_file_url(const char* folder);
