// The launcher's model: settings by id, acting on rows, navigation, tabs, back, captures,
// dialogs, choosing ROMs and the file window.
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "host/lang.h"
#include "host/launcher/launcher_internal.h"
#include "host/rom/mods.h"
#include "host/rom/rom_info.h"
#include "host/settings/settings.h"
#include "host/status.h"
#include "machine/bus.h"
#include "tests/launcher/launcher_support.h"

namespace {

using LauncherModelTest = LauncherTest;

TEST_F(LauncherModelTest, SettingsByIdAreStoredAppliedAndWritten) {
    Settings& s = host_settings;
    struct Case {
        i32 id, value;
        const void* field;
        i32 stored;  // the field's value afterwards
        i32 reads;   // launcher_setting_get afterwards
    };
    const Case cases[] = {
        {SET_FULLSCREEN, 5, &s.Fullscreen, 1, 1},
        {SET_SCALE, 0, &s.Scale, 1, 0},
        {SET_SCALE, 5, &s.Scale, 6, 5},
        {SET_VOLUME, 7, &s.Volume, 70, 7},
        {SET_FAST_FORWARD, 3, &s.FastForward, 6, 3},
        {SET_FAST_FORWARD, 0, &s.FastForward, 2, 0},
        {SET_DAY_LENGTH, 4, &s.DayLength, 4, 4},
        {SET_WEATHER, 3, &s.Weather, 3, 3},
        {SET_CONTROLS, 2, &s.Controls, 2, 2},
        {SET_FILTER, 3, &s.Filter, 3, 3},
        {SET_CROP_BAG, 1, &s.CropBag, 1, 1},
        {SET_WIFE_OLD_CLOTHES, 1, &s.WifeOldClothes, 1, 1},
        {SET_SHOW_LAUNCHER, 0, &s.ShowLauncher, 0, 0},
    };
    for (const Case& c : cases) {
        launcher_setting_set(c.id, c.value);
        const bool byte = c.field == &s.Fullscreen || c.field == &s.CropBag ||
                          c.field == &s.WifeOldClothes || c.field == &s.ShowLauncher;
        const i32 got = byte ? *static_cast<const u8*>(c.field) : *static_cast<const i32*>(c.field);
        EXPECT_EQ(got, c.stored) << "id " << c.id;
        EXPECT_EQ(launcher_setting_get(c.id), c.reads) << "id " << c.id;
    }
    EXPECT_GE(fake.video_applied, 13);
    EXPECT_NE(read_text("config.ini").find("Scale = 6"), std::string::npos);

    // Picture: smooth is read first; writing picks one of the two switches.
    s.ExactPixels = 1;
    s.SmoothPixels = 1;
    EXPECT_EQ(launcher_setting_get(SET_PICTURE), 2);
    launcher_setting_set(SET_PICTURE, 1);
    EXPECT_EQ(s.ExactPixels, 1);
    EXPECT_EQ(s.SmoothPixels, 0);
    launcher_setting_set(SET_PICTURE, 0);
    EXPECT_EQ(s.ExactPixels + s.SmoothPixels, 0);
    // Values the launcher does not offer read as its defaults.
    s.FastForward = 5;
    EXPECT_EQ(launcher_setting_get(SET_FAST_FORWARD), 1);
    cfg_copy_text(s.Language, sizeof s.Language, "fr");
    EXPECT_EQ(launcher_setting_get(SET_LANGUAGE), 0);
    EXPECT_EQ(launcher_setting_get(999), 0);
    // The language is applied at once.
    launcher_setting_set(SET_LANGUAGE, 2);
    EXPECT_STREQ(s.Language, "it");
    EXPECT_EQ(lang_current(), LANG_ITALIAN);
    // The gamepad is switched, not stored.
    fake.names = {"one", "two"};
    launcher_setting_set(SET_GAMEPAD, 1);
    EXPECT_EQ(launcher_setting_get(SET_GAMEPAD), 1);
}

TEST_F(LauncherModelTest, ChoicesSlidersAndToggles) {
    go(LAUNCHER_PAGE_OPTIONS);
    const LauncherRow filter = launcher.rows[find_row(SET_FILTER)];
    ASSERT_EQ(filter.option_count, 4);
    host_settings.Filter = 3;
    launcher_do_action(filter, 0);
    EXPECT_EQ(host_settings.Filter, 0);  // confirm at the last option wraps to the first
    launcher_do_action(filter, -1);
    EXPECT_EQ(host_settings.Filter, 3);  // left at the first goes to the last
    launcher_do_action(filter, 1);
    EXPECT_EQ(host_settings.Filter, 0);

    const LauncherRow volume = launcher.rows[find_row(SET_VOLUME)];
    ASSERT_EQ(volume.kind, LAUNCHER_ROW_SLIDER);
    host_settings.Volume = 100;
    launcher_do_action(volume, 1);
    EXPECT_EQ(host_settings.Volume, 100);  // right at the top stays
    launcher_do_action(volume, 0);
    EXPECT_EQ(host_settings.Volume, 0);    // confirm at the top goes back to 0
    launcher_do_action(volume, -1);
    EXPECT_EQ(host_settings.Volume, 0);
    launcher_do_action(volume, 0);
    EXPECT_EQ(host_settings.Volume, 10);

    const LauncherRow vsync = launcher.rows[find_row(SET_VSYNC)];
    for (i32 delta : {0, -1, 1}) {
        const u8 before = host_settings.VSync;
        launcher_do_action(vsync, delta);
        EXPECT_NE(host_settings.VSync, before);
    }
}

TEST_F(LauncherModelTest, CursorMovesWrapAndFollowThePointer) {
    launcher_open(1);  // in game: 8 rows on the main page
    struct Step {
        u16 bits;
        i32 wheel;
        i32 cursor;
    };
    const Step steps[] = {
        {JOY_UP, 0, 7}, {JOY_DOWN, 0, 0}, {JOY_DOWN, 0, 1}, {JOY_UP | JOY_DOWN, 0, 1},
        {0, 1, 0},      {0, 1, 7},        {0, -1, 0},
    };
    for (const Step& s : steps) {
        MenuInput in = menu_input_none();
        in.pressed = s.bits;
        in.wheel = s.wheel;
        EXPECT_EQ(launcher_input(in), LAUNCHER_NONE);
        EXPECT_EQ(launcher.cursor[LAUNCHER_PAGE_MAIN], s.cursor);
    }
    // The pointer over a drawn row moves the cursor; a click acts on it.
    std::vector<u32> pic(256 * 224);
    launcher_draw(pic.data(), 256, 224, pic.data(), 0);
    const LauncherHitBox options = launcher.row_boxes[3];
    MenuInput hover = menu_input_none();
    hover.pointer_x = options.x + 2;
    hover.pointer_y = options.y + 2;
    hover.pointer_seen = 1;
    launcher_input(hover);
    EXPECT_EQ(launcher.cursor[LAUNCHER_PAGE_MAIN], 3);
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_MAIN);
    click(options.x + 2, options.y + 2);
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_OPTIONS);
}

