// The text engine's per-frame task.
#include "game/flow/flow.h"

void text_task(u8*, CpuRegs*) {}
