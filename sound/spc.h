// The sound CPU: an SPC700 run by a plain interpreter. One spc_step fetches one instruction,
// executes it whole and returns the clocks it occupies; the sound unit's clock (apu_cycle) calls it
// whenever the previous instruction's clocks are used up.
//
// Every memory access, opcode and operand fetches included, goes through spc_read and spc_write
// (sound/apu.h), so the register page's side effects happen exactly as often as an instruction
// touches an address. Stores of a register or an immediate read their destination once before
// writing it (MOV dp,dp and MOV (X)+,A do not).
//
// Points where this core decides on its own: EI and DI take 2 clocks; DIV follows a plain
// 16-by-8-bit division (see spc_ops_math.h); SLEEP and STOP halt the core until the next
// reset, after which every step takes one clock and fetches nothing. There is no interrupt source,
// so the I and B flags are only stored.
//
// KORVAL_SPC_TRACE (set to anything, even empty) keeps the last 65,536 {pc, opcode} pairs and
// prints them to standard error when the core halts.
#pragma once

#include <cstdio>

#include "base/types.h"

struct ApuState;
struct SnapCursor;

// Wait-loop detection (sound/spc_idle.cpp), not saved. When an instruction takes pc back to where
// it took it before with the same registers, the next pass of that loop runs watched: the bus notes
// what it reads (sound/apu.h, ApuIdleWatch). A pass that wrote nothing, read only values that stay
// put for a while, and came back to its start with the same registers will repeat exactly, so the
// sound unit may count whole passes at once (apu_run).
constexpr u8 SPC_IDLE_NONE = 0;
constexpr u8 SPC_IDLE_SEEN = 1;      // `pc` and `regs` hold where a backward jump went
constexpr u8 SPC_IDLE_WATCHING = 2;  // a pass from `pc` is running watched
constexpr u8 SPC_IDLE_PROVEN = 3;    // the pass repeats; `period` clocks each
constexpr u32 SPC_IDLE_MAX_STEPS = 64;  // instructions in a watched pass, at most

struct SpcIdle {
    u8 phase;
    u8 rest;      // backward jumps to `pc` still to let by after a spoiled pass
    u16 pc;
    u8 regs[12];  // a, x, y, sp and the eight flags there
    u64 start;    // clock at which the watched pass began
    u32 serial;   // the sound unit's run count then
    u32 steps;    // instructions of the pass so far
    u32 period;   // clocks of a proven pass
};

struct SpcCore {
    ApuState* apu;  // the unit whose bus it uses (not owned)
    u8 a, x, y, sp; // stack at $0100 + sp
    u16 pc;
    u8 flag_c, flag_z, flag_v, flag_n, flag_i, flag_h, flag_p, flag_b;  // 0 or 1 each
    u8 halted;      // set by SLEEP or STOP
    u8 cycles;      // clocks of the instruction being executed
    // Marks per 16-byte line of audio RAM whose accesses take the bus's full path (spc_read /
    // spc_write): the unit's `slow_lines`, or every line while a pass runs watched so that every
    // access is seen.
    const u8* lines;
    SpcIdle idle;
};

// Bytes of the sound CPU's block in the machine state.
constexpr u64 SPC_STATE_BLOCK_SIZE = 15;
constexpr u32 SPC_TRACE_LEN = 65536;

