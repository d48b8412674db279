// The output ring: capacity and the drop rule, reads, and the further ring operations.
#include <cstring>
#include <vector>

#include "sound/astat.h"
#include "sound/astat_internal.h"
#include "sound/dsp_internal.h"
#include "tests/support/process_state.h"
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

// A run of frames pushed at once leaves the ring and the statistics (counters, the trace of the
// output, the drop run) as pushing them one at a time does: runs across the statistics' clock
// points and the end of the trace, and runs into a full ring, which drop frames.
TEST_F(DspTest, FramesPushedAsARunMatchFramesPushedOneByOne) {
    struct After {
        std::vector<StereoFrame> ring;
        u32 write;
        std::vector<u64> counters;
        std::vector<StereoFrame> trace;
        u8 drop_run_open;
    };
    auto play = [this](bool as_runs) {
        test_reset_process_state();
        dsp_reset(dsp);
        std::vector<StereoFrame> frames(DSP_BATCH);
        std::vector<StereoFrame> taken(DSP_RING_FRAMES);
        u32 made = 0;
        // 1,200 runs of 1 to 128 frames, read off now and then (~77,000 frames, past the trace's
        // 65,536), then 200 more with no reads, filling the ring.
        for (u32 k = 0; k < 1400; ++k) {
            const u32 n = 1 + (k * 37 + k / 3) % DSP_BATCH;
            for (u32 i = 0; i < n; ++i, ++made)
                frames[i] = StereoFrame{static_cast<i16>(made * 7), static_cast<i16>(-static_cast<i32>(made) * 3)};
            if (as_runs) {
                dsp_ring_push_run(dsp, frames.data(), n);
            } else {
                for (u32 i = 0; i < n; ++i) dsp_ring_push(dsp, frames[i].left, frames[i].right);
            }
            if (k < 1200 && k % 5 == 4) dsp_ring_read(dsp, taken.data(), static_cast<i32>(300 + k % 200));
        }
        After a;
        a.ring.assign(dsp->ring, dsp->ring + DSP_RING_FRAMES);
        a.write = dsp->ring_write;
        a.counters.resize(ASTAT_SLOTS);
        astat_snapshot_counters(a.counters.data());
        a.counters[ASTAT_HISTORY_INDEX] = 0;  // once a wall-clock second
        a.trace.assign(astat_stats.trace, astat_stats.trace + ASTAT_TRACE_FRAMES);
        a.drop_run_open = astat_stats.drop_run_open;
        return a;
    };
    const After one = play(false);
    const After runs = play(true);
    ASSERT_GT(one.counters[ASTAT_PRODUCED], ASTAT_TRACE_FRAMES) << one.counters[ASTAT_PRODUCED];
    ASSERT_GT(one.counters[ASTAT_DROPPED], 0u);
    EXPECT_EQ(runs.write, one.write);
    EXPECT_EQ(runs.counters, one.counters);
    EXPECT_EQ(runs.drop_run_open, one.drop_run_open);
    EXPECT_TRUE(std::memcmp(runs.ring.data(), one.ring.data(), sizeof(StereoFrame) * DSP_RING_FRAMES) == 0);
    EXPECT_TRUE(std::memcmp(runs.trace.data(), one.trace.data(), sizeof(StereoFrame) * ASTAT_TRACE_FRAMES) == 0);
}

}  // namespace
