// The clock.
#include "game/farm/farm.h"

void clock_tick(u8*, CpuRegs*) {}
