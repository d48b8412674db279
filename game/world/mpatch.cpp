// Per-map tile patches.
#include "game/world/mpatch.h"

void mpatch_run_for_map(u8*, CpuRegs*) {}
