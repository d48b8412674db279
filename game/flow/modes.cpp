// The field modes.
#include "game/flow/flow.h"

void mode_dispatch(u8*, CpuRegs*) {}
