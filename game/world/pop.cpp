// Per-map population.
#include "game/world/pop.h"

void pop_run_for_map(u8*, CpuRegs*) {}
