// The INIDISP shadow: forced blank and brightness, written to $2100 with every change.
#include "game/engine/eng_regs.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"

namespace {

// Writes the shadow before $2100 and leaves the same byte in a's low byte, which is where the
// callers' shared result comes from.
void vdma_inidisp_set(u8* wram, CpuRegs* cpu, u8 value) {
    dp_wr8(wram, cpu, w_inidisp, value);
    eng_io_write(wram, cpu, 0x2100, value);
    eng_set_a8(cpu, value);
}

}  // namespace

void vdma_blank_on(u8* wram, CpuRegs* cpu) {
    vdma_inidisp_set(wram, cpu, static_cast<u8>(dp_rd8(wram, cpu, w_inidisp) | 0x80));
}

void vdma_blank_off(u8* wram, CpuRegs* cpu) {
    vdma_inidisp_set(wram, cpu, static_cast<u8>(dp_rd8(wram, cpu, w_inidisp) & 0x0F));
}

void vdma_brightness_set(u8* wram, CpuRegs* cpu) {
    u8 b = static_cast<u8>(cpu->a & 0x0F);
    // For example, a = 5 with shadow $8F gives $85, and a = $10 masks to 0 and writes $80.
    if (b == 0) b = 0x80;
    dp_wr8(wram, cpu, w_scratch, b);
    vdma_inidisp_set(wram, cpu, static_cast<u8>((dp_rd8(wram, cpu, w_inidisp) & 0x80) | b));
}

void vdma_display_off(u8* wram, CpuRegs* cpu) {
    // Zeroing the shadow first makes vdma_blank_on write exactly $80.
    dp_wr8(wram, cpu, w_inidisp, 0);
    vdma_blank_on(wram, cpu);
}
