// Play of the stand-in world on the real machine, for tests and benchmarks: the game's entries run
// whole, as the host's dispatch loop runs them, and every frame draws the picture, runs the sound
// unit for a frame (on a running clock, as the host's audio does) and hands the game the pad word.
// A watchdog ends a run that takes too many frames instead of hanging.
//
// The machine is the process's (test_machine_start over the stand-in image with its world); the
// caller starts it, then attaches the play to it.
#pragma once

#include <csetjmp>
#include <vector>

#include "base/types.h"
#include "machine/cpu.h"

constexpr u32 STANDIN_PLAY_WIDTH = 256, STANDIN_PLAY_HEIGHT = 224;
// Frames an entry may run past the end of a play before the watchdog ends it.
constexpr u32 STANDIN_PLAY_WATCHDOG_FRAMES = 1000;

struct StandinPlay {
    std::jmp_buf watchdog;
    u32 frames;          // frames drawn since the attach
    u32 frame_limit;     // past it the watchdog jumps out of the run
    u16 pad;             // held this frame
    double apu_target;   // the sound unit's clock target, growing by a frame's cycles each frame
    CpuRegs* cpu;
    void (*per_frame)(u32 frame);  // a test's own step at each frame (after the sound unit's), or null
    u32 picture[STANDIN_PLAY_WIDTH * STANDIN_PLAY_HEIGHT];
};
extern StandinPlay standin_play;

// Hooks the frame and the sound-port waits to the play (frames counted from 0, no per-frame step);
// detach unhooks.
void standin_play_attach(CpuRegs* cpu);
void standin_play_detach();
// Runs the game's entries, whole ones, until `frames` more frames have passed with `pad` held;
// false when the game went to an entry this build does not know or the watchdog ended an entry.
bool standin_play_run(u8* wram, u32 frames, u16 pad);
// Runs one routine of the game whole, as the host runs the reset; false when the watchdog ended it.
bool standin_play_call(u8* wram, RcRoutine routine);
// Plays frame by frame with `pad` held until `done()` holds; false when `frames` frames passed first
// or a frame's run failed.
template <typename F>
bool standin_play_until(u8* wram, F done, u32 frames, u16 pad = 0) {
    for (u32 f = 0; f < frames; ++f) {
        if (done()) return true;
        if (!standin_play_run(wram, 1, pad)) return false;
    }
    return done();
}
// The game's reset, up to the title; false when it did not get there.
bool standin_play_reset(u8* wram);
// The game's reset, then a new game in slot 0 played until it stands in the house (with the front
// end, whose introduction in the house asks for the player's name, on the name-entry screen); false
// when the reset did not reach the title or the play failed.
bool standin_play_new_game(u8* wram);
// An FNV-1a hash of the picture.
u32 standin_play_picture_hash();

// A state of the play taken between two runs of the in-game frame loop: the machine state and the
// CPU registers, as the host's state files keep them.
struct StandinPlayState {
    std::vector<u8> machine;
    CpuRegs regs;
};
// False when the game is not between two runs of the frame loop or the machine cannot be saved.
bool standin_play_save(StandinPlayState* out);
// Takes the state back and resumes at the frame loop, as the host does after a load.
bool standin_play_load(const StandinPlayState& state);
