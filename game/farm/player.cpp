// The player.
#include "game/farm/farm.h"

void player_update(u8*, CpuRegs*) {}
