// The colour fade and the single-colour writers.
#include <gtest/gtest.h>

#include "tests/game/pal_fixture.h"

namespace {

class PalFadeTest : public PalTest {
protected:
    // One call stands for one frame.
    void tick(u32 frames) {
        for (u32 i = 0; i < frames; ++i) call(pal_fade_tick);
    }
    // Writes 1 for a running clock and 0 for a stopped one.
    void clock_runs(bool on) { wr16(w_clock_state, on ? 1 : 0); }
};

TEST_F(PalFadeTest, PassesEveryThirtyTwoFramesOfARunningClockUntilNothingChanges) {
    put_palette(5, [](u32) { return pal_rgb(0, 2, 5); });
    restart();
    const u16 start = pal_rgb(3, 0, 5);
    fill(w_palette_buffer, start);
    fill(w_palette_work, start);
    wr8(w_hour, 10);
    wr8(w_pal_tod_current, 2);
    call(pal_fade_start, 5);
    // Before 18:00 the fade source is the ROM copy of palette set 5.
    EXPECT_EQ(rd24(w_pal_fade_source), 0x818500u);
    EXPECT_EQ(rd8(w_pal_tod_target), 5);

    // A stopped clock holds the fade and its frame count.
    tick(100);
    EXPECT_EQ(rd8(w_pal_fade_timer), 0);
    EXPECT_EQ(colour(w_palette_buffer, 0), start);

    clock_runs(true);
    // One pass every 32 frames moves each component one step: (3,0,5) to (2,1,5) to (1,2,5) to
    // (0,2,5).
    const u16 want[] = {pal_rgb(2, 1, 5), pal_rgb(1, 2, 5), pal_rgb(0, 2, 5)};
    for (u16 expected : want) {
        wr8(w_dmaq_pending, 0);
        tick(31);
        EXPECT_EQ(colour(w_palette_buffer, 0), colour(w_palette_work, 0));
        // Frames 1-31 of a period neither change colours nor queue an upload.
        EXPECT_FALSE(pending(6));
        tick(1);
        for (u32 i : {0u, 16u, 127u}) {
            EXPECT_EQ(colour(w_palette_buffer, i), expected) << i;
            EXPECT_EQ(colour(w_palette_work, i), expected) << i;
        }
        // In palette 0, colours 1, 11 and 15 keep their start while colour 0 and the other rows
        // fade.
        for (u32 i : {1u, 11u, 15u}) EXPECT_EQ(colour(w_palette_buffer, i), start) << i;
        // Before 18:00 the sprite half keeps its colours and only the background half is sent.
        EXPECT_EQ(colour(w_palette_buffer, 128), start);
        ASSERT_TRUE(pending(6));
        EXPECT_EQ(dma_count(6), 256);
        EXPECT_EQ(dma(0x4361), 0x22);
        // The upload reads from bank 0x7F into the CGRAM port; the destination word of queue slot
        // 6 sits at offset 12.
        EXPECT_EQ(dma(0x4364), 0x7F);
        EXPECT_EQ(rd16(w_dmaq_dest + 12), 0);
    }
    EXPECT_EQ(rd8(w_pal_tod_current), 2);

    // A pass that changes nothing ends the fade without an upload.
    wr8(w_dmaq_pending, 0);
    // The fourth pass finds nothing to change: the source is cleared, the current time-of-day
    // index takes the target 5, and later frames leave the timer at 0.
    tick(32);
    EXPECT_FALSE(pending(6));
    EXPECT_EQ(rd24(w_pal_fade_source), 0u);
    EXPECT_EQ(rd8(w_pal_tod_current), 5);
    tick(64);
    EXPECT_EQ(rd8(w_pal_fade_timer), 0);
}

TEST_F(PalFadeTest, FromEighteenAllColoursFadeTowardsTheNightCopy) {
    wr8(w_hour, 19);
    wr16(w_clock_state, 1);
    // With flag 0x0004, colours 12 and 15 of palette 0 fade too, but 1 and 11 still do not.
    wr16(w_state_flags, 0x0004);  // colours 12-15 fade as well
    fill(w_palette_buffer, pal_rgb(1, 1, 1));
    fill(w_palette_work, pal_rgb(1, 1, 1));
    fill(w_palette_night, pal_rgb(0, 0, 0));
    call(pal_fade_start, 77);
    EXPECT_EQ(rd24(w_pal_fade_source), w_palette_night);
    EXPECT_EQ(rd8(w_pal_tod_target), 77);
    tick(32);
    for (u32 i : {0u, 12u, 15u, 128u, 255u}) EXPECT_EQ(colour(w_palette_buffer, i), 0) << i;
    for (u32 i : {1u, 11u}) EXPECT_EQ(colour(w_palette_buffer, i), pal_rgb(1, 1, 1)) << i;
    // 512 bytes: both the background and the sprite halves are sent after 18:00.
    EXPECT_EQ(dma_count(6), 512);

    // Dropping the target stops the fade where it is.
    fill(w_palette_work, pal_rgb(1, 1, 1));
    // Clearing the source halts the fade before the next pass.
    call(pal_source_clear);
    tick(64);
    EXPECT_EQ(colour(w_palette_work, 0), pal_rgb(1, 1, 1));
}

TEST_F(PalFadeTest, ColourWritersFollowTheFlagAtDp92) {
    struct Case {
        RcRoutine writer;
        u8 flag;
        bool buffer, night, work;
    };
    const Case cases[] = {
        {pal_colour_write, 0, true, false, false},
        {pal_colour_write, 1, false, true, false},
        {pal_patch_colour_write, 0, true, false, true},
        {pal_patch_colour_write, 5, false, true, false},
    };
    for (const Case& c : cases) {
        for (u32 b : {w_palette_buffer, w_palette_night, w_palette_work}) fill(b, 0);
        wr8(PAL_FLAG, c.flag);
        cpu.x = 7;
        cpu.y = 9;
        call(c.writer, 0x1234);
        // X 7 and Y 9 give index 151; the writers leave the colour at 0x7E0082, the row at
        // 0x7E007E and the byte offset 2 * 7 = 14 at 0x7E0080.
        const u32 at = 9 * 16 + 7;
        EXPECT_EQ(colour(w_palette_buffer, at) == 0x1234, c.buffer) << int(c.flag);
        EXPECT_EQ(colour(w_palette_night, at) == 0x1234, c.night) << int(c.flag);
        EXPECT_EQ(colour(w_palette_work, at) == 0x1234, c.work) << int(c.flag);
        EXPECT_EQ(rd16(0x7E0082), 0x1234);
        EXPECT_EQ(rd16(0x7E007E), 9);
        EXPECT_EQ(rd16(0x7E0080), 14);
    }
    // A row past the last stays inside the buffer.
    wr8(PAL_FLAG, 0);
    wr16(w_palette_night, 0);
    cpu.x = 0;
    cpu.y = 16;
    // Row 16, colour 0 lands on index 0 of the screen buffer, and the night copy's first word is
    // untouched.
    call(pal_colour_write, 0x4321);
    EXPECT_EQ(rd16(w_palette_night), 0);
    EXPECT_EQ(colour(w_palette_buffer, 0), 0x4321);
}

TEST_F(PalFadeTest, SceneLoadsFillOneHalfOfTheScreenBufferAndWorkingCopy) {
    put_palette(3, [](u32 i) { return static_cast<u16>(0x100 + i); });
    restart();
    // The background load fills screen-buffer colours 0-127; the sprite load puts the same first
    // 128 ROM colours into working-copy colours 128-255.
    call(pal_load_scene, 3);
    call(pal_load_scene_obj, 3);
    for (u32 i : {0u, 127u}) {
        EXPECT_EQ(colour(w_palette_buffer, i), 0x100 + i);
        EXPECT_EQ(colour(w_palette_work, 128 + i), 0x100 + i);
    }
    wr24(w_src_ptr, 0x818300);
    // X is a byte offset into the night copy: 256 bytes start the load at colour 128 and leave
    // colour 0 alone.
    cpu.x = 256;
    call(pal_night_copy_load);
    EXPECT_EQ(colour(w_palette_night, 128), 0x100);
    EXPECT_EQ(colour(w_palette_night, 0), 0);
}

}  // namespace
