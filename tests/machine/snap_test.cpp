// The machine state: its layout (fields at fixed offsets, little-endian), save and load, the size
// check, and values from a damaged state kept in range.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "machine/bus.h"
#include "machine/dma.h"
#include "machine/rc.h"
#include "machine/snap.h"
#include "ppu/ppu.h"
#include "sound/apu.h"
#include "sound/dsp.h"
#include "sound/spc.h"
#include "tests/support/fixtures.h"
#include "tests/support/scene.h"

namespace {

using SnapTest = MachineTest;

u32 le(const std::vector<u8>& b, size_t at, int n) {
    u32 v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<u32>(b[at + i]) << (8 * i);
    return v;
}

std::vector<u8> save_state() {
    std::vector<u8> buf(snap_size(), 0xCC);
    EXPECT_TRUE(snap_save(buf.data(), buf.size()));
    return buf;
}

TEST_F(SnapTest, MachineBlockLayout) {
    wram[0] = 0x5A;
    wram[0x1FFFF] = 0xA5;
    machine->wram_port_addr = 0x1ABCD;
    machine->nmi_enable = 1;
    machine->hirq_enable = 2;
    machine->virq_enable = 3;
    machine->autojoy_enable = 4;
    machine->htime = 0x1F1;
    machine->vtime = 0x1E2;
    machine->mul_a = 0x99;
    machine->mul_div_result = 0x1234;
    machine->dividend = 0x5678;
    machine->quotient = 0x9ABC;
    bus_nmi_flag = 1;
    apu_frame_cycles = -2;
    bus_hdmaen = 0x81;
    const std::vector<u8> s = save_state();

    struct Field {
        size_t offset;
        int size;
        u32 value;
    };
    const Field fields[] = {
        {0, 1, 0x5A},         {131071, 1, 0xA5},     {131072, 4, 0x1ABCD}, {131076, 1, 1},
        {131077, 1, 2},       {131078, 1, 3},        {131079, 1, 4},       {131080, 2, 0x1F1},
        {131082, 2, 0x1E2},   {131084, 1, 0x99},     {131085, 2, 0x1234},  {131087, 2, 0x5678},
        {131089, 2, 0x9ABC},  {131091, 1, 1},        {131092, 4, 0xFFFFFFFE}, {131096, 1, 0x81},
    };
    for (const Field& f : fields) EXPECT_EQ(le(s, f.offset, f.size), f.value) << "offset " << f.offset;
    EXPECT_EQ(SNAP_MACHINE_BLOCK_BYTES, 131097u);
}

TEST_F(SnapTest, DmaBlockLayout) {
    DmaController* dma = machine->dma;
    DmaChannel& ch = dma->channels[3];
    ch = DmaChannel{0x18, 0x1234, 0x7E, 0x5678, 0x9A, 0xBCDE, 0x85, 0x42, 1, 1, 5, 1, 0, 1, 1, 0, 1, 0, 2};
    dma->cycles = 0x01020304;
    dma->busy = 1;
    dma->hdma_pending = 0xFF;

    std::vector<u8> b(DMA_STATE_BYTES, 0xCC);
    SnapCursor cur = snap_cursor_save(b.data(), b.size());
    dma_serialize(dma, &cur);
    ASSERT_EQ(cur.pos, DMA_STATE_BYTES);
    ASSERT_FALSE(cur.overflow);

    const size_t c = 3 * 26;
    const std::vector<u8> channel(b.begin() + c, b.begin() + c + 26);
    EXPECT_EQ(channel, (std::vector<u8>{0x18, 0, 0x34, 0x12, 0x7E, 0, 0x78, 0x56, 0x9A, 0, 0xDE, 0xBC, 0x85,
                                        0x42, 1, 1, 5, 1, 0, 1, 0, 1, 1, 0, 2, 0}));
    // Power-on channel 0.
    EXPECT_EQ(std::vector<u8>(b.begin(), b.begin() + 26),
              (std::vector<u8>{0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0,
                               7, 1, 1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(le(b, 208, 2), 0u);
    EXPECT_EQ(le(b, 210, 4), 0x01020304u);
    EXPECT_EQ(b[214], 1);
    for (size_t i = 215; i < 222; ++i) EXPECT_EQ(b[i], 0) << i;

    // Loading takes the channels, the wait and the busy flag back, but not the pending marks.
    DmaController copy = *dma;
    dma_reset(dma);
    dma->hdma_pending = 0;
    SnapCursor in = snap_cursor_load(b.data(), b.size());
    dma_serialize(dma, &in);
    EXPECT_EQ(0, std::memcmp(&dma->channels[3], &copy.channels[3], sizeof(DmaChannel)));
    EXPECT_EQ(dma->busy, 1);
    EXPECT_EQ(dma->hdma_pending, 0);
}

TEST_F(SnapTest, DamagedValuesAreKeptInRange) {
    std::vector<u8> s = save_state();
    // Machine block: a port address beyond 17 bits.
    s[131072] = 0xFF;
    s[131073] = 0xFF;
    s[131074] = 0xFF;
    s[131075] = 0xFF;
    ASSERT_TRUE(snap_load(s.data(), s.size()));
    EXPECT_EQ(machine->wram_port_addr, 0x1FFFFu);

    // DMA block: mode, unit index and flags out of range, an odd and a negative wait.
    std::vector<u8> b(DMA_STATE_BYTES);
    SnapCursor out = snap_cursor_save(b.data(), b.size());
    dma_serialize(machine->dma, &out);
    b[16] = 0xFF;                                  // channel 0 mode
    b[24] = 0x09;                                  // channel 0 unit index
    b[26 + 14] = 0xFE;                             // channel 1 dma_armed
    b[210] = 0x07;                                 // cycles: odd and negative
    b[213] = 0x80;
    b[214] = 0x01;                                 // busy
    SnapCursor in = snap_cursor_load(b.data(), b.size());
    dma_serialize(machine->dma, &in);
    const DmaController* dma = machine->dma;
    EXPECT_EQ(dma->channels[0].mode, 7);
    EXPECT_EQ(dma->channels[0].unit_index, 1);
    EXPECT_EQ(dma->channels[1].dma_armed, 0);
    EXPECT_GE(dma->cycles, 0);
    EXPECT_EQ(dma->cycles % 2, 0);
    EXPECT_LE(dma->cycles, 0xFFFE);
    // A transfer started from this state finishes.
    int steps = 0;
    while (dma_step(machine->dma) && steps < 1000000) ++steps;
    EXPECT_LT(steps, 1000000);
}

TEST_F(SnapTest, SaveAndLoad) {
    const u64 size = snap_size();
    for (u32 i = 0; i < 0x20000; i += 97) wram[i] = static_cast<u8>(i);
    machine->mul_div_result = 0x4321;
    const std::vector<u8> s = save_state();

    // A state saved and loaded back gives the same state.
    for (u32 i = 0; i < 0x20000; i += 13) wram[i] ^= 0xFF;
    machine->mul_div_result = 0;
    ASSERT_TRUE(snap_load(s.data(), s.size()));
    EXPECT_EQ(save_state(), s);
    EXPECT_EQ(machine->mul_div_result, 0x4321);

    // Too small a buffer is reported; a larger one is fine and its tail is left alone.
    std::vector<u8> small(size - 1);
    EXPECT_FALSE(snap_save(small.data(), small.size()));
    std::vector<u8> large(size + 8, 0xEE);
    EXPECT_TRUE(snap_save(large.data(), large.size()));
    EXPECT_EQ(large[size], 0xEE);

    // A state of the wrong size is refused and changes nothing.
    wram[5] = 0x77;
    std::vector<u8> longer(s);
    longer.push_back(0);
    EXPECT_FALSE(snap_load(longer.data(), longer.size()));
    EXPECT_FALSE(snap_load(s.data(), s.size() - 1));
    EXPECT_FALSE(snap_load(nullptr, s.size()));
    EXPECT_EQ(wram[5], 0x77);
}

TEST_F(SnapTest, NmiFlagTravelsWithTheState) {
    bus_nmi_flag = 1;
    const std::vector<u8> s = save_state();
    EXPECT_EQ(rc_read8(wram, 0x4210), 0x82);
    EXPECT_EQ(rc_read8(wram, 0x4210), 0x02);
    ASSERT_TRUE(snap_load(s.data(), s.size()));
    EXPECT_EQ(rc_read8(wram, 0x4210), 0x82);
}

TEST_F(SnapTest, WholeStateLayout) {
    EXPECT_EQ(snap_size(), 297238u);
    machine->ppu->regs.inidisp = 0x8F;
    machine->ppu->vram[0x7FFF] = 0xBEEF;
    machine->dma->channels[0].b_addr = 0x21;
    machine->dma->busy = 1;
    machine->apu->ram[0] = 0xA7;
    dsp_reg_write(machine->apu->dsp, DSP_V_VOLL, 0x33);
    machine->apu->spc->a = 0x5C;
    const std::vector<u8> s = save_state();
    ASSERT_EQ(s.size(), 297238u);

    // Each part's block starts where the parts before it end.
    EXPECT_EQ(std::string(s.begin() + 131097, s.begin() + 131101), "PPU0");
    EXPECT_EQ(le(s, 131101, 4), 66656u);
    EXPECT_EQ(s[131105], 0x8F);                      // inidisp, first of the register block
    EXPECT_EQ(le(s, 197761 - 2, 2), 0xBEEFu);        // the last VRAM word ends the PPU block
    EXPECT_EQ(s[197761], 0x21);                      // DMA channel 0's B register
    EXPECT_EQ(s[197761 + 214], 1);                   // DMA busy
    EXPECT_EQ(s[197983], 0xA7);                      // audio RAM, first of the sound unit's block
    EXPECT_EQ(s[263559], 0x33);                      // the DSP's register file
    EXPECT_EQ(s[297223], 0x5C);                      // the sound CPU's accumulator
}

TEST_F(SnapTest, RoundTripGivesTheSameNextFrameAndSound) {
    scene_busy_mode1(machine, 7);
    scene_eight_voices(machine);
    std::vector<u32> px(256 * 224);
    StereoFrame chunk[4096];
    const auto frame = [&] {
        mach_run_frame(px.data(), 256, 0, 0);
        bus_apu_run_to(bus_apu_total_cycles() + 17039);
    };
    for (int i = 0; i < 3; ++i) frame();
    while (bus_apu_fetch_samples(chunk, 4096) > 0) {
    }
    const std::vector<u8> state = save_state();

    // The next frame's picture, then one second of sound.
    const auto play = [&](std::vector<u32>& picture, std::vector<StereoFrame>& sound) {
        frame();
        picture = px;
        sound.clear();
        for (int f = 0; f < 60; ++f) {
            bus_apu_run_to(bus_apu_total_cycles() + 1024000 / 60);
            const i32 got = bus_apu_fetch_samples(chunk, 4096);
            sound.insert(sound.end(), chunk, chunk + got);
        }
    };
    std::vector<u32> picture_a, picture_b;
    std::vector<StereoFrame> sound_a, sound_b;
    play(picture_a, sound_a);
    ASSERT_TRUE(snap_load(state.data(), state.size()));
    play(picture_b, sound_b);

    EXPECT_GT(sound_a.size(), 32000u);
    bool loud = false;
    for (const StereoFrame& f : sound_a) loud = loud || f.left != 0 || f.right != 0;
    EXPECT_TRUE(loud) << "the voices are playing";
    u32 distinct = 0;
    for (size_t i = 1; i < picture_a.size(); ++i) distinct += picture_a[i] != picture_a[i - 1];
    EXPECT_GT(distinct, 10000u) << "a busy picture";

    EXPECT_TRUE(picture_a == picture_b);
    ASSERT_EQ(sound_a.size(), sound_b.size());
    size_t differ = 0;
    for (size_t i = 0; i < sound_a.size(); ++i)
        differ += sound_a[i].left != sound_b[i].left || sound_a[i].right != sound_b[i].right;
    EXPECT_EQ(differ, 0u);
}

}  // namespace
