// Game world: the actor table and its per-frame task.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u32 ACTOR_COUNT = 49;
constexpr u32 ACTOR_SIZE = 64;

// Frame task 10 (bank $84): steps the actors and their scripts. Does nothing yet.
void actor_task(u8* wram, CpuRegs* cpu);
// Bank $84: marks all 49 actor slots free (in-use byte 0, every other byte kept); slot 48 is left
// current (DP $CC-$CE) and x = 49.
void actor_clear_all(u8* wram, CpuRegs* cpu);
// Bank $84: a = actor slot 0-48, x = script group, y = script: frees and re-initialises the slot and
// starts the script. Does nothing yet.
void actor_spawn(u8* wram, CpuRegs* cpu);
// Bank $84: the same spawn for use while a script runs (the running script's pointers are kept).
// Does nothing yet.
void actor_spawn_from_script(u8* wram, CpuRegs* cpu);

// Puts the unit's process-wide values back to their start-up values (process_state.cpp).
void world_reset_process_state();
