// The sound unit: 64 KB of audio RAM shared by the sound CPU (sound/spc.h) and the DSP
// (sound/dsp.h), four 8-bit ports in each direction between the main CPU and the sound CPU, the
// sound CPU's register page $F0-$FF, three timers, the 64-byte boot ROM over $FFC0-$FFFF, and one
// 1,024,000 Hz clock that paces everything:
//
//   - a sound-CPU instruction of n cycles occupies n clocks (the first of them runs it whole);
//   - the DSP makes one stereo sample every 32 clocks;
//   - timers 0 and 1 tick every 128 clocks, timer 2 every 16.
//
// The unit has no time of its own: it moves only when apu_cycle is called. The main CPU writes the
// ports with apu_port_write and reads the answers straight out of `out_ports`.
//
// After apu_reset the first DSP sample and every timer's first tick fall on the first clock, and
// the boot ROM's first instruction runs on the eighth (`cycles_left` starts at 7).
#pragma once

#include "base/types.h"

struct SnapCursor;
struct SpcCore;
struct DspState;

constexpr u32 APU_CLOCK_HZ = 1024000;
constexpr u32 DSP_SAMPLE_CYCLES = 32;
constexpr u32 APU_QUEUE_LEN = 1024;
constexpr u16 APU_IPL_BASE = 0xFFC0;

// Bytes of the sound unit's own block in the machine state (ram up to the queue); the DSP's and the
// sound CPU's blocks follow it.
constexpr u64 APU_STATE_BLOCK_SIZE = 65576;
// Bytes of the buffer apu_queue_save and apu_queue_restore take.
constexpr u64 APU_QUEUE_SAVE_SIZE = 16433;

// The boot ROM seen at $FFC0-$FFFF while `ipl_visible` is set: clears the zero page, shows $AA/$BB
// on ports 0/1, waits for $CC, then takes blocks through the ports or jumps to a given address.
extern const u8 APU_IPL_ROM[64];

struct ApuTimer {
    u8 divider;  // clocks left to the next tick
    u8 counter;  // ticks since the last output step
    u8 target;   // $FA-$FC; 0 means 256 ticks
    u8 output;   // 4-bit, read and cleared at $FD-$FF
    u8 enabled;  // 0/1 ($F1 bits 0-2)
};
static_assert(sizeof(ApuTimer) == 5);

// A port write stamped with the unit clock at which it takes effect.
struct ApuPortWrite {
    u64 time;
    u8 port;  // 0-3
    u8 value;
    u8 filler[6];
};
static_assert(sizeof(ApuPortWrite) == 16);

// What one watched pass of a suspected sound-CPU wait loop touched (sound/spc.h, SpcIdle), noted by
// the bus while `active` is set; not saved.
constexpr u32 APU_IDLE_RAM_READS = 48;
struct ApuIdleWatch {
    u8 active;
    u8 spoiled;        // the pass wrote, pushed, read a DSP register or found a timer output set
    u8 timers_read;    // bit per timer whose output the pass read (0 each time)
    u8 ram_count;      // entries of ram_reads in use
    u32 port_reads[4]; // reads of each CPU-to-sound port
    u16 ram_reads[APU_IDLE_RAM_READS];  // plain memory read (opcodes and operands)
    u32 echo_start;    // audio RAM the DSP's echo may write from the pass's start on: echo_len
    u32 echo_len;      //   bytes from echo_start, wrapping
};

// Marks per 16-byte line of audio RAM: the sound CPU's accesses to a marked line take the bus's
// full path (spc_read / spc_write) instead of going straight to `ram`.
constexpr u32 APU_LINES = 4096;
constexpr u8 APU_LINE_REGS = 1;       // the register page $00F0-$00FF
constexpr u8 APU_LINE_IPL = 2;        // $FFC0-$FFFF, where the boot ROM may show for reads
constexpr u8 APU_LINE_DSP_READ = 4;   // the DSP writes here while it runs behind: reads catch it up
constexpr u8 APU_LINE_DSP_WRITE = 8;  // the DSP reads or writes here: writes catch it up
constexpr u8 APU_LINE_SLOW_READ = APU_LINE_REGS | APU_LINE_IPL | APU_LINE_DSP_READ;
constexpr u8 APU_LINE_SLOW_WRITE = APU_LINE_REGS | APU_LINE_DSP_WRITE;
// This line or the next has a slow-read mark: an instruction starting here (three bytes at most)
// may have a byte the bus must read on its full path.
constexpr u8 APU_LINE_CODE = 16;

