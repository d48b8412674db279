// The launcher's state, the host services it uses, and opening it.
#include <cstring>

#include "host/lang.h"
#include "host/launcher/launcher.h"
#include "host/rom/rom_info.h"
#include "host/settings/settings.h"

LauncherState launcher;

namespace {

void no_op() {}
i32 no_gamepads() { return 0; }
const char* no_name(i32) { return "?"; }
i32 no_active_gamepad() { return -1; }
void no_switch(i32) {}
bool no_button_down(i32) { return false; }
bool no_url(const char*) { return false; }

// Without a gamepad's own labels, buttons are named by their place.
const char* button_name_by_number(i32 b) {
    static constexpr const char* NAMES[21] = {
        "Bottom button", "Right button", "Left button", "Top button", "Back / Select", "Guide",
        "Start", "L3", "R3", "LB / L1", "RB / R1", "D-pad up", "D-pad down", "D-pad left",
        "D-pad right", "Share", "P1", "P2", "P3", "P4", "Touchpad",
    };
    return b >= 0 && b < 21 ? lang_translate(NAMES[b]) : "?";
}
bool no_file_dialog(const char*) { return false; }
bool no_slot(i32, char*, i32) { return false; }

constexpr LauncherServices DEFAULT_SERVICES = {
    no_op, no_op, no_gamepads, no_name, no_active_gamepad, no_switch, no_button_down,
    button_name_by_number,
    no_url, no_file_dialog, no_slot, no_op,
};

}  // namespace

LauncherServices launcher_services = DEFAULT_SERVICES;

void launcher_services_reset() {
    launcher_services = DEFAULT_SERVICES;
}

void launcher_reset() {
    std::memset(&launcher, 0, sizeof launcher);
    launcher_services_reset();
    launcher_file_dialog_take(nullptr, 0);
}

i32 launcher_chosen_slot() {
    return launcher.chosen_slot;
}

// The ROM list index whose path is the configured ROM, or -1.
i32 launcher_configured_rom_index() {
    for (i32 i = 0; i < rom_list_count; ++i)
        if (std::strcmp(rom_list[i].path, host_settings.Rom) == 0) return i;
    return -1;
}

void launcher_show_rom_page() {
    launcher.page = LAUNCHER_PAGE_ROMS;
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
    if (opened_in_game) return;
    if (host_settings.Rom[0] != 0) {
        rom_check_path(host_settings.Rom, nullptr, 0);
        if (rom_current_info.status > 0) return;
    }
    rom_list_build();
    for (i32 i = 0; i < rom_list_count; ++i)
        if (rom_list[i].status > 0) {
            cfg_copy_text(host_settings.Rom, sizeof host_settings.Rom, rom_list[i].path);
            cfg_write();
            break;
        }
    rom_check_path(host_settings.Rom, nullptr, 0);
    if (rom_current_info.status > 0) return;
    launcher_show_rom_page();
}