TEST_F(LauncherModelTest, TabsByShoulderSidewaysAndClick) {
    launcher_open(1);
    go(LAUNCHER_PAGE_CONTROLS, 0, 5);
    launcher.scroll[LAUNCHER_PAGE_CONTROLS] = 3;
    press(JOY_L);  // wraps to the last tab, cursor and scroll back to 0
    EXPECT_EQ(launcher.tab[LAUNCHER_PAGE_CONTROLS], 2);
    EXPECT_EQ(launcher.cursor[LAUNCHER_PAGE_CONTROLS], 0);
    EXPECT_EQ(launcher.scroll[LAUNCHER_PAGE_CONTROLS], 0);
    press(JOY_L | JOY_R);  // R wins
    EXPECT_EQ(launcher.tab[LAUNCHER_PAGE_CONTROLS], 0);
    // Sideways on a row that is no setting changes the tab and keeps the scroll.
    go(LAUNCHER_PAGE_CONTROLS, 0, 2);  // a key row
    launcher.scroll[LAUNCHER_PAGE_CONTROLS] = 1;
    press(JOY_RIGHT);
    EXPECT_EQ(launcher.tab[LAUNCHER_PAGE_CONTROLS], 1);
    EXPECT_EQ(launcher.cursor[LAUNCHER_PAGE_CONTROLS], 0);
    EXPECT_EQ(launcher.scroll[LAUNCHER_PAGE_CONTROLS], 1);
    // Sideways on a setting changes the setting, not the tab.
    go(LAUNCHER_PAGE_CONTROLS, 2, 0);  // on-screen controls
    press(JOY_RIGHT);
    EXPECT_EQ(host_settings.Controls, 1);
    EXPECT_EQ(launcher.tab[LAUNCHER_PAGE_CONTROLS], 2);
    // A click on another tab.
    std::vector<u32> pic(256 * 224);
    launcher_draw(pic.data(), 256, 224, nullptr, 0);
    ASSERT_EQ(launcher.tab_count, 3);
    const LauncherHitBox keyboard = launcher.tab_boxes[0];
    click(keyboard.x + 1, keyboard.y + 1);
    EXPECT_EQ(launcher.tab[LAUNCHER_PAGE_CONTROLS], 0);
    // Pages without tabs ignore the shoulders.
    go(LAUNCHER_PAGE_OPTIONS, 0, 4);
    press(JOY_R);
    EXPECT_EQ(launcher.cursor[LAUNCHER_PAGE_OPTIONS], 4);
}

