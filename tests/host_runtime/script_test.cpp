// The script harness: parsing and the runner's timing.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enhance/enh.h"
#include "enhance/mouse.h"
#include "host/frame_hook.h"
#include "host/runtime.h"
#include "host/script/harness.h"
#include "host/script/script.h"
#include "machine/bus.h"
#include "machine/wram.h"
#include "tests/host_runtime/runtime_test_util.h"
#include "tests/support/fixtures.h"

namespace {

// Parsing and running change process-wide state: the command list, the frame count, work RAM, the
// quit request and the mouse. Resetting both before and after keeps one test from seeing another's
// state.
class Script : public ::testing::Test {
protected:
    void SetUp() override { test_reset_process_state(); }
    void TearDown() override { test_reset_process_state(); }

    // The text is passed with its length, so the parser does not depend on a terminator.
    void parse(const std::string& text) { script_parse_text(text.data(), text.size()); }
    // The buttons of the step taken before reset (frame 0), then of frames 1..n.
    std::vector<u16> run(int n) {
        std::vector<u16> out;
        // Calls frames 0..n inclusive, giving n+1 entries. The frame count is set before each
        // call, so the runner sees the frame it is on.
        for (int f = 0; f <= n; ++f) {
            host_frame_count = static_cast<u64>(f);
            out.push_back(script_run_frame());
        }
        return out;
    }
};

// Comments, blank lines and `wait` make no command of their own, so eleven lines give nine
// commands. The wait's 5 frames become the next command's delay.
TEST_F(Script, ParsesEveryCommand) {
    parse("# a comment\n"
          "wait 5\n"
          "press a+start,left|x 3\n"
          "dump shot_1.a\n"
          "poke 11F04 0A0B0\n"
          "until 0918 == 2a\n"
          "until16 11F04 != 1234 600\n"
          "mouse 10 -2 right\n"
          "bag\n"
          "turbo\n"
          "\n"
          "quit\n");
    ASSERT_EQ(script_count, 9);
    const ScriptCmd* c = script_cmds;
    EXPECT_EQ(c[0].kind, SCRIPT_PRESS);
    // `+`, `,` and `|` all join buttons into one mask.
    EXPECT_EQ(c[0].buttons, JOY_A | JOY_START | JOY_LEFT | JOY_X);
    EXPECT_EQ(c[0].frames, 3);
    EXPECT_EQ(c[0].delay, 5);
    EXPECT_EQ(c[1].kind, SCRIPT_DUMP);
    EXPECT_STREQ(c[1].name, "shot_1.a");
    EXPECT_EQ(c[1].delay, 0);
    EXPECT_EQ(c[2].kind, SCRIPT_POKE);
    EXPECT_EQ(c[2].address, 0x11F04u);
    ASSERT_EQ(c[2].data_len, 2);  // a trailing single digit is dropped
    EXPECT_EQ(c[2].data[0], 0x0A);
    EXPECT_EQ(c[2].data[1], 0x0B);
    EXPECT_EQ(c[3].kind, SCRIPT_UNTIL);
    EXPECT_EQ(c[3].address, 0x918u);
    EXPECT_EQ(c[3].width, 1);
    EXPECT_EQ(c[3].value, 0x2A);
    EXPECT_EQ(c[3].negate, 0);
    // An until with no frame count gets a timeout of 36000 frames.
    EXPECT_EQ(c[3].timeout, 36000);
    EXPECT_EQ(c[4].width, 2);
    EXPECT_EQ(c[4].negate, 1);
    EXPECT_EQ(c[4].value, 0x1234);
    EXPECT_EQ(c[4].timeout, 600);
    EXPECT_EQ(c[5].kind, SCRIPT_MOUSE);
    // A mouse command keeps its x move in `address`, its y move in `value` and its button in
    // `width`.
    EXPECT_EQ(static_cast<i32>(c[5].address), 10);
    EXPECT_EQ(static_cast<i16>(c[5].value), -2);
    EXPECT_EQ(c[5].width, SCRIPT_MOUSE_RIGHT);
    EXPECT_EQ(c[6].kind, SCRIPT_BAG);
    // A bag with no frame count stores 3.
    EXPECT_EQ(c[6].value, 3);
    EXPECT_EQ(c[7].kind, SCRIPT_TURBO);
    EXPECT_EQ(c[8].kind, SCRIPT_QUIT);
}

TEST_F(Script, RefusesWhatReachesOutsideWorkRamOrTheFolder) {
    testing::internal::CaptureStderr();
    parse("wait 7\n"
          "frobnicate 1\n"        // unknown: reported, its waits dropped
          "poke 1FFFF 0102\n"     // two bytes from the last one
          "until 20000 == 1\n"
          "until16 1FFFF == 1\n"
          "dump ../escape\n"
          "dump .hidden\n"
          "dump a/b\n"
          "poke 1FFFF 01\n"       // the last byte itself is fine
          "until16 1FFFE == 0\n");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script: line 2: unknown command: frobnicate 1\n"), std::string::npos);
    // Only the last poke and the until16 at 1FFFE survive; each other line reaches past work RAM
    // or out of the dump folder.
    ASSERT_EQ(script_count, 2);
    EXPECT_EQ(script_cmds[0].kind, SCRIPT_POKE);
    // The wait in front of the unknown line is dropped with it, so the poke has no delay.
    EXPECT_EQ(script_cmds[0].delay, 0);
    EXPECT_EQ(script_cmds[1].kind, SCRIPT_UNTIL);
    int lines = 0;
    for (char ch : err) lines += ch == '\n';
    // Seven error lines: the unknown command and the six refused ones.
    EXPECT_EQ(lines, 7);
}

// Lines that cannot be understood are not run, each reported with its number, and the script
// counts as one with errors; good lines around them still run.
TEST_F(Script, LinesThatCannotBeUnderstoodAreReportedByNumber) {
    const struct {
        const char* line;
        const char* said;
    } cases[] = {
        {"press a+jump 2", "\"jump\" is not a button"},
        {"press a -3", "press lasts a number of frames"},
        {"press a+", "\"\" is not a button"},
        {"wait -1", "wait needs a number of frames"},
        {"wait soon", "wait needs a number of frames"},
        {"until 0918 ==", "until needs an operator and a value"},
        {"until 0918 == 2 x", "until gives up after a number of frames"},
        {"bag 2x", "bag lasts a number of frames"},
        {"hop", "unknown command"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        parse(std::string("press b\n") + c.line + "\nwait 0\nquit\n");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("script: line 2: ", 0), 0u) << c.line << ": " << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << c.line << ": " << err;
        EXPECT_NE(err.find(c.line), std::string::npos) << c.line << ": " << err;
        EXPECT_TRUE(script_had_errors()) << c.line;
        ASSERT_EQ(script_count, 2) << c.line;
        EXPECT_EQ(script_cmds[1].kind, SCRIPT_QUIT) << c.line;
    }
    // Zero-frame waits and presses are accepted and leave no error.
    parse("wait 0\npress a 0\nquit\n");
    EXPECT_FALSE(script_had_errors());
}

TEST_F(Script, AnOverLongLineIsCutAndItsRestDropped) {
    std::string text = "press b";
    text += std::string(600, ' ');
    text += "2\npress a\n";  // the "2" lies beyond 511 characters: the press lasts one frame
    parse(text);
    ASSERT_EQ(script_count, 2);
    EXPECT_EQ(script_cmds[0].frames, 1);
    EXPECT_EQ(script_cmds[1].buttons, JOY_A);
}

// The 30-frame wait puts `press a` on frames 30 and 31. Frame 32 has nothing pressed before `press
// start` lands on 33.
TEST_F(Script, PressesLandOnTheirFrames) {
    parse("wait 30\npress a 2\npress start\n");
    const std::vector<u16> pads = run(40);
    for (int f = 1; f <= 40; ++f) {
        const u16 want = (f == 30 || f == 31) ? JOY_A : f == 33 ? JOY_START : 0;
        EXPECT_EQ(pads[static_cast<size_t>(f)], want) << "frame " << f;
    }
}

// The first until already holds, so the poke runs on frame 0. The until16 waits 3 frames and then
// times out, which requests a quit with the timeout exit code, so `press a` never runs and every
// pad is 0.
TEST_F(Script, UntilWaitsAndTimesOut) {
    mach_wram[0x918] = 5;
    parse("until 0918 == 5\npoke 0918 07\nuntil16 11F04 == 1234 3\npress a\n");
    testing::internal::CaptureStderr();
    const std::vector<u16> pads = run(8);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mach_wram[0x918], 7);        // the satisfied until took no frame: poked on frame 0
    EXPECT_EQ(err, "script: until 11F04 timed out\n");
    EXPECT_EQ(host_quit_requested, 1);
    EXPECT_EQ(host_exit_code, HOST_EXIT_SCRIPT_TIMEOUT);
    for (u16 p : pads) EXPECT_EQ(p, 0);
}

