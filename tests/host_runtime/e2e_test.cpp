// The program end to end on the stand-in cartridge: headless runs with scripts and dumps, the
// start-up failures, and a window under a virtual X server.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/host_runtime/runtime_test_util.h"

namespace {

const std::string TITLE_STOP = "native: the game went to $82D75E, which this build does not know\n";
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

TEST_F(EndToEnd, HeadlessBootsThroughResetAndStopsAtTheTitle) {
    const ProgramRun r = run({}, {"--headless", "standin.sfc"});
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.err, TITLE_STOP);
    // Battery RAM reached the disk with both diaries formatted: magic present, day 0.
    const std::vector<u8> srm = read_bytes(dir.path("standin.srm"));
    ASSERT_EQ(srm.size(), 8192u);
    for (u32 slot : {0u, 4096u}) {
        EXPECT_EQ(std::string(srm.begin() + slot + 60, srm.begin() + slot + 64), "FARM") << slot;
        EXPECT_EQ(srm[slot + 3], 0) << slot;
    }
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
    const ProgramRun not_the_game = run({"TL_ROM_TITLE=SOMETHING ELSE"}, {"--headless", "standin.sfc"});
    EXPECT_EQ(not_the_game.exit_code, 1);
    EXPECT_EQ(not_the_game.err, NO_ROM);
    const ProgramRun no_script = run({}, {"--headless", "--script", "missing.txt", "standin.sfc"});
    EXPECT_EQ(no_script.exit_code, 2);
    EXPECT_EQ(no_script.err, "script: cannot open missing.txt\n");
}

TEST_F(EndToEnd, AWindowUnderAVirtualDisplay) {
    if (!have_virtual_display()) GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";
    const std::string disk = dir.path("disk.raw");
    const std::string wav = dir.path("wav.raw");
    std::filesystem::create_directories(dir.path("shots"));
    std::filesystem::create_directories(dir.path("ui"));
    // The launcher opens over the running game at frame 4 and is left with Back after 60 passes,
    // so that the sound plays for a second: the game then goes on to the title.
    // The system's OpenGL driver leaves allocations behind at exit: no leak check for this run (the
    // headless runs keep theirs).
    std::vector<std::string> words = virtual_display_words("800x600x24");
    words.insert(words.end(), {program_path(), "--no-launcher", "--wav", wav, "standin.sfc"});
    const ProgramRun r = run({"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + disk, "TL_TEST_WINDOW=512x448",
                              "TL_SHOT_DIR=" + dir.path("shots"), "TL_SHOT_AT=2", "TL_MENU_AT=4",
                              "TL_UI_SHOT=" + dir.path("ui"), "TL_UI_TEST=ddddddB"},
                             words);
    // The virtual display's runner passes the program's exit code on.
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_NE(r.err.find(TITLE_STOP), std::string::npos) << r.err;
    if (have_command("python3")) {
        EXPECT_EQ(ppm_size_by_python(dir.path("shots/shot000002.ppm")), "512 448\n");
    }
    // The device played what the frames made: 50 ms of silence first, then every frame's samples
    // (less what was still queued at the end, more silence where the device ran dry).
    const double made = static_cast<double>(read_bytes(wav).size());
    const double played = static_cast<double>(read_bytes(disk).size());
    EXPECT_GT(made, 60 * 2000.0);
    EXPECT_NEAR(played, made + 6400, 0.25 * made) << "made " << made << " played " << played;
}

TEST_F(EndToEnd, RestartFromTheLauncherRunsTheResetAgain) {
    if (!have_virtual_display()) GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";
    // The poked byte only goes back to 0 when the game's reset runs again and clears work RAM.
    write_file(dir.path("restart.txt"), "wait 1\npoke 1FF00 AB\nuntil 1FF00 != AB 400\ndump after\n");
    // In the launcher over the game: down twice to Restart, confirm, Yes in the dialog, confirm.
    std::vector<std::string> words = virtual_display_words("1024x768x24");
    words.insert(words.end(), {program_path(), "--no-launcher", "--script", "restart.txt", "standin.sfc"});
    const ProgramRun r = run({"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy", "TL_MENU_AT=4",
                              "TL_UI_SHOT=" + dir.dir.string(), "TL_UI_TEST=ddAdA"},
                             words);
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_NE(r.err.find("script f=4 dump after\n" + TITLE_STOP), std::string::npos) << r.err;
}

}  // namespace