TEST_F(LauncherModelTest, BackFromEachPlace) {
    launcher_open(1);
    EXPECT_EQ(back(), LAUNCHER_BACK);  // in game, from the main page
    go(LAUNCHER_PAGE_IMPROVEMENTS, 1, 2);
    EXPECT_EQ(click(0, 0, true), LAUNCHER_NONE);  // a right click is back too
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_MAIN);
    launcher.opened_in_game = 0;
    EXPECT_EQ(back(), LAUNCHER_NONE);  // at start-up the main page stays
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_MAIN);
    // The ROM page keeps the player until a ROM checks good.
    go(LAUNCHER_PAGE_ROMS);
    EXPECT_EQ(back(), LAUNCHER_NONE);
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_ROMS);
    write_file("game.sfc", rom());
    cfg_copy_text(host_settings.Rom, sizeof host_settings.Rom, path("game.sfc").c_str());
    back();
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_MAIN);
}

TEST_F(LauncherModelTest, OpeningAtStartUp) {
    // A configured ROM of another version: the main page.
    write_file("patched.sfc", rom("TILLVALE    DX", 1));
    cfg_copy_text(host_settings.Rom, sizeof host_settings.Rom, path("patched.sfc").c_str());
    launcher_open(0);
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_MAIN);
    // A missing configured ROM and nothing good around: the ROM page, and back stays there.
    cfg_copy_text(host_settings.Rom, sizeof host_settings.Rom, path("gone.sfc").c_str());
    std::filesystem::remove(dir / "patched.sfc");
    write_file("other.sfc", rom("OTHER GAME"));
    launcher_open(0);
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_ROMS);
    EXPECT_EQ(back(), LAUNCHER_NONE);
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_ROMS);
    // A good ROM in the folder becomes the configured one.
    write_file("roms/good.smc", rom());
    launcher_open(0);
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_MAIN);
    EXPECT_EQ(std::string(host_settings.Rom), path("roms/good.smc"));
    EXPECT_NE(read_text("config.ini").find("good.smc"), std::string::npos);
    // Opening resets the page, the main cursor, captures and dialogs; pages keep their cursor.
    go(LAUNCHER_PAGE_OPTIONS, 0, 6);
    launcher.capture_kind = LAUNCHER_CAPTURE_KEY;
    launcher.dialog = LAUNCHER_DIALOG_QUIT;
    launcher.cursor[LAUNCHER_PAGE_MAIN] = 3;
    launcher_open(1);
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_MAIN);
    EXPECT_EQ(launcher.cursor[LAUNCHER_PAGE_MAIN], 0);
    EXPECT_EQ(launcher.capture_kind, 0);
    EXPECT_EQ(launcher.dialog, 0);
    EXPECT_EQ(launcher.cursor[LAUNCHER_PAGE_OPTIONS], 6);
}

