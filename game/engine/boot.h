// The game's power-on and restart routine.
#pragma once

#include <array>

#include "base/types.h"
#include "machine/cpu.h"

// One write of the reset's register list: register (bank $00), value, and a zero byte.
struct BootRegWrite {
    u16 reg;
    u8 value;
    u8 zero;
};
static_assert(sizeof(BootRegWrite) == 4);

// The console's initial register values, written in this order: interrupts, DMA and HDMA off first,
// then $4201-$421F, $2100-$213F (each write-twice register twice) and the work-RAM port.
extern const std::array<BootRegWrite, 117> BOOT_REG_INIT;
// The pad words cleared after work RAM (held, pressed, previous, released of pads 1 and 2).
extern const std::array<u16, 8> BOOT_PAD_CLEAR;

// Brings the console into a known state: registers, work RAM cleared, the sound program uploaded and
// started, VRAM, OAM and CGRAM cleared, the sprite bookkeeping reset, the diaries checked, the
// V-blank interrupt on and the screen black; leaves the title's entry $82:D75E in
// frame_next_address. Runs with the direct page at 0 and the stack at $1F00; the stack pointer it was
// given and the three bytes above it come back before it returns.
void boot_reset(u8* wram, CpuRegs* cpu);
