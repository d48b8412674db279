// Acting on a row: toggles, choices, sliders, binding captures and the action rows; choosing a ROM.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/launcher/launcher_internal.h"

// Everything shown on the status line is the translation of the English text.
void launcher_say(const char* english) {
    launcher_services.status_show(launcher_services.translate(english));
}

bool launcher_configured_rom_ok() {
    // Usable only when a path is set and rom_check accepts it; no verdict text is asked for.
    return launcher_settings().Rom[0] != 0 && launcher_services.rom_check(launcher_settings().Rom, nullptr, 0);
}

void launcher_go_to_page(i32 page) {
    launcher.page = page;
    // A page keeps its cursor between visits; only a negative one is moved to the first row.
    if (launcher.cursor[page] < 0) launcher.cursor[page] = 0;
}

namespace {

void launcher_default_options() {
    // Only the display, sound, speed and launcher-showing fields are copied from fresh defaults;
    // every other field stays. Video and volume are applied before the write.
    Settings fresh{};
    launcher_services.settings_defaults(&fresh);
    Settings& s = launcher_settings();
    s.Fullscreen = fresh.Fullscreen;
    s.VSync = fresh.VSync;
    s.SpriteLimits = fresh.SpriteLimits;
    s.Widescreen = fresh.Widescreen;
    s.ExactPixels = fresh.ExactPixels;
    s.SmoothPixels = fresh.SmoothPixels;
    s.Scale = fresh.Scale;
    s.Filter = fresh.Filter;
    s.Volume = fresh.Volume;
    s.FastForward = fresh.FastForward;
    s.ShowLauncher = fresh.ShowLauncher;
    launcher_services.video_apply();
    launcher_services.audio_apply_volume();
    launcher_services.settings_write();
    launcher_say("Options back to their defaults.");
}

void launcher_open_mods_folder() {
    const char* folder = launcher_services.mods_folder();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) std::filesystem::create_directory(folder, ec);
    if (!launcher_services.open_url(launcher_file_url(folder).c_str()))
        launcher_say("The folder could not be opened.");
}

void launcher_run_action(i32 id) {
    // Ids 200..210 give slot = id - 200. Tab 0 saves. Otherwise a slot is loaded only when it has
    // a file; an empty one sets chosen_slot but leaves the result as it is.
    if (id >= ACT_SLOT_FIRST && id <= ACT_SLOT_FIRST + 10) {
        const i32 slot = id - ACT_SLOT_FIRST;
        launcher.chosen_slot = slot;
        if (launcher.tab[LAUNCHER_PAGE_STATES] == 0) launcher.result = LAUNCHER_SAVE_SLOT;
        else if (launcher_services.state_slot_info(slot, nullptr, 0))
            launcher.result = LAUNCHER_LOAD_SLOT;
        return;
    }
    if (id >= ACT_ROM_FIRST && id < ACT_ROM_FIRST + ROM_LIST_MAX) {
        launcher_rom_choose(id - ACT_ROM_FIRST);
        return;
    }
    switch (id) {
    case ACT_PLAY:
        // Inside a game this always goes back. At start-up it needs a configured ROM that checks
        // good, otherwise it rebuilds the list and shows the ROM page.
        if (launcher.opened_in_game || launcher_configured_rom_ok()) {
            launcher.result = LAUNCHER_BACK;
            return;
        }
        launcher_say("First choose a Tillvale ROM.");
        launcher_services.rom_list_build();
        launcher_show_rom_page();
        return;
    case ACT_OPTIONS: launcher_go_to_page(LAUNCHER_PAGE_OPTIONS); return;
    case ACT_CONTROLS: launcher_go_to_page(LAUNCHER_PAGE_CONTROLS); return;
    case ACT_IMPROVEMENTS: launcher_go_to_page(LAUNCHER_PAGE_IMPROVEMENTS); return;
    case ACT_STATES: launcher_go_to_page(LAUNCHER_PAGE_STATES); return;
    case ACT_MODS:
        launcher_services.mods_scan();
        launcher_go_to_page(LAUNCHER_PAGE_MODS);
        return;
    case ACT_RESTART:
        // Dialogs open with No focused.
        launcher.dialog = LAUNCHER_DIALOG_RESTART;
        launcher.dialog_choice = 1;
        return;
    case ACT_QUIT:
        // At start-up nothing is lost, so quitting does not ask.
        if (!launcher.opened_in_game) {
            launcher.result = LAUNCHER_QUIT;
            return;
        }
        launcher.dialog = LAUNCHER_DIALOG_QUIT;
        launcher.dialog_choice = 1;
        return;
    case ACT_FILE_WINDOW: launcher_file_dialog_open(); return;
    case ACT_DEFAULT_OPTIONS: launcher_default_options(); return;
    case ACT_DEFAULT_KEYS:
        launcher_services.settings_default_keys(launcher_services.settings);
        launcher_services.settings_write();
        launcher_say("Keys back to their defaults.");
        return;
    case ACT_DEFAULT_BUTTONS:
        launcher_services.settings_default_buttons(launcher_services.settings);
        launcher_services.settings_write();
        launcher_say("Buttons back to their defaults.");
        return;
    case ACT_MODS_FOLDER: launcher_open_mods_folder(); return;
    default: return;  // rows that only show their help
    }
}

}  // namespace

