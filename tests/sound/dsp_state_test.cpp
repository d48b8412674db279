// The DSP block of the machine state: its size and layout, a round trip, and hostile contents.
#include <cstring>
#include <random>

#include "snap/cursor.h"
#include "tests/sound/dsp_fixture.h"

namespace {

// Serializes into a buffer of exactly DSP_STATE_BYTES and expects the cursor to stop at its end
// with no overflow, so any change to the block's size fails every test that saves.
std::vector<u8> save(DspState* dsp) {
    std::vector<u8> buf(DSP_STATE_BYTES);
    SnapCursor cur = snap_cursor_save(buf.data(), buf.size());
    dsp_serialize(dsp, &cur);
    EXPECT_EQ(cur.pos, DSP_STATE_BYTES);
    EXPECT_EQ(cur.overflow, 0);
    return buf;
}

// Uses the same dsp_serialize as save, since the cursor's mode picks the direction; it checks
// nothing, so callers read the cursor's overflow themselves.
void load(DspState* dsp, const std::vector<u8>& buf) {
    SnapCursor cur = snap_cursor_load(buf.data(), buf.size());
    dsp_serialize(dsp, &cur);
}

// Little-endian read: bytes 0x51 then 0x2A give 0x2A51.
u16 le16(const std::vector<u8>& b, u32 at) {
    return static_cast<u16>(b[at] | (b[at + 1] << 8));
}

u32 le32(const std::vector<u8>& b, u32 at) {
    return le16(b, at) | (static_cast<u32>(le16(b, at + 2)) << 16);
}

TEST_F(DspTest, StateBlockHasItsSizeAndLayout) {
    // A measuring cursor only counts bytes, so the block's size is checked before any contents
    // are.
    SnapCursor measure = snap_cursor_measure();
    dsp_serialize(dsp, &measure);
    EXPECT_EQ(measure.pos, DSP_STATE_BYTES);

    w(0x13, 0x2A);  // voice 1 pitch high
    w(0x12, 0x51);
    w(0x7F, 0x9C);  // C7
    w(DSP_ESA, 0x44);
    DspVoice& v1 = dsp->voices[1];
    v1.env = 0x6A5;
    v1.samples[18] = -2;
    // These pads are set to 0xAA and must still come out as 0, which shows they are not copied
    // into the block.
    v1.pad5 = v1.pad73 = v1.pad85 = 0xAA;  // never written out
    dsp->pad823 = dsp->pad851 = 0xAA;
    dsp->ring[8191] = StereoFrame{0x1234, -1};
    dsp->ring_write = 0x01020304;
    dsp->ring_read = 0x01020000;

    const std::vector<u8> b = save(dsp);
    EXPECT_EQ(b[0x13], 0x2A);
    EXPECT_EQ(b[DSP_ENDX], 0xFF);
    // The block starts with 128 register bytes, then eight 86-byte voice records, so voice 1
    // starts at 214 and the globals at 128 + 8 * 86 = 816.
    EXPECT_EQ(le16(b, 128 + 86), 0x2A51);          // voice 1 pitch
    // Samples start 6 bytes into a voice record, so samples[18] is at 6 + 2 * 18 = 42 bytes, and
    // -2 is stored as 0xFFFE.
    EXPECT_EQ(le16(b, 128 + 86 + 6 + 36), 0xFFFE);  // voice 1 samples[18]
    EXPECT_EQ(le16(b, 128 + 86 + 76), 0x6A5);       // voice 1 env
    EXPECT_EQ(le16(b, 816), 0x0200);                // dir_base
    EXPECT_EQ(b[819], 1);                           // mute after reset
    EXPECT_EQ(le16(b, 824), 0xC000);                // noise -16384
    EXPECT_EQ(le16(b, 834), 0x4400);                // esa_base
    EXPECT_EQ(le16(b, 836), 1);                     // echo_length
    EXPECT_EQ(b[850], 0x9C);                        // fir_coef[7]
    // The ring starts at 884 with 4 bytes a frame, so its 8,192 frames end at 33652, where
    // ring_write lies.
    EXPECT_EQ(le16(b, 884 + 4 * 8191), 0x1234);
    EXPECT_EQ(le16(b, 884 + 4 * 8191 + 2), 0xFFFF);
    EXPECT_EQ(le32(b, 33652), 0x01020304u);
    EXPECT_EQ(le32(b, 33656), 0x01020000u);
    for (u32 pad : {128u + 86 + 5, 128u + 86 + 73, 128u + 86 + 85, 823u, 851u, 33660u, 33661u, 33662u, 33663u})
        EXPECT_EQ(b[pad], 0) << "byte " << pad;
}

TEST_F(DspTest, StateRoundTripResumesTheSameSound) {
    put(0x1000, DSP_TEST_SQUARE, 9);
    dir_entry(0, 0x1000, 0x1000);
    sound_on(true);
    voice(0, 0, 0x0C00, 0x7F, 0x40);
    w(DSP_EDL, 1);
    w(DSP_EON, 0x01);
    w(0x7F, 0x40);
    w(DSP_EFB, 0x30);
    w(DSP_EVOLL, 0x40);
    w(DSP_KON, 0x01);
    run(777);
    // The state is saved before take, so expected is the sound that follows this exact point; the
    // RAM copy lets the second DSP resume over the same memory.
    const std::vector<u8> state = save(dsp);
    const std::vector<u8> ram_then = ram;
    const std::vector<StereoFrame> expected = take(2000);

    std::vector<u8> other_ram = ram_then;
    DspState* other = dsp_create(other_ram.data());
    dsp_reset(other);
    load(other, state);
    // Saving what was loaded must give back every byte.
    EXPECT_EQ(save(other), state);
    dsp_ring_skip(other, 0);
    for (const StereoFrame& e : expected) {
        dsp_run_sample(other);
        StereoFrame f;
        ASSERT_EQ(dsp_ring_read(other, &f, 1), 1);
        ASSERT_EQ(f.left, e.left);
        ASSERT_EQ(f.right, e.right);
    }
    dsp_free(other);
}

TEST_F(DspTest, HostileStateAndRamKeepEveryAccessInRange) {
    std::mt19937 rng(7);
    for (int round = 0; round < 4; ++round) {
        std::vector<u8> state(DSP_STATE_BYTES);
        // Round 0 fills every byte with 0xFF and the later rounds use a fixed seed, so failures
        // can be repeated.
        for (u8& b : state) b = round == 0 ? 0xFF : static_cast<u8>(rng());
        for (u8& b : ram) b = static_cast<u8>(rng());
        load(dsp, state);
        // Loading must bring each index back into its range before any sample is run.
        EXPECT_LT(dsp->fir_index, 8);
        EXPECT_LT(dsp->key_phase, 2);
        EXPECT_LE(dsp_ring_count(dsp), DSP_RING_FRAMES);
        std::vector<StereoFrame> out(DSP_RING_FRAMES);
        for (int k = 0; k < 3000; ++k) dsp_run_sample(dsp);
        EXPECT_LE(dsp_ring_read(dsp, out.data(), static_cast<i32>(out.size())), static_cast<i32>(DSP_RING_FRAMES));
        // Then any register values on top.
        for (u8 reg = 0; reg < 0x80; ++reg)
            if (reg != DSP_KOFF) w(reg, static_cast<u8>(rng()));
        for (int k = 0; k < 3000; ++k) dsp_run_sample(dsp);
        EXPECT_LE(dsp_ring_read(dsp, out.data(), static_cast<i32>(out.size())), static_cast<i32>(DSP_RING_FRAMES));
    }

    // A truncated state loads what fits and leaves the rest.
    std::vector<u8> part(100, 0xEE);
    // Only 100 bytes are given, so the cursor must flag overflow, and the partly loaded DSP must
    // still run.
    SnapCursor cur = snap_cursor_load(part.data(), part.size());
    dsp_serialize(dsp, &cur);
    EXPECT_EQ(cur.overflow, 1);
    for (int k = 0; k < 100; ++k) dsp_run_sample(dsp);
}

}  // namespace