struct ApuState {
    SpcCore* spc;            // owned
    DspState* dsp;           // owned; holds a pointer to `ram`
    u8 ram[65536];
    u8 ipl_visible;          // the boot ROM overlays $FFC0-$FFFF for reads
    u8 dsp_addr;             // DSP register address written through $F2
    u32 cycle;               // clocks since reset; a DSP sample whenever the low 5 bits are 0
    u8 in_ports[4];          // CPU-to-sound ports, read by the sound CPU at $F4-$F7
    u8 f8_f9[2];             // the plain registers $F8 and $F9
    u8 out_ports[4];         // sound-to-CPU ports, written at $F4-$F7, read by the CPU at $2140-$2143
    ApuTimer timers[3];
    u8 cycles_left;          // clocks left in the current sound-CPU instruction
    ApuPortWrite queue[APU_QUEUE_LEN];
    u32 queue_head;          // free-running; entry = index & (APU_QUEUE_LEN - 1)
    u32 queue_tail;
    u64 clock;               // clocks since reset (not saved)
    u64 sync_host_base;      // caller time at which the queue's time base was last set
    u64 sync_clock_base;     // `clock` at that moment
    u64 sync_host_last;      // caller time of the last queued write
    u64 queue_last_time;     // stamp of the last queued write
    u8 sync_valid;           // the time base is set
    // While apu_run runs, the timers are brought up to date only when the sound CPU touches
    // them (and at the end of the run): `timers_clock` is the clock their fields stand at.
    u8 timers_lazy;
    u64 timers_clock;
    u32 run_serial;          // apu_run calls so far: a watched pass must lie within one
    ApuIdleWatch watch;
    // During a long apu_run the DSP runs behind the sound CPU (apu_dsp.cpp): `dsp_next` is the
    // clock of its next sample not yet made. It catches up when the sound CPU touches a line of
    // audio RAM marked in `slow_lines` for it (what the DSP reads or writes up to `dsp_until`), a DSP
    // register whose value depends on it or that changes it, before a port event that the
    // statistics log, at `dsp_until` and at the end of the run.
    u8 dsp_lazy;
    u64 dsp_next;
    u64 dsp_until;
    u64 dsp_end;             // the end of the run
    u8 slow_lines[APU_LINES];  // APU_LINE_* bits per 16-byte line of audio RAM
};

// --- lifecycle (apu.cpp) ---

// The zeroed unit with its sound CPU and its DSP bound to `ram`; null when memory is short.
// apu_reset must follow before first use.
ApuState* apu_create();
void apu_free(ApuState* apu);
// Boot ROM visible, sound CPU at the boot ROM, DSP reset, RAM, registers, timers and ports cleared,
// queue emptied, clock 0, `cycles_left` 7.
void apu_reset(ApuState* apu);
// The main CPU writes a CPU-to-sound port (port & 3), at once.
void apu_port_write(ApuState* apu, u8 port, u8 value);

// --- the clock (apu_clock.cpp) ---

// One clock: due queued port writes, the sound CPU, the DSP every 32nd clock, the three timers.
void apu_cycle(ApuState* apu);
// Exactly `clocks` calls of apu_cycle, faster: the clocks between events are counted at once.
void apu_run(ApuState* apu, u64 clocks);
// Brings the timers up to the current clock inside apu_run (before the sound CPU reads or changes
// them); does nothing outside it, where they are always current.
void apu_timers_sync(ApuState* apu);

// --- the sound CPU's bus and register page (apu_regs.cpp) ---

// Register-page reads ($F0-$FF) have side effects (timer outputs are cleared, port reads are
// recorded); the boot ROM answers reads of $FFC0-$FFFF while visible.
u8 spc_read(ApuState* apu, u16 address);
// Every write reaches RAM (the register page and $FFC0-$FFFF included); $F1-$FC also act.
void spc_write(ApuState* apu, u16 address, u8 value);

// --- the port queue, for a caller that runs the unit against its own time line (apu_queue.cpp) ---

void apu_queue_clear(ApuState* apu);
u32 apu_queue_length(const ApuState* apu);
// Stamps a write made at caller time `host_time` (counted in unit clocks) with the clock at which
// apu_cycle applies it; stamps never decrease. False when APU_QUEUE_LEN writes are waiting.
bool apu_queue_write(ApuState* apu, u8 port, u8 value, u64 host_time);
// Copy the queue, its indices, `clock` and the time base to or from APU_QUEUE_SAVE_SIZE bytes.
void apu_queue_save(const ApuState* apu, u8* buffer);
void apu_queue_restore(ApuState* apu, const u8* buffer);
// Runs clocks until the queue is empty (true) or `max_clocks` clocks ran first (false).
bool apu_run_queue(ApuState* apu, u64 max_clocks);
// Runs clocks up to the unit time matching caller time `host_time` (and past every queued write
// due by then); false when `max_clocks` clocks ran first.
bool apu_run_to_time(ApuState* apu, u64 host_time, u64 max_clocks);

// --- boot ROM helpers (apu_ipl.cpp) ---

// Holds in_ports[port & 3] at `value` and runs clocks until the boot ROM's ready signature $AA/$BB
// shows on ports 0/1; false when `max_clocks` clocks ran without it.
bool apu_port_handshake(ApuState* apu, u8 port, u8 value, u64 max_clocks);
// Tells the waiting boot ROM to jump to `address` and runs clocks until it answers $CC on port 0;
// then clears the four CPU-to-sound ports. False when `max_clocks` clocks ran first.
bool apu_ipl_upload(ApuState* apu, u16 address, u64 max_clocks);

// --- machine state (apu_serialize.cpp) ---

// The unit's block (APU_STATE_BLOCK_SIZE bytes), then the DSP's, then the sound CPU's.
void apu_serialize(ApuState* apu, SnapCursor* cur);

// --- process-wide state (process_state.cpp) ---

// Puts the unit's process-wide values (the audio statistics, the sound CPU's trace) back to their
// start.
void sound_reset_process_state();
