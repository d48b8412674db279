// Settings: the files as written, the way back, and the reading rules.
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "host/settings/settings.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_files.h"

namespace {

// Tests the settings record: its defaults, how it is written as config.ini and keybinds.ini, and
// how those files are read back under range, case and section rules. Parsing is tested mostly on
// strings through parsed_config and parsed_keybinds, which start from cfg_defaults, so every
// expectation is measured against the defaults; file-level tests use cfg_write_to and
// cfg_read_from on the temp folder. ROM paths get extra rules: a line break keeps a path from
// being stored, and relative paths are resolved against the working folder and the program folder,
// which WorkingFolder changes for one scope.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { test_reset_process_state(); }
    void TearDown() override { test_reset_process_state(); }
    TempDir tmp;
};

// Starting from defaults means a key that the text lacks or rejects keeps its default value, which
// many cases below compare against.
Settings parsed_config(const std::string& text) {
    Settings s;
    cfg_defaults(&s);
    cfg_parse_config(text.data(), text.size(), &s);
    return s;
}

Settings parsed_keybinds(const std::string& text) {
    Settings s;
    cfg_defaults(&s);
    cfg_parse_keybinds(text.data(), text.size(), &s);
    return s;
}

TEST_F(SettingsTest, DefaultFilesAreWrittenLetterForLetter) {
    Settings s;
    cfg_defaults(&s);
    ASSERT_TRUE(cfg_write_to(tmp.path().c_str(), &s));
    // The macro and the literal join into one path; the expected files fix every character of the
    // default output.
    EXPECT_EQ(read_text(tmp.path("config.ini")), read_text(TL_TEST_DATA_DIR "/host/default_config.ini"));
    EXPECT_EQ(read_text(tmp.path("keybinds.ini")), read_text(TL_TEST_DATA_DIR "/host/default_keybinds.ini"));
    // Nothing but the two files is left behind (no temporary files).
    EXPECT_EQ(folder_names(tmp.dir.string()), (std::vector<std::string>{"config.ini", "keybinds.ini"}));
}

TEST_F(SettingsTest, EveryFieldSurvivesWriteAndRead) {
    Settings s;
    cfg_defaults(&s);
    std::strcpy(s.Rom, "/games/tillvale (1).sfc");
    // Fills the recent list to CFG_RECENT_MAX with distinct paths, so the whole list goes through
    // the file; entries keep the order they were added in, r15 at index 15.
    for (int i = 0; i < CFG_RECENT_MAX; ++i) cfg_recent_add_to(&s, ("/roms/r" + std::to_string(i) + ".sfc").c_str());
    s.Fullscreen = 1; s.VSync = 0; s.SpriteLimits = 1; s.Widescreen = 1; s.ExactPixels = 1; s.SmoothPixels = 1;
    s.Scale = 6; s.Filter = 2; s.Volume = 0; s.FastForward = 8;
    std::strcpy(s.Language, "it");
    s.ShowLauncher = 0;
    s.FastText = s.PauseMenu = s.TitleOptions = s.Endless = s.WalkThroughCrops = s.OneSeedAtATime = 1;
    s.MouseControls = s.CropBag = s.WifeHelps = s.WifeOldClothes = 1;
    s.DayLength = 4;
    s.Money = s.Stamina = s.FreezeClock = s.Stock = s.Bags = 1;
    s.Weather = 3; s.Controls = 2; s.SecondScreen = 0;
    std::strcpy(s.On, "Big Font;colors = new");
    for (int i = 0; i < CFG_BUTTON_COUNT; ++i) {
        s.Keys[i] = static_cast<u32>(4 + i);  // A, B, C...
        s.Buttons[i] = 14 - i;
    }
    // Key 0 and button -1 are the values that "none" reads as, so those spellings round-trip too.
    s.Keys[3] = 0;
    s.Buttons[5] = -1;
    ASSERT_TRUE(cfg_write_to(tmp.path().c_str(), &s));

    Settings back;
    ASSERT_TRUE(cfg_read_from(tmp.path().c_str(), &back));
    // Comparing the raw bytes checks every field at once, including those no expectation names.
    EXPECT_EQ(std::memcmp(&s, &back, sizeof s), 0);
    EXPECT_STREQ(back.Game[15], "/roms/r15.sfc");
    EXPECT_STREQ(back.On, "Big Font;colors = new");
}

