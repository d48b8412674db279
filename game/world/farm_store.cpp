// The farm store: the farm's field kept while the player is elsewhere.
#include "game/world/world.h"

void map_farm_store_initial(u8*, CpuRegs*) {}
