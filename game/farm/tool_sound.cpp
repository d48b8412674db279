// Tool sounds.
#include "game/farm/tool_sound.h"

void tool_sound_update(u8*, CpuRegs*) {}

void tool_play_use_sound(u8*, CpuRegs*) {}
