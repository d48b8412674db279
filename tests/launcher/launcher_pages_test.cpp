// The rows of every launcher page: labels and help in every language, values, and what depends
// on gamepads, mods, slots and ROMs.
#include <cstdio>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "host/host_start.h"
#include "host/lang.h"
#include "host/launcher/launcher_internal.h"
#include "host/rom/mods.h"
#include "host/rom/rom_info.h"
#include "host/settings/settings.h"
#include "machine/bus.h"
#include "tests/launcher/launcher_support.h"

namespace {

using LauncherPagesTest = LauncherTest;

// Names one tab of one page, so the walk in the translation test can reach rows that only a tab
// other than 0 builds.
struct PageTab {
    i32 page, tab;
};
// Lists every page and tab pair the tests build: three Controls tabs, two Improvements tabs, two
// States tabs and one tab for each other page.
constexpr PageTab ALL_PAGES[] = {
    {LAUNCHER_PAGE_MAIN, 0},         {LAUNCHER_PAGE_ROMS, 0},
    {LAUNCHER_PAGE_OPTIONS, 0},      {LAUNCHER_PAGE_CONTROLS, 0},
    {LAUNCHER_PAGE_CONTROLS, 1},     {LAUNCHER_PAGE_CONTROLS, 2},
    {LAUNCHER_PAGE_IMPROVEMENTS, 0}, {LAUNCHER_PAGE_IMPROVEMENTS, 1},
    {LAUNCHER_PAGE_MODS, 0},         {LAUNCHER_PAGE_STATES, 0},
    {LAUNCHER_PAGE_STATES, 1},
};

// The main page has six rows at start-up and eight in game. In game it adds Save states and
// Restart, and it relabels Play and Quit. Each row must be an action with some help.
TEST_F(LauncherPagesTest, MainPageRows) {
    struct Expect {
        i32 id;
        const char* label;
    };
    const std::vector<Expect> start = {{ACT_PLAY, "Play"},       {ACT_OPTIONS, "Options"},
                                       {ACT_CONTROLS, "Controls"}, {ACT_IMPROVEMENTS, "Improvements"},
                                       {ACT_MODS, "Mods"},         {ACT_QUIT, "Quit"}};
    const std::vector<Expect> in_game = {
        {ACT_PLAY, "Back to the game"}, {ACT_STATES, "Save states"}, {ACT_RESTART, "Restart"},
        {ACT_OPTIONS, "Options"},       {ACT_CONTROLS, "Controls"},  {ACT_IMPROVEMENTS, "Improvements"},
        {ACT_MODS, "Mods"},             {ACT_QUIT, "Quit the game"}};
    // The flag is set before go(), because go() rebuilds the rows and the row count must match the
    // flag just set.
    for (u8 game : {0, 1}) {
        launcher.opened_in_game = game;
        go(LAUNCHER_PAGE_MAIN);
        const auto& want = game ? in_game : start;
        // This is an ASSERT rather than an EXPECT, so the loop below never reads rows past want's
        // size when the counts differ.
        ASSERT_EQ(launcher.row_count, static_cast<i32>(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(launcher.rows[i].kind, LAUNCHER_ROW_ACTION);
            EXPECT_EQ(launcher.rows[i].id, want[i].id);
            EXPECT_STREQ(launcher.rows[i].label, want[i].label);
            EXPECT_NE(launcher.rows[i].help, nullptr);
        }
    }
}

// Every English label and help the pages use has a Spanish and an Italian text, so nothing
// stays English after the language is switched.
TEST_F(LauncherPagesTest, EveryLabelAndHelpIsTranslated) {
    // The mod folder holds a minimal IPS patch and the fake pad is active. With both present, the
    // mod rows and the connected gamepad rows and their help get built and collected.
    write_file("mods/m/a.ips", {'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'});
    fake.names = {"pad"};
    fake.active = 0;
    // The scan must run before the mods page is built, or that page shows no mod rows.
    mods_scan();
    // Names of the SNES buttons and of a mod are not words to translate, and "Mods" is the same
    // word in all three languages (the tables have no pair for it).
    const std::set<std::string> names = {"A", "B", "X", "Y", "L", "R", "Start", "Select", "m",
                                         "Mods"};
    // A set keeps each text once, however many pages and modes show it.
    std::set<std::string> english;
    for (const PageTab& p : ALL_PAGES) {
        for (u8 game : {0, 1}) {
            launcher.opened_in_game = game;
            go(p.page, p.tab);
            for (i32 i = 0; i < launcher.row_count; ++i) {
                const LauncherRow& r = launcher.rows[i];
                // ROM row labels, ids from ACT_ROM_FIRST up, are file names. Mod row help, ids
                // from SET_MOD_FIRST up, comes from each mod.ini. The mods-folder help ends in a
                // path. None of these is a table text, so all are skipped.
                if (r.label != nullptr && r.id < ACT_ROM_FIRST) english.insert(r.label);
                if (r.help != nullptr && r.id < SET_MOD_FIRST && r.id != ACT_MODS_FOLDER)
                    english.insert(r.help);
            }
        }
    }
    for (i32 p = 1; p < LAUNCHER_PAGE_COUNT; ++p)
        for (i32 t = 0; t < launcher_tab_count(p); ++t) english.insert(launcher_tab_name(p, t));
    // The lower bound keeps the check below from passing with nothing to check if the walk
    // collects almost no texts.
    EXPECT_GT(english.size(), 80u);
    for (const char* code : {"es", "it"}) {
        lang_set(code);
        for (const std::string& e : english) {
            if (names.count(e)) continue;
            // EXPECT_NE on two const char* compares pointers. A text counts as translated only
            // when lang_translate hands back a pointer other than the one it was given.
            EXPECT_NE(lang_translate(e.c_str()), e.c_str()) << code << ": " << e;
        }
    }
}

TEST_F(LauncherPagesTest, SwitchingTheLanguageRebuildsInIt) {
    go(LAUNCHER_PAGE_OPTIONS, 0, 0);
    const i32 lang_row = find_row(SET_LANGUAGE);
    launcher.cursor[LAUNCHER_PAGE_OPTIONS] = lang_row;
    // Right from English moves the language option to index 1, which stores "es". The earlier
    // model test showed that index 2 gives "it".
    press(JOY_RIGHT);
    EXPECT_STREQ(host_settings.Language, "es");
    // The language is applied at once, but rows built before the change keep their old strings
    // until they are rebuilt.
    launcher_build_rows();
    EXPECT_STREQ(launcher.rows[0].label, "Pantalla completa");
    const LauncherRow& size = launcher.rows[find_row(SET_SCALE)];
    // The scale options are used as they are, not passed through the translation tables.
    EXPECT_STREQ(size.options[0], "\xC3\x97" "1");  // written as they are
    EXPECT_STREQ(launcher.rows[lang_row].options[1], "Espa\xC3\xB1ol");
    go(LAUNCHER_PAGE_CONTROLS, 0, 0);
    EXPECT_STREQ(launcher.rows[6].value_text, "Intro");  // as the page's hint calls the key
    EXPECT_STREQ(launcher.rows[8].value_text, lang_translate("Up"));
    EXPECT_STRNE(launcher.rows[8].value_text, "Up");
}

// Each case writes a scancode into the third key and rebuilds the keyboard tab, whose row 2 shows
// that key's name. Zero reads "(none)" and a code with no name reads "?".
TEST_F(LauncherPagesTest, KeyNames) {
    struct Case {
        u32 scancode;
        const char* name;
    };
    const Case cases[] = {
        {0, "(none)"},      {40, "Enter"},       {44, "Space"},      {79, "Right"},
        {80, "Left"},       {81, "Down"},        {82, "Up"},         {224, "Left Ctrl"},
        {225, "Left Shift"}, {228, "Right Ctrl"}, {229, "Right Shift"}, {27, "X"},
        {4, "A"},           {0xFFFF, "?"},
    };
    for (const Case& c : cases) {
        host_settings.Keys[2] = c.scancode;
        go(LAUNCHER_PAGE_CONTROLS, 0, 0);
        EXPECT_STREQ(launcher.rows[2].value_text, c.name) << c.scancode;
    }
}

// With no pad, the gamepad row offers no options and shows "(none)", and all twelve button rows
// below it are disabled.
TEST_F(LauncherPagesTest, GamepadTab) {
    go(LAUNCHER_PAGE_CONTROLS, 1);
    ASSERT_EQ(launcher.row_count, 15);
    EXPECT_EQ(launcher.rows[0].id, SET_GAMEPAD);
    EXPECT_EQ(launcher.rows[0].option_count, 0);
    EXPECT_STREQ(launcher.rows[0].value_text, "(none)");
    EXPECT_STREQ(launcher.rows[0].help, "No gamepad connected. Plug one in (USB) or pair it "
                                        "(Bluetooth): it appears here at once.");
    for (i32 i = 1; i <= 12; ++i) {
        EXPECT_EQ(launcher.rows[i].kind, LAUNCHER_ROW_PAD_BUTTON);
        EXPECT_TRUE(launcher.rows[i].disabled);
    }
    // Without a pad's own labels the buttons are named by their place.
    EXPECT_STREQ(launcher.rows[1].value_text, "Pad1");
    // Three pads: their names, and left steps backwards with wrapping.
    fake.names = {"one", "two", "three"};
    fake.active = 0;
    // Holding the button bound to B marks B's row, row 2, and leaves A's row unmarked.
    fake.held = {host_settings.Buttons[1]};
    go(LAUNCHER_PAGE_CONTROLS, 1, 0);
    EXPECT_EQ(launcher.rows[0].option_count, 3);
    EXPECT_STREQ(launcher.rows[0].options[2], "three");
    // Left from pad 0 wraps to the last pad, 2, and a second left steps back to 1.
    press(JOY_LEFT);
    EXPECT_EQ(fake.active, 2);
    press(JOY_LEFT);
    EXPECT_EQ(fake.active, 1);
    EXPECT_FALSE(launcher.rows[1].disabled);
    EXPECT_TRUE(launcher.rows[2].marked);  // B's button is held
    EXPECT_FALSE(launcher.rows[1].marked);
    // More pads than the row holds: it offers the first eight, never more.
    fake.names.assign(11, "pad");
    // The active pad, index 10, lies past the eight offered options. Right must still land inside
    // those eight.
    fake.active = 10;
    go(LAUNCHER_PAGE_CONTROLS, 1, 0);
    EXPECT_EQ(launcher.rows[0].option_count, 8);
    press(JOY_RIGHT);
    EXPECT_LT(fake.active, 8);
    std::vector<u32> pic(256 * 224);
    // Drawing must cope with an active index that has no option text.
    launcher_draw(pic.data(), 256, 224, nullptr, 0);  // draws with the active pad past the list
    // With one pad the row still switches (to it).
    fake.names = {"solo"};
    // With no pad active, right on a one-pad row selects that pad.
    fake.active = -1;
    go(LAUNCHER_PAGE_CONTROLS, 1, 0);
    press(JOY_RIGHT);
    EXPECT_EQ(fake.active, 0);
    // After the reset, the services have no pad-supplied labels. The host records are installed
    // again and the rows rebuilt, so the button value falls back to its place name.
    launcher_services_reset();  // no gamepad labels: buttons named by their place
    host_install_launcher_records();
    launcher_build_rows();
    EXPECT_STREQ(launcher.rows[1].value_text, "Right button");
}

// The crop bag row stays disabled, with help saying why, until PauseMenu is on. After that its
// help starts with a different sentence.
TEST_F(LauncherPagesTest, CropBagNeedsThePauseMenu) {
    go(LAUNCHER_PAGE_IMPROVEMENTS, 0);
    const i32 bag = find_row(SET_CROP_BAG);
    EXPECT_TRUE(launcher.rows[bag].disabled);
    EXPECT_STREQ(launcher.rows[bag].help, "Part of the pause menu: turn the pause menu on first.");
    host_settings.PauseMenu = 1;
    launcher_build_rows();
    EXPECT_FALSE(launcher.rows[bag].disabled);
    // rfind(prefix, 0) == 0 is a starts-with check.
    EXPECT_EQ(std::string(launcher.rows[bag].help).rfind("Part of the pause menu. Q", 0), 0u);
    EXPECT_EQ(launcher.row_count, 11);
    go(LAUNCHER_PAGE_IMPROVEMENTS, 1);
    EXPECT_EQ(launcher.row_count, 6);
    EXPECT_EQ(launcher.rows[5].option_count, 4);
}

// The four folders cover an empty mod.ini, one with every field, one with only an author and a
// description, and one with only a version and no patch. The last one's row is disabled and its
// help says why.
TEST_F(LauncherPagesTest, ModRowsAndTheirHelp) {
    const std::vector<u8> ips = {'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'};
    write_file("mods/a/mod.ini", {});
    write_file("mods/a/x.ips", ips);
    const std::string both = "name = Both\nauthor = Ana\nversion = 2\ndescription = Nice.\n";
    write_file("mods/b/mod.ini", std::vector<u8>(both.begin(), both.end()));
    write_file("mods/b/x.bps", ips);
    const std::string author = "author = Bo\ndescription = Text.\n";
    write_file("mods/c/mod.ini", std::vector<u8>(author.begin(), author.end()));
    write_file("mods/c/x.ips", ips);
    const std::string version = "version = 3\n";
    write_file("mods/d/mod.ini", std::vector<u8>(version.begin(), version.end()));
    mods_scan();
    go(LAUNCHER_PAGE_MODS);
    ASSERT_EQ(launcher.row_count, 6);
    struct Expect {
        const char* label;
        const char* help;
        bool disabled;
    };
    // A mod with no name in mod.ini is labelled with its folder name. Author and version share a
    // line, and the description or "(no description)" follows on the next line.
    const Expect want[] = {
        {"a", "(no description)", false},
        {"Both", "By Ana \xC2\xB7 version 2\nNice.", false},
        {"c", "By Bo\nText.", false},
        {"d", "Version 3\n(no description) \xE2\x80\x94 it has no .ips or .bps patch, so it changes "
              "nothing.", true},
    };
    for (i32 i = 0; i < 4; ++i) {
        EXPECT_EQ(launcher.rows[i].kind, LAUNCHER_ROW_TOGGLE);
        EXPECT_EQ(launcher.rows[i].id, SET_MOD_FIRST + i);
        EXPECT_STREQ(launcher.rows[i].label, want[i].label);
        EXPECT_STREQ(launcher.rows[i].help, want[i].help);
        EXPECT_EQ(launcher.rows[i].disabled != 0, want[i].disabled);
    }
    // Row 4 is the mods-folder action. Its help is the translated text followed by the folder
    // path, and row 5 is the about action.
    EXPECT_EQ(std::string(launcher.rows[4].help), std::string(lang_translate(
        "Each mod is a folder in here, with its .ips or .bps patches and a mod.ini (its name, "
        "author and description).")) + "\n" + mods_folder());
    EXPECT_EQ(launcher.rows[5].id, ACT_ABOUT_MODS);
}

// Slots 2 and 10 exist. Tab 0 enables every slot, while tab 1 disables the empty ones.
TEST_F(LauncherPagesTest, SaveStateRows) {
    fake.slots = {2, 10};
    for (i32 tab : {0, 1}) {
        go(LAUNCHER_PAGE_STATES, tab);
        ASSERT_EQ(launcher.row_count, 10);
        for (i32 n = 1; n <= 10; ++n) {
            const LauncherRow& r = launcher.rows[n - 1];
            const bool has = n == 2 || n == 10;
            EXPECT_EQ(r.id, ACT_SLOT_FIRST + n);
            // The rows carry no stored label; launcher_row_label writes "Slot N" into the caller's
            // buffer.
            EXPECT_EQ(r.label, nullptr);
            EXPECT_STREQ(r.value_text, has ? ("slot " + std::to_string(n) + " date").c_str() : "(empty)");
            EXPECT_EQ(r.disabled != 0, tab == 1 && !has);
        }
        char buf[32];
        EXPECT_STREQ(launcher_row_label(launcher.rows[9], buf, sizeof buf), "Slot 10");
    }
}

// Three files give three ROM rows, then the file-window row and Quit, so there are five rows. The
// good ROM has its own colour and "chosen", because it is the configured ROM. The other two share
// a colour and are disabled.
TEST_F(LauncherPagesTest, RomRowsAndTheirHelp) {
    write_file("good.sfc", rom());
    write_file("bad.sfc", rom("NOT THE GAME"));
    write_file("pack.zip", {'P', 'K', 3, 4, 1, 2, 3, 4, 5});
    cfg_copy_text(host_settings.Rom, sizeof host_settings.Rom, path("good.sfc").c_str());
    rom_list_build();
    go(LAUNCHER_PAGE_ROMS);
    ASSERT_EQ(launcher.row_count, 5);
    struct Expect {
        const char* name;
        u32 colour;
        bool disabled;
        const char* value;
    };
    const Expect want[] = {
        {"good.sfc", 0xFFE8B030, false, "chosen"},
        {"bad.sfc", 0xFFD8382E, true, ""},
        {"pack.zip", 0xFFD8382E, true, ""},
    };
    char help[1400];
    for (const Expect& w : want) {
        i32 n = -1;
        // rom_list_build decides the order, so each file's row index is found by its name.
        for (i32 i = 0; i < rom_list_count; ++i)
            if (std::string(rom_list[i].file_name) == w.name) n = i;
        ASSERT_GE(n, 0) << w.name;
        const LauncherRow& r = launcher.rows[n];
        EXPECT_EQ(r.id, ACT_ROM_FIRST + n);
        EXPECT_STREQ(r.label, w.name);
        EXPECT_EQ(r.colour, w.colour);
        EXPECT_EQ(r.disabled != 0, w.disabled);
        EXPECT_STREQ(r.value_text, w.value);
        launcher.cursor[LAUNCHER_PAGE_ROMS] = n;
        const std::string h = launcher_rom_help(help, sizeof help);
        EXPECT_NE(h.find(rom_list[n].path), std::string::npos) << h;
        if (std::string(w.name) == "pack.zip") {
            EXPECT_EQ(h.rfind("A compressed file (.zip / .7z)", 0), 0u) << h;
        }
        // This ROM passes the check but still gets the "another version" text. The line after it
        // holds the header title, the size and the CRC as eight hex digits, and the full path
        // comes last.
        if (std::string(w.name) == "good.sfc") {
            char line[200];
            std::snprintf(line, sizeof line, "\"TILLVALE\"  \xC2\xB7  64 KB  \xC2\xB7  CRC %08X",
                          rom_list[n].crc32);
            EXPECT_EQ(h, std::string("Another version of Tillvale: it may work (the program "
                                     "follows the USA one).\n") + line + "\n" + rom_list[n].path);
        }
        if (std::string(w.name) == "bad.sfc") {
            EXPECT_EQ(h.rfind("Not Tillvale: this program only plays Tillvale (SNES).\n\"NOT THE GAME\"", 0), 0u);
        }
    }
    // Rows 3 and 4 follow the three ROM rows, so their indices depend on there being exactly three
    // files here.
    launcher.cursor[LAUNCHER_PAGE_ROMS] = 3;  // the file window's row
    EXPECT_EQ(std::string(launcher_rom_help(help, sizeof help)).rfind("First time:", 0), 0u);
    launcher.cursor[LAUNCHER_PAGE_ROMS] = 4;
    EXPECT_STREQ(launcher_rom_help(help, sizeof help), "Close the program.");
}

}  // namespace