// The word is read little-endian: 0x34 in the low byte and 0x12 in the high byte make 0x1234. B is
// pressed on the same frame, 3, where the word changes.
TEST_F(Script, UntilSeesTheWordChange) {
    parse("until16 11F04 == 1234 100\npress b\n");
    std::vector<u16> pads;
    for (int f = 0; f < 6; ++f) {
        if (f == 3) {
            mach_wram[0x11F04] = 0x34;
            mach_wram[0x11F05] = 0x12;
        }
        pads.push_back(script_run_frame());
    }
    EXPECT_EQ(pads, (std::vector<u16>{0, 0, 0, JOY_B, 0, 0}));
    EXPECT_EQ(host_quit_requested, 0);
}

// Y is pressed on frame 0. The dump, mouse, bag and quit then all run on frame 2, and the `press
// a` after the quit never runs.
TEST_F(Script, DumpsMouseBagAndQuitRunInOneFrame) {
    TempDir dir;
    std::snprintf(host_dump_dir, sizeof host_dump_dir, "%s", dir.dir.c_str());
    host_frame_width = 256;
    host_game_frame[0] = 0x00112233;
    mach_wram[5] = 0x99;
    parse("press y\ndump d1\nmouse 12 34 left\nbag 2\nquit\npress a\n");
    testing::internal::CaptureStderr();
    const std::vector<u16> pads = run(2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(pads, (std::vector<u16>{JOY_Y, 0, 0}));
    EXPECT_EQ(err, "script f=2 dump d1\nscript f=2 quit\n");  // the frame after the press moved on
    EXPECT_EQ(host_quit_requested, 1);
    EXPECT_EQ(mouse_state.x, 12);
    EXPECT_EQ(mouse_state.y, 34);
    EXPECT_EQ(mouse_state.left_down, 1);
    EXPECT_EQ(script_bag_counter, 2);

    // The pixel 0x00112233 is written in little-endian byte order, 33 22 11 00, so byte 0 is blue,
    // byte 2 is red and byte 3 is the unused byte.
    const std::vector<u8> bgrx = read_bytes(dir.path("d1.fb.bgrx"));
    ASSERT_EQ(bgrx.size(), 256u * 224 * 4);
    EXPECT_EQ(bgrx[0], 0x33);
    EXPECT_EQ(bgrx[2], 0x11);
    EXPECT_EQ(bgrx[3], 0x00);
    const std::vector<u8> wram = read_bytes(dir.path("d1.wram"));
    // The work RAM dump is the full 131,072 bytes.
    ASSERT_EQ(wram.size(), 131072u);
    EXPECT_EQ(wram[5], 0x99);
    const std::vector<u8> ppm = read_bytes(dir.path("d1.fb.ppm"));
    const std::string header = "P6\n256 224\n255\n";
    ASSERT_EQ(ppm.size(), header.size() + 256u * 224 * 3);
    EXPECT_EQ(std::string(ppm.begin(), ppm.begin() + static_cast<long>(header.size())), header);
    // The PPM stores red first, so its first data byte is the pixel's 0x11.
    EXPECT_EQ(ppm[header.size()], 0x11);
}

}  // namespace

namespace {

// A list names frames separated by commas, and `:p` after a frame marks it as a pause, which sets
// `*pause` to 1. Only the low 32 bits of the frame count are compared. An entry that does not
// parse, such as `x`, is passed over, and a number followed by junk still matches. A null list
// matches nothing.
TEST(HarnessLists, FramesAndThePauseMark) {
    const struct {
        const char* list;
        u64 frame;
        bool has;
        u8 pause;
    } cases[] = {
        {"100,200:p", 100, true, 0}, {"100,200:p", 200, true, 1}, {"100,200:p", 150, false, 0},
        {"7", 7 + (1ull << 32), true, 0},  // the low 32 bits of the frame count
        {"", 0, false, 0},           {"x,5junk", 5, true, 0},
    };
    for (const auto& c : cases) {
        // Starts at 9 so the test can see that a match writes the mark.
        u8 pause = 9;
        EXPECT_EQ(harness_list_has(c.list, c.frame, &pause), c.has) << c.list << " " << c.frame;
        if (c.has) {
            EXPECT_EQ(pause, c.pause) << c.list;
        }
    }
    EXPECT_FALSE(harness_list_has(nullptr, 0, nullptr));
}

}  // namespace
