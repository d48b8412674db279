// The DSP inside the sound unit: the sound CPU sets it up through $F2/$F3 and the unit's clock
// makes 32,000 frames a second.
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "sound/apu.h"
#include "sound/dsp.h"
#include "sound/spc.h"
#include "tests/sound/dsp_fixture.h"
#include "tests/support/process_state.h"

namespace {

TEST(DspUnitTest, SoundCpuPlaysTwoTonesThroughTheRegisterPorts) {
    test_reset_process_state();
    ApuState* apu = apu_create();
    ASSERT_NE(apu, nullptr);
    apu_reset(apu);
    for (u32 i = 0; i < 9; ++i) apu->ram[0x1000 + i] = DSP_TEST_SQUARE[i];
    apu->ram[0x200] = 0x00;
    apu->ram[0x201] = 0x10;
    apu->ram[0x202] = 0x00;
    apu->ram[0x203] = 0x10;

    std::vector<u8> program;
    const std::initializer_list<std::pair<u8, u8>> writes = {
        {DSP_DIR, 0x02},  {DSP_FLG, 0x20},  {DSP_MVOLL, 0x7F}, {DSP_MVOLR, 0x7F},
        {0x00, 0x7F},     {0x01, 0x00},     {0x02, 0x00},      {0x03, 0x10},      {0x04, 0x00}, {0x05, 0x00},
        {0x07, 0x7F},     {0x10, 0x00},     {0x11, 0x7F},      {0x12, 0x00},      {0x13, 0x08}, {0x14, 0x00},
        {0x15, 0x00},     {0x17, 0x7F},     {DSP_KON, 0x03},
    };
    for (auto [reg, value] : writes)
        program.insert(program.end(), {0x8F, reg, 0xF2, 0x8F, value, 0xF3});  // MOV $F2,#reg; MOV $F3,#value
    program.insert(program.end(), {0x8F, 0x08, 0xF2});  // MOV $F2,#$08: voice 0's ENVX for the reads below
    program.insert(program.end(), {0x2F, 0xFE});        // BRA to itself
    std::copy(program.begin(), program.end(), apu->ram + 0x0400);
    apu->spc->pc = 0x0400;

    std::vector<StereoFrame> frames;
    std::vector<StereoFrame> chunk(4096);
    for (u32 frame = 0; frame < 61; ++frame) {
        for (u32 i = 0; i < 1024000 / 60; ++i) apu_cycle(apu);
        const i32 n = dsp_ring_read(apu->dsp, chunk.data(), 4096);
        if (frame > 0) frames.insert(frames.end(), chunk.begin(), chunk.begin() + n);
    }
    EXPECT_NEAR(static_cast<double>(frames.size()), 60 * 32000.0 / 60, 2.0);
    EXPECT_EQ(spc_read(apu, 0xF3), 0x7F);  // ENVX of the direct GAIN $7F

    u32 crossings[2] = {0, 0};
    int last[2] = {0, 0};
    for (const StereoFrame& f : frames) {
        const int v[2] = {f.left, f.right};
        for (int c = 0; c < 2; ++c) {
            const int sign = v[c] > 0 ? 1 : (v[c] < 0 ? -1 : 0);
            if (sign != 0 && last[c] != 0 && sign != last[c]) ++crossings[c];
            if (sign != 0) last[c] = sign;
        }
    }
    EXPECT_NEAR(crossings[0], 4000u, 3u);  // 2,000 Hz
    EXPECT_NEAR(crossings[1], 2000u, 3u);  // 1,000 Hz
    apu_free(apu);
    test_reset_process_state();
}

}  // namespace
