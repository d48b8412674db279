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