TEST_F(LauncherModelTest, PlayNeedsAGoodRom) {
    launcher_open(0);
    go(LAUNCHER_PAGE_MAIN, 0, 0);
    EXPECT_EQ(confirm(), LAUNCHER_NONE);
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_ROMS);
    EXPECT_STREQ(host_status.text, "First choose a Tillvale ROM.");
    write_file("game.sfc", rom());
    cfg_copy_text(host_settings.Rom, sizeof host_settings.Rom, path("game.sfc").c_str());
    go(LAUNCHER_PAGE_MAIN, 0, 0);
    EXPECT_EQ(confirm(), LAUNCHER_BACK);
    // Quit at start-up is at once; in game it asks.
    go_to_action(LAUNCHER_PAGE_MAIN, 0, ACT_QUIT);
    EXPECT_EQ(confirm(), LAUNCHER_QUIT);
}

TEST_F(LauncherModelTest, KeyCapture) {
    go(LAUNCHER_PAGE_CONTROLS, 0, 0);  // A
    const u32 b_key = host_settings.Keys[1];
    confirm();
    EXPECT_EQ(launcher.capture_kind, LAUNCHER_CAPTURE_KEY);
    EXPECT_EQ(idle(), LAUNCHER_NONE);  // no key: still waiting, however long
    for (i32 i = 0; i < 600; ++i) idle();
    EXPECT_EQ(launcher.capture_kind, LAUNCHER_CAPTURE_KEY);
    const u32 a_key = host_settings.Keys[0];
    key(static_cast<i32>(b_key));  // B's key for A: the two swap
    EXPECT_EQ(host_settings.Keys[0], b_key);
    EXPECT_EQ(host_settings.Keys[1], a_key);
    EXPECT_EQ(launcher.capture_kind, 0);
    EXPECT_NE(read_text("keybinds.ini").find("b = X"), std::string::npos);
    confirm();
    key(SCANCODE_ESCAPE);  // keeps it
    EXPECT_EQ(host_settings.Keys[0], b_key);
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_CONTROLS);  // the Escape did not go back too
    confirm();
    key(SCANCODE_DELETE);  // none
    EXPECT_EQ(host_settings.Keys[0], 0u);
    launcher_build_rows();
    EXPECT_STREQ(launcher.rows[0].value_text, "(none)");
    // Sideways on a key row does not start a capture.
    launcher_do_action(launcher.rows[0], 1);
    EXPECT_EQ(launcher.capture_kind, 0);
}

TEST_F(LauncherModelTest, ButtonCapture) {
    go(LAUNCHER_PAGE_CONTROLS, 1, 1);  // the A button row, no gamepad
    EXPECT_TRUE(row().disabled);
    launcher_do_action(row(), 0);
    EXPECT_EQ(launcher.capture_kind, 0);
    fake.names = {"pad"};
    fake.active = 0;
    go(LAUNCHER_PAGE_CONTROLS, 1, 1);
    confirm();
    ASSERT_EQ(launcher.capture_kind, LAUNCHER_CAPTURE_BUTTON);
    for (i32 i = 0; i < 480; ++i) idle();
    EXPECT_EQ(launcher.capture_kind, LAUNCHER_CAPTURE_BUTTON);
    idle();  // the 481st pass gives up
    EXPECT_EQ(launcher.capture_kind, 0);
    const i32 a = host_settings.Buttons[0], b = host_settings.Buttons[1];
    confirm();
    pad_button(b);  // B's button for A: they swap
    EXPECT_EQ(host_settings.Buttons[0], b);
    EXPECT_EQ(host_settings.Buttons[1], a);
    confirm();
    key(SCANCODE_BACKSPACE);
    EXPECT_EQ(host_settings.Buttons[0], -1);
    launcher_build_rows();
    EXPECT_STREQ(launcher.rows[1].value_text, "(none)");
    confirm();
    key(SCANCODE_ESCAPE);
    EXPECT_EQ(host_settings.Buttons[0], -1);
    EXPECT_EQ(launcher.capture_kind, 0);
}

