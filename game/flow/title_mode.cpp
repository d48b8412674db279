// The title screen's field-mode handler.
#include "game/flow/flow.h"

void mode_title_dispatch(u8*, CpuRegs*) {}
