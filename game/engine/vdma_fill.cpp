// Fixed-value fills of VRAM, OAM and CGRAM by DMA on channel 0, and the OAM start-up upload.
#include "game/engine/eng_regs.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"

namespace {

// Forced blank and every interrupt off, leaving w_inidisp as it is.
void vdma_fill_prepare(u8* wram, CpuRegs* cpu) {
    eng_io_write(wram, cpu, 0x2100, 0x80);
    eng_io_write(wram, cpu, 0x4200, 0x00);
}

// Mode bit 3 holds the A-bus address, so every byte sent is the one source byte. Writing $420B = 1
// starts channel 0 alone, and the CPU waits until the transfer ends.
void vdma_channel0_fixed(u8* wram, CpuRegs* cpu, u8 mode, u8 reg, u32 source, u16 count) {
    eng_io_write(wram, cpu, 0x4300, mode);
    eng_io_write(wram, cpu, 0x4301, reg);
    eng_io_write16(wram, cpu, 0x4302, static_cast<u16>(source));
    eng_io_write(wram, cpu, 0x4304, static_cast<u8>(source >> 16));
    // A count of 0 means 65,536 bytes to the DMA unit. vdma_vram_clear relies on this to cover all
    // 32,768 VRAM words.
    eng_io_write16(wram, cpu, 0x4305, count);
    eng_io_write(wram, cpu, 0x420B, 0x01);
}

// Channel 4 sends `count` bytes of the OAM buffer from `source` to OAMDATA.
void vdma_oam_send(u8* wram, CpuRegs* cpu, u32 source, u16 count) {
    eng_io_write(wram, cpu, 0x4340, 0x00);
    eng_io_write(wram, cpu, 0x4341, 0x04);
    eng_io_write16(wram, cpu, 0x4342, static_cast<u16>(source));
    eng_io_write(wram, cpu, 0x4344, static_cast<u8>(source >> 16));
    eng_io_write16(wram, cpu, 0x4345, count);
    eng_io_write(wram, cpu, 0x420B, 0x10);
}

}  // namespace

void vdma_fill(u8* wram, CpuRegs* cpu, u8 reg, u16 count) {
    // Mode 1 (the register pair in turn) with the source address fixed.
    vdma_channel0_fixed(wram, cpu, 0x09, reg, VDMA_FILL_SOURCE, count);
}

void vdma_oam_fill(u8* wram, CpuRegs* cpu, u8 source_low, u16 count) {
    // Mode $08 writes one register with a fixed source, and B-bus $04 is OAMDATA. vdma_oam_init
    // passes the low bytes of VDMA_OAM_LOW_SOURCE and VDMA_FILL_SOURCE, so both sources lie within
    // $80:8400-$84FF.
    vdma_channel0_fixed(wram, cpu, 0x08, 0x04, 0x808400u | source_low, count);
}

void vdma_vram_clear(u8* wram, CpuRegs* cpu) {
    vdma_fill_prepare(wram, cpu);
    eng_io_write(wram, cpu, 0x2115, 0x80);
    eng_io_write16(wram, cpu, 0x2116, 0x0000);
    vdma_fill(wram, cpu, VDMA_BBUS_VRAM, 0);
}

void vdma_oam_clear(u8* wram, CpuRegs* cpu) {
    vdma_fill_prepare(wram, cpu);
    eng_io_write16(wram, cpu, 0x2102, 0x0000);
    vdma_fill(wram, cpu, 0x04, 1087);
}

void vdma_cgram_clear(u8* wram, CpuRegs* cpu) {
    vdma_fill_prepare(wram, cpu);
    eng_io_write16(wram, cpu, 0x2121, 0x0000);
    vdma_fill(wram, cpu, VDMA_BBUS_CGRAM, 1023);
}

// The VRAM address is set before vdma_fill_prepare, which does not touch $2116. Mode 1 alternates
// $2118 and $2119, and VMAIN $80 steps the address after each $2119 write, so 4,095 bytes fill
// 2,047 words plus one low byte.
void vdma_vram_fill_range(u8* wram, CpuRegs* cpu) {
    eng_io_write16(wram, cpu, 0x2116, cpu->a);
    vdma_fill_prepare(wram, cpu);
    eng_io_write(wram, cpu, 0x2115, 0x80);
    vdma_fill(wram, cpu, VDMA_BBUS_VRAM, 0x0FFF);
}

// Unlike the clears, this neither forces blank nor turns interrupts off. $2102 = $0100 addresses
// the high table, which starts at OAM byte 512.
void vdma_oam_init(u8* wram, CpuRegs* cpu) {
    eng_io_write16(wram, cpu, 0x2102, 0x0000);
    vdma_oam_fill(wram, cpu, static_cast<u8>(VDMA_OAM_LOW_SOURCE), 512);
    eng_io_write16(wram, cpu, 0x2102, 0x0100);
    vdma_oam_fill(wram, cpu, static_cast<u8>(VDMA_FILL_SOURCE), 32);
    eng_io_write16(wram, cpu, 0x2102, 0x0000);
    // The buffer is sent over the fills from the start of OAM. Only DP $AF bytes of the low table
    // are sent, so the low-table bytes past that count keep the fill byte.
    vdma_oam_send(wram, cpu, w_oam_buffer, dp_rd16(wram, cpu, 0x7E00AF));
    eng_io_write16(wram, cpu, 0x2102, 0x0100);
    vdma_oam_send(wram, cpu, w_oam_high_table, 32);
}
