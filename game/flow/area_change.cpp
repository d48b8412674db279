// Area changes.
#include "game/flow/flow.h"

void area_change_task(u8*, CpuRegs*) {}

void area_change(u8*, CpuRegs*) {}
