// Map scrolling, the camera and the screen shake (bank $80).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

// Frame task 9: the screen shake. Does nothing yet.
void scroll_shake_tick(u8* wram, CpuRegs* cpu);
