// The launcher in the real program, in a window under a virtual X server: what opens at start-up
// with and without a ROM, the menu test's screenshots and steps, the options written, the file
// window, the save-state slots over a running game, and the touch overlay's picture and buttons.
//
// Each run uses a copy of the program in a folder of its own, so that the settings files, the ROM
// search and the mods folder see only what the test puts there.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host_start.h"
#include "host/lang.h"
#include "host/launcher/launcher.h"
#include "host/settings/settings.h"
#include "tests/host_runtime/runtime_test_util.h"
#include "tests/support/fixtures.h"

namespace {

namespace fs = std::filesystem;

// A PPM picture as 0x00RRGGBB pixels (width 0 when it cannot be read).
struct Ppm {
    i32 width = 0;
    i32 height = 0;
    std::vector<u32> px;
    u32 at(i32 x, i32 y) const { return px[static_cast<size_t>(y) * width + x]; }
};

Ppm read_ppm(const std::string& path) {
    const std::vector<u8> d = read_bytes(path);
    Ppm p;
    // The header is three lines: "P6", the width and height, "255".
    size_t used = 0;
    for (i32 lines = 0; lines < 3 && used < d.size(); ++used)
        if (d[used] == '\n') ++lines;
    const std::string head(d.begin(), d.begin() + static_cast<long>(used));
    i32 w = 0, h = 0, max = 0;
    if (std::sscanf(head.c_str(), "P6 %d %d %d", &w, &h, &max) != 3 || max != 255 || w <= 0 || h <= 0 ||
        d.size() != used + static_cast<size_t>(w) * h * 3)
        return p;
    p.width = w;
    p.height = h;
    p.px.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < p.px.size(); ++i) {
        const u8* rgb = d.data() + used + 3 * i;
        p.px[i] = static_cast<u32>(rgb[0]) << 16 | static_cast<u32>(rgb[1]) << 8 | rgb[2];
    }
    return p;
}

// The launcher picture this process draws for a page at a pass of the menu loop (the loop's
// counter moves the backdrop; the input passes counted so far make the hand bob).
std::vector<u32> drawn_launcher(i32 page, i32 cursor, i32 pass) {
    launcher.page = page;
    launcher.cursor[page] = cursor;
    launcher.pass_count = pass + 1;
    std::vector<u32> px(256 * 224);
    launcher_draw(px.data(), 256, 224, nullptr, pass);
    for (u32& p : px) p &= 0x00FFFFFF;
    return px;
}

class LauncherRun : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_process_state();
        host_install_launcher_records();  // this process draws the launcher as the program does
        if (!have_virtual_display()) GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";
        std::error_code ec;
        fs::create_hard_link(program_path(), dir.path("tillvale"), ec);
        if (ec) fs::copy_file(program_path(), dir.path("tillvale"), ec);
        ASSERT_FALSE(ec) << ec.message();
        fs::create_directories(dir.path("ui"));
        root = fs::canonical(dir.dir).string() + "/";
    }
    void TearDown() override { test_reset_process_state(); }

    void make_rom(const std::string& name) {
        const ProgramRun made = run_program(dir.dir.string(), {}, {standin_rom_tool_path(), name});
        ASSERT_EQ(made.exit_code, 0) << made.err;
    }
    // The program under the virtual display with the menu test on; `paced` keeps the menus at 60
    // passes a second (for answers that come from another program). A game that starts runs to the
    // title, where the script ends the run.
    ProgramRun run(const std::string& steps, std::vector<std::string> env, std::vector<std::string> words,
                   bool paced = false) {
        write_file(dir.path("start.txt"), TITLE_START_QUIT_SCRIPT);
        words.insert(words.begin(), {"--script", "start.txt"});
        env.insert(env.begin(), {"TL_ROM_TITLE=STANDIN TEST", "ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy",
                                 "TL_UI_SHOT=" + dir.path("ui"), "TL_UI_TEST=" + steps});
        if (!paced) env.push_back("TL_NO_PACE=1");
        std::vector<std::string> head = virtual_display_words("800x600x24");
        head.push_back(dir.path("tillvale"));
        words.insert(words.begin(), head.begin(), head.end());
        return run_program(dir.dir.string(), env, words);
    }
    std::string shot(i32 n) const {
        char name[32];
        std::snprintf(name, sizeof name, "ui/ui%03d.ppm", n);
        return dir.path(name);
    }
    // The settings file: in the per-user settings folder, which the runs place in their folder.
    std::string config(const std::string& folder = ".user/config/tillvale/") const {
        const std::vector<u8> text = read_bytes(dir.path(folder + "config.ini"));
        return std::string(text.begin(), text.end());
    }
    TempDir dir;
    std::string root;  // the folder as the program sees itself, with a "/" at the end
};

