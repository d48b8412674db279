// The endless game's rewind through the per-frame hook: once the ending has run its 900 frames and a
// snapshot is held, the hook hands the snapshot over and jumps with code 4; without a snapshot the
// ending plays on.
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "enhance/endless.h"
#include "enhance/enh.h"
#include "game/engine/wram_map.h"
#include "host/frame_hook.h"
#include "host/rom/state_file.h"
#include "host/runtime.h"
#include "machine/snap.h"
#include "tests/support/fixtures.h"

namespace {

class EndlessRewind : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        host_headless = 1;
        settings.Endless = 1;
        enh_settings = &settings;
        // Summer 30 of Year 3, the ending on screen with its music, 899 frames of it watched.
        wram_wr8(wram, w_year, 2);
        wram_wr8(wram, w_season, 1);
        wram_wr8(wram, w_day, 30);
        wram_wr8(wram, w_map_id, 54);
        wram_wr16(wram, w_event_word(2), 0x8002);
        wram_wr16(wram, w_clock_state, 1);
        endless_state.watching = 1;
        endless_state.have_snapshot = 1;
        endless_state.frames = ENDLESS_ENDING_FRAMES - 1;
    }
    void hold_snapshot() {
        HostMachineBuffer& s = host_endless_snapshot;
        s.size = snap_size();
        s.data = static_cast<u8*>(std::malloc(s.size));
        ASSERT_NE(s.data, nullptr);
        s.valid = snap_save(s.data, s.size) ? 1 : 0;
        s.regs.a = 0x1234;
    }
    Settings settings{};
};

TEST_F(EndlessRewind, The900thFrameOfTheEndingJumpsBackToTheSnapshot) {
    hold_snapshot();
    // No restart point outside the program's main: the jump says so and ends the process.
    EXPECT_EXIT(host_frame_hook(wram), testing::ExitedWithCode(HOST_EXIT_START_FAILED), "no restart point for jump 4");
}

TEST_F(EndlessRewind, WithoutASnapshotTheEndingPlaysOn) {
    host_frame_hook(wram);  // the skip is asked for, and dropped: nothing to go back to
    EXPECT_FALSE(endless_take_skip());
    EXPECT_EQ(host_load_buffer.bytes, nullptr);
    host_frame_hook(wram);
}

}  // namespace