TEST_F(LauncherModelTest, YesNoDialogs) {
    launcher_open(1);
    go_to_action(LAUNCHER_PAGE_MAIN, 0, ACT_RESTART);
    EXPECT_EQ(confirm(), LAUNCHER_NONE);
    EXPECT_EQ(launcher.dialog, LAUNCHER_DIALOG_RESTART);
    EXPECT_EQ(confirm(), LAUNCHER_NONE);  // the focus starts on No
    EXPECT_EQ(launcher.dialog, 0);
    confirm();
    press(JOY_DOWN);
    EXPECT_EQ(confirm(), LAUNCHER_RESTART);
    // Back closes as No, even with confirm in the same pass.
    go_to_action(LAUNCHER_PAGE_MAIN, 0, ACT_QUIT);
    confirm();
    ASSERT_EQ(launcher.dialog, LAUNCHER_DIALOG_QUIT);
    press(JOY_LEFT);
    MenuInput both = menu_input_none();
    both.confirm = 1;
    both.back = 1;
    EXPECT_EQ(launcher_input(both), LAUNCHER_NONE);
    EXPECT_EQ(launcher.dialog, 0);
    // A click on Yes answers it.
    confirm();
    std::vector<u32> pic(256 * 224);
    launcher_draw(pic.data(), 256, 224, pic.data(), 0);
    const LauncherHitBox yes = launcher.dialog_boxes[0];
    EXPECT_EQ(click(yes.x + 1, yes.y + 1), LAUNCHER_QUIT);
    // While a dialog is open the page does not move.
    confirm();
    const i32 cursor = launcher.cursor[LAUNCHER_PAGE_MAIN];
    press(JOY_UP);
    EXPECT_EQ(launcher.cursor[LAUNCHER_PAGE_MAIN], cursor);
}

TEST_F(LauncherModelTest, ChoosingRoms) {
    write_file("a.sfc", rom());
    write_file("b.sfc", rom("TILLVALE", 7));
    write_file("c.sfc", rom("OTHER GAME"));
    write_file("d.zip", {'P', 'K', 3, 4, 0, 0, 0, 0, 0});
    cfg_copy_text(host_settings.Rom, sizeof host_settings.Rom, path("a.sfc").c_str());
    rom_list_build();
    ASSERT_EQ(rom_list_count, 4);
    // Bad entries say why and change nothing.
    struct Bad {
        const char* file;
        const char* message;
    };
    const Bad bad[] = {
        {"c.sfc", "Not Tillvale: this program only plays Tillvale (SNES)."},
        {"d.zip", "A compressed file (.zip / .7z): extract it first and choose the .sfc or .smc "
                  "inside."},
    };
    for (const Bad& b : bad) {
        for (i32 i = 0; i < rom_list_count; ++i)
            if (std::string(rom_list[i].file_name) == b.file) launcher_rom_choose(i);
        EXPECT_STREQ(host_status.text, b.message);
        EXPECT_EQ(std::string(host_settings.Rom), path("a.sfc"));
    }
    // At start-up a good one becomes the configured ROM and the main page shows.
    launcher_open(0);
    go(LAUNCHER_PAGE_ROMS);
    const i32 b_index = action_row(ACT_ROM_FIRST + 1);
    launcher.cursor[LAUNCHER_PAGE_ROMS] = b_index;
    confirm();
    EXPECT_EQ(std::string(host_settings.Rom), path("b.sfc"));
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_MAIN);
    // During play a ROM other than the configured and the loaded one asks first; the answer
    // keeps the path even when the list is rebuilt in between.
    launcher_open(1);
    go(LAUNCHER_PAGE_ROMS);
    i32 a_index = -1;
    for (i32 i = 0; i < rom_list_count; ++i)
        if (std::string(rom_list[i].file_name) == "a.sfc") a_index = i;
    launcher_rom_choose(a_index);
    ASSERT_EQ(launcher.dialog, LAUNCHER_DIALOG_PLAY_OTHER);
    write_file("0first.sfc", rom("TILLVALE", 9));
    rom_list_build();  // a.sfc moves in the list
    press(JOY_UP);     // focus on Yes
    EXPECT_EQ(confirm(), LAUNCHER_PLAY_OTHER);
    EXPECT_EQ(std::string(host_settings.Rom), path("a.sfc"));
    EXPECT_NE(read_text("config.ini").find("a.sfc"), std::string::npos);
}

