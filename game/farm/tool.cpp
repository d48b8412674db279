// Tools.
#include "game/farm/tool.h"

void tool_sound_update(u8*, CpuRegs*) {}

void tool_start_use(u8*, CpuRegs*) {}

void tool_apply_effect(u8*, CpuRegs*) {}

void tool_play_use_sound(u8*, CpuRegs*) {}
