// The game's frame loop and the hand-over between translated code and the host's dispatch loop.
//
// Every top-level loop of the game is an entry routine: it runs its screen or step, stores the 24-bit
// ROM address of the next top-level loop in frame_next_address and returns. The host clears the word
// before each call and looks the stored address up in FRAME_ENTRY_TABLE; an address of 0 or one with
// no routine ends the program.
#pragma once

#include <array>

#include "base/types.h"
#include "machine/cpu.h"

constexpr u32 FRAME_LOOP_ADDRESS = 0x808083;   // the in-game frame loop
constexpr u32 FRAME_NAME_ENTRY_ADDRESS = 0x82E80C;  // the name-entry screen
constexpr u32 FRAME_TITLE_ADDRESS = 0x82D75E;  // the title, the first entry after reset
constexpr u16 FRAME_DMA_BUDGET = 0x1800;       // V-blank DMA bytes a frame may queue

// The 24-bit ROM address of the next top-level loop (bank in bits 16-23).
extern u32 frame_next_address;

// One top-level loop of the game; routine is null for loops this build does not know yet.
struct EntryPoint {
    u32 rom_address;
    RcRoutine routine;
};
extern const std::array<EntryPoint, 23> FRAME_ENTRY_TABLE;
// The record of `rom_address`, searched from the first; null when there is none.
const EntryPoint* frame_entry_find(u32 rom_address);

// A routine with the program bank its code lives in (pb during the call).
struct FarTask {
    u8 bank;
    RcRoutine routine;
};
// The 15 per-frame tasks of play, in the order they run.
extern const std::array<FarTask, 15> FRAME_TASK_TABLE;
// The 7 scene initialisers, run in order as long calls before a scene or the title is built.
extern const std::array<FarTask, 7> FRAME_INIT_TABLE;

// Entry $80:8083: waits for V-blank, refills the DMA budget and runs the 15 tasks (or leaves for the
// name-entry screen when bit 13 of w_state_flags asks for it); leaves $80:8083 or $82:E80C.
void frame_loop(u8* wram, CpuRegs* cpu);
// Runs the 15 tasks once for a caller whose first task call lies at `call_site` in its bank,
// without waiting, budget or flag.
void frame_tasks_run(u8* wram, CpuRegs* cpu, u16 call_site);
// Puts the game engine's process-wide values (frame_next_address) back to their start-up values.
void engine_reset_process_state();
