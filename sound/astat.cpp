// The statistics block and its recorders of frames, ring reads, DSP writes and the extra counters.
#include "sound/astat_internal.h"

#include <cstring>

// One process-wide block; astat_reset zeroes it whole.
AudioStats astat_stats;
AstatMachineLink astat_machine = {};

void astat_set_machine_frame(u32 frame) {
    astat_machine.frame = frame;
}

void astat_set_lock(AstatLockFn lock, AstatLockFn unlock) {
    astat_machine.lock = lock;
    astat_machine.unlock = unlock;
}

// The index in ASTAT_EVENT_INDEX only grows and picks slot index % ASTAT_EVENTS, so the ring
// overwrites its oldest event; the returned index lets a caller change that event while it is
// still held.
u64 astat_event_push(u8 kind, u32 value, u8 detail1, u8 detail2) {
    AudioStats& s = astat_stats;
    const u64 index = s.counters[ASTAT_EVENT_INDEX]++;
    s.events[index % ASTAT_EVENTS] =
        AstatEvent{s.counters[ASTAT_PRODUCED], value, kind, detail1, detail2, s.mode};
    return index;
}

// Current occupancy goes in the high half, the high-water mark in the low half. Example: slot (3
// << 32) | 10 with occupancy 12 becomes (12 << 32) | 12; then occupancy 4 gives (4 << 32) | 12.
void astat_set_occupancy(u32 occupancy) {
    u64& slot = astat_stats.counters[ASTAT_OCCUPANCY];
    u32 hiwater = static_cast<u32>(slot);
    if (occupancy > hiwater) hiwater = occupancy;
    slot = (static_cast<u64>(occupancy) << 32) | hiwater;
}

void astat_sample(i16 left, i16 right, bool dropped, u32 occupancy) {
    AudioStats& s = astat_stats;
    u64* c = s.counters;
    // The trace slot comes from the count before this frame adds to it.
    s.trace[c[ASTAT_PRODUCED] % ASTAT_TRACE_FRAMES] = StereoFrame{left, right};
    if (dropped) {
        // A drop extends the open run's event unless that event has left the ring (more than
        // ASTAT_EVENTS pushed since its index); then a new run and event start with value 1.
        if (!s.drop_run_open || c[ASTAT_EVENT_INDEX] - s.drop_run_event > ASTAT_EVENTS) {
            s.drop_run_event = astat_event_push(ASTAT_EV_DROP_RUN, 1, 0, 0);
            s.drop_run_open = 1;
            ++c[ASTAT_DROP_RUNS];
        } else {
            ++s.events[s.drop_run_event % ASTAT_EVENTS].value;
        }
        ++c[ASTAT_DROPPED];
        if (left < -256 || left > 256 || right < -256 || right > 256) ++c[ASTAT_DROPPED_AUDIBLE];
    } else {
        // A stored frame closes any drop run.
        s.drop_run_open = 0;
    }
    ++c[ASTAT_PRODUCED];
    if (s.mode == 1) ++c[ASTAT_PROD_CPU];
    if (s.mode == 2) ++c[ASTAT_PROD_AUDIO];
    astat_set_occupancy(occupancy);
    // The clock is read at most once per sample; every 32nd (1 ms of sound) is plenty for a
    // once-a-second point.
    if ((c[ASTAT_PRODUCED] & 31) == 1) astat_second(astat_ticks_ms());
}

void astat_samples(const StereoFrame* frames, u32 count, u32 waiting) {
    AudioStats& s = astat_stats;
    u64* c = s.counters;
    // Stretches up to each frame at which astat_sample would look at the clock.
    u32 done = 0;
    while (done < count) {
        const u64 produced = c[ASTAT_PRODUCED];
        // Frames until the produced count reaches the next value of the form 32k + 1, where
        // astat_sample reads the clock. Example: produced 30 gives (1 - 30) & 31 = 3 (frames 31 to
        // 33); produced 1 gives 0, taken as 32.
        u32 to_point = static_cast<u32>((1 - produced) & 31);
        if (to_point == 0) to_point = 32;
        const u32 n = count - done < to_point ? count - done : to_point;
        for (u32 i = 0; i < n; ++i) s.trace[(produced + i) % ASTAT_TRACE_FRAMES] = frames[done + i];
        // These frames were all stored, so any drop run ends as it would per frame.
        s.drop_run_open = 0;
        c[ASTAT_PRODUCED] = produced + n;
        if (s.mode == 1) c[ASTAT_PROD_CPU] += n;
        if (s.mode == 2) c[ASTAT_PROD_AUDIO] += n;
        done += n;
        astat_set_occupancy(waiting + done);  // rising, so the high-water mark is the last one's
        if (n == to_point) astat_second(astat_ticks_ms());
    }
}

