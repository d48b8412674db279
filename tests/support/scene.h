// Busy pictures and sounds on the process's machine, built the way the game builds them (DMA and
// register writes through the bus), for frame tests and benchmarks.
#pragma once

#include "base/types.h"

struct Machine;

// A busy mode-1 picture: BG1 and BG2 (4 bits a pixel) and BG3 (2 bits) from pseudo-random tiles and
// maps, 64 sprites on screen, colour math on the sub screen, and HDMA on two channels (BG2's
// horizontal scroll every line, the fixed colour every line through an indirect table).
// Everything derives from `seed`.
void scene_busy_mode1(Machine* m, u32 seed);

// Eight voices playing looping square waves at different pitches, panned apart, main volume up.
void scene_eight_voices(Machine* m);
