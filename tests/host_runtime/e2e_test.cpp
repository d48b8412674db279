// The program end to end on the stand-in cartridge: headless runs with scripts and dumps, the
// start-up failures, and a window under a virtual X server.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/engine/wram_map.h"
#include "game/flow/diary.h"
#include "game/flow/text.h"
#include "host/audio_out.h"
#include "tests/host_runtime/runtime_test_util.h"
#include "tests/support/machine_start.h"
#include "tests/support/process_state.h"
#include "tests/support/standin_front.h"
#include "tests/support/standin_rom.h"
#include "tests/support/standin_text.h"
#include "tests/support/standin_world.h"

namespace {

const std::string NO_ROM = "Tillvale: no ROM. Put your rom.sfc next to the program, or pass its path.\n";

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        const ProgramRun made = run_program(dir.dir.string(), {}, {standin_rom_tool_path(), "standin.sfc"});
        ASSERT_EQ(made.exit_code, 0) << made.err;
    }
    ProgramRun run(std::vector<std::string> env, std::vector<std::string> words) {
        env.insert(env.begin(), "TL_ROM_TITLE=STANDIN TEST");  // later assignments win
        words.insert(words.begin(), program_path());
        return run_program(dir.dir.string(), env, words);
    }
    // The program in a window under a virtual display of the given size.
    ProgramRun run_windowed(std::vector<std::string> env, const std::string& screen, std::vector<std::string> words) {
        env.insert(env.begin(), "TL_ROM_TITLE=STANDIN TEST");
        std::vector<std::string> head = virtual_display_words(screen);
        head.push_back(program_path());
        words.insert(words.begin(), head.begin(), head.end());
        return run_program(dir.dir.string(), env, words);
    }
    TempDir dir;
};

// The PPM's width and height as an independent reader sees them ("" when it cannot read it).
std::string ppm_size_by_python(const std::string& path) {
    const std::string out = path + ".size";
    const std::string cmd = "python3 -c \"import sys\n"
                            "d=open(sys.argv[1],'rb').read()\n"
                            "h=d.split(b'\\\\n',3)\n"
                            "assert h[0]==b'P6' and h[2]==b'255'\n"
                            "w,ht=map(int,h[1].split())\n"
                            "assert len(h[3])==w*ht*3\n"
                            "print(w,ht)\" '" + path + "' > '" + out + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return "";
    const std::vector<u8> text = read_bytes(out);
    return std::string(text.begin(), text.end());
}

