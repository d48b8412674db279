// Audio statistics, traces and the WAV dump: one process-wide block that watches the sound path.
//
// It records every frame the DSP produces (and whether the ring had room for it), every read of the
// ring, every DSP register write and every value that crosses the four sound ports. It keeps 46
// counters, a trace of the last 65,536 output frames, a ring of the last 16,384 events, a log of the
// last 65,536 port transfers and a per-second history of 512 rows. Once a second of wall-clock time
// it writes a history row and, when KORVAL_AUDIO_STATS asks for it, one statistics line:
//   unset, empty or "0": nothing; "1": standard error; anything else: appended to that file.
// The traced frames can be written out as a WAV file.
//
// The block lives for the whole process; nothing in the program clears it (not a machine reset nor
// a state load), and it is not saved. Only the recorders and the per-second line are reached from the
// sound path; the read-out operations are there for tools and tests.
#pragma once

#include <cstdio>

#include "base/types.h"

struct StereoFrame;

enum AstatPortKind : u8 {
    ASTAT_PORT_CPU_WRITE = 0,  // the main CPU wrote a port
    ASTAT_PORT_CPU_READ = 1,   // the main CPU read a port
    ASTAT_PORT_SPC_READ = 2,   // the sound CPU read $F4-$F7
    ASTAT_PORT_SPC_WRITE = 3,  // the sound CPU wrote $F4-$F7
    ASTAT_PORT_GENERIC = 4,    // any other port event
};

// Counter slots.
constexpr u32 ASTAT_SLOTS = 46;
constexpr u32 ASTAT_PRODUCED = 0;
constexpr u32 ASTAT_PROD_CPU = 1;         // produced while the mode byte is 1
constexpr u32 ASTAT_PROD_AUDIO = 2;       // produced while the mode byte is 2
constexpr u32 ASTAT_DROPPED = 3;          // frames not stored because the ring was full
constexpr u32 ASTAT_DROP_RUNS = 4;        // runs of consecutive drops
constexpr u32 ASTAT_DROPPED_AUDIBLE = 5;  // dropped frames with a channel beyond +-256
constexpr u32 ASTAT_CONSUMED = 6;         // frames taken by ring reads
constexpr u32 ASTAT_ADDED = 7;            // frames of the add-frames recorder
constexpr u32 ASTAT_UNDERFLOWS = 8;
constexpr u32 ASTAT_PRIMING = 9;
constexpr u32 ASTAT_MISSING = 10;         // frames missing at underflows
constexpr u32 ASTAT_CONSUME_CALLS = 11;
constexpr u32 ASTAT_DSP_WRITES = 12;
constexpr u32 ASTAT_KON_WRITES = 13;      // KON writes with a nonzero value
constexpr u32 ASTAT_OCCUPANCY = 14;       // low 32 bits: high-water mark; high 32 bits: occupancy
constexpr u32 ASTAT_EVENT_INDEX = 15;     // event ring write index
constexpr u32 ASTAT_HISTORY_INDEX = 16;   // history write index
constexpr u32 ASTAT_FLAG_CALLS = 17;      // flag-count recorder: calls
constexpr u32 ASTAT_FLAG_BITS = 18;       //   and flags seen set
constexpr u32 ASTAT_SPLIT_CALLS = 19;     // split-sum recorder: calls
constexpr u32 ASTAT_SPLIT_FIRST = 20;     //   and the totals of its two parts
constexpr u32 ASTAT_SPLIT_SECOND = 21;
constexpr u32 ASTAT_PORT_EVENTS = 22;     // generic port recorder
constexpr u32 ASTAT_SPC_READS = 23;
constexpr u32 ASTAT_SPC_READS_LOGGED = 24;
constexpr u32 ASTAT_SPC_WRITES = 25;
constexpr u32 ASTAT_CPU_READS_LOGGED = 26;
constexpr u32 ASTAT_CPU_OVERWRITES = 27;  // 27-30: CPU writes over a nonzero value not yet read
constexpr u32 ASTAT_LEVEL_COUNT = 31;     // level recorder: frames, sum of squares, peak
constexpr u32 ASTAT_LEVEL_SUMSQ = 32;
constexpr u32 ASTAT_LEVEL_PEAK = 33;
constexpr u32 ASTAT_PAIR_COUNT = 34;      // level-pair recorder: frames, sums of squares, peaks
constexpr u32 ASTAT_PAIR_SUMSQ_A = 35;
constexpr u32 ASTAT_PAIR_SUMSQ_B = 36;
constexpr u32 ASTAT_PAIR_PEAK_A = 37;
constexpr u32 ASTAT_PAIR_PEAK_B = 38;
constexpr u32 ASTAT_DIFF_COUNT = 39;      // difference recorder: frames, sum of squares, peak,
constexpr u32 ASTAT_DIFF_SUMSQ = 40;      //   frames that differ, first differing frame + 1
constexpr u32 ASTAT_DIFF_PEAK = 41;
constexpr u32 ASTAT_DIFF_MISMATCHES = 42;
constexpr u32 ASTAT_DIFF_FIRST = 43;      // 44, 45: not used

constexpr u32 ASTAT_TRACE_FRAMES = 65536;
constexpr u32 ASTAT_EVENTS = 16384;
constexpr u32 ASTAT_PORT_LOG = 65536;
constexpr u32 ASTAT_HISTORY = 512;

