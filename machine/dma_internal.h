// What the DMA controller's files share among themselves.
#pragma once

#include "base/debug_line.h"
#include "base/types.h"
#include "machine/bus.h"
#include "ppu/ppu.h"

struct DmaController;
struct Machine;

// KORVAL_DMA_DEBUG, shared by the controller's debug lines.
extern DebugSwitch dma_debug;
// The picture processor's VRAM word address, for the debug lines and the VRAM observer.
u16 dma_ppu_vram_addr(const Machine* m);

// Who writes the B bus now (BUS_SOURCE_): the bus keeps it, and the picture processor is handed it
// for its register log.
inline void dma_set_source(u8 tag) {
    bus_source_tag = tag;
    ppu_clock.writer = tag;
}