// Clocks per opcode before the 2 added by a taken conditional branch.
// clang-format off
inline constexpr u8 SPC_CYCLES[256] = {
//  0  1  2  3  4  5  6  7  8  9  A  B  C  D   E  F
    2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 5, 4, 5, 4,  6, 8,  // 0
    2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 6, 5, 2, 2,  4, 6,  // 1
    2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 5, 4, 5, 4,  5, 4,  // 2
    2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 6, 5, 2, 2,  3, 8,  // 3
    2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 4, 4, 5, 4,  6, 6,  // 4
    2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 4, 5, 2, 2,  4, 3,  // 5
    2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 4, 4, 5, 4,  5, 5,  // 6
    2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 5, 5, 2, 2,  3, 6,  // 7
    2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 5, 4, 5, 2,  4, 5,  // 8
    2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 5, 5, 2, 2, 12, 5,  // 9
    2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 4, 4, 5, 2,  4, 4,  // A (EI: 2)
    2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 5, 5, 2, 2,  3, 4,  // B
    2, 8, 4, 5, 4, 5, 4, 7, 2, 5, 6, 4, 5, 2,  4, 9,  // C (DI: 2)
    2, 8, 4, 5, 5, 6, 6, 7, 4, 5, 5, 5, 2, 2,  6, 3,  // D
    2, 8, 4, 5, 3, 4, 3, 6, 2, 4, 5, 3, 4, 3,  4, 3,  // E
    2, 8, 4, 5, 4, 5, 5, 6, 3, 4, 5, 4, 2, 2,  4, 3,  // F
};
// clang-format on

// Bound to `apu`, everything else zero; null when memory is short.
SpcCore* spc_create(ApuState* apu);
void spc_free(SpcCore* core);
// Registers and flags 0, not halted, pc from the reset vector at $FFFE/$FFFF read through the bus
// ($FFC0 while the boot ROM is visible).
void spc_reset(SpcCore* core);
// Runs one instruction and returns its clocks (1 without fetching while halted).
u8 spc_step(SpcCore* core);
// Runs instructions back to back for the sound unit's clock: the first at unit clock `next`, each
// following one when the previous one's clocks are used up, while that clock is below `limit`;
// before each it sets the unit's `clock` to the instruction's first clock (`cycle`, which the bus
// does not read, follows by the time it returns).
// Returns the clock at which the next instruction is due. Stops early when the core halts, and when
// a watched pass proves a wait loop (idle.phase is then SPC_IDLE_PROVEN and the loop's next pass is
// due at the returned clock).
u64 spc_run(SpcCore* core, u64 next, u64 limit);
// spc_run takes runs of more than 64 clocks with the registers held in locals and shorter ones on
// the record; this one holds them in locals however short the run (the tests check it on single
// instructions).
u64 spc_run_in_locals(SpcCore* core, u64 next, u64 limit);
// Forgets a wait loop being watched or proven (the next backward jump starts over).
void spc_idle_cancel(SpcCore* core);
// Executes an already fetched opcode (pc past it); adds 2 to `cycles` for a taken conditional
// branch (spc_step sets `cycles` from the table first).
void spc_execute(SpcCore* core, u8 opcode);
// Memory-to-memory ADC and SBC: read the source, then the destination, write dst + src + C
// (SBC: dst + ~src + C) to the destination, with the flags of ADC.
void spc_adc_mem(SpcCore* core, u16 dst, u16 src);
void spc_sbc_mem(SpcCore* core, u16 dst, u16 src);
// The status word N V P B H I Z C (bit 7 down to bit 0).
u8 spc_psw(const SpcCore* core);
void spc_set_psw(SpcCore* core, u8 psw);
// The 15-byte block: a, x, y, sp, pc, the eight flags, halted.
void spc_serialize(SpcCore* core, SnapCursor* cur);
// Formatted print for the trace.
void spc_log(std::FILE* stream, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// The trace ring, process-wide.
struct SpcTraceEntry {
    u16 pc;
    u8 opcode;
};
struct SpcTrace {
    SpcTraceEntry entries[SPC_TRACE_LEN];
    u16 pos;     // next write position, wraps
    u32 count;   // entries held, stops at SPC_TRACE_LEN
    i8 enabled;  // -1: not looked up yet; else 0/1, from KORVAL_SPC_TRACE at the first step
};
extern SpcTrace spc_trace;
// Empties the ring and forgets the cached switch (process reset for tests).
void spc_trace_reset();
// Reads KORVAL_SPC_TRACE into `enabled`; spc_step does it once, at its first call.
void spc_trace_lookup();
void spc_trace_record(u16 pc, u8 opcode);
// The HALT line and the recorded entries, oldest first, to standard error; then the count restarts.
void spc_trace_dump(u16 pc, u8 opcode);
