// Spawning actors.
#include "game/world/world.h"

void actor_spawn(u8*, CpuRegs*) {}
void actor_spawn_from_script(u8*, CpuRegs*) {}
