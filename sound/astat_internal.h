// The process-wide statistics block, shared between the audio-statistics files.
#pragma once

#include "sound/astat.h"
#include "sound/dsp.h"

// What each sound port has seen.
struct AstatPortTracker {
    u8 pending;             // the CPU wrote a nonzero value the sound CPU has not read
    u8 written_since_read;  // the CPU wrote since the sound CPU's last logged read
    u8 last_spc_read;       // last value the sound CPU read
    u8 last_spc_write;      // last value the sound CPU wrote
    u8 spc_wrote;           // the sound CPU wrote since the CPU's last logged read
    u8 last_cpu_read;       // last value the CPU read
};

// Where the per-second lines go.
constexpr u8 ASTAT_OUT_UNDECIDED = 0;
constexpr u8 ASTAT_OUT_OFF = 1;
constexpr u8 ASTAT_OUT_ON = 2;

struct AudioStats {
    u64 counters[ASTAT_SLOTS];
    StereoFrame trace[ASTAT_TRACE_FRAMES];  // frame n of the DSP output at n mod 65,536
    AstatEvent events[ASTAT_EVENTS];        // write index: counters[ASTAT_EVENT_INDEX]
    AstatPortLogEntry port_log[ASTAT_PORT_LOG];
    u64 port_log_write;
    AstatHistoryRow history[ASTAT_HISTORY];  // write index: counters[ASTAT_HISTORY_INDEX]
    AstatPortTracker ports[4];
    u64 drop_run_event;  // event index of the drop run in progress
    u8 drop_run_open;
    u8 mode;
    u32 largest_read;
    u64 last_tick_ms;    // last per-second point
    std::FILE* out;
    u8 out_mode;         // ASTAT_OUT_*
    u8 header_printed;
    AstatTagFn tag_fn;
};

extern AudioStats astat_stats;

// What the machine handed (astat_set_machine_frame, astat_set_lock); kept apart from the block, so
// astat_reset leaves it.
struct AstatMachineLink {
    u32 frame;
    AstatLockFn lock;
    AstatLockFn unlock;
};
extern AstatMachineLink astat_machine;

// Appends an event; returns its index.
u64 astat_event_push(u8 kind, u32 value, u8 detail1, u8 detail2);
// Ends the drop run in progress, if any.
inline void astat_drop_run_end() {
    astat_stats.drop_run_open = 0;
}
// Sets the occupancy (and the high-water mark) of counter slot 14.
void astat_set_occupancy(u32 occupancy);
// The per-second point: a history row and, when asked for, the statistics line.
void astat_second(u64 now_ms);
// Closes a statistics file and forgets the output decision.
void astat_output_forget();
