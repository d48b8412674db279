// A DSP over its own 64 KiB of audio RAM, driven through its registers, with helpers to lay out
// BRR samples and run samples.
#pragma once

#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "sound/dsp.h"

// A looping one-block square wave: eight samples of +7 << 11 then eight of -7 << 11.
inline constexpr u8 DSP_TEST_SQUARE[9] = {0xC3, 0x77, 0x77, 0x77, 0x77, 0x99, 0x99, 0x99, 0x99};
// A looping one-block silence.
inline constexpr u8 DSP_TEST_SILENCE[9] = {0x03, 0, 0, 0, 0, 0, 0, 0, 0};

class DspTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void w(u8 reg, u8 value) { dsp_reg_write(dsp, reg, value); }
    // Directory at $0200: entry `srcn` starts at `start` and loops to `loop`.
    void dir_entry(u8 srcn, u16 start, u16 loop);
    // Copies bytes into audio RAM.
    void put(u16 addr, std::initializer_list<u8> bytes);
    void put(u16 addr, const u8* bytes, u32 len);
    // Voice x plays `srcn` at `pitch` with the given volumes and a direct GAIN of `gain`.
    void voice(u32 x, u8 srcn, u16 pitch, i8 vol_l, i8 vol_r, u8 gain = 0x7F);
    // Sound on: FLG with soft reset and mute cleared (echo writes off unless asked), main volume up.
    void sound_on(bool echo_write = false);
    void run(u32 samples);
    // Runs `samples` samples and returns the frames they produced (the ring is emptied).
    std::vector<StereoFrame> take(u32 samples);

    std::vector<u8> ram = std::vector<u8>(65536);
    DspState* dsp = nullptr;
};
