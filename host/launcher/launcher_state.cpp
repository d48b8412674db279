// The launcher's state, the host services it uses, and opening it.
#include <cstring>

#include "host/launcher/launcher.h"
#include "host/launcher/launcher_internal.h"
#include "host/launcher/ui_canvas.h"

// Zeroed as a whole by launcher_reset; launcher_open and launcher_show_rom_page then set the page,
// cursors, dialog and result fields the menus read.
LauncherState launcher;

namespace {

// Default service functions for use before a host installs its own: they do nothing, report no
// gamepads and an active gamepad of -1, and answer every request with false, nullptr or zero.
void no_op() {}
i32 no_gamepads() { return 0; }
const char* no_name(i32) { return "?"; }
i32 no_active_gamepad() { return -1; }
void no_switch(i32) {}
bool no_button_down(i32) { return false; }
bool no_url(const char*) { return false; }

// Without a gamepad's own labels, buttons are named by their place.
const char* button_name_by_number(i32 b) {
    // Indexed by button number 0..20; each name goes through the translate service, which by
    // default (english) returns its text unchanged.
    static constexpr const char* NAMES[21] = {
        "Bottom button", "Right button", "Left button", "Top button", "Back / Select", "Guide",
        "Start", "L3", "R3", "LB / L1", "RB / R1", "D-pad up", "D-pad down", "D-pad left",
        "D-pad right", "Share", "P1", "P2", "P3", "P4", "Touchpad",
    };
    // Numbers outside 0..20 get "?" without translation, the same text no_name gives.
    return b >= 0 && b < 21 ? launcher_services.translate(NAMES[b]) : "?";
}
bool no_file_dialog(const char*) { return false; }
bool no_slot(i32, char*, i32) { return false; }
void no_settings(Settings*) {}
void no_path(const char*) {}
const char* no_folder() { return ""; }
const char* english(const char* text) { return text; }
i32 none() { return 0; }
const RomInfo* no_rom(i32) { return nullptr; }
// Clears the caller's text buffer when one is given, so a caller reading it after the false result
// finds no stale message.
bool no_check(const char*, char* text, i32 size) {
    if (text != nullptr && size > 0) text[0] = 0;
    return false;
}
const ModInfo* no_mod(i32) { return nullptr; }
void no_toggle(i32, bool) {}
bool no_change() { return false; }
const char* no_key_name(u32) { return ""; }

// The settings the launcher shows until the host hands it its own.
Settings settings_without_host;

// Aggregate initialisation is positional: each entry must stand at the place of its member in
// LauncherServices, starting with the settings pointer; a reordered member only fails to compile
// if the function types differ.
constexpr LauncherServices DEFAULT_SERVICES = {
    &settings_without_host, no_op, no_settings, no_settings, no_settings, no_path, no_folder,
    english, no_op, no_path,
    no_op, none, no_rom, no_check, no_folder,
    no_op, none, no_mod, no_toggle, no_change, no_folder,
    no_key_name,
    no_op, no_op, no_gamepads, no_name, no_active_gamepad, no_switch, no_button_down,
    button_name_by_number,
    no_url, no_file_dialog, no_slot, no_op,
};

}  // namespace

// Hosts overwrite members of this copy; launcher_services_reset puts every member back from
// DEFAULT_SERVICES.
LauncherServices launcher_services = DEFAULT_SERVICES;

void launcher_services_reset() {
    launcher_services = DEFAULT_SERVICES;
}

void launcher_reset() {
    // Every field becomes zero, chosen_slot and all cursors included.
    std::memset(&launcher, 0, sizeof launcher);
    launcher_services_reset();
    launcher_file_dialog_take(nullptr, 0);
}

void launcher_reset_process_state() {
    launcher_reset();
    // Beyond launcher_reset, this also returns the fallback settings to their defaults and
    // detaches the drawing canvas.
    settings_without_host = Settings{};
    ui_set_target(nullptr, 0, 0);
}

i32 launcher_chosen_slot() {
    return launcher.chosen_slot;
}

// The ROM list index whose path is the configured ROM, or -1.
i32 launcher_configured_rom_index() {
    // Linear scan from index 0, so with duplicate paths the lowest index wins; rom_at must return
    // a valid entry for every index below rom_count. With the default services rom_count is 0 and
    // the result is -1.
    for (i32 i = 0; i < launcher_services.rom_count(); ++i)
        if (std::strcmp(launcher_services.rom_at(i)->path, launcher_settings().Rom) == 0) return i;
    return -1;
}

void launcher_show_rom_page() {
    launcher.page = LAUNCHER_PAGE_ROMS;
    // The cursor jumps to the configured ROM when it is listed; otherwise it keeps its last
    // position, raised to 0 if negative.
    const i32 at = launcher_configured_rom_index();
    if (at >= 0) launcher.cursor[LAUNCHER_PAGE_ROMS] = at;
    if (launcher.cursor[LAUNCHER_PAGE_ROMS] < 0) launcher.cursor[LAUNCHER_PAGE_ROMS] = 0;
}

void launcher_open(u8 opened_in_game) {
    launcher.page = LAUNCHER_PAGE_MAIN;
    launcher.cursor[LAUNCHER_PAGE_MAIN] = 0;
    launcher.capture_kind = LAUNCHER_CAPTURE_NONE;
    launcher.dialog = LAUNCHER_DIALOG_NONE;
    launcher.result = LAUNCHER_NONE;
    launcher.opened_in_game = opened_in_game;
    // Opening from inside a game only resets the menu; the ROM checks below run only when not in a
    // game.
    if (opened_in_game) return;
    Settings& s = launcher_settings();
    // A configured ROM that passes rom_check keeps the main page, and the list is not built at
    // all.
    if (s.Rom[0] != 0 && launcher_services.rom_check(s.Rom, nullptr, 0)) return;
    launcher_services.rom_list_build();
    // Takes the first listed ROM with a positive status, copies its path into the settings and
    // writes the settings once; if none qualifies, Rom keeps its old value.
    for (i32 i = 0; i < launcher_services.rom_count(); ++i)
        if (launcher_services.rom_at(i)->status > 0) {
            cfg_copy_text(s.Rom, sizeof s.Rom, launcher_services.rom_at(i)->path);
            launcher_services.settings_write();
            break;
        }
    // If the ROM still fails the check (none qualified, or the chosen one fails), the ROM page
    // opens instead of the main page.
    if (launcher_services.rom_check(s.Rom, nullptr, 0)) return;
    launcher_show_rom_page();
}
