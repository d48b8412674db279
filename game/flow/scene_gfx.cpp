// Fixed graphics of the scene loader.
#include "game/flow/scene.h"

void scene_gfx_set_load(u8*, CpuRegs*) {}
