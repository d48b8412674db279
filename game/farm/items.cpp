// Carried items.
#include "game/farm/farm.h"

// Three item routines that take the shared memory and registers and do nothing.
void item_task(u8*, CpuRegs*) {}

void item_lift_carried(u8*, CpuRegs*) {}

void item_load_graphics(u8*, CpuRegs*) {}
