// The per-frame hook in a headless run: the battery save's cadence, and the enhancement layer's
// side-column choices handed to the frame driver.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/hooks.h"
#include "enhance/enh.h"
#include "enhance/wsm.h"
#include "game/engine/wram_map.h"
#include "host/frame_hook.h"
#include "host/rom/rom_load.h"
#include "host/runtime.h"
#include "machine/machine.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_files.h"

namespace {

class FrameHook : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        host_headless = 1;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) host_frame_hook(wram);
    }
    TempDir dir;
};

TEST_F(FrameHook, BatteryRamIsWrittenEverySixtyFramesWhenItChanged) {
    const std::string srm = dir.path("game.srm");
    std::snprintf(rom_srm_path, sizeof rom_srm_path, "%s", srm.c_str());
    struct Step {
        int frames;      // frames run before the check
        u8 change;       // written to battery RAM first (0: nothing changes)
        bool written;    // the file holds the change after the frames
    };
    const Step steps[] = {
        {59, 0x11, false},  // frame 59: not yet
        {1, 0, true},       // frame 60 writes
        {60, 0, false},     // frame 120: unchanged, the file is left alone (removed below)
        {59, 0x22, false},  // frame 179
        {1, 0, true},       // frame 180
    };
    u8 last = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "frame " << host_frame_count + s.frames);
        if (s.change != 0) rom_sram[5] = last = s.change;
        std::filesystem::remove(srm);
        frames(s.frames);
        ASSERT_EQ(file_exists(srm), s.written);
        if (s.written) { EXPECT_EQ(read_bytes(srm).at(5), last); }
    }
}

TEST_F(FrameHook, TheSceneOfTheEnhancementLayerChoosesTheSideColumns) {
    Settings settings{};
    settings.Widescreen = 1;
    enh_settings = &settings;
    // Scene 91 in a game, full margins (no display aspect: 71): BG1's scroll held between them.
    wram_wr8(wram, w_map_id, 91);
    wram_wr8(wram, w_day, 1);
    wram_wr8(wram, w_stamina_max, 100);
    frames(1);
    EXPECT_EQ(mach_side_scene.exclude, 4);
    EXPECT_EQ(mach_side_scene.mirror, 0);
    EXPECT_EQ(mach_side_scene.clamp, 1);
    EXPECT_EQ(mach_side_scene.clamp_lo, 71);
    EXPECT_EQ(mach_side_scene.clamp_hi, 185);
    // The title without a game (the screen dark, so at once): all four backgrounds mirrored, no clamp.
    wram_wr8(wram, w_map_id, 60);
    wram_wr8(wram, w_day, 0);
    frames(1);
    EXPECT_EQ(mach_side_scene.mirror, 15);
    EXPECT_EQ(mach_side_scene.clamp, 0);
}

}  // namespace
