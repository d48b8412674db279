// The echo unit: the delay, the FIR taps, feedback, write protection, mute and the one-frame buffer.
#include <algorithm>
#include <cstdlib>

#include "tests/sound/dsp_fixture.h"

namespace {

class DspEchoTest : public DspTest {
protected:
    void SetUp() override {
        DspTest::SetUp();
        // One short impulse on voice 0: a single +7 << 11 sample, then the end of the sample.
        put(0x1000, {0xC1, 0x70, 0, 0, 0, 0, 0, 0, 0});
        dir_entry(0, 0x1000, 0x1000);
        // A steady tone for the buffer tests.
        put(0x1100, DSP_TEST_SQUARE, 9);
        dir_entry(1, 0x1100, 0x1100);
        w(DSP_EVOLL, 0x7F);
        w(DSP_EVOLR, 0x7F);
        w(DSP_ESA, 0x80);
    }
    bool echo_region_is(u8 value, u32 from, u32 to) {
        return std::all_of(ram.begin() + from, ram.begin() + to, [value](u8 b) { return b == value; });
    }
};

TEST_F(DspEchoTest, ImpulseComesBackAfterTheDelayThroughFirAndFeedback) {
    w(DSP_FLG, 0x00);  // sound on, echo writes on
    w(DSP_EDL, 1);     // 512 frames: 16 ms
    w(DSP_EFB, 0x40);
    w(0x0F, 0x20);     // C0: the oldest of the eight history entries
    w(0x7F, 0x40);     // C7: the newest
    voice(0, 0, 0x1000, 0x7F, 0x7F);
    w(DSP_EON, 0x01);  // the main volume stays 0: only the echo is heard
    w(DSP_KON, 0x01);

    std::vector<i32> out;
    std::vector<i32> left;
    StereoFrame f;
    for (int k = 0; k < 1200; ++k) {
        dsp_run_sample(dsp);
        out.push_back(dsp->voices[0].out);
        ASSERT_EQ(dsp_ring_read(dsp, &f, 1), 1);
        left.push_back(f.left);
    }
    const auto t0 = static_cast<u32>(std::find_if(out.begin(), out.end(), [](i32 o) { return o != 0; }) - out.begin());
    ASSERT_LT(t0, 100u);
    for (u32 k = 0; k < t0 + 512; ++k) ASSERT_EQ(left[k], 0) << "frame " << k;

    const i32 first = left[t0 + 512];
    EXPECT_GT(first, 1000);
    // The voice's echo input (VOL / 64), read back at half scale, through C7 / 64 and EVOL / 128.
    const i32 delay_line = ((0x7F * out[t0]) >> 6) & ~1;
    EXPECT_EQ(first, ((((delay_line >> 1) * 0x40) >> 6) & ~1) * 0x7F >> 7);
    for (u32 k = t0 + 515; k < t0 + 519; ++k) EXPECT_EQ(left[k], 0) << "frame " << k;
    EXPECT_NEAR(left[t0 + 519], first / 2, 3);  // C0 is half of C7, seven frames later
    // The feedback of $40 halves what goes back in, and the delay line is read at half scale.
    EXPECT_NEAR(left[t0 + 1024], first / 4, 3);
    EXPECT_EQ(left[t0 + 1023], 0);
}

TEST_F(DspEchoTest, WriteProtectedBufferIsStillHeard) {
    for (u32 a = 0x8000; a < 0x8800; a += 2) {
        ram[a] = 0x00;
        ram[a + 1] = 0x10;  // $1000 in every channel of every frame
    }
    w(DSP_FLG, 0x20);  // echo writes off
    w(DSP_EDL, 1);
    w(0x7F, 0x40);
    voice(1, 1, 0x1000, 0x7F, 0x7F);
    w(DSP_EON, 0x02);
    w(DSP_KON, 0x02);
    const std::vector<StereoFrame> frames = take(1100);
    for (u32 a = 0x8000; a < 0x8800; a += 2) ASSERT_EQ(ram[a + 1], 0x10) << "address " << a;
    EXPECT_EQ(frames.back().left, (0x800 * 0x7F) >> 7);  // $1000 read at half scale through C7 = $40
    EXPECT_EQ(frames.back().right, (0x800 * 0x7F) >> 7);
}

TEST_F(DspEchoTest, MuteSilencesTheOutputButNotTheEchoWrites) {
    w(DSP_FLG, 0x40);  // mute, echo writes on
    w(DSP_EDL, 1);
    w(DSP_MVOLL, 0x7F);
    w(DSP_MVOLR, 0x7F);
    voice(1, 1, 0x1000, 0x7F, 0x7F);
    w(DSP_EON, 0x02);
    w(DSP_KON, 0x02);
    for (const StereoFrame& f : take(1100)) {
        ASSERT_EQ(f.left, 0);
        ASSERT_EQ(f.right, 0);
    }
    EXPECT_FALSE(echo_region_is(0, 0x8000, 0x8800));
}

TEST_F(DspEchoTest, EdlZeroUsesOneFrameAtEsa) {
    w(DSP_FLG, 0x00);
    w(DSP_EDL, 0);
    voice(1, 1, 0x1000, 0x7F, 0x7F);
    w(DSP_EON, 0x02);
    w(DSP_KON, 0x02);
    run(100);
    EXPECT_FALSE(echo_region_is(0, 0x8000, 0x8004));
    EXPECT_TRUE(echo_region_is(0, 0x8004, 0x8800));
    EXPECT_EQ(dsp->echo_pos, 0);
}

}  // namespace
