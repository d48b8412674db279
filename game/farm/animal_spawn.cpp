// The animals' actors on entering an area.
#include "game/farm/animal.h"

void animal_spawn_on_area_entry(u8*, CpuRegs*) {}
