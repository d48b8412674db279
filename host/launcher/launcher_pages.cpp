// The rows of every launcher page, rebuilt from the settings for the current page and tab.
#include <cstdio>
#include <cstring>

#include "host/launcher/launcher_internal.h"

namespace {

// Every label, help and translated option goes through the services' translate, so the text on a
// row follows the language that is active when the rows are built.
const char* tr(const char* english) {
    return launcher_services.translate(english);
}

// Appends a cleared row with its label and help translated. Once LAUNCHER_MAX_ROWS rows exist, it
// returns a scratch row instead. Callers can still set fields on the result without writing past
// the array, and that row is never counted in row_count.
LauncherRow& launcher_add_row(i32 kind, i32 id, const char* label, const char* help) {
    // The same scratch row serves every overflowing call. It is cleared each time, so fields from
    // an earlier extra row do not carry over.
    static LauncherRow overflow;
    if (launcher.row_count >= LAUNCHER_MAX_ROWS) {
        overflow = LauncherRow{};
        return overflow;
    }
    LauncherRow& row = launcher.rows[launcher.row_count++];
    // Row slots are reused between builds (launcher_build_rows only resets row_count), so each row
    // is reset to its defaults first. Otherwise a value_text, disabled flag or colour left by
    // another page's build would show on this one.
    row = LauncherRow{};
    row.kind = kind;
    row.id = id;
    // A null label stays null. Callers that show text as it is (file names, mod names) pass null
    // and set the label afterwards, which keeps that text out of translation.
    row.label = label != nullptr ? tr(label) : nullptr;
    row.help = help != nullptr ? tr(help) : nullptr;
    return row;
}

void launcher_add_toggle(i32 id, const char* label, const char* help) {
    launcher_add_row(LAUNCHER_ROW_TOGGLE, id, label, help);
}

LauncherRow& launcher_add_action(i32 id, const char* label, const char* help) {
    return launcher_add_row(LAUNCHER_ROW_ACTION, id, label, help);
}

// Options that go through the language lookup.
void launcher_add_translated_choice(i32 id, const char* label, const char* help,
                                    std::initializer_list<const char*> options) {
    // Options past LAUNCHER_MAX_OPTIONS are dropped and n counts only those kept.
    // launcher_add_choice_row copies the pointers into the row, so this local array may end with
    // the call.
    const char* translated[LAUNCHER_MAX_OPTIONS] = {};
    i32 n = 0;
    for (const char* o : options)
        if (n < LAUNCHER_MAX_OPTIONS) translated[n++] = tr(o);
    launcher_add_choice_row(id, label, help, n, translated);
}

void launcher_add_plain_choice(i32 id, const char* label, const char* help,
                               std::initializer_list<const char*> options) {
    // Same as the translated form, but the texts are used as given, for options that read the same
    // in every language, such as the language names.
    const char* plain[LAUNCHER_MAX_OPTIONS] = {};
    i32 n = 0;
    for (const char* o : options)
        if (n < LAUNCHER_MAX_OPTIONS) plain[n++] = o;
    launcher_add_choice_row(id, label, help, n, plain);
}

// Shared by the keyboard tab and the touch tab, whose rows both write SET_MOUSE_CONTROLS, so the
// help reads the same on both.
constexpr const char* MOUSE_HELP =
    "Left click next to you uses the tool there, left click farther walks there, right click "
    "talks or picks up. The keyboard and the pad still work.";
// Shared by the Options page and the quality tab, whose rows both write SET_WIDESCREEN.
constexpr const char* WIDESCREEN_HELP =
    "Shows more of the map at the sides instead of black bars, as wide as your screen. At a "
    "map's edge and in small rooms it looks like the original (4:3).";

// Which rows appear depends on launcher.opened_in_game. Inside a running game, Play gives way to
// going back, save states and restart, and the quit label says that it ends the game.
void launcher_page_main() {
    if (launcher.opened_in_game) {
        launcher_add_action(ACT_PLAY, "Back to the game", "Close this menu and go on playing.");
        launcher_add_action(ACT_STATES, "Save states",
                            "Ten slots that keep the game exactly as it is, apart from the "
                            "diaries. Also F1-F10 to load and Shift+F1-F10 to save.");
        launcher_add_action(ACT_RESTART, "Restart",
                            "Start the game again from its first screen (as the console's RESET "
                            "button). Diaries saved in the game are kept.");
    } else {
        launcher_add_action(ACT_PLAY, "Play", "Start Tillvale with your ROM.");
    }
    launcher_add_action(ACT_OPTIONS, "Options",
                        "Window, full screen, the picture, widescreen, sound, fast forward and "
                        "language.");
    launcher_add_action(ACT_CONTROLS, "Controls",
                        "The keys and the gamepad's buttons. Connect a gamepad (USB or Bluetooth) "
                        "at any time: it appears here.");
    launcher_add_action(ACT_IMPROVEMENTS, "Improvements",
                        "Fast text, longer days, a pause menu with a crop bag, walking through "
                        "crops, your wife's help, an endless game and cheats.");
    launcher_add_action(ACT_MODS, "Mods",
                        "The community's mods: new pictures, text, maps and more for the game, "
                        "from the mods folder. Turn on the ones you want.");
    launcher_add_action(ACT_QUIT, launcher.opened_in_game ? "Quit the game" : "Quit",
                        "Close the program. The game saves only in its diaries (when you sleep).");
}

// Builds one action row per ROM the services list, then a file window row and Quit. Each ROM row's
// id is ACT_ROM_FIRST + n, so subtracting ACT_ROM_FIRST gives back the list index n.
void launcher_page_roms() {
    for (i32 n = 0; n < launcher_services.rom_count(); ++n) {
        const RomInfo& rom = (*launcher_services.rom_at(n));
        // The label is passed as null so the file name never goes through translation.
        LauncherRow& row = launcher_add_row(LAUNCHER_ROW_ACTION, ACT_ROM_FIRST + n, nullptr, nullptr);
        row.label = rom.file_name;  // a file name is shown as it is
        // This is an exact string comparison with the configured path. Only a ROM whose path is
        // spelled the same way is marked with the translated "chosen".
        if (std::strcmp(rom.path, launcher_settings().Rom) == 0)
            cfg_copy_text(row.value_text, sizeof row.value_text, tr("chosen"));
        // Any status below 1 makes the entry unselectable. The colour picks one of three:
        // supported, another release, or any other status.
        row.disabled = rom.status < 1;
        row.colour = rom.status == ROM_STATUS_SUPPORTED        ? 0xFF3E9A3C
                     : rom.status == ROM_STATUS_OTHER_VERSION ? 0xFFE8B030
                                                              : 0xFFD8382E;
    }
    launcher_add_action(ACT_FILE_WINDOW, "Look for another file...",
                        "Open the system's file window to pick a ROM (.sfc or .smc) anywhere on "
                        "this computer.");
    launcher_add_action(ACT_QUIT, "Quit", "Close the program.");
}

void launcher_page_options() {
    launcher_add_toggle(SET_FULLSCREEN, "Full screen",
                        "The game over the whole screen (also F11 or Alt+Enter).");
    // The six options are indices 0 to 5, which launcher_setting_set stores as Scale 1 to 6. For
    // example, the third option (index 2) stores Scale 3.
    launcher_add_plain_choice(SET_SCALE, "Window size",
                              "How many times the console's picture the window is (when it is "
                              "not full screen).",
                              {"\xC3\x97" "1", "\xC3\x97" "2", "\xC3\x97" "3", "\xC3\x97" "4",
                               "\xC3\x97" "5", "\xC3\x97" "6"});
    // The order matters. Index 1 sets ExactPixels and index 2 sets SmoothPixels in
    // launcher_setting_set, while index 0 clears both.
    launcher_add_translated_choice(
        SET_PICTURE, "Picture",
        "Sharp: as large as the window allows, with no uneven pixels. Exact: whole multiples only, "
        "with a border. Smooth: the pixels' edges rounded, for a softer picture (it goes with any "
        "filter).",
        {"Sharp", "Exact pixels", "Smooth"});
    // Filter is stored unchanged, so the option's index is the saved value (Off is 0).
    launcher_add_translated_choice(
        SET_FILTER, "Filter",
        "The look of an old TV. Scanlines: dark lines between the picture's rows. CRT: the lines "
        "plus the screen's red, green and blue stripes and its rounded glow. Green: four shades of "
        "green, as on the first handheld screens.",
        {"Off", "Scanlines", "CRT", "Green"});
    launcher_add_toggle(SET_VSYNC, "Vertical sync",
                        "Frames follow the screen's refresh (smoothest on 60 Hz screens). Turned "
                        "off by itself if the screen cannot keep up.");
    launcher_add_toggle(SET_WIDESCREEN, "Widescreen", WIDESCREEN_HELP);
    // SET_SPRITE_LIMITS is a toggle field shown as a two-option choice. Index 0 ("Without limit")
    // stores 0 and index 1 stores 1.
    launcher_add_translated_choice(SET_SPRITE_LIMITS, "Sprites",
                                   "Without limit: no flicker when many things share a line. "
                                   "Console: its limit of 32 sprites a line, as on the SNES.",
                                   {"Without limit", "As the console"});
    // launcher_setting_get reports Volume / 10 and launcher_setting_set clamps to 0..10 then
    // multiplies by 10. So Volume 70 is step 7, and step 4 stores 40.
    launcher_add_row(LAUNCHER_ROW_SLIDER, SET_VOLUME, "Volume", "The sound's volume.")
        .option_count = 10;
    // The four options follow FAST_FORWARD_SPEEDS {2, 3, 4, 6}, so index 3 stores a speed of 6.
    launcher_add_plain_choice(SET_FAST_FORWARD, "Fast forward (Tab)",
                              "How fast the game goes while Tab (or the gamepad's right trigger) "
                              "is held. The music speeds up with it.",
                              {"\xC3\x97" "2", "\xC3\x97" "3", "\xC3\x97" "4", "\xC3\x97" "6"});
    // The order follows LANGUAGE_CODES, so index 1 stores "es".
    launcher_add_plain_choice(SET_LANGUAGE, "Language",
                              "The language of these menus and of the pause menu (the game's own "
                              "text is the ROM's).",
                              {"English", "Espa\xC3\xB1ol", "Italiano"});
    launcher_add_toggle(SET_SHOW_LAUNCHER, "Show this menu at start",
                        "Off: the game starts at once with the chosen ROM (this menu is still on "
                        "Escape).");
    launcher_add_action(ACT_DEFAULT_OPTIONS, "Default options",
                        "Put every option on this page back as it first was.");
}

// The name shown for a bound key.
void launcher_key_name(u32 scancode, char* out, u64 size) {
    const char* name = nullptr;
    // A few codes get translated names here, and code 0 shows as "(none)". Every other code is
    // named by the services, and a null or empty name shows as "?".
    switch (scancode) {
    case 0: name = tr("(none)"); break;
    case 40: name = tr("Enter"); break;
    case 44: name = tr("Space"); break;
    case 79: name = tr("Right"); break;
    case 80: name = tr("Left"); break;
    case 81: name = tr("Down"); break;
    case 82: name = tr("Up"); break;
    case 224: name = tr("Left Ctrl"); break;
    case 225: name = tr("Left Shift"); break;
    case 228: name = tr("Right Ctrl"); break;
    case 229: name = tr("Right Shift"); break;
    default:
        name = launcher_services.key_name(scancode);
        if (name == nullptr || name[0] == 0) name = "?";
        break;
    }
    // The name is copied into out, limited to size bytes.
    cfg_copy_text(out, size, name);
}

// One key row per CFG_BUTTONS entry. The row id is the button index i, which is also the index
// into Settings::Keys.
void launcher_page_keyboard() {
    for (i32 i = 0; i < CFG_BUTTON_COUNT; ++i) {
        LauncherRow& row = launcher_add_row(
            LAUNCHER_ROW_KEY, i, CFG_BUTTONS[i].display,
            "Enter: press the new key (Escape keeps the old one, Delete leaves it empty).");
        // value_text holds the current key's name, computed afresh each time the rows are built.
        launcher_key_name(launcher_settings().Keys[i], row.value_text, sizeof row.value_text);
    }
    launcher_add_action(ACT_DEFAULT_KEYS, "Default keys",
                        "X = A, Z = B, S = X, A = Y, C = L, V = R, Enter = Start, Right Shift = "
                        "Select, arrows.");
    launcher_add_action(ACT_OTHER_KEYS, "Other keys",
                        "Tab: fast forward \xC2\xB7 M: pause menu \xC2\xB7 Esc: this menu \xC2\xB7 "
                        "F11 / Alt+Enter: full screen \xC2\xB7 F1-F10: load a state \xC2\xB7 "
                        "Shift+F1-F10: save one.");
    launcher_add_toggle(SET_MOUSE_CONTROLS, "Mouse controls", MOUSE_HELP);
}

void launcher_page_gamepad() {
    const i32 connected = launcher_services.gamepad_count();
    // The row offers the first eight gamepads: options past the names held are never read.
    const i32 shown = connected < LAUNCHER_MAX_GAMEPADS ? connected : LAUNCHER_MAX_GAMEPADS;
    // The names are copied into launcher.gamepad_names, so the row's option pointers refer to
    // launcher storage rather than to the strings the service returned.
    const char* names[LAUNCHER_MAX_OPTIONS] = {};
    for (i32 i = 0; i < shown; ++i) {
        cfg_copy_text(launcher.gamepad_names[i], sizeof launcher.gamepad_names[i],
                      launcher_services.gamepad_name(i));
        names[i] = launcher.gamepad_names[i];
    }
    // With no pad connected, a choice row with no options stands in, and its value_text shows
    // "(none)".
    if (shown > 0) {
        launcher_add_choice_row(SET_GAMEPAD, "Gamepad",
                                "The gamepad that plays. Left / right: another one, when more are "
                                "connected.",
                                shown, names);
    } else {
        LauncherRow& row = launcher_add_row(LAUNCHER_ROW_CHOICE, SET_GAMEPAD, "Gamepad",
                                            "No gamepad connected. Plug one in (USB) or pair it "
                                            "(Bluetooth): it appears here at once.");
        cfg_copy_text(row.value_text, sizeof row.value_text, tr("(none)"));
    }
    for (i32 i = 0; i < CFG_BUTTON_COUNT; ++i) {
        LauncherRow& row = launcher_add_row(LAUNCHER_ROW_PAD_BUTTON, i, CFG_BUTTONS[i].display,
                                            "A / Enter: press the new button on the gamepad "
                                            "(Escape keeps the old one, Delete leaves it empty).");
        const i32 b = launcher_settings().Buttons[i];
        // Button rows stay listed while no pad is connected, so the bindings remain visible, but
        // they cannot be chosen.
        row.disabled = connected < 1;
        // A row is marked while its bound button is held on the active pad, as of the moment the
        // rows are built. An unbound button (negative) is never marked.
        row.marked = b >= 0 && launcher_services.gamepad_button_down(b);
        // A negative binding means no button. A null name from the services shows as "?".
        const char* name = b < 0 ? tr("(none)") : launcher_services.gamepad_button_name(b);
        cfg_copy_text(row.value_text, sizeof row.value_text, name != nullptr ? name : "?");
    }
    launcher_add_action(ACT_DEFAULT_BUTTONS, "Default buttons",
                        "The SNES layout: A on the right, B below, X above, Y on the left; "
                        "shoulders L / R.");
    launcher_add_action(ACT_OTHER_BUTTONS, "Other buttons",
                        "Left stick: moves too \xC2\xB7 R3: pause menu \xC2\xB7 L3 or Guide: this "
                        "menu \xC2\xB7 right trigger: fast forward.");
}

void launcher_page_touch() {
    // Controls is stored as the option index: Auto 0, Always 1, Off 2.
    launcher_add_translated_choice(
        SET_CONTROLS, "On-screen controls",
        "Buttons on a touch screen, in the look of the game's menus. Auto: they show when you "
        "touch the screen and hide when you use keys or a gamepad.",
        {"Auto", "Always", "Off"});
    launcher_add_toggle(SET_MOUSE_CONTROLS, "Mouse controls", MOUSE_HELP);
}

void launcher_page_quality() {
    launcher_add_toggle(SET_FAST_TEXT, "Fast text",
                        "Dialogue is written 4 times faster, as if you held A all the time.");
    // DayLength is stored as the option index, so "2x (6 minutes)" stores 2 and Off stores 0.
    launcher_add_translated_choice(
        SET_DAY_LENGTH, "Longer days",
        "The game clock runs slower. Normally a day (6:00 to 18:00) lasts 3 real minutes.",
        {"Off", "1.5x (4.5 minutes)", "2x (6 minutes)", "3x (9 minutes)", "4x (12 minutes)"});
    launcher_add_toggle(SET_PAUSE_MENU, "Pause menu (Orchardine style)",
                        "M key or right-stick click (R3): tools, the girls' hearts and your farm's "
                        "status. The game is paused while it is open.");
    // The crop bag depends on the pause menu. While PauseMenu is 0, its row is disabled and its
    // help says to turn the pause menu on first.
    const bool pause_on = launcher_settings().PauseMenu != 0;
    launcher_add_row(LAUNCHER_ROW_TOGGLE, SET_CROP_BAG, "Crop bag",
                     pause_on ? "Part of the pause menu. Q (left trigger, middle mouse button): "
                                "what you carry goes into a bag of 9; with free hands, the last "
                                "one comes out (or choose it in the menu's Inventory tab). Held a "
                                "second at the shipping box, it ships them all, one by one."
                              : "Part of the pause menu: turn the pause menu on first.")
        .disabled = !pause_on;
    launcher_add_toggle(SET_TITLE_OPTIONS, "OPTIONS on the title screen",
                        "Adds a fourth entry, OPTIONS, below HOW TO PLAY, which opens this options "
                        "menu.");
    launcher_add_toggle(SET_ENDLESS, "Endless game",
                        "The game no longer stops after Year 3: you watch the ending, then wake up "
                        "on Summer 30 and keep farming through Year 4, 5 and beyond.");
    launcher_add_toggle(SET_WALK_THROUGH_CROPS, "Walk through crops",
                        "Crops on the farm no longer block your way, so you can reach the middle of "
                        "a 3x3 patch to water it. They sway as you pass.");
    launcher_add_toggle(SET_WIFE_HELPS, "Your wife helps",
                        "Married, with her ten hearts: talk to her twice in a day and she offers to "
                        "help on the farm for a day, three or a week. Mornings, she feeds the "
                        "animals and waters the crops (half of the work at most), then goes to her "
                        "own midday chores.");
    launcher_add_toggle(SET_WIFE_OLD_CLOTHES, "Her old clothes some days",
                        "Married: some days (one in two) your wife wears the clothes she wore "
                        "before the wedding, wherever she is.");
    launcher_add_toggle(SET_ONE_SEED, "One seed at a time",
                        "A seed bag is 9 seeds: each use sows only the tile in front of you, in any "
                        "order you like. The bag and the stamina go at the 9th seed.");
    launcher_add_toggle(SET_WIDESCREEN, "Widescreen", WIDESCREEN_HELP);
}

void launcher_page_cheats() {
    launcher_add_toggle(SET_MONEY, "Infinite money",
                        "Keeps your money at the most the game allows: 9,999,990 G.");
    launcher_add_toggle(SET_STAMINA, "Infinite stamina",
                        "Your stamina is always topped up: you never get tired.");
    launcher_add_toggle(SET_FREEZE_CLOCK, "Stop the clock",
                        "Time does not pass during the day. Going to bed still moves on to the "
                        "next day.");
    launcher_add_toggle(SET_STOCK, "Infinite lumber and fodder",
                        "Keeps the lumber and the fodder in the silo at 999 (the game's maximum).");
    launcher_add_toggle(SET_BAGS, "Infinite seeds and feed",
                        "Seed and feed bags you already have are refilled to 99.");
    // Weather is stored as the option index, so "Always sunny" is 1.
    launcher_add_translated_choice(
        SET_WEATHER, "Weather", "Choose the weather of ordinary days. Festivals are left alone.",
        {"As the game", "Always sunny", "Always rain (waters your crops; snow in winter)",
         "No hurricanes or storms"});
}

// The credit line joins the author and version when both are set, or uses whichever one is
// present. A newline follows only when there is a credit. Then comes the description or "(no
// description)", plus a note when the mod has no patch. For example, with no author and version
// "1.2", the text starts "Version 1.2" followed by a newline. Both credit and out are cut by
// snprintf at their size.
void launcher_mod_help(const ModInfo& mod, char* out, u64 size) {
    char credit[160] = "";
    if (mod.author[0] != 0 && mod.version[0] != 0)
        std::snprintf(credit, sizeof credit, "%s %s \xC2\xB7 %s %s", tr("By"), mod.author,
                      tr("version"), mod.version);
    else if (mod.author[0] != 0)
        std::snprintf(credit, sizeof credit, "%s %s", tr("By"), mod.author);
    else if (mod.version[0] != 0)
        std::snprintf(credit, sizeof credit, "%s %s", tr("Version"), mod.version);
    std::snprintf(out, size, "%s%s%s%s", credit, credit[0] != 0 ? "\n" : "",
                  mod.description[0] != 0 ? mod.description : tr("(no description)"),
                  mod.patch_count == 0
                      ? tr(" \xE2\x80\x94 it has no .ips or .bps patch, so it changes nothing.")
                      : "");
}

void launcher_page_mods() {
    // The loop stops at LAUNCHER_MOD_ROWS rows or at the first null mod. Since row_count starts at
    // 0 on this page, row_count and the mod index stay in step.
    for (i32 n = 0; n < launcher_services.mod_count() && launcher.row_count < LAUNCHER_MOD_ROWS; ++n) {
        const ModInfo* mod = launcher_services.mod_at(n);
        if (mod == nullptr) break;
        // The help lives in launcher.mod_help at the index the new row is about to take, so it
        // stays valid after this call. It is taken before launcher_add_row increments row_count.
        char* help = launcher.mod_help[launcher.row_count];
        launcher_mod_help(*mod, help, sizeof launcher.mod_help[0]);
        // The id SET_MOD_FIRST + n is turned back into mod index n by launcher_setting_get and
        // launcher_setting_set.
        LauncherRow& row = launcher_add_row(LAUNCHER_ROW_TOGGLE, SET_MOD_FIRST + n, nullptr, nullptr);
        row.label = mod->name;
        row.help = help;
        // A mod with no patch is listed but cannot be switched.
        row.disabled = mod->patch_count == 0;
    }
    // The first line is translated on its own, while the folder path is added as it is. The help
    // is then set after the row is added, so the whole text is never translated.
    std::snprintf(launcher.mods_folder_help, sizeof launcher.mods_folder_help, "%s\n%s",
                  tr("Each mod is a folder in here, with its .ips or .bps patches and a mod.ini "
                     "(its name, author and description)."),
                  launcher_services.mods_folder());
    launcher_add_action(ACT_MODS_FOLDER, "Open the mods folder", nullptr).help =
        launcher.mods_folder_help;
    launcher_add_action(ACT_ABOUT_MODS, "About mods",
                        "A mod changes the game's pictures, text, maps, music or tables (ROM "
                        "patches, as ROM hackers make them). Your ROM file is never changed: mods "
                        "are applied in memory when the game starts, in the order you turned them "
                        "on.");
}

void launcher_page_states() {
    // Tab 1 is "Load" in launcher_tab_name's list, and tab 0 is "Save".
    const bool load = launcher.tab[LAUNCHER_PAGE_STATES] == 1;
    for (i32 n = 1; n <= 10; ++n) {
        // Slots are numbered 1 to 10 with ids ACT_SLOT_FIRST + n, so slot 1 is ACT_SLOT_FIRST + 1.
        LauncherRow& row = launcher_add_row(
            LAUNCHER_ROW_ACTION, ACT_SLOT_FIRST + n, nullptr,
            load ? "Go back to the moment kept in this slot."
                 : "Keep the game as it is now in this slot (what was in it is replaced).");
        char date[64];
        // The services fill date and report whether the slot holds a state.
        const bool exists = launcher_services.state_slot_info(n, date, sizeof date);
        cfg_copy_text(row.value_text, sizeof row.value_text, exists ? date : tr("(empty)"));
        // Only loading needs a saved state, so on the Save tab an empty slot can still be chosen.
        row.disabled = load && !exists;
    }
}

}  // namespace

