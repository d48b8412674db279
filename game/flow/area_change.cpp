// Area changes.
#include "game/flow/flow.h"

void area_change_task(u8*, CpuRegs*) {}