// A headless run boots through the reset and the opening to the title's menu, where its script ends it.
TEST_F(EndToEnd, HeadlessBootsThroughResetToTheTitlesMenu) {
    write_file(dir.path("menu.txt"), "until 95 == 05 3000\nquit\n");
    const ProgramRun r = run({}, {"--headless", "--script", "menu.txt", "standin.sfc"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find(SCRIPT_QUIT_LINE), std::string::npos) << r.err;
    // Battery RAM reached the disk with both diaries formatted: magic present, day 0.
    const std::vector<u8> srm = read_bytes(dir.path("standin.srm"));
    ASSERT_EQ(srm.size(), 8192u);
    for (u32 slot : {0u, 4096u}) {
        EXPECT_EQ(std::string(srm.begin() + slot + 60, srm.begin() + slot + 64), "FARM") << slot;
        EXPECT_EQ(srm[slot + 3], 0) << slot;
    }
}

// A script starts a new game, names the player and plays on in the house.
TEST_F(EndToEnd, AScriptStartsANewGameAndNamesThePlayer) {
    write_file(dir.path("new_game.txt"), std::string(NEW_GAME_INTO_HOUSE_SCRIPT) + "dump play\nquit\n");
    const ProgramRun r = run({}, {"--headless", "--script", "new_game.txt", "--dump-dir", "out", "standin.sfc"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::vector<u8> wram = read_bytes(dir.path("out/play.wram"));
    ASSERT_EQ(wram.size(), 131072u);
    EXPECT_EQ(wram[0x22], 21);  // the house
    const u8 name[4] = {STANDIN_NAME_LETTER, 177, 177, 177};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(wram[0x881 + i], name[i]) << i;
}

// Left alone on the menu, the title starts the attract demo after 600 frames; the demo's script
// ends it and the title's menu comes back.
TEST_F(EndToEnd, TheAttractDemoStartsFromAnIdleMenuAndReturnsToIt) {
    write_file(dir.path("demo.txt"),
               "until 95 == 05 3000\n"
               "until 95 == 01 700\n"
               "dump demo\n"
               "until 95 == 05 3000\n"
               "quit\n");
    const ProgramRun r = run({}, {"--headless", "--script", "demo.txt", "--dump-dir", "out", "standin.sfc"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::vector<u8> wram = read_bytes(dir.path("out/demo.wram"));
    ASSERT_EQ(wram.size(), 131072u);
    EXPECT_EQ(wram[0x11F48], 1);  // variant 0 plays, 1 is next
}

// A diary written by the game's own diary_save is continued from the title's menu and the run reaches
// play as New game does, with what the diary holds.
TEST_F(EndToEnd, ContinuingADiarySavedByTheGameReachesPlayAsNewGameDoes) {
    // A first run formats both diaries.
    write_file(dir.path("start.txt"), TITLE_START_QUIT_SCRIPT);
    ASSERT_EQ(run({}, {"--headless", "--script", "start.txt", "standin.sfc"}).exit_code, 0);
    std::vector<u8> srm = read_bytes(dir.path("standin.srm"));
    ASSERT_EQ(srm.size(), 8192u);
    // On the machine over the same cartridge: a new game, its player named, saved into slot 0.
    RomBuilder rom = standin_rom_build();
    standin_rom_add_world(rom);
    standin_rom_add_front_end(rom);
    test_reset_process_state();
    ASSERT_NE(test_machine_start(rom, srm.data(), static_cast<u32>(srm.size())), nullptr);
    CpuRegs cpu{};
    cpu.s = 0x1F00;
    cpu.p = 0x30;
    diary_new_game(mach_wram, &cpu);
    const u8 name[4] = {21, 22, 23, 24};
    for (u32 i = 0; i < 4; ++i) wram_wr8(mach_wram, w_player_name + i, name[i]);
    cpu.a = 0;
    diary_save(mach_wram, &cpu);
    test_reset_process_state();
    write_file(dir.path("standin.srm"), srm);

    const std::string to_play = "wait 30\ndump play\nquit\n";
    write_file(dir.path("continue.txt"), CONTINUE_SLOT_0_SCRIPT + to_play);
    write_file(dir.path("new_game.txt"), "until 95 == 05 3000\npress down\nwait 2\npress a\nuntil 95 == 07 300\nwait 150\npress a\nuntil 19A == 01 600\n" + to_play);
    std::vector<u8> wram[2];
    for (u32 n = 0; n < 2; ++n) {
        const ProgramRun r = run({}, {"--headless", "--script", n == 0 ? "continue.txt" : "new_game.txt", "--dump-dir", "out", "standin.sfc"});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        wram[n] = read_bytes(dir.path("out/play.wram"));
        ASSERT_EQ(wram[n].size(), 131072u);
    }
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(wram[0][0x881 + i], name[i]) << i;
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(wram[1][0x881 + i], 177) << i;
    for (u32 place : {w_map_id, w_player_x, w_player_x + 1, w_player_y, w_player_y + 1, w_day, w_money, w_money + 1})
        EXPECT_EQ(wram[0][place & 0x1FFFF], wram[1][place & 0x1FFFF]) << std::hex << place;
}

// The title's menu as the stand-in draws it: the title between its two shimmering lines and the three
// entries with their words, the story's highlighted (no diary passed its check). Each entry's bar
// shows its word letter by letter as the font draws it: the letters' ink in the picture's dark
// colour, the rest of each letter's cell in the bar's colour. The checksum is of the picture looked
// at by eye; a change to the stand-in's pictures or to the drawing changes it.
TEST_F(EndToEnd, TheTitlesMenuPicture) {
    write_file(dir.path("menu.txt"), "until 95 == 05 3000\nwait 40\ndump menu\nquit\n");
    const ProgramRun r = run({}, {"--headless", "--script", "menu.txt", "--dump-dir", "out", "standin.sfc"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<u8> picture = read_bytes(dir.path("out/menu.fb.bgrx"));
    ASSERT_EQ(picture.size(), 256u * 224 * 4);
    // Pixel (x, y) of the tile map's cell (col, row): the screen shows the map from its line 1.
    auto at = [&picture](u32 col, u32 row, u32 x, u32 y) {
        const u32 i = 4 * (256 * (8 * row + y - 1) + 8 * col + x);
        return static_cast<u32>(picture[i] | picture[i + 1] << 8 | picture[i + 2] << 16);
    };
    const u32 dark = at(0, 14, 4, 4);  // the picture's ground
    for (u32 e = 0; e < STANDIN_TITLE_WORDS.size(); ++e) {
        const u32 row = STANDIN_TITLE_BAR_ROW + 3 * e;
        const u32 bar = at(STANDIN_TITLE_BAR_COL, row, 0, 1);
        ASSERT_NE(bar, dark) << e;
        const std::string_view word = STANDIN_TITLE_WORDS[e];
        for (u32 k = 0; k < word.size(); ++k)
            for (u32 y = 0; y < 16; ++y)
                for (u32 x = 0; x < 8; ++x) {
                    const bool ink = standin_glyph_pixel(text_glyph_of(word[k]), x, y) == STANDIN_GLYPH_INK;
                    ASSERT_EQ(at(standin_title_word_col(e) + k, row, x, y), ink ? dark : bar)
                        << word << " letter " << k << " at " << x << "," << y;
                }
    }
    u32 hash = 2166136261u;  // FNV-1a
    for (u8 b : picture) hash = (hash ^ b) * 16777619u;
    EXPECT_EQ(hash, 344931569u) << hash;
}

TEST_F(EndToEnd, AScriptWaitsDumpsPokesAndTimesOut) {
    write_file(dir.path("run.txt"),
             "# dumps go to a folder that does not exist yet\n"
             "wait 1\n"
             "dump early\n"
             "poke 1FF00 AB\n"
             "until 1FF00 == AB\n"
             "until 1FF01 == 77 1\n");
    const ProgramRun r = run({}, {"--headless", "--script", "run.txt", "--dump-dir", "out/dumps", "standin.sfc"});
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_EQ(r.err, "script f=1 dump early\nscript: until 1FF01 timed out\n");
    EXPECT_EQ(read_bytes(dir.path("out/dumps/early.wram")).size(), 131072u);
    EXPECT_EQ(read_bytes(dir.path("out/dumps/early.fb.bgrx")).size(), 256u * 224 * 4);
    if (!have_command("python3")) GTEST_SKIP() << "no python3 to read the picture";
    EXPECT_EQ(ppm_size_by_python(dir.path("out/dumps/early.fb.ppm")), "256 224\n");
}

// A headless run without --mods or --widescreen leaves the game as it is, whatever the settings
// file asks of the enhancement layer; with --mods the same settings take effect.
TEST_F(EndToEnd, AHeadlessRunIsTheUnmodifiedGameUnlessModsAreAsked) {
    std::filesystem::create_directories(dir.path("cfg/tillvale"));
    write_file(dir.path("cfg/tillvale/config.ini"), "[Improvements]\nFastText = 1\n\n[Video]\nWidescreen = 1\n");
    // The text engine's delay at 0, which fast text raises to 4.
    write_file(dir.path("run.txt"), "poke 189 00\nwait 3\ndump d\nquit\n");
    const std::string config = "XDG_CONFIG_HOME=" + dir.path("cfg");
    for (const bool mods : {false, true}) {
        SCOPED_TRACE(mods);
        std::vector<std::string> words = {"--headless", "--script", "run.txt", "--dump-dir", "out", "standin.sfc"};
        if (mods) words.insert(words.begin(), "--mods");
        const ProgramRun r = run({config}, words);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const std::vector<u8> wram = read_bytes(dir.path("out/d.wram"));
        ASSERT_EQ(wram.size(), 131072u);
        EXPECT_EQ(wram[0x189], mods ? 4 : 0);
        EXPECT_EQ(read_bytes(dir.path("out/d.fb.bgrx")).size(), (mods ? 398u : 256u) * 224 * 4);
    }
    // The layer called with everything off changes nothing: the same work RAM as the plain run.
    ASSERT_EQ(run({config}, {"--headless", "--script", "run.txt", "--dump-dir", "out", "standin.sfc"}).exit_code, 0);
    const std::vector<u8> plain = read_bytes(dir.path("out/d.wram"));
    write_file(dir.path("cfg/tillvale/config.ini"),
               "[Improvements]\nFastText = 0\nDayLength = 0\nPauseMenu = 0\nTitleOptions = 0\nEndless = 0\n"
               "WalkThroughCrops = 0\nOneSeedAtATime = 0\nMouseControls = 0\nCropBag = 0\nWifeHelps = 0\n"
               "[Cheats]\nMoney = 0\nStamina = 0\nFreezeClock = 0\nStock = 0\nBags = 0\nWeather = 0\n"
               "[Video]\nWidescreen = 0\n");
    const ProgramRun off = run({config}, {"--mods", "--headless", "--script", "run.txt", "--dump-dir", "out", "standin.sfc"});
    ASSERT_EQ(off.exit_code, 0) << off.err;
    EXPECT_TRUE(read_bytes(dir.path("out/d.wram")) == plain);
}

TEST_F(EndToEnd, AScriptQuitEndsTheRunNormally) {
    write_file(dir.path("quit.txt"), "wait 3\nquit\n");
    const ProgramRun r = run({}, {"--headless", "--script", "quit.txt", "standin.sfc"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "script f=3 quit\n");
}

TEST_F(EndToEnd, StartUpFailures) {
    const ProgramRun no_rom = run({}, {"--headless"});
    EXPECT_EQ(no_rom.exit_code, 1);
    EXPECT_EQ(no_rom.err, NO_ROM);
    const ProgramRun no_script = run({}, {"--headless", "--script", "missing.txt", "standin.sfc"});
    EXPECT_EQ(no_script.exit_code, 2);
    EXPECT_EQ(no_script.err, "script: cannot open missing.txt\n");
}

// A ROM named on the command line that cannot be played: what is wrong with that file.
TEST_F(EndToEnd, ABadRomSaysWhatIsWrongWithIt) {
    std::filesystem::create_directories(dir.path("folder.sfc"));
    write_file(dir.path("tiny.sfc"), "not a ROM");
    const struct {
        const char* rom;
        const char* env;
        const char* said;
    } cases[] = {
        {"missing.sfc", "", "There is no such file."},
        {"folder.sfc", "", "That is a folder, not a ROM file."},
        {"tiny.sfc", "", "That file is too small to be a ROM of the game."},
        {"standin.sfc", "TL_ROM_TITLE=SOMETHING ELSE", "Not Tillvale: this program only plays Tillvale (SNES)."},
    };
    for (const auto& c : cases) {
        const ProgramRun r = run({c.env[0] != 0 ? c.env : "TL_ROM_TITLE=STANDIN TEST"}, {"--headless", c.rom});
        EXPECT_EQ(r.exit_code, 1) << c.rom;
        EXPECT_EQ(r.err, std::string("Tillvale: ") + c.rom + ": " + c.said + "\n") << c.rom;
    }
}

// The stand-in tool takes --help (and makes no file of that name) and refuses a missing argument.
TEST_F(EndToEnd, ToolsTakeHelpAndRefuseAMissingArgument) {
    const ProgramRun help = run_program(dir.dir.string(), {}, {standin_rom_tool_path(), "--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_FALSE(file_exists(dir.path("--help")));
    const ProgramRun none = run_program(dir.dir.string(), {}, {standin_rom_tool_path()});
    EXPECT_EQ(none.exit_code, 2);
    EXPECT_EQ(none.err, "usage: make_standin_rom OUT.sfc\n");
}

// A wrong command line ends at once with the reason and the usage line; help and version do not run.
TEST_F(EndToEnd, AWrongCommandLineEndsWithTheUsage) {
    const std::string usage = "usage: tillvale [options] [ROM]\n";
    const ProgramRun unknown = run({}, {"--headless", "--frobnicate", "standin.sfc"});
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_EQ(unknown.err, "tillvale: unknown option --frobnicate\n" + usage);
    const ProgramRun missing = run({}, {"--headless", "standin.sfc", "--script"});
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_EQ(missing.err, "tillvale: --script needs a value\n" + usage);
    write_file(dir.path("quit.txt"), "quit\n");
    const ProgramRun scale = run({}, {"--headless", "--scale", "9", "--script", "quit.txt", "standin.sfc"});
    EXPECT_EQ(scale.exit_code, 2);
    EXPECT_EQ(scale.err, "tillvale: --scale takes a whole number from 1 to 6, not 9\n" + usage);
    for (const char* asked : {"-h", "--help", "--version"}) {
        const ProgramRun r = run({}, {asked, "--headless", "standin.sfc"});
        EXPECT_EQ(r.exit_code, 0) << asked;
        EXPECT_EQ(r.err, "") << asked;
    }
}

// Script lines that cannot be understood are reported and make a run that would end with 0 end
// with 2; the lines around them run.
TEST_F(EndToEnd, AScriptWithBadLinesEndsWithTwo) {
    write_file(dir.path("bad.txt"), "# the second line\npress jump\nwait 2\nquit\n");
    const ProgramRun r = run({}, {"--headless", "--script", "bad.txt", "standin.sfc"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "script: line 2: \"jump\" is not a button (a b x y l r start select up down left right): press jump\n"
                     "script f=2 quit\n");
}

// A window with no display to show it on (the off-screen video driver) is refused at once.
TEST_F(EndToEnd, AWindowWithoutADisplayIsRefused) {
    const ProgramRun r = run({"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "DISPLAY="}, {"standin.sfc"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("no display was found"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

// The platform library is loaded only when a window is asked for: where it cannot be loaded (here a
// broken copy found first on the library path) a windowed run says so, writes no settings file and
// ends, while a headless run and --version never need it.
TEST_F(EndToEnd, TheWindowLibraryIsLoadedOnlyForAWindow) {
    std::filesystem::create_directories(dir.path("libs"));
    write_file(dir.path("libs/libSDL2-2.0.so.0"), "not a library");
    const std::vector<std::string> env = {"LD_LIBRARY_PATH=" + dir.path("libs"), "XDG_CONFIG_HOME=" + dir.path("cfg"),
                                          "SDL_AUDIODRIVER=dummy"};
    const ProgramRun windowed = run(env, {"standin.sfc"});
    EXPECT_EQ(windowed.exit_code, 1);
    EXPECT_EQ(windowed.err.rfind("SDL: the SDL2 library (libSDL2-2.0.so.0) could not be loaded: ", 0), 0u)
        << windowed.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path("cfg")));
    write_file(dir.path("quit.txt"), "wait 1\nquit\n");
    const ProgramRun headless = run(env, {"--headless", "--script", "quit.txt", "standin.sfc"});
    EXPECT_EQ(headless.exit_code, 0) << headless.err;
    EXPECT_EQ(run(env, {"--version"}).exit_code, 0);
}

// A battery write that fails at exit loses nothing while the player saved nothing: the game's boot
// check formatted the diaries, and that is all that is not written. The battery files: none that
// can be written whole (a file-size limit below the file's size, which would end the program in
// the middle of the write without care; the file beside the ROM is not made), a folder of that name
// and a file too large to be read (both left as they were). The run's script ends it at the title.
TEST_F(EndToEnd, ABatteryWriteThatFailsLosesNothingUnsaved) {
    write_file(dir.path("start.txt"), TITLE_START_QUIT_SCRIPT);
    const std::vector<std::string> words = {program_path(), "--headless", "--script", "start.txt", "standin.sfc"};
    const std::string lost = "The battery save could not be written: the diaries saved in this run are lost.\n";
    for (const char* battery : {"limit", "folder", "17 MiB"}) {
        SCOPED_TRACE(battery);
        std::filesystem::remove_all(dir.path("standin.srm"));
        std::vector<std::string> head;
        if (std::strcmp(battery, "limit") == 0) head = {"sh", "-c", "ulimit -f 4 && exec \"$0\" \"$@\""};
        else if (std::strcmp(battery, "folder") == 0) std::filesystem::create_directory(dir.path("standin.srm"));
        else write_file(dir.path("standin.srm"), std::vector<u8>(17 * 1024 * 1024, 0x33));
        head.insert(head.end(), words.begin(), words.end());
        const ProgramRun r = run_program(dir.dir.string(), {"TL_ROM_TITLE=STANDIN TEST"}, head);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_NE(r.err.find(SCRIPT_QUIT_LINE), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(lost), std::string::npos) << r.err;
        if (std::strcmp(battery, "limit") == 0) {
            EXPECT_FALSE(std::filesystem::exists(dir.path("standin.srm")));
        } else if (std::strcmp(battery, "folder") == 0) {
            EXPECT_TRUE(std::filesystem::is_directory(dir.path("standin.srm")));
        } else {
            EXPECT_EQ(std::filesystem::file_size(dir.path("standin.srm")), 17u * 1024 * 1024);
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir.dir))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

// A ROM in a folder that cannot be written keeps its battery save in the per-user data folder, says
// so once, and reads it from there the next time.
TEST_F(EndToEnd, ARomInAnUnwritableFolderKeepsItsSaveInTheUserFolder) {
    const std::string kept = dir.path(".user/data/tillvale/standin/");
    write_file(dir.path("start.txt"), TITLE_START_QUIT_SCRIPT);
    const std::vector<std::string> words = {"--headless", "--script", "start.txt", "standin.sfc"};
    const ProgramRun first = run({"TL_NOT_WRITABLE=" + dir.dir.string()}, words);
    EXPECT_EQ(first.exit_code, 0) << first.err;
    const std::string said = "The ROM's folder cannot be written: its battery save and states are kept in " + kept + "\n";
    EXPECT_TRUE(first.err.starts_with(said)) << first.err;
    EXPECT_EQ(first.err.find(said, 1), std::string::npos) << first.err;  // once
    EXPECT_FALSE(file_exists(dir.path("standin.srm")));
    std::vector<u8> srm = read_bytes(kept + "standin.srm");
    ASSERT_EQ(srm.size(), 8192u);
    // The next run reads it there: a byte no formatting touches stays.
    srm[8191] = 0x5A;
    write_file(kept + "standin.srm", srm);
    const ProgramRun second = run({"TL_NOT_WRITABLE=" + dir.dir.string()}, words);
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_EQ(read_bytes(kept + "standin.srm")[8191], 0x5A);
    EXPECT_FALSE(file_exists(dir.path("standin.srm")));
}

TEST_F(EndToEnd, AWindowUnderAVirtualDisplay) {
    if (!have_virtual_display()) GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";
    const std::string disk = dir.path("disk.raw");
    const std::string wav = dir.path("wav.raw");
    // The shot folders are made by the program.
    // The launcher opens over the running game at frame 4 and is left with Back after 60 passes,
    // so that the sound plays for a second: the game then goes on to the title, where the script
    // ends the run.
    // The system's OpenGL driver leaves allocations behind at exit: no leak check for this run (the
    // headless runs keep theirs).
    write_file(dir.path("start.txt"), TITLE_START_QUIT_SCRIPT);
    const auto began = std::chrono::steady_clock::now();
    const ProgramRun r = run_windowed({"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + disk, "TL_TEST_WINDOW=512x448",
                              "TL_SHOT_DIR=" + dir.path("out/shots"), "TL_SHOT_AT=2", "TL_MENU_AT=4",
                              "TL_UI_SHOT=" + dir.path("out/ui"), "TL_UI_TEST=ddddddB"},
                             "800x600x24", {"--no-launcher", "--script", "start.txt", "--wav", wav, "standin.sfc"});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // The virtual display's runner passes the program's exit code on.
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find(SCRIPT_QUIT_LINE), std::string::npos) << r.err;
    EXPECT_TRUE(file_exists(dir.path("out/ui/ui000.ppm")));
    if (have_command("python3")) {
        EXPECT_EQ(ppm_size_by_python(dir.path("out/shots/shot000002.ppm")), "512 448\n");
    }
    // The device played what the frames made: 50 ms of silence first, then every frame's samples,
    // less what was still queued at the end (never more than the queue's limit, one frame's samples
    // and the device's buffer), more silence where the device ran dry (during the launcher, and
    // whenever a loaded machine runs the frames late): never more than the run's time can play.
    const double made = static_cast<double>(read_bytes(wav).size());
    const double played = static_cast<double>(read_bytes(disk).size());
    const double start = static_cast<double>(AUDIO_START_SILENCE_BYTES);
    const double still_queued = static_cast<double>(AUDIO_QUEUE_LIMIT_BYTES) + 4.0 * (AUDIO_RATE / 60 + 1) + 4.0 * 2048;
    const double run_time_bytes = 4.0 * AUDIO_RATE * seconds;
    EXPECT_GT(made, 60 * 2000.0);
    EXPECT_GE(played, made + start - still_queued) << "made " << made << " played " << played;
    EXPECT_LE(played, made + start + run_time_bytes) << "made " << made << " played " << played << " in " << seconds << " s";
}

TEST_F(EndToEnd, RestartFromTheLauncherRunsTheResetAgain) {
    if (!have_virtual_display()) GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";
    // The poked byte only goes back to 0 when the game's reset runs again and clears work RAM.
    write_file(dir.path("restart.txt"), "wait 1\npoke 1FF00 AB\nuntil 1FF00 != AB 400\ndump after\nquit\n");
    // In the launcher over the game: down twice to Restart, confirm, Yes in the dialog, confirm.
    const ProgramRun r = run_windowed({"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy", "TL_MENU_AT=4",
                                       "TL_UI_SHOT=" + dir.dir.string(), "TL_UI_TEST=ddAdA"},
                                      "1024x768x24", {"--no-launcher", "--script", "restart.txt", "standin.sfc"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("script f=4 dump after\nscript f=4 quit\n"), std::string::npos) << r.err;
}

}  // namespace
