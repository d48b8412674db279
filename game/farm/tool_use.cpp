// Tool use.
#include "game/farm/tool_use.h"

// Neither parameter is named, so the body reads and writes no memory and no register.
void tool_start_use(u8*, CpuRegs*) {}

void tool_apply_effect(u8*, CpuRegs*) {}