void launcher_do_action(const LauncherRow& row, i32 delta) {
    switch (row.kind) {
    case LAUNCHER_ROW_TOGGLE:
        // Any nonzero value counts as on and turns off.
        launcher_setting_set(row.id, launcher_setting_get(row.id) != 0 ? 0 : 1);
        return;
    case LAUNCHER_ROW_CHOICE: {
        const i32 c = row.option_count;
        // Choices need at least two options. The gamepad row also acts with one, and then always
        // sets 0: ((0 + 1 + 1) % 1 + 1) % 1 = 0.
        if (!(c > 1 || (row.id == SET_GAMEPAD && c == 1))) return;
        i32 current = launcher_setting_get(row.id);
        if (current < 0) current = 0;
        const i32 step = delta != 0 ? delta : 1;
        // The value wraps both ways. With 3 options, current 0 and delta -1: ((0 + 3 - 1) % 3 + 3)
        // % 3 = 2. Confirm steps forward, and a negative current (no gamepad) counts as 0.
        launcher_setting_set(row.id, ((current + c + step) % c + c) % c);
        return;
    }
    case LAUNCHER_ROW_SLIDER: {
        const i32 m = row.option_count;
        i32 v = launcher_setting_get(row.id);
        if (delta != 0) {
            v += delta;
            // Left and right clamp to 0..m; confirm steps up and wraps from m to 0 (with m = 10,
            // 10 becomes 0).
            v = v < 0 ? 0 : (v > m ? m : v);
        } else {
            v = v + 1 > m ? 0 : v + 1;
        }
        launcher_setting_set(row.id, v);
        return;
    }
    case LAUNCHER_ROW_KEY:
        if (delta != 0) return;
        launcher.capture_kind = LAUNCHER_CAPTURE_KEY;
        launcher.capture_index = row.id;
        // Cleared so the capture's time limit counts from this pass.
        launcher.capture_passes = 0;
        return;
    case LAUNCHER_ROW_PAD_BUTTON:
        if (delta != 0 || launcher_services.gamepad_count() < 1) return;
        launcher.capture_kind = LAUNCHER_CAPTURE_BUTTON;
        launcher.capture_index = row.id;
        launcher.capture_passes = 0;
        return;
    case LAUNCHER_ROW_ACTION:
        if (delta == 0) launcher_run_action(row.id);
        return;
    default: return;
    }
}

void launcher_rom_choose(i32 index) {
    if (index < 0 || index >= launcher_services.rom_count()) return;
    const RomInfo& rom = (*launcher_services.rom_at(index));
    // Statuses below 1 are unusable; the message depends on which one.
    if (rom.status < 1) {
        if (rom.status == ROM_STATUS_OTHER_GAME)
            launcher_say("Not Tillvale: this program only plays Tillvale (SNES).");
        else if (rom.status == ROM_STATUS_ARCHIVE)
            launcher_say("A compressed file (.zip / .7z): extract it first and choose the .sfc or "
                         ".smc inside.");
        else
            launcher_say("The file could not be read.");
        return;
    }
    // In a game, a ROM that is neither the configured nor the running one asks first. The dialog
    // keeps the path, because a rebuilt list may move the index.
    if (launcher.opened_in_game && std::strcmp(rom.path, launcher_settings().Rom) != 0 &&
        std::strcmp(rom.path, launcher_services.rom_current_path()) != 0) {
        cfg_copy_text(launcher.pending_rom, sizeof launcher.pending_rom, rom.path);
        launcher.dialog = LAUNCHER_DIALOG_PLAY_OTHER;
        launcher.dialog_choice = 1;
        return;
    }
    cfg_copy_text(launcher_settings().Rom, sizeof launcher_settings().Rom, rom.path);
    launcher_services.settings_write();
    // At start-up, choosing a ROM returns to the main page at its first row.
    if (!launcher.opened_in_game) {
        launcher.page = LAUNCHER_PAGE_MAIN;
        launcher.cursor[LAUNCHER_PAGE_MAIN] = 0;
    }
}

std::string launcher_file_url(const char* folder) {
    // "file:///" and the path without its leading "/", backslashes turned into "/"; bytes that may
    // not stand in an address as they are (blanks, '%', '#', '?', non-ASCII) are written as %XX.
    static const char HEX[] = "0123456789ABCDEF";
    std::string url = "file:///";
    for (const char* p = folder[0] == '/' ? folder + 1 : folder; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p == '\\' ? '/' : *p);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::strchr("-._~/:", c) != nullptr;
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            // High nibble, then low: '#' (0x23) gives "%23".
            url += HEX[c >> 4];
            url += HEX[c & 15];
        }
    }
    return url;
}
