// Map exits.
#include "game/flow/flow.h"

void exit_task(u8*, CpuRegs*) {}
