// The shadow mixer: arming, the window logic (calibration, verification, strikes, degradation) and
// taking over and handing back the DSP's output.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <string>

#include "sound/mix.h"
#include "tests/sound/dsp_fixture.h"

namespace {

TEST(MixTest, ArmedOnlyByAValueOtherThanZero) {
    EXPECT_FALSE(mix_wanted(nullptr));
    EXPECT_FALSE(mix_wanted("0"));
    EXPECT_TRUE(mix_wanted(""));
    EXPECT_TRUE(mix_wanted("1"));
    EXPECT_TRUE(mix_wanted("00"));

    if (std::getenv("KORVAL_AUDIO_SHADOW") != nullptr) GTEST_SKIP() << "KORVAL_AUDIO_SHADOW is set";
    std::vector<u8> ram(65536);
    testing::internal::CaptureStderr();
    DspState* dsp = dsp_create(ram.data());
    EXPECT_EQ(dsp->shadow, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    dsp_free(dsp);
}

// Feeds one window of 65,536 samples to the mixer: a hardware level that swells and fades over
// the window, and the shadow at `ratio` times it, or (follow = false) a shadow at a level of its
// own far above it.
i32 feed_window(ShadowMixer* m, double ratio, bool follow = true) {
    i32 result = MIX_WINDOW_NONE;
    u32 seed = 12345;
    for (u32 i = 0; i < MIX_WINDOW_POINTS * MIX_DECIMATE; ++i) {
        const double env = 0.3 + 0.2 * std::sin(i * 2.0 * M_PI / 9000.0);
        const double hw = ((i / 8) & 1) ? env : -env;
        seed = seed * 1103515245u + 12345u;
        const double sh = follow ? hw * ratio : ((seed >> 16) & 1 ? 2.0 : -2.0);
        const i32 r = mix_compare(m, static_cast<float>(hw), static_cast<float>(hw), static_cast<float>(sh),
                                  static_cast<float>(sh));
        if (r != MIX_WINDOW_NONE || i + 1 == MIX_WINDOW_POINTS * MIX_DECIMATE) result = r;
    }
    return result;
}

TEST(MixTest, CalibratesFromThreeAgreeingWindowsThenVerifies) {
    ShadowMixer m;
    mix_init(&m);
    EXPECT_EQ(feed_window(&m, 0.5), MIX_WINDOW_NONE);
    EXPECT_EQ(feed_window(&m, 0.5), MIX_WINDOW_NONE);
    EXPECT_FALSE(m.calibrated);
    EXPECT_EQ(feed_window(&m, 0.5), MIX_WINDOW_NONE);
    EXPECT_TRUE(m.calibrated);
    EXPECT_NEAR(m.gain, 2.0f, 0.02f);
    EXPECT_FALSE(m.verified);
    EXPECT_EQ(feed_window(&m, 1.0), MIX_WINDOW_GOOD);  // one good window is enough at first
    EXPECT_TRUE(m.verified);
}

TEST(MixTest, DisagreeingRatiosDoNotCalibrate) {
    ShadowMixer m;
    mix_init(&m);
    feed_window(&m, 0.48);
    feed_window(&m, 0.52);
    feed_window(&m, 0.61);
    EXPECT_FALSE(m.calibrated);  // 0.61 is more than 10% above the mean
    EXPECT_EQ(m.calib_count, 3u);
    feed_window(&m, 0.50);  // replaces 0.48: 0.50, 0.52, 0.61 still disagree
    EXPECT_FALSE(m.calibrated);
    EXPECT_NEAR(m.calib_ratios[0], 0.50f, 0.01f);
    feed_window(&m, 0.52);  // replaces 0.52: 0.50, 0.52, 0.61
    feed_window(&m, 0.51);  // replaces 0.61: 0.50, 0.52, 0.51 agree
    EXPECT_TRUE(m.calibrated);
    EXPECT_NEAR(m.gain, 1.0f / 0.51f, 0.03f);
}

TEST(MixTest, SilenceAndFlatWindows) {
    ShadowMixer m;
    mix_init(&m);
    for (u32 i = 0; i < MIX_WINDOW_POINTS * MIX_DECIMATE; ++i) mix_compare(&m, 0.001f, 0.001f, 0.001f, 0.001f);
    EXPECT_EQ(m.good_count, 0u);
    EXPECT_EQ(m.calib_count, 0u);
    EXPECT_EQ(m.window_pos, 0u);

    // Audible and perfectly flat (once the levels have settled): counts with correlation 1.
    i32 result = MIX_WINDOW_NONE;
    for (u32 i = 0; i < 2 * MIX_WINDOW_POINTS * MIX_DECIMATE; ++i) result = mix_compare(&m, 0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(result, MIX_WINDOW_GOOD);
    EXPECT_TRUE(m.verified);
}

TEST(MixTest, StrikesDegradeAndDoubleTheWindowsNeeded) {
    ShadowMixer m;
    mix_init(&m);
    EXPECT_EQ(feed_window(&m, 1.0), MIX_WINDOW_GOOD);
    ASSERT_TRUE(m.verified);

    // A bad window adds a strike, a good one takes it away.
    EXPECT_EQ(feed_window(&m, 1.0, false), MIX_WINDOW_BAD);
    EXPECT_EQ(m.strikes, 1u);
    EXPECT_EQ(feed_window(&m, 1.0), MIX_WINDOW_GOOD);
    EXPECT_EQ(m.strikes, 0u);

    feed_window(&m, 1.0, false);
    feed_window(&m, 1.0, false);
    EXPECT_TRUE(m.verified);
    EXPECT_EQ(feed_window(&m, 6.0), MIX_WINDOW_BAD);  // the third strike
    EXPECT_FALSE(m.verified);
    EXPECT_EQ(m.required, 2u);
    // The ratio is a little under 6: the levels still carry the last window's at its start.
    EXPECT_EQ(std::string(m.reason), "shadow/canon correlation 1.00, level ratio 5.99 (driver variant or unsupported feature)");

    m.reason[0] = '\0';
    EXPECT_EQ(feed_window(&m, 1.0), MIX_WINDOW_GOOD);
    EXPECT_FALSE(m.verified);
    EXPECT_EQ(feed_window(&m, 1.0), MIX_WINDOW_GOOD);
    EXPECT_TRUE(m.verified);

    for (u32 expect : {4u, 8u, 16u, 16u}) {
        for (int k = 0; k < 3; ++k) feed_window(&m, 6.0);
        EXPECT_EQ(m.required, expect);
        for (u32 k = 0; k < expect; ++k) feed_window(&m, 1.0);
        EXPECT_TRUE(m.verified);
    }
}

// Two DSPs over equal RAM in lock step, one with an armed shadow mixer.
class MixDspTest : public DspTest {
protected:
    void SetUp() override {
        DspTest::SetUp();
        put(0x1000, DSP_TEST_SQUARE, 9);
        dir_entry(0, 0x1000, 0x1000);
        sound_on();
        voice(0, 0, 0x1000, 0x40, 0x40);
        w(DSP_KON, 0x01);
        plain_ram = ram;
        plain = dsp_create(plain_ram.data());
        mix_free(plain->shadow);
        plain->shadow = nullptr;
        std::memcpy(&plain->regs, &dsp->regs, sizeof(DspState) - offsetof(DspState, regs));
        testing::internal::CaptureStderr();
        dsp->shadow = mix_new();
        armed_line = testing::internal::GetCapturedStderr();
    }
    void TearDown() override {
        dsp_free(plain);
        DspTest::TearDown();
    }
    // Runs both for `windows` windows with a swelling volume, the voice keyed on again every
    // `rekey` samples when that is not 0; counts the frames that differ.
    u32 run_windows(u32 windows, u32 rekey = 0) {
        u32 differ = 0;
        for (u32 i = 0; i < windows * MIX_WINDOW_POINTS * MIX_DECIMATE; ++i) {
            if ((i & 1023) == 0) {
                const u8 vol = static_cast<u8>(0x30 + 0x28 * std::sin(i * 2.0 * M_PI / 40000.0));
                dsp_reg_write(dsp, DSP_V_VOLL, vol);
                dsp_reg_write(plain, DSP_V_VOLL, vol);
            }
            if (rekey != 0 && i % rekey == rekey - 1) {
                dsp_reg_write(dsp, DSP_KON, 0x01);
                dsp_reg_write(plain, DSP_KON, 0x01);
            }
            dsp_run_sample(dsp);
            dsp_run_sample(plain);
            StereoFrame a, b;
            dsp_ring_read(dsp, &a, 1);
            dsp_ring_read(plain, &b, 1);
            differ += a.left != b.left || a.right != b.right;
        }
        return differ;
    }
    std::vector<u8> plain_ram;
    DspState* plain = nullptr;
    std::string armed_line;
};

TEST_F(MixDspTest, TakesOverAfterFollowingTheHardwareAndHandsBackOnDrift) {
    EXPECT_EQ(armed_line,
              "[audio] SNES S-DSP shadow mixer ARMED (verified-enhancement; reverts to hardware mix on divergence)\n");

    // Three windows calibrate the level, a fourth verifies: until then the hardware mix plays.
    EXPECT_EQ(run_windows(3), 0u);
    EXPECT_TRUE(dsp->shadow->calibrated);
    EXPECT_FALSE(dsp->shadow->verified);
    run_windows(1);
    EXPECT_TRUE(dsp->shadow->verified);
    EXPECT_GT(run_windows(1), 1000u);  // the shadow mix plays now

    // Notes keyed on again and again: the shadow follows every restart and keeps the output.
    testing::internal::CaptureStderr();
    EXPECT_GT(run_windows(3, 1999), 1000u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(dsp->shadow->verified);
    EXPECT_EQ(dsp->shadow->strikes, 0u);

    // The voice turns to noise, which the shadow hears at twice the level: after three bad windows
    // the output goes back to the hardware mix, with one line on standard error.
    dsp_reg_write(dsp, DSP_NON, 0x01);
    dsp_reg_write(plain, DSP_NON, 0x01);
    dsp_reg_write(dsp, DSP_FLG, 0x3C);
    dsp_reg_write(plain, DSP_FLG, 0x3C);
    testing::internal::CaptureStderr();
    run_windows(3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(dsp->shadow->verified);
    EXPECT_EQ(err.rfind("[audio] SNES S-DSP shadow DEGRADED: shadow/canon correlation ", 0), 0u) << err;
    EXPECT_NE(err.find("(driver variant or unsupported feature)\n"), std::string::npos);
    EXPECT_EQ(run_windows(1), 0u);
}

}  // namespace