// The count is clamped to 0..LAUNCHER_MAX_OPTIONS and only the pointers are copied, so the option
// texts must last as long as the row is used.
void launcher_add_choice_row(i32 id, const char* label, const char* help, i32 option_count,
                             const char* const* options) {
    LauncherRow& row = launcher_add_row(LAUNCHER_ROW_CHOICE, id, label, help);
    if (option_count > LAUNCHER_MAX_OPTIONS) option_count = LAUNCHER_MAX_OPTIONS;
    if (option_count < 0) option_count = 0;
    for (i32 i = 0; i < option_count; ++i) row.options[i] = options[i];
    row.option_count = option_count;
}

// Pages without tabs report 0, which makes launcher_tab_name return "" for any tab of theirs.
i32 launcher_tab_count(i32 page) {
    switch (page) {
    case LAUNCHER_PAGE_CONTROLS: return 3;
    case LAUNCHER_PAGE_IMPROVEMENTS: return 2;
    case LAUNCHER_PAGE_STATES: return 2;
    default: return 0;
    }
}

const char* launcher_tab_name(i32 page, i32 tab) {
    static constexpr const char* CONTROLS[3] = {"Keyboard", "Gamepad", "Touch"};
    static constexpr const char* IMPROVEMENTS[2] = {"Quality of life", "Cheats"};
    static constexpr const char* STATES[2] = {"Save", "Load"};
    if (tab < 0 || tab >= launcher_tab_count(page)) return "";
    switch (page) {
    case LAUNCHER_PAGE_CONTROLS: return CONTROLS[tab];
    case LAUNCHER_PAGE_IMPROVEMENTS: return IMPROVEMENTS[tab];
    // Only the states page reaches this branch, because every other page has 0 tabs and returned
    // earlier.
    default: return STATES[tab];
    }
}

// Each build empties the list and builds only the current page. A tab value out of range falls to
// the keyboard or quality rows, and an unknown page gives no rows.
void launcher_build_rows() {
    launcher.row_count = 0;
    const i32 tab = launcher.tab[launcher.page];
    switch (launcher.page) {
    case LAUNCHER_PAGE_MAIN: launcher_page_main(); break;
    case LAUNCHER_PAGE_ROMS: launcher_page_roms(); break;
    case LAUNCHER_PAGE_OPTIONS: launcher_page_options(); break;
    case LAUNCHER_PAGE_CONTROLS:
        if (tab == 1) launcher_page_gamepad();
        else if (tab == 2) launcher_page_touch();
        else launcher_page_keyboard();
        break;
    case LAUNCHER_PAGE_IMPROVEMENTS:
        if (tab == 1) launcher_page_cheats();
        else launcher_page_quality();
        break;
    case LAUNCHER_PAGE_MODS: launcher_page_mods(); break;
    case LAUNCHER_PAGE_STATES: launcher_page_states(); break;
    default: break;
    }
}
