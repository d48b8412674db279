/*
 * Provides ppu_current and a minimal PPU: zeroed creation, value reset, reads that return 0, and
 * writes kept per register index.
 */
#include "ppu/ppu.h"

#include <cstdlib>

PpuState* ppu_current = nullptr;

PpuState* ppu_create() {
    return static_cast<PpuState*>(std::calloc(1, sizeof(PpuState)));
}

void ppu_reset(PpuState* ppu) {
    *ppu = PpuState{};
}

u8 ppu_read_reg(PpuState*, u8) {
    return 0;
}

void ppu_write_reg(PpuState* ppu, u8 reg, u8 value) {
    ppu->reg_written[reg & 0x3F] = value;
}
