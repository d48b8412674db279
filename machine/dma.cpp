#include "machine/dma.h"

#include <cstdlib>

DmaController* dma_create(Machine* machine) {
    auto* dma = static_cast<DmaController*>(std::calloc(1, sizeof(DmaController)));
    if (dma != nullptr) dma->machine = machine;
    return dma;
}

void dma_reset(DmaController* dma) {
    Machine* m = dma->machine;
    *dma = DmaController{};
    dma->machine = m;
}

u8 dma_reg_read(DmaController* dma, u16 addr) {
    return dma->regs[(addr - 0x4300) & 0x7F];
}

void dma_reg_write(DmaController* dma, u16 addr, u8 value) {
    dma->regs[(addr - 0x4300) & 0x7F] = value;
}

void dma_start(DmaController*, u8, bool) {}

bool dma_step(DmaController*) {
    return false;
}