// Started from a folder other than the program's, the ROM found in the working folder becomes the
// configured ROM, stored by its whole path: a start from any other folder still finds it.
TEST_F(LauncherModelTest, ARomFoundInTheWorkingFolderIsStoredWhole) {
    write_file("tillvale.sfc", rom());
    std::filesystem::create_directories(path("prog"));
    host_set_program_folder(path("prog").c_str());
    host_set_settings_folder(path("prog").c_str());
    launcher_open(0);
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_MAIN);
    const std::string cfg = read_text("prog/config.ini");
    EXPECT_NE(cfg.find("Rom = " + path("tillvale.sfc") + "\n"), std::string::npos) << cfg;
}

TEST_F(LauncherModelTest, FileWindowAnswer) {
    go(LAUNCHER_PAGE_ROMS, 0, 0);
    confirm();  // "Look for another file..." is the only entry besides Quit
    EXPECT_EQ(fake.file_windows, 1);
    write_file("far/away.smc", rom());
    launcher_file_dialog_done(nullptr, nullptr, 0);  // cancelled
    const char* empty[] = {"", nullptr};
    launcher_file_dialog_done(nullptr, empty, 0);
    char buf[64];
    EXPECT_FALSE(launcher_file_dialog_take(buf, sizeof buf));
    const std::string chosen = path("far/away.smc");
    const char* files[] = {chosen.c_str(), nullptr};
    launcher_file_dialog_done(nullptr, files, 0);
    idle();
    EXPECT_EQ(std::string(host_settings.Rom), chosen);
    EXPECT_EQ(host_settings.GameCount, 1);
    EXPECT_EQ(launcher.page, LAUNCHER_PAGE_MAIN);
    // A bad file is reported with the check's own words.
    write_file("far/other.sfc", rom("OTHER GAME"));
    const std::string other = path("far/other.sfc");
    const char* other_files[] = {other.c_str(), nullptr};
    launcher_file_dialog_done(nullptr, other_files, 0);
    idle();
    EXPECT_STREQ(host_status.text, "Not Tillvale: this program only plays Tillvale (SNES).");
    EXPECT_EQ(std::string(host_settings.Rom), chosen);
}

TEST_F(LauncherModelTest, ResetActions) {
    Settings& s = host_settings;
    cfg_copy_text(s.Language, sizeof s.Language, "es");
    s.Scale = 6;
    s.Volume = 20;
    s.VSync = 0;
    s.FastText = 1;
    go(LAUNCHER_PAGE_OPTIONS, 0, 0);
    launcher_do_action(launcher.rows[action_row(ACT_DEFAULT_OPTIONS)], 0);
    EXPECT_EQ(s.Scale, 3);
    EXPECT_EQ(s.Volume, 100);
    EXPECT_EQ(s.VSync, 1);
    EXPECT_EQ(s.FastText, 1);            // not an option of that page
    EXPECT_STREQ(s.Language, "es");      // the language stays
    EXPECT_STREQ(host_status.text, "Options back to their defaults.");
    s.Keys[0] = 0;
    s.Buttons[0] = -1;
    go(LAUNCHER_PAGE_CONTROLS, 0, 0);
    launcher_do_action(launcher.rows[action_row(ACT_DEFAULT_KEYS)], 0);
    EXPECT_EQ(s.Keys[0], 27u);
    EXPECT_EQ(s.Buttons[0], -1);
    go(LAUNCHER_PAGE_CONTROLS, 1, 0);
    launcher_do_action(launcher.rows[action_row(ACT_DEFAULT_BUTTONS)], 0);
    EXPECT_EQ(s.Buttons[0], 1);
}

