// Pieces shared between the sound unit's own files (not part of its contract).
#pragma once

#include "sound/apu.h"

// The timers' clocks from `timers_clock` up to (not including) `clock` (apu_clock.cpp).
void apu_timers_catch_up(ApuState* apu, u64 clock);

// Wait loops (apu_idle.cpp).
// Starts noting the bus accesses of a watched pass.
void apu_watch_start(ApuState* apu);
void apu_watch_stop(ApuState* apu);
// A plain-memory read during a watched pass.
void apu_watch_ram_read(ApuState* apu, u16 address);
// The sound CPU has proven a wait loop and its next pass begins at clock `next`: returns the clock
// after as many whole passes as stay the same before `bound` (no later than the next queued write
// and the end of the run), with their port reads counted.
u64 apu_idle_skip(ApuState* apu, u64 next, u64 bound);

// The DSP behind the sound CPU (apu_dsp.cpp).
// Starts a run whose DSP may lag until clock `end`, with its first sample due at `next`.
void apu_dsp_lazy_start(ApuState* apu, u64 next, u64 end);
// Catches the DSP up and ends the lag at the end of the run.
void apu_dsp_lazy_stop(ApuState* apu);
// Marks what the DSP touches from its next sample up to `dsp_until` (a stretch from there of
// at most APU_DSP_STRETCH samples, within the run).
void apu_dsp_guard(ApuState* apu);
// Makes every DSP sample due before `clock`.
void apu_dsp_run_to(ApuState* apu, u64 clock);
inline void apu_dsp_catch_up(ApuState* apu, u64 clock) {
    if (apu->dsp_lazy && apu->dsp_next < clock) apu_dsp_run_to(apu, clock);
}
// The lines marked for the register page and the boot ROM only, as outside a run with the DSP behind.
void apu_guard_clear(ApuState* apu);
// A DSP register write by the sound CPU at the current clock: the DSP catches up first, and what it
// touches is marked again when the write changes that.
void apu_dsp_write(ApuState* apu, u8 address, u8 value);
// A DSP register read by the sound CPU at the current clock.
u8 apu_dsp_read(ApuState* apu, u8 address);
