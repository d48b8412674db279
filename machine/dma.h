// DMA and HDMA controller.
//
// For now the controller only keeps its register bytes; no transfer moves data yet.
#pragma once

#include "base/types.h"

struct Machine;

struct DmaController {
    Machine* machine;
    u8 regs[0x80];  // $4300-$437F
};

DmaController* dma_create(Machine* machine);
void dma_reset(DmaController* dma);
u8 dma_reg_read(DmaController* dma, u16 addr);
void dma_reg_write(DmaController* dma, u16 addr, u8 value);
// $420B (hdma = false: arms general DMA) or $420C / frame start (hdma = true: sets the HDMA enables).
void dma_start(DmaController* dma, u8 value, bool hdma);
// One step of general DMA; returns whether general DMA is still busy.
bool dma_step(DmaController* dma);