// With no ROM anywhere the program opens on the ROM page. Back cannot leave it; down and confirm
// on Quit end the program at once (no game runs, so there is nothing to ask). Every tenth pass
// writes the menu picture: exactly the ROM page this process draws, one shot per step.
TEST_F(LauncherRun, WithoutARomTheRomPageOpens) {
    const ProgramRun r = run("BdA", {}, {});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const i32 cursors[3] = {0, 0, 1};
    for (i32 n = 0; n < 3; ++n) {
        const Ppm p = read_ppm(shot(n));
        ASSERT_EQ(p.width, 256) << n;
        ASSERT_EQ(p.height, 224) << n;
        EXPECT_TRUE(p.px == drawn_launcher(LAUNCHER_PAGE_ROMS, cursors[n], 9 + 10 * n)) << "shot " << n;
    }
    EXPECT_FALSE(file_exists(shot(3)));
    // The settings files were made with the defaults and no ROM in the per-user settings folder,
    // with the log; nothing of them beside the program.
    EXPECT_NE(config().find("Rom = \n"), std::string::npos) << config();
    EXPECT_TRUE(file_exists(dir.path(".user/config/tillvale/keybinds.ini")));
    EXPECT_TRUE(file_exists(dir.path(".user/config/tillvale/TillvaleNative.log")));
    for (const char* name : {"config.ini", "keybinds.ini", "TillvaleNative.log"}) EXPECT_FALSE(file_exists(dir.path(name))) << name;
}

// A config.ini beside the program makes a portable copy: the settings are read and written there
// (a change made, full screen by Alt+Enter), with the log, and the per-user folder is not made.
TEST_F(LauncherRun, APortableCopyKeepsItsSettingsBesideTheProgram) {
    write_file(dir.path("config.ini"), "[general]\nLanguage = es\n");
    const ProgramRun r = run("E", {}, {});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(config("").find("Language = es\n"), std::string::npos) << config("");
    EXPECT_NE(config("").find("Fullscreen = 1\n"), std::string::npos) << config("");
    EXPECT_TRUE(file_exists(dir.path("keybinds.ini")));
    EXPECT_TRUE(file_exists(dir.path("TillvaleNative.log")));
    EXPECT_FALSE(fs::exists(dir.path(".user/config")));
}

// A ROM named on the command line that cannot be played: the launcher opens with what is wrong
// with that file on the status line. The game's image named as a battery file passes the check but
// loading refuses it, also when the launcher was to be skipped.
TEST_F(LauncherRun, ABadRomOpensTheLauncherSayingWhatIsWrong) {
    write_file(dir.path("tiny.sfc"), "not a ROM");
    make_rom("standin.srm");
    const struct {
        std::vector<std::string> words;
        const char* said;
    } cases[] = {
        {{"tiny.sfc"}, "tiny.sfc: That file is too small to be a ROM of the game.\n"},
        {{"--no-launcher", "standin.srm"}, "standin.srm: That ROM could not be opened.\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = run("", {}, c.words);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(SCRIPT_QUIT_LINE), std::string::npos) << r.err;  // the game did not run
    }
}

// Alt+Enter as the keyboard gives it, with the hand on Play: full screen, and no confirm (the
// game does not start); the menu test then ends the run.
TEST_F(LauncherRun, AltEnterTogglesFullScreenAndConfirmsNothing) {
    make_rom("standin.sfc");
    const ProgramRun r = run("E", {}, {});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find(SCRIPT_QUIT_LINE), std::string::npos) << r.err;  // the game did not run
    EXPECT_NE(config().find("Fullscreen = 1\n"), std::string::npos) << config();
    EXPECT_TRUE(file_exists(shot(1)));
    EXPECT_FALSE(file_exists(shot(2)));
}

