// Writing config.ini and keybinds.ini.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "host/file_io.h"
#include "host/lang.h"
#include "host/platform/platform.h"
#include "host/settings/settings.h"
#include "host/status.h"

// Formats like printf and appends to `out`. A first vsnprintf with no buffer measures the length,
// and a va_copy is needed because that pass uses up `args`. The string grows by n+1 so vsnprintf
// has room for its terminator, then shrinks back by one. For example, "Scale = %d" with 3 gives
// n=9, grows by 10 and keeps 9. An empty result or a format error (n <= 0) appends nothing.
static void append(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
static void append(std::string& out, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    if (n > 0) {
        u64 at = out.size();
        out.resize(at + static_cast<u64>(n) + 1);
        std::vsnprintf(out.data() + at, static_cast<u64>(n) + 1, fmt, again);
        out.resize(at + static_cast<u64>(n));
    }
    va_end(again);
}

// A text value as it may be stored: one with a line break would split into lines of its own and is
// stored empty instead.
static const char* storable(const char* text) {
    return cfg_value_ok(text) ? text : "";
}

// Any nonzero byte is written as 1, so the file only holds 0 or 1 for these switches (2 becomes
// 1).
static int flag(u8 v) {
    return v != 0 ? 1 : 0;
}

std::string cfg_format_config(const Settings* s) {
    std::string out;
    out += "# Tillvale (native build). The launcher (Esc) writes this file;\n# it can be edited by hand too.\n\n";
    append(out, "[General]\nLanguage = %s\nShowLauncher = %d\nFastForward = %d\n\n", storable(s->Language),
           flag(s->ShowLauncher), s->FastForward);
    append(out, "[Games]\nRom = %s\n", storable(s->Rom));
    int number = 1;
    // GameCount is clamped to 0..CFG_RECENT_MAX so the loop stays inside Game. A count of 20 reads
    // 16 entries, and a negative count reads none.
    int count = s->GameCount < 0 ? 0 : (s->GameCount > CFG_RECENT_MAX ? CFG_RECENT_MAX : s->GameCount);
    for (int i = 0; i < count; ++i) {
        // Empty or unstorable entries are skipped, and `number` only advances on a write, so the
        // keys stay consecutive: entries "a", "" and "b" become Game1 = a and Game2 = b.
        if (s->Game[i][0] == 0 || !cfg_value_ok(s->Game[i])) continue;
        append(out, "Game%d = %s\n", number++, s->Game[i]);
    }
    append(out,
           "\n[Video]\nFullscreen = %d\nScale = %d\nVSync = %d\nSpriteLimits = %d\nWidescreen = %d\n"
           "ExactPixels = %d\nSmoothPixels = %d\n# Filter: 0 none, 1 scanlines, 2 CRT, 3 green\nFilter = %d\n\n",
           flag(s->Fullscreen), s->Scale, flag(s->VSync), flag(s->SpriteLimits), flag(s->Widescreen),
           flag(s->ExactPixels), flag(s->SmoothPixels), s->Filter);
    append(out, "[Sound]\nVolume = %d\n\n", s->Volume);
    append(out,
           "[Improvements]\nFastText = %d\nDayLength = %d\nPauseMenu = %d\nTitleOptions = %d\nEndless = %d\n"
           "WalkThroughCrops = %d\nOneSeedAtATime = %d\nMouseControls = %d\nCropBag = %d\nWifeHelps = %d\n"
           "WifeOldClothes = %d\n\n",
           flag(s->FastText), s->DayLength, flag(s->PauseMenu), flag(s->TitleOptions), flag(s->Endless),
           flag(s->WalkThroughCrops), flag(s->OneSeedAtATime), flag(s->MouseControls), flag(s->CropBag),
           flag(s->WifeHelps), flag(s->WifeOldClothes));
    append(out, "[Cheats]\nMoney = %d\nStamina = %d\nFreezeClock = %d\nStock = %d\nBags = %d\nWeather = %d\n\n",
           flag(s->Money), flag(s->Stamina), flag(s->FreezeClock), flag(s->Stock), flag(s->Bags), s->Weather);
    append(out,
           "[Touch]\n# Controls: 0 shown when the screen is touched, 1 always, 2 never\nControls = %d\n"
           "SecondScreen = %d\n\n",
           s->Controls, flag(s->SecondScreen));
    append(out, "[Mods]\n# the folders in mods/ that are turned on, applied in this order\nOn = %s\n\n",
           storable(s->On));
    out += "[Gamepad]\n# SDL gamepad button names: a (bottom), b (right), x (left), y (top),\n"
           "# back, start, leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright...\n";
    for (int i = 0; i < CFG_BUTTON_COUNT; ++i) {
        // A negative button, or a name the platform gives as null or empty, is written as "none".
        const char* name = s->Buttons[i] < 0 ? nullptr : plat_pad_button_name(s->Buttons[i]);
        append(out, "%s = %s\n", CFG_BUTTONS[i].key, (name != nullptr && name[0] != 0) ? name : "none");
    }
    return out;
}

std::string cfg_format_keybinds(const Settings* s) {
    std::string out =
        "# SNES Controller Keybinds\n# Edit values to customize (or use the launcher: Esc, Controls).\n"
        "# Use SDL key names (A ... Z, Up, Return, Right Shift...); \"None\" leaves a button unbound.\n\n"
        "[player1]\n";
    for (int i = 0; i < CFG_BUTTON_COUNT; ++i) {
        // An empty scancode name (such as for 0, the unbound value) is written "None", the word
        // this file's header names for an unbound key.
        const char* name = plat_scancode_name(s->Keys[i]);
        append(out, "%s = %s\n", CFG_BUTTONS[i].key, name[0] != 0 ? name : "None");
    }
    return out;
}

static bool write_settings_file(const char* folder, const char* name, const std::string& text) {
    char path[CFG_PATH_MAX + 32];
    // The name follows the folder directly with no separator added. A negative or full-size
    // snprintf result means the path would be cut, so nothing is written rather than a truncated
    // path.
    int n = std::snprintf(path, sizeof path, "%s%s", folder, name);
    if (n < 0 || static_cast<size_t>(n) >= sizeof path) return false;
    return file_write_atomic(path, text.data(), text.size());
}

bool cfg_write_to(const char* folder, const Settings* s) {
    // A relative ROM path names a file in the working folder, which the next run may not share.
    Settings stored = *s;
    cfg_anchor_rom_paths(&stored, plat_current_dir().c_str());
    bool config_ok = write_settings_file(folder, "config.ini", cfg_format_config(&stored));
    // Keybinds hold no paths, so they are formatted from the original record.
    bool keys_ok = write_settings_file(folder, "keybinds.ini", cfg_format_keybinds(s));
    // Both files are attempted even when the first fails; success needs both.
    return config_ok && keys_ok;
}

void cfg_write() {
    // An empty folder means the working folder, which is not created. A failure of
    // plat_make_folders is not checked here; it shows up as a failed write.
    const char* folder = host_settings_folder();
    if (folder[0] != 0) plat_make_folders(folder);
    // The failure reaches the player on the status line, translated.
    if (!cfg_write_to(folder, &host_settings))
        host_status_show(lang_translate("The settings could not be saved."));
}
