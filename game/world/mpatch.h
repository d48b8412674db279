// Per-map tile patches: the changes a map's picture and cells get from the story and the date when
// the map is loaded (bank $81).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 MPATCH_BANK = 0x81;

// Runs the tile-patch handler of the map in w_map_id over w_bg_map_image and the map's cells. Does
// nothing yet.
void mpatch_run_for_map(u8* wram, CpuRegs* cpu);
