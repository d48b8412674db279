// The settings that launcher rows read and write, by setting id.
#include <cstring>

#include "host/launcher/launcher_internal.h"

namespace {

// The order matches the Fast forward choice's options, so the index in this array is the option
// index.
constexpr i32 FAST_FORWARD_SPEEDS[4] = {2, 3, 4, 6};
constexpr const char* LANGUAGE_CODES[3] = {"en", "es", "it"};

// The on/off settings and the fields that hold them.
u8* launcher_toggle_field(i32 id) {
    // Ids that are not toggles give null, which sends launcher_setting_get and
    // launcher_setting_set on to their other cases.
    Settings& s = launcher_settings();
    switch (id) {
    case SET_FULLSCREEN: return &s.Fullscreen;
    case SET_VSYNC: return &s.VSync;
    case SET_WIDESCREEN: return &s.Widescreen;
    case SET_SPRITE_LIMITS: return &s.SpriteLimits;
    case SET_SHOW_LAUNCHER: return &s.ShowLauncher;
    case SET_FAST_TEXT: return &s.FastText;
    case SET_PAUSE_MENU: return &s.PauseMenu;
    case SET_TITLE_OPTIONS: return &s.TitleOptions;
    case SET_ENDLESS: return &s.Endless;
    case SET_MONEY: return &s.Money;
    case SET_STAMINA: return &s.Stamina;
    case SET_FREEZE_CLOCK: return &s.FreezeClock;
    case SET_STOCK: return &s.Stock;
    case SET_BAGS: return &s.Bags;
    case SET_WALK_THROUGH_CROPS: return &s.WalkThroughCrops;
    case SET_ONE_SEED: return &s.OneSeedAtATime;
    case SET_MOUSE_CONTROLS: return &s.MouseControls;
    case SET_CROP_BAG: return &s.CropBag;
    case SET_SECOND_SCREEN: return &s.SecondScreen;
    case SET_WIFE_HELPS: return &s.WifeHelps;
    case SET_WIFE_OLD_CLOTHES: return &s.WifeOldClothes;
    default: return nullptr;
    }
}

// The numbered settings stored as they are.
i32* launcher_number_field(i32 id) {
    Settings& s = launcher_settings();
    switch (id) {
    case SET_DAY_LENGTH: return &s.DayLength;
    case SET_WEATHER: return &s.Weather;
    case SET_CONTROLS: return &s.Controls;
    case SET_FILTER: return &s.Filter;
    default: return nullptr;
    }
}

}  // namespace

i32 launcher_setting_get(i32 id) {
    const Settings& s = launcher_settings();
    // Toggles read as 0 or 1 whatever byte is stored.
    if (const u8* t = launcher_toggle_field(id)) return *t != 0 ? 1 : 0;
    if (const i32* n = launcher_number_field(id)) return *n;
    switch (id) {
    case SET_SCALE: return s.Scale - 1;
    // If both flags are set, Smooth (2) is reported.
    case SET_PICTURE: return s.SmoothPixels ? 2 : (s.ExactPixels ? 1 : 0);
    // Integer division: Volume 75 reads as step 7.
    case SET_VOLUME: return s.Volume / 10;
    case SET_FAST_FORWARD:
        for (i32 i = 0; i < 4; ++i)
            if (s.FastForward == FAST_FORWARD_SPEEDS[i]) return i;
        // A speed not in the table, such as 5, shows as index 1 (speed 3).
        return 1;
    case SET_LANGUAGE:
        for (i32 i = 0; i < 3; ++i)
            if (std::strcmp(s.Language, LANGUAGE_CODES[i]) == 0) return i;
        return 0;
    case SET_GAMEPAD: return launcher_services.gamepad_active_index();
    default: break;
    }
    // Mod ids are checked only after the fixed ids.
    if (id >= SET_MOD_FIRST) {
        const ModInfo* mod = launcher_services.mod_at(id - SET_MOD_FIRST);
        return mod != nullptr && mod->on ? 1 : 0;
    }
    return 0;
}

void launcher_setting_set(i32 id, i32 v) {
    Settings& s = launcher_settings();
    // A mod change goes through the services and returns before the video, audio and settings
    // steps at the end.
    if (id >= SET_MOD_FIRST) {
        const i32 n = id - SET_MOD_FIRST;
        if (launcher_services.mod_at(n) == nullptr) return;
        launcher_services.mod_toggle(n, v != 0);
        if (launcher.opened_in_game)
            launcher_say(launcher_services.mods_changed() ? "Restart the game to apply the mods."
                                        : "The mods are as the game started with.");
        return;
    }
    // The pad switch is kept by the services, not in Settings.
    if (id == SET_GAMEPAD) {
        launcher_services.gamepad_switch(v);
        return;
    }
    if (u8* t = launcher_toggle_field(id)) {
        *t = v != 0 ? 1 : 0;
    } else if (i32* n = launcher_number_field(id)) {
        *n = v;
    } else {
        switch (id) {
        // Clamped: -1 gives Scale 1, 7 gives 6, and 2 gives 3.
        case SET_SCALE: s.Scale = v < 0 ? 1 : (v > 5 ? 6 : v + 1); break;
        case SET_PICTURE:
            s.ExactPixels = v == 1;
            s.SmoothPixels = v == 2;
            break;
        case SET_VOLUME: s.Volume = (v < 0 ? 0 : (v > 10 ? 10 : v)) * 10; break;
        // An index outside 0..3 stores speed 3.
        case SET_FAST_FORWARD: s.FastForward = FAST_FORWARD_SPEEDS[v >= 0 && v < 4 ? v : 1]; break;
        case SET_LANGUAGE:
            cfg_copy_text(s.Language, sizeof s.Language, LANGUAGE_CODES[v >= 0 && v < 3 ? v : 0]);
            launcher_services.language_apply();
            break;
        // An unknown id returns before anything is applied or written.
        default: return;  // no such setting
        }
    }
    if (id == SET_SECOND_SCREEN) launcher_services.second_screen_changed();
    // Each change that gets this far reapplies video and volume and writes the settings, whichever
    // setting changed.
    launcher_services.video_apply();
    launcher_services.audio_apply_volume();
    launcher_services.settings_write();
}
