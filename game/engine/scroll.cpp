// Scrolling tasks.
#include "game/engine/scroll.h"

void scroll_shake_tick(u8*, CpuRegs*) {}