// Event kinds.
constexpr u8 ASTAT_EV_DSP_WRITE = 1;  // details: register, value
constexpr u8 ASTAT_EV_DROP_RUN = 2;   // value: frames dropped in the run
constexpr u8 ASTAT_EV_RING_READ = 3;  // value: frames left
constexpr u8 ASTAT_EV_PORT = 4;       // kinds 4-8: details port, value; value = the machine's frame count
constexpr u8 ASTAT_EV_SPC_READ = 5;
constexpr u8 ASTAT_EV_SPC_WRITE = 6;
constexpr u8 ASTAT_EV_CPU_READ = 7;
constexpr u8 ASTAT_EV_CPU_WRITE = 8;

struct AstatEvent {
    u64 frame;  // frames produced at the time
    u32 value;
    u8 kind;
    u8 detail1;
    u8 detail2;
    u8 mode;
};
static_assert(sizeof(AstatEvent) == 16);

#pragma pack(push, 4)
struct AstatPortLogEntry {
    u64 frame;          // frames produced at the time
    u32 machine_frame;  // the machine's frame count
    u16 tag;            // from the tag callback, else 0
    u16 extra;
    u8 kind;            // ASTAT_EV_PORT..ASTAT_EV_CPU_WRITE
    u8 port;
    u8 value;
    u8 zero;
};
#pragma pack(pop)
static_assert(sizeof(AstatPortLogEntry) == 20);

struct AstatHistoryRow {
    u64 ms;
    u64 produced;
    u64 dropped;
    u64 consumed;
    u32 occupancy;
    u32 zero;
};
static_assert(sizeof(AstatHistoryRow) == 40);

// Fills a port-log entry's tag and extra (kind, port, value in).
using AstatTagFn = void (*)(u8 kind, u8 port, u8 value, u16* tag, u16* extra);
using AstatLockFn = void (*)();

// What the machine hands the statistics: its frame count, which stamps the port log (handed after
// every frame), and the lock taken around the snapshot copies (null: none).
void astat_set_machine_frame(u32 frame);
void astat_set_lock(AstatLockFn lock, AstatLockFn unlock);

// Recorders of the sound path.
// Every frame the DSP produces: its values, whether the ring was full, the frames waiting after it.
void astat_sample(i16 left, i16 right, bool dropped, u32 occupancy);
// `count` frames that all went into the ring, which held `waiting` before them: the same as
// astat_sample for each in turn (the frames waiting after frame i are waiting + i + 1).
void astat_samples(const StereoFrame* frames, u32 count, u32 waiting);
// Every DSP register write.
void astat_dsp_write(u8 reg, u8 value);
// A ring read that took `taken` frames starting with frame `first_frame`, leaving `left`.
void astat_consume(u32 first_frame, u32 taken, u32 left);
// A value crossing a sound port (port & 3).
void astat_port_event(AstatPortKind kind, u8 port, u8 value);
// Would astat_port_event(kind, port, value) now log the transfer (with the frames made so far)?
bool astat_port_logs(AstatPortKind kind, u8 port, u8 value);
// `count` reads of a port by the sound CPU that all find `value`: the same as `count` calls of
// astat_port_event(ASTAT_PORT_SPC_READ, port, value).
void astat_port_reads(u8 port, u8 value, u64 count);

// Further recorders.
void astat_set_mode(u8 mode);
void astat_add_frames(u32 frames, u32 occupancy);
void astat_underflow(u32 missing, u32 occupancy);
void astat_priming(u32 occupancy);
void astat_level(i16 left, i16 right);
void astat_level_pair(i16 a_left, i16 a_right, i16 b_left, i16 b_right);
void astat_difference(i16 a_left, i16 a_right, i16 b_left, i16 b_right);
void astat_flag_count(u32 flags);
void astat_split_sum(u64 first, u64 second);
void astat_set_tag_callback(AstatTagFn fn);

// Clocks: milliseconds since boot (coarse, cheap enough to read every sample) and a high-resolution
// count in nanoseconds.
u64 astat_ticks_ms();
u64 astat_now_ns();

// Read-out.
// The largest single ring read seen, at least 534.
u32 astat_request_size();
void astat_snapshot_counts(u64* produced, u64* consumed);
void astat_snapshot_counters(u64 out[ASTAT_SLOTS]);
// Events from index `from` (no earlier than the oldest still held), at most `max`; returns the
// number copied and sets *next to the index after the last one.
u32 astat_snapshot_events(u64 from, AstatEvent* out, u32 max, u64* next);
// Port-log entries likewise, also giving the oldest index held.
u32 astat_snapshot_port_log(u64 from, AstatPortLogEntry* out, u32 max, u64* oldest, u64* next);
// History rows likewise.
u32 astat_snapshot_history(u64 from, AstatHistoryRow* out, u32 max, u64* next);

// Writes traced frames as a 16-bit stereo WAV file: up to `frames_wanted` (0: all held, at most
// 65,536) from frame `first_frame` (a first frame with the top bit set: the oldest held). 0 on
// success with *first_out and *count_out set; -1 with a message on standard error otherwise.
i32 audio_trace_dump_wav(const char* path, u64 first_frame, u64 frames_wanted, u64* first_out,
                         u64* count_out);

// Formatted print to `stream`.
void astat_log(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Clears the block and forgets the output decision (closing a statistics file), so that the next
// per-second point reads KORVAL_AUDIO_STATS again. The program never calls it; tests do, to start
// from a clean block.
void astat_reset();
