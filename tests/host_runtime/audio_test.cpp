// Audio output: the frame's share of the sound clock and the --wav file, and the stream's
// conversion for volume and fast forward.
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "host/audio_out.h"
#include "host/frame_hook.h"
#include "host/platform/plat_audio.h"
#include "host/runtime.h"
#include "machine/machine.h"
#include "tests/host_runtime/runtime_test_util.h"
#include "tests/support/fixtures.h"

namespace {

TEST(AudioConvert, RatioPicksEveryThirdFrameAndCarriesThePosition) {
    std::vector<i16> in;
    for (int i = 0; i < 10; ++i) {
        in.push_back(static_cast<i16>(100 * i));
        in.push_back(static_cast<i16>(-100 * i));
    }
    i16 out[32];
    double pos = 0.0;
    ASSERT_EQ(plat_audio_convert(in.data(), 10, 1.0f, 3.0, &pos, out, 16), 4);  // frames 0, 3, 6, 9
    EXPECT_EQ(out[2], 300);
    EXPECT_EQ(out[3], -300);
    EXPECT_EQ(out[6], 900);
    EXPECT_DOUBLE_EQ(pos, 2.0);  // the next push starts at its third frame
    ASSERT_EQ(plat_audio_convert(in.data(), 10, 1.0f, 3.0, &pos, out, 16), 3);  // 2, 5, 8
    EXPECT_EQ(out[0], 200);
}

TEST(AudioConvert, GainScalesAndClamps) {
    const i16 in[4] = {1000, -1000, 30000, -30000};
    i16 out[4];
    double pos = 0.0;
    ASSERT_EQ(plat_audio_convert(in, 2, 0.5f, 1.0, &pos, out, 4), 2);
    EXPECT_EQ(out[0], 500);
    EXPECT_EQ(out[1], -500);
    pos = 0.0;
    plat_audio_convert(in, 2, 2.0f, 1.0, &pos, out, 4);
    EXPECT_EQ(out[2], 32767);
    EXPECT_EQ(out[3], -32768);
}

class AudioFrame : public MachineTest {};

TEST_F(AudioFrame, OneFrameOfTheSoundClockAtTheGamesRate) {
    TempDir dir;
    const std::string wav = dir.path("out.raw");
    host_wav_file = std::fopen(wav.c_str(), "wb");
    ASSERT_NE(host_wav_file, nullptr);
    host_frame_rate = 60.0;  // a 60 Hz display: 17,066.7 clocks a frame
    audio_frame();
    EXPECT_NEAR(audio_cycle_target, 17066.67, 0.01);
    EXPECT_EQ(bus_apu_total_cycles(), 17066u);
    for (int i = 1; i < 60; ++i) audio_frame();
    std::fclose(host_wav_file);
    host_wav_file = nullptr;
    // One second of sound-unit time is 32,000 stereo frames of 4 bytes.
    const std::vector<u8> bytes = read_bytes(wav);
    EXPECT_NEAR(static_cast<double>(bytes.size()), 128000.0, 8.0);
    EXPECT_EQ(bytes.size() % 4, 0u);
}

TEST_F(AudioFrame, PollingClocksCountTowardTheTarget) {
    bus_apu_run_to(20000);  // as if the game had polled the ports for longer than a frame
    audio_frame();
    EXPECT_EQ(bus_apu_total_cycles(), 20000u);
    audio_frame();
    EXPECT_EQ(bus_apu_total_cycles(), static_cast<u64>(2 * 1024000.0 / HOST_CONSOLE_RATE));
}

}  // namespace
