// The output ring: capacity and the drop rule, reads, and the further ring operations.
#include "sound/astat.h"
#include "tests/sound/dsp_fixture.h"

namespace {

u64 counter(u32 slot) {
    u64 c[ASTAT_SLOTS];
    astat_snapshot_counters(c);
    return c[slot];
}

// Frames i = first..first + n - 1 put straight into their slots, with left = i and right = -i.
void fill(DspState* dsp, u32 first, u32 n) {
    for (u32 i = first; i < first + n; ++i)
        dsp->ring[i & DSP_RING_MASK] = StereoFrame{static_cast<i16>(i), static_cast<i16>(-static_cast<i32>(i))};
    dsp->ring_read = first;
    dsp->ring_write = first + n;
}

TEST_F(DspTest, RingHoldsExactly8192FramesAndDropsTheNext) {
    for (u32 i = 0; i < DSP_RING_FRAMES; ++i) dsp_run_sample(dsp);
    EXPECT_EQ(dsp_ring_count(dsp), DSP_RING_FRAMES);
    EXPECT_EQ(counter(ASTAT_DROPPED), 0u);

    dsp_run_sample(dsp);
    EXPECT_EQ(dsp_ring_count(dsp), DSP_RING_FRAMES);
    EXPECT_EQ(dsp->ring_write, DSP_RING_FRAMES);
    EXPECT_EQ(counter(ASTAT_DROPPED), 1u);
    EXPECT_EQ(counter(ASTAT_PRODUCED), DSP_RING_FRAMES + 1);

    StereoFrame f;
    EXPECT_EQ(dsp_ring_read(dsp, &f, 1), 1);
    dsp_run_sample(dsp);
    EXPECT_EQ(dsp->ring_write, DSP_RING_FRAMES + 1);
    EXPECT_EQ(counter(ASTAT_DROPPED), 1u);
}

TEST_F(DspTest, RingReadTakesAtMostWhatIsWaitingOldestFirst) {
    fill(dsp, 8190, 100);  // across the end of the slots
    std::vector<StereoFrame> out(4096);
    const u64 calls = counter(ASTAT_CONSUME_CALLS);
    EXPECT_EQ(dsp_ring_read(dsp, out.data(), 0), 0);
    EXPECT_EQ(dsp_ring_read(dsp, out.data(), -5), 0);
    EXPECT_EQ(counter(ASTAT_CONSUME_CALLS), calls);  // no event for those

    EXPECT_EQ(dsp_ring_read(dsp, out.data(), 3), 3);
    EXPECT_EQ(out[0].left, static_cast<i16>(8190));
    EXPECT_EQ(out[2].left, static_cast<i16>(8192));
    EXPECT_EQ(out[2].right, static_cast<i16>(-8192));
    EXPECT_EQ(dsp_ring_read(dsp, out.data(), 4096), 97);
    EXPECT_EQ(out[96].left, static_cast<i16>(8289));
    EXPECT_EQ(dsp_ring_count(dsp), 0u);
    EXPECT_EQ(counter(ASTAT_CONSUMED), 100u);
    EXPECT_EQ(counter(ASTAT_CONSUME_CALLS), calls + 2);
}

TEST_F(DspTest, FurtherRingOperations) {
    fill(dsp, 5, 20);
    i16 l = 0;
    i16 r = 0;
    dsp_ring_peek(dsp, 2, &l, &r);
    EXPECT_EQ(l, 7);
    EXPECT_EQ(r, -7);
    EXPECT_EQ(dsp_ring_count(dsp), 20u);

    dsp_ring_consume(dsp, 4);
    EXPECT_EQ(dsp->ring_read, 9u);
    EXPECT_EQ(counter(ASTAT_CONSUMED), 4u);
    dsp_ring_consume(dsp, 0);
    EXPECT_EQ(counter(ASTAT_CONSUME_CALLS), 1u);

    EXPECT_EQ(dsp_ring_skip(dsp, 6), 10u);  // keeps the newest 6
    EXPECT_EQ(dsp->ring_read, 19u);
    EXPECT_EQ(dsp_ring_skip(dsp, 100), 0u);
    EXPECT_EQ(counter(ASTAT_CONSUMED), 4u);  // no event for a skip

    std::vector<u8> saved(DSP_RING_SAVE_BYTES);
    dsp_ring_save(dsp, saved.data());
    EXPECT_EQ(saved[4 * 19], 19);  // frame 19's left sample, little-endian
    EXPECT_EQ(saved[32768], 25);   // ring_write
    EXPECT_EQ(saved[32772], 19);   // ring_read
    fill(dsp, 1000, 3);
    dsp_ring_restore(dsp, saved.data());
    EXPECT_EQ(dsp->ring_write, 25u);
    EXPECT_EQ(dsp->ring_read, 19u);
    dsp_ring_peek(dsp, 0, &l, nullptr);
    EXPECT_EQ(l, 19);
    dsp_ring_save(dsp, nullptr);
    dsp_ring_restore(nullptr, saved.data());

    dsp_ring_set_write(dsp, 30);
    EXPECT_EQ(dsp_ring_get_write(dsp), 30u);
    dsp_ring_set_write(dsp, 10);  // behind the read count
    EXPECT_EQ(dsp_ring_get_write(dsp), 19u);
    EXPECT_EQ(dsp_ring_get_write(nullptr), 0u);
}

}  // namespace