// A ROM beside the program that nothing names is found, remembered, and played from the main
// page; an option changed on the way (the language) is written and shown at once.
TEST_F(LauncherRun, ARomBesideTheProgramIsTakenAndPlayed) {
    make_rom("standin.sfc");
    // Options, down to Language, Spanish, back to the main page, up to Play, play.
    const ProgramRun r = run("dAdddddddddrBuA", {}, {});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find(SCRIPT_QUIT_LINE), std::string::npos) << r.err;
    const std::string cfg = config();
    EXPECT_NE(cfg.find("Rom = " + root + "standin.sfc\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("Language = es\n"), std::string::npos) << cfg;
    // The last shot: the main page in Spanish with the hand on Play.
    cfg_copy_text(host_settings.Rom, sizeof host_settings.Rom, (root + "standin.sfc").c_str());
    cfg_copy_text(host_settings.Language, sizeof host_settings.Language, "es");
    lang_apply_setting();
    const Ppm last = read_ppm(shot(14));
    EXPECT_TRUE(last.px == drawn_launcher(LAUNCHER_PAGE_MAIN, 0, 149));
    EXPECT_FALSE(file_exists(shot(15)));
}

// The desktop's programs as the launcher uses them, here stand-ins that note how they were asked:
// "Look for another file..." runs the file window, whose answer (a ROM in another folder) becomes
// the ROM; "Open the mods folder" makes the folder and hands its address to the file manager.
// Then the chosen ROM plays.
TEST_F(LauncherRun, TheDesktopsFileWindowAndFileManager) {
    fs::create_directories(dir.path("elsewhere"));
    make_rom("elsewhere/standin.sfc");
    fs::create_directories(dir.path("bin"));
    write_file(dir.path("bin/zenity"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir.path("asked.txt") +
                                         "'\necho '" + root + "elsewhere/standin.sfc'\n");
    write_file(dir.path("bin/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir.path("opened.txt") + "'\n");
    fs::permissions(dir.path("bin/zenity"), fs::perms::owner_all);
    fs::permissions(dir.path("bin/xdg-open"), fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    // Confirm on the file window's row and wait for the answer; down to Mods, open it, open the
    // folder; back, down (round) to Play, play.
    const ProgramRun r = run("A.....ddddAABddA",
                             {"PATH=" + dir.path("bin") + ":" + (path != nullptr ? path : "")}, {}, true);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find(SCRIPT_QUIT_LINE), std::string::npos) << r.err;
    const std::vector<u8> asked_bytes = read_bytes(dir.path("asked.txt"));
    const std::string asked(asked_bytes.begin(), asked_bytes.end());
    EXPECT_NE(asked.find("--filename=" + root + "\n"), std::string::npos) << asked;
    EXPECT_NE(asked.find("--file-filter=SNES ROM (*.sfc, *.smc) | "), std::string::npos) << asked;
    EXPECT_NE(asked.find("--file-filter=* | *\n"), std::string::npos) << asked;
    const std::string cfg = config();
    EXPECT_NE(cfg.find("Rom = " + root + "elsewhere/standin.sfc\n"), std::string::npos) << cfg;
    const std::vector<u8> opened = read_bytes(dir.path("opened.txt"));
    EXPECT_EQ(std::string(opened.begin(), opened.end()), "file://" + root + "mods\n");
    EXPECT_TRUE(fs::is_directory(dir.path("mods")));
}

// Over a running game the Save states page lists the slot files and its actions reach the game's
// side: loading slot 1 (a file that is no state) is refused by the state reader, and saving is
// refused while the game is not yet in play. The page keeps its tab between openings.
TEST_F(LauncherRun, SlotActionsReachTheGame) {
    make_rom("standin.sfc");
    write_file(dir.path("standin.st1"), "not a state");
    // First opening: Save states, Load tab, slot 1. Second: Save states (still on Load), Save
    // tab, slot 1.
    const ProgramRun r = run("dARAdALA", {"TL_MENU_AT=4,6"}, {"--no-launcher", "standin.sfc"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const size_t refused = r.err.find("That state is from another ROM or version.\n");
    const size_t not_yet = r.err.find("States can be saved only while playing (not on the title or in the intro).\n");
    EXPECT_NE(refused, std::string::npos) << r.err;
    EXPECT_NE(not_yet, std::string::npos) << r.err;
    EXPECT_LT(refused, not_yet) << r.err;
    EXPECT_NE(r.err.find(SCRIPT_QUIT_LINE), std::string::npos) << r.err;
    EXPECT_EQ(read_bytes(dir.path("standin.st1")).size(), 11u);  // left as it was
}

// A finger on the picture shows the touch overlay: half see-through over the game, a pressed
// control opaque, every overlay pixel a 2 x 2 block in a window twice the picture's size. A
// finger on its launcher button opens the launcher (the menu test then ends the run at its first
// shot; without it the script would end the run at the title).
TEST_F(LauncherRun, TouchOverlayIsShownAndItsButtonsWork) {
    make_rom("standin.sfc");
    fs::create_directories(dir.path("shots"));
    // Frame 3: a finger 20 pixels above the d-pad's centre (44, 132); frame 5: on the launcher
    // button (182..209, 34..51). Positions are fractions of the window, in 256 x 224 units.
    const ProgramRun r = run("", {"TL_TEST_WINDOW=512x448", "TL_TOUCH_AT=3:0.171875,0.5,d;5:0.765625,0.19,d",
                                  "TL_SHOT_DIR=" + dir.path("shots"), "TL_SHOT_AT=3"},
                             {"--no-launcher", "standin.sfc"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(file_exists(shot(0)));
    const Ppm win = read_ppm(dir.path("shots/shot000003.ppm"));
    ASSERT_EQ(win.width, 512);
    ASSERT_EQ(win.height, 448);
    // The pressed up arm in wood shadow, whole; the unpressed B button blended with the black frame.
    EXPECT_EQ(win.at(2 * 38, 2 * 118), 0x7A4320u);
    EXPECT_NEAR(static_cast<int>(win.at(2 * 204, 2 * 155) >> 16), 0xF7 / 2, 2);
    for (i32 y = 2 * 100; y < 2 * 160; y += 2)
        for (i32 x = 0; x < 2 * 100; x += 2)
            ASSERT_TRUE(win.at(x, y) == win.at(x + 1, y) && win.at(x, y) == win.at(x, y + 1) &&
                        win.at(x, y) == win.at(x + 1, y + 1))
                << "at " << x << "," << y;
}

}  // namespace
