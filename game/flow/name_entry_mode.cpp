// The name-entry screen's field-mode handler.
#include "game/flow/flow.h"

void menu_input(u8*, CpuRegs*) {}