void astat_dsp_write(u8 reg, u8 value) {
    u64* c = astat_stats.counters;
    ++c[ASTAT_DSP_WRITES];
    if (reg == 0x4C && value != 0) ++c[ASTAT_KON_WRITES];
    astat_event_push(ASTAT_EV_DSP_WRITE, 0, reg, value);
    astat_drop_run_end();
}

// first_frame is not used; occupancy is set to `left` and only the largest single read is kept.
void astat_consume(u32 /*first_frame*/, u32 taken, u32 left) {
    AudioStats& s = astat_stats;
    astat_event_push(ASTAT_EV_RING_READ, left, 0, 0);
    ++s.counters[ASTAT_CONSUME_CALLS];
    s.counters[ASTAT_CONSUMED] += taken;
    astat_set_occupancy(left);
    if (taken > s.largest_read) s.largest_read = taken;
    astat_drop_run_end();
}

void astat_set_mode(u8 mode) {
    astat_stats.mode = mode;
}

void astat_add_frames(u32 frames, u32 occupancy) {
    astat_stats.counters[ASTAT_ADDED] += frames;
    astat_set_occupancy(occupancy);
}

void astat_underflow(u32 missing, u32 occupancy) {
    ++astat_stats.counters[ASTAT_UNDERFLOWS];
    astat_stats.counters[ASTAT_MISSING] += missing;
    astat_set_occupancy(occupancy);
}

void astat_priming(u32 occupancy) {
    ++astat_stats.counters[ASTAT_PRIMING];
    astat_set_occupancy(occupancy);
}

// Widened to 64 bits before multiplying: a difference such as 32767 - (-32768) = 65535 squares to
// 4,294,836,225, past the i32 range.
static u64 astat_square(i32 x) {
    return static_cast<u64>(static_cast<i64>(x) * x);
}

static u64 astat_abs(i32 x) {
    return static_cast<u64>(x < 0 ? -x : x);
}

static void astat_peak(u64& slot, u64 value) {
    if (value > slot) slot = value;
}

void astat_level(i16 left, i16 right) {
    u64* c = astat_stats.counters;
    ++c[ASTAT_LEVEL_COUNT];
    c[ASTAT_LEVEL_SUMSQ] += astat_square(left) + astat_square(right);
    astat_peak(c[ASTAT_LEVEL_PEAK], astat_abs(left));
    astat_peak(c[ASTAT_LEVEL_PEAK], astat_abs(right));
}

void astat_level_pair(i16 a_left, i16 a_right, i16 b_left, i16 b_right) {
    u64* c = astat_stats.counters;
    ++c[ASTAT_PAIR_COUNT];
    c[ASTAT_PAIR_SUMSQ_A] += astat_square(a_left) + astat_square(a_right);
    c[ASTAT_PAIR_SUMSQ_B] += astat_square(b_left) + astat_square(b_right);
    astat_peak(c[ASTAT_PAIR_PEAK_A], astat_abs(a_left));
    astat_peak(c[ASTAT_PAIR_PEAK_A], astat_abs(a_right));
    astat_peak(c[ASTAT_PAIR_PEAK_B], astat_abs(b_left));
    astat_peak(c[ASTAT_PAIR_PEAK_B], astat_abs(b_right));
}

void astat_difference(i16 a_left, i16 a_right, i16 b_left, i16 b_right) {
    u64* c = astat_stats.counters;
    const i32 dl = a_left - b_left;
    const i32 dr = a_right - b_right;
    // The first differing frame records its 1-based number: with frames 0 and 1 equal and frame 2
    // different, DIFF_COUNT is 2 there, so DIFF_FIRST becomes 3.
    if ((dl != 0 || dr != 0) && c[ASTAT_DIFF_MISMATCHES]++ == 0) c[ASTAT_DIFF_FIRST] = c[ASTAT_DIFF_COUNT] + 1;
    ++c[ASTAT_DIFF_COUNT];
    c[ASTAT_DIFF_SUMSQ] += astat_square(dl) + astat_square(dr);
    astat_peak(c[ASTAT_DIFF_PEAK], astat_abs(dl));
    astat_peak(c[ASTAT_DIFF_PEAK], astat_abs(dr));
}

void astat_flag_count(u32 flags) {
    ++astat_stats.counters[ASTAT_FLAG_CALLS];
    astat_stats.counters[ASTAT_FLAG_BITS] += static_cast<u64>(__builtin_popcount(flags));
}

void astat_split_sum(u64 first, u64 second) {
    ++astat_stats.counters[ASTAT_SPLIT_CALLS];
    astat_stats.counters[ASTAT_SPLIT_FIRST] += first;
    astat_stats.counters[ASTAT_SPLIT_SECOND] += second;
}

// Forgets the output decision first, then zeroes the whole block, indices and drop-run state
// included.
void astat_reset() {
    astat_output_forget();
    std::memset(static_cast<void*>(&astat_stats), 0, sizeof astat_stats);
}
