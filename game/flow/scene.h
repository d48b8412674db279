// The scene loader's fixed graphics.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 SCENE_BANK = 0x80;

// a = panel number, y = variant (0 or not 0): draws the tile block of an empty diary panel into
// VRAM at once. Does nothing yet.
void scene_gfx_set_load(u8* wram, CpuRegs* cpu);