TEST_F(SettingsTest, ConfigValuesFollowTheRangeAndCaseRules) {
    struct Case {
        std::string text;
        std::function<bool(const Settings&)> holds;
    };
    // Out-of-range Scale 9 goes back to the default 3 and FastForward 1 becomes 3, while Volume is
    // clamped to 0..100; Weather, Controls and DayLength out of range become 0; numbers come from
    // leading digits ("40 percent" is 40, "loud" 0); Filter 4 turns into SmoothPixels; section,
    // key and boolean words ignore case; Language keeps at most seven characters and stays en when
    // empty.
    const Case cases[] = {
        {"[Video]\nScale = 9\n", [](const Settings& s) { return s.Scale == 3; }},
        {"[Video]\nScale = 1\n", [](const Settings& s) { return s.Scale == 1; }},
        {"[General]\nFastForward = 1\n", [](const Settings& s) { return s.FastForward == 3; }},
        {"[Sound]\nVolume = 250\n", [](const Settings& s) { return s.Volume == 100; }},
        {"[Sound]\nVolume = -5\n", [](const Settings& s) { return s.Volume == 0; }},
        {"[Sound]\nVolume = 99999999999999999999\n", [](const Settings& s) { return s.Volume == 100; }},
        {"[Sound]\nVolume = 40 percent\n", [](const Settings& s) { return s.Volume == 40; }},
        {"[Sound]\nVolume = loud\n", [](const Settings& s) { return s.Volume == 0; }},
        {"[Cheats]\nWeather = 7\n", [](const Settings& s) { return s.Weather == 0; }},
        {"[Touch]\nControls = 3\n", [](const Settings& s) { return s.Controls == 0; }},
        {"[Improvements]\nDayLength = 5\n", [](const Settings& s) { return s.DayLength == 0; }},
        {"[Video]\nFilter = 4\n", [](const Settings& s) { return s.Filter == 0 && s.SmoothPixels == 1; }},
        {"[Video]\nFilter = 9\n", [](const Settings& s) { return s.Filter == 0 && s.SmoothPixels == 0; }},
        {"[VIDEO]\nVSYNC = Yes\nFULLSCREEN=on\n", [](const Settings& s) { return s.VSync == 1 && s.Fullscreen == 1; }},
        {"[Video]\nVSync = 2\n", [](const Settings& s) { return s.VSync == 0; }},
        {"[Video]\nFullscreen = TRUE\nWidescreen = off\n",
         [](const Settings& s) { return s.Fullscreen == 1 && s.Widescreen == 0; }},
        // A key in the wrong section, a line without "=", comments: no effect.
        {"[Sound]\nScale = 5\nFullscreen\n# Fullscreen = 1\n; Volume = 3\n",
         [](const Settings& s) { return s.Scale == 3 && s.Fullscreen == 0 && s.Volume == 100; }},
        {"Scale = 5\n", [](const Settings& s) { return s.Scale == 3; }},
        {"[General]\nLanguage =\n", [](const Settings& s) { return std::strcmp(s.Language, "en") == 0; }},
        {"[General]\nLanguage = Es\n", [](const Settings& s) { return std::strcmp(s.Language, "Es") == 0; }},
        {"[General]\nLanguage = abcdefghij\n", [](const Settings& s) { return std::strcmp(s.Language, "abcdefg") == 0; }},
        {"[Games]\nRom = \n", [](const Settings& s) { return s.Rom[0] == 0; }},
        {"[Games]\r\nRom =  C:\\Games\\Tillvale.SFC \r\n",
         [](const Settings& s) { return std::strcmp(s.Rom, "C:\\Games\\Tillvale.SFC") == 0; }},
        {"[Games]\nGame1 = a.sfc\nGAMEx = b.sfc\nGame3 =\nGame4 = a.sfc\n",
         [](const Settings& s) {
             // "GAMEx" still counts as a recent entry, the empty Game3 is skipped and the second
             // a.sfc is dropped as a repeat, leaving two entries in file order.
             return s.GameCount == 2 && std::strcmp(s.Game[0], "a.sfc") == 0 && std::strcmp(s.Game[1], "b.sfc") == 0;
         }},
        {"[Mods]\nOn = B;A;  \n", [](const Settings& s) { return std::strcmp(s.On, "B;A;") == 0; }},
        {"[Gamepad]\na = NONE\nb = x\nstart = nosuchbutton\n",
         [](const Settings& s) { return s.Buttons[0] == -1 && s.Buttons[1] == 2 && s.Buttons[6] == -1; }},
        // An over-long line is cut; its rest is not read as a line of its own.
        {"[Video]\nFilter = 1" + std::string(1500, ' ') + "Scale = 5\n",
         [](const Settings& s) { return s.Filter == 1 && s.Scale == 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(c.holds(parsed_config(c.text)));
    }
}

TEST_F(SettingsTest, FilterFourIsStoredAsSmoothPixels) {
    write_file(tmp.path("config.ini"), "[Video]\nFilter = 4\n");
    Settings s;
    ASSERT_TRUE(cfg_read_from(tmp.path().c_str(), &s));
    // Writing back what was read shows the old Filter 4 saved in its new form, Filter 0 with
    // SmoothPixels 1.
    ASSERT_TRUE(cfg_write_to(tmp.path().c_str(), &s));
    std::string text = read_text(tmp.path("config.ini"));
    EXPECT_NE(text.find("SmoothPixels = 1\n"), std::string::npos);
    EXPECT_NE(text.find("Filter = 0\n"), std::string::npos);
}

TEST_F(SettingsTest, KeybindsFollowTheNameRules) {
    struct Case {
        const char* text;
        int index;
        u32 key;
    };
    // Key names ignore case and "return" reads like "Enter"; none, empty and unknown names give 0;
    // only the lower-case [player1] section counts, so a key before it, under [Player1] or under
    // [player2] leaves index 0 at its default 27.
    const Case cases[] = {
        {"[player1]\nstart = Enter\n", 6, 40},
        {"[player1]\nstart = return\n", 6, 40},
        {"[player1]\nselect = rshift\n", 7, 229},
        {"[player1]\nselect = lshift\n", 7, 225},
        {"[player1]\nA = space\n", 0, 44},
        {"[player1]\na = none\n", 0, 0},
        {"[player1]\na =\n", 0, 0},
        {"[player1]\na = NoSuchKey\n", 0, 0},
        {"[player1]\nup = W\n", 8, 26},
        {"[Player1]\na = Q\n", 0, 27},        // another section: the default stays
        {"a = Q\n[player1]\n", 0, 27},        // before any section: ignored
        {"[player1]\n[player2]\na = Q\n", 0, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsed_keybinds(c.text).Keys[c.index], c.key);
    }
}

TEST_F(SettingsTest, RecentListKeepsTheLastSixteenOnce) {
    std::string text = "[Games]\n";
    // Seventeen distinct names are one more than the list holds, and Game18 repeats r17: the
    // oldest, r1, is dropped and the repeat is not added, so the list runs r2 to r17.
    for (int i = 1; i <= 17; ++i) text += "Game" + std::to_string(i) + " = r" + std::to_string(i) + ".sfc\n";
    text += "Game18 = r17.sfc\n";
    Settings s = parsed_config(text);
    ASSERT_EQ(s.GameCount, 16);
    EXPECT_STREQ(s.Game[0], "r2.sfc");
    EXPECT_STREQ(s.Game[15], "r17.sfc");
}

TEST_F(SettingsTest, MissingConfigLeavesDefaultsButReadsKeybinds) {
    write_file(tmp.path("keybinds.ini"), "[player1]\na = Q\n");
    Settings s;
    // Filled with 0x5A, the record shows that cfg_read_from sets defaults itself when config.ini
    // is missing and still reads keybinds.ini: Keys[0] comes from the file, Keys[1] stays at its
    // default.
    std::memset(&s, 0x5A, sizeof s);
    EXPECT_FALSE(cfg_read_from(tmp.path().c_str(), &s));
    EXPECT_STREQ(s.Language, "en");
    EXPECT_EQ(s.Scale, 3);
    EXPECT_EQ(s.Keys[0], 20u);
    EXPECT_EQ(s.Keys[1], 29u);
}

TEST_F(SettingsTest, PathsWithLineBreaksAreNeverStored) {
    Settings s;
    cfg_defaults(&s);
    // Each path carries a line break and then a line that would switch the Money cheat on if
    // written raw; all three must be dropped on write, leaving only good.sfc.
    std::strcpy(s.Rom, "evil.sfc\n[Cheats]\nMoney = 1");
    cfg_recent_add_to(&s, "evil2.sfc\r\nMoney = 1");
    cfg_recent_add_to(&s, "good.sfc");
    std::strcpy(s.On, "a\nMoney = 1");
    std::string text = cfg_format_config(&s);
    Settings back = parsed_config(text);
    EXPECT_EQ(back.Money, 0);
    EXPECT_STREQ(back.Rom, "");
    EXPECT_STREQ(back.On, "");
    ASSERT_EQ(back.GameCount, 1);
    EXPECT_STREQ(back.Game[0], "good.sfc");
}

// The working folder as a test sets it, put back afterwards.
struct WorkingFolder {
    // old is a default member initializer, so it holds the previous folder before this body
    // changes it; the destructor goes back there even when an assertion ends the test early.
    explicit WorkingFolder(const std::string& folder) { std::filesystem::current_path(folder); }
    ~WorkingFolder() { std::filesystem::current_path(old); }
    std::filesystem::path old = std::filesystem::current_path();
};

// ROM paths are stored whole: one relative to the working folder is written as the path in it,
// whichever folder the settings are written to; one that names nothing there stays as it is.
TEST_F(SettingsTest, RelativeRomPathsAreStoredWhole) {
    // canonical takes the links out of the temp path, so the expected text spells the folder as
    // the working folder does.
    const std::string work = std::filesystem::canonical(tmp.dir).string() + "/work/";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(tmp.path("cfg"));
    write_file(work + "rom.sfc", "rom");
    write_file(work + "x.sfc", "x");
    Settings s;
    cfg_defaults(&s);
    std::strcpy(s.Rom, "rom.sfc");
    cfg_recent_add_to(&s, "x.sfc");
    cfg_recent_add_to(&s, "gone.sfc");
    // This names the same file as "x.sfc"; the expected text shows the write keeps it once, at the
    // first entry's place, so gone.sfc becomes Game2.
    cfg_recent_add_to(&s, (work + "x.sfc").c_str());  // the same file by its whole path: stored once
    {
        WorkingFolder in(work);
        // Written to cfg/, away from the working folder, to show that relative paths are resolved
        // against the working folder wherever the file goes.
        ASSERT_TRUE(cfg_write_to(tmp.path("cfg/").c_str(), &s));
    }
    const std::string text = read_text(tmp.path("cfg/config.ini"));
    // gone.sfc names nothing in the working folder, so it is written as it stands.
    EXPECT_NE(text.find("[Games]\nRom = " + work + "rom.sfc\nGame1 = " + work + "x.sfc\nGame2 = gone.sfc\n\n"),
              std::string::npos)
        << text;
    EXPECT_STREQ(s.Rom, "rom.sfc");  // the record itself is left as it was
}

// A relative ROM path in the settings file is read in the working folder when the file is there,
// else in the program folder, else left as it stands (the ROM is then not found, as before).
TEST_F(SettingsTest, RelativeRomPathsAreReadWhereTheFileIs) {
    const std::string root = std::filesystem::canonical(tmp.dir).string() + "/";
    const std::string work = root + "work/", prog = root + "prog/";
    std::filesystem::create_directories(work + "roms");
    std::filesystem::create_directories(prog + "roms");
    write_file(work + "roms/both.sfc", "w");
    write_file(prog + "roms/both.sfc", "p");
    write_file(work + "roms/work.sfc", "w");
    write_file(prog + "roms/prog.sfc", "p");
    host_set_program_folder(prog.c_str());
    // With the settings folder at prog, cfg_read below reads prog/config.ini.
    host_set_settings_folder(prog.c_str());  // a portable copy's settings file
    // both.sfc exists in both folders and resolves to the working folder's copy, which is tried
    // first; an absolute path passes unchanged.
    const struct {
        const char* stored;
        std::string read;
    } cases[] = {
        {"roms/work.sfc", work + "roms/work.sfc"},
        {"roms/prog.sfc", prog + "roms/prog.sfc"},
        {"roms/both.sfc", work + "roms/both.sfc"},
        {"roms/gone.sfc", "roms/gone.sfc"},
        {"/elsewhere/a.sfc", "/elsewhere/a.sfc"},
    };
    WorkingFolder in(work);
    for (const auto& c : cases) {
        // The same stored path goes into Rom and Game1, so both fields are shown to follow one
        // rule.
        write_file(prog + "config.ini", std::string("[Games]\nRom = ") + c.stored + "\nGame1 = " + c.stored + "\n");
        ASSERT_TRUE(cfg_read());
        EXPECT_EQ(std::string(host_settings.Rom), c.read) << c.stored;
        ASSERT_EQ(host_settings.GameCount, 1);
        EXPECT_EQ(std::string(host_settings.Game[0]), c.read) << c.stored;
    }
}

TEST_F(SettingsTest, TrimAndBooleanRules) {
    char text[] = " \t value with  blanks \t\r\n";
    // Blanks, tabs and the line end are cut from both ends only; the double space inside stays.
    cfg_trim(text);
    EXPECT_STREQ(text, "value with  blanks");
    // Only the words 1, true, yes and on read as true, in any case; "2", "y" and " 1" with its
    // leading blank are false, so the value is neither trimmed nor read as a number here.
    for (const char* t : {"1", "true", "YES", "On"}) EXPECT_TRUE(cfg_parse_bool(t)) << t;
    for (const char* t : {"0", "2", "", "false", "y", "enabled", " 1"}) EXPECT_FALSE(cfg_parse_bool(t)) << t;
}

}  // namespace
