// The player.
#include "game/farm/farm.h"

void player_update(u8*, CpuRegs*) {}

void player_free_play_update(u8*, CpuRegs*) {}
