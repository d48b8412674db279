// The picture processor: registers, ports and memories.
//
// For now the processor only keeps the last byte written to each of its registers; nothing is drawn.
#pragma once

#include "base/types.h"

struct PpuState {
    u8 reg_written[64];  // last byte written to $2100-$213F
};

// The machine's picture processor (the same record as Machine::ppu).
extern PpuState* ppu_current;

PpuState* ppu_create();
void ppu_reset(PpuState* ppu);
// reg is the low byte of the B-bus address ($00-$3F for $2100-$213F).
u8 ppu_read_reg(PpuState* ppu, u8 reg);
void ppu_write_reg(PpuState* ppu, u8 reg, u8 value);