TEST_F(LauncherModelTest, SaveStateSlots) {
    launcher_open(1);
    fake.slots = {3};
    go(LAUNCHER_PAGE_STATES, 0, 4);
    EXPECT_EQ(confirm(), LAUNCHER_SAVE_SLOT);
    EXPECT_EQ(launcher_chosen_slot(), 5);
    go(LAUNCHER_PAGE_STATES, 1, 0);
    EXPECT_TRUE(row().disabled);
    EXPECT_EQ(confirm(), LAUNCHER_NONE);  // empty slot: nothing
    launcher_do_action(row(), 0);         // a click acts on disabled rows, and still nothing
    EXPECT_EQ(launcher.result, LAUNCHER_NONE);
    go(LAUNCHER_PAGE_STATES, 1, 2);
    EXPECT_FALSE(row().disabled);
    EXPECT_EQ(confirm(), LAUNCHER_LOAD_SLOT);
    EXPECT_EQ(launcher_chosen_slot(), 3);
}

TEST_F(LauncherModelTest, ModsAreTurnedOnInOrder) {
    write_file("mods/alpha/a.ips", {'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'});
    write_file("mods/beta/b.ips", {'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'});
    launcher_open(1);
    go_to_action(LAUNCHER_PAGE_MAIN, 0, ACT_MODS);
    confirm();
    ASSERT_EQ(launcher.page, LAUNCHER_PAGE_MODS);
    launcher_build_rows();
    ASSERT_EQ(launcher.rows[0].id, SET_MOD_FIRST);
    launcher.cursor[LAUNCHER_PAGE_MODS] = 1;  // beta first
    confirm();
    EXPECT_STREQ(host_status.text, "Restart the game to apply the mods.");
    launcher.cursor[LAUNCHER_PAGE_MODS] = 0;
    press(JOY_RIGHT);
    EXPECT_STREQ(host_settings.On, "beta;alpha");
    EXPECT_EQ(launcher_setting_get(SET_MOD_FIRST), 1);
    launcher.cursor[LAUNCHER_PAGE_MODS] = 1;
    confirm();
    launcher.cursor[LAUNCHER_PAGE_MODS] = 0;
    confirm();
    EXPECT_STREQ(host_settings.On, "");
    EXPECT_STREQ(host_status.text, "The mods are as the game started with.");
    // Opening the folder: a file address with forward slashes.
    launcher.cursor[LAUNCHER_PAGE_MODS] = action_row(ACT_MODS_FOLDER);
    confirm();
    EXPECT_EQ(fake.opened_url, "file:///" + (dir / "mods").string().substr(1));
    fake.url_ok = false;
    confirm();
    EXPECT_STREQ(host_status.text, "The folder could not be opened.");
}

TEST(LauncherFileUrl, FolderPathsBecomeAddresses) {
    struct Case {
        const char* folder;
        const char* url;
    };
    const Case cases[] = {
        {"/home/ann/games/mods", "file:///home/ann/games/mods"},
        {"C:\\Games\\Tillvale\\mods", "file:///C:/Games/Tillvale/mods"},
        {"/home/ann/my games/100%/#1?/mods", "file:///home/ann/my%20games/100%25/%231%3F/mods"},
        {"/home/ann/caf\xC3\xA9/mods", "file:///home/ann/caf%C3%A9/mods"},
    };
    for (const Case& c : cases) EXPECT_EQ(launcher_file_url(c.folder), c.url) << c.folder;
}

}  // namespace
