// The animals' new day.
#include "game/farm/animal.h"

void animal_daily_update(u8*, CpuRegs*) {}
