// Tile-change sequences.
#include "game/world/world.h"

void tile_seq_task(u8*, CpuRegs*) {}
