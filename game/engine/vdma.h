// Video uploads and picture set-up: the V-blank DMA queue, its flush and the other transfers the
// V-blank work and the scene loaders start, the INIDISP shadow (forced blank and brightness), the
// PPU set-up of a scene, and the fixed-value fills of VRAM, OAM and CGRAM.
//
// All registers are written through the data bank (the game keeps it at a bank where $2100-$21FF,
// $4200-$421F and $4300-$437F are the I/O registers). The queue (DmaQueue, DP $27-$41) keeps one
// transfer per DMA channel: queuing programs the channel's registers at once and marks it pending;
// the flush sets each pending channel's VRAM or CGRAM address and starts the channels one by one.
// The bit of channel n is read from the game's table at $80:8B3C.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 VDMA_BANK = 0x80;
constexpr u8 VDMA_SPRITE_BANK = 0x85;          // vdma_sprite_tiles_upload
constexpr u32 VDMA_CHANNEL_BITS = 0x808B3C;    // 8 bytes: 1 << n for channel n
constexpr u32 VDMA_SETUP_TABLE = 0x808B44;     // 24 columns of 11 set-up values
constexpr u32 VDMA_FILL_SOURCE = 0x808424;     // byte every fill repeats
constexpr u32 VDMA_OAM_LOW_SOURCE = 0x808426;  // byte the OAM low table is filled with
constexpr u8 VDMA_BBUS_VRAM = 0x18;            // B-bus register of the VRAM data port
constexpr u8 VDMA_BBUS_CGRAM = 0x22;

// ---- The queue ----

// Channel DP $27, B-bus register DP $29, source w_src_ptr; y = byte count, x = VRAM word address or
// CGRAM index, a's low byte = VMAIN. Programs the channel, lowers w_dma_budget by the count (never
// below 0), marks it pending; a = the new pending mask (low byte), x = the channel, carry clear.
void vdma_queue(u8* wram, CpuRegs* cpu);
// Clears channel DP $27's pending bit; a = the new pending mask (low byte).
void vdma_unqueue(u8* wram, CpuRegs* cpu);
// x = VRAM word address, w_src_ptr = 8 source bytes: a 2x2 block of tile-map words on channels 6
// and 7 (4 bytes to x, 4 bytes to x + 32); w_src_ptr stays 4 higher.
void vdma_queue_block(u8* wram, CpuRegs* cpu);
// a = n, x = VRAM word address: the two halves of a glyph on channels 6 and 7, 16 * (n + 1) bytes
// each, to x and from 256 bytes further on to x + 128; w_src_ptr stays 256 higher.
void vdma_queue_glyph(u8* wram, CpuRegs* cpu);

// ---- Starting transfers ----

// Starts every pending channel alone, in channel order, after its VRAM or CGRAM address; empties
// the queue and writes $420B = 0. x = 8.
void vdma_flush(u8* wram, CpuRegs* cpu);
// Starts channel DP $27 at once and drops every pending transfer; x = the channel, carry clear.
void vdma_channel_run(u8* wram, CpuRegs* cpu);
// x = VRAM word address, y = byte count, DP $7E/$7F = offset: sends $7E:(offset + $2000) to VRAM on
// channel 0 at once (VMAIN $80). x and y are kept.
void vdma_vram_send(u8* wram, CpuRegs* cpu);
// Sends the sprite-tile upload list at w_spr_tile_uploads (6-byte records ended by a $FFFF word):
// per record two 64-byte transfers on channel 0. The list stays as it is; carry set.
void vdma_sprite_tiles_upload(u8* wram, CpuRegs* cpu);

// ---- INIDISP shadow (w_inidisp); each leaves the new value in a's low byte and keeps `p` ----

void vdma_blank_on(u8* wram, CpuRegs* cpu);
void vdma_blank_off(u8* wram, CpuRegs* cpu);
// a's low four bits = brightness; 0 is written as forced blank; bit 7 of the shadow is kept.
void vdma_brightness_set(u8* wram, CpuRegs* cpu);
// Forced blank at brightness 0 (reset only).
void vdma_display_off(u8* wram, CpuRegs* cpu);

// ---- PPU set-up ----

// One record of the set-up table: ROM column (bank $80), shadow (bank $7E), PPU register $21xx.
struct VdmaModeRecord {
    u16 column;
    u16 shadow;
    u16 reg;
};
// a's low byte = set-up number 0-10: the scene's picture-mode registers from the ROM table, each
// also kept in its shadow at $7E:19B7-$19E1; the tile-map and sprite-tile VRAM addresses at
// $7E:19E2-$19EB. Keeps `p`.
void vdma_ppu_mode_setup(u8* wram, CpuRegs* cpu);
// Applies one set-up record for the set-up number in x; a's low byte = the value.
void vdma_regs_write(u8* wram, CpuRegs* cpu, const VdmaModeRecord& record);

// ---- Fills (each writes $2100 = $80 and $4200 = 0 first, without touching w_inidisp) ----

void vdma_vram_clear(u8* wram, CpuRegs* cpu);    // all 65,536 bytes of VRAM
void vdma_oam_clear(u8* wram, CpuRegs* cpu);     // OAM
void vdma_cgram_clear(u8* wram, CpuRegs* cpu);   // CGRAM
// a = VRAM word address: 4,095 bytes from that word on.
void vdma_vram_fill_range(u8* wram, CpuRegs* cpu);
// Fixed-source DMA on channel 0 of `count` bytes from VDMA_FILL_SOURCE to B-bus register `reg` and
// the one after it.
void vdma_fill(u8* wram, CpuRegs* cpu, u8 reg, u16 count);
// Fixed-source DMA on channel 0 of `count` bytes from $80:84xx (xx = source_low) to OAMDATA.
void vdma_oam_fill(u8* wram, CpuRegs* cpu, u8 source_low, u16 count);
// Clears OAM, then sends the OAM buffer at once on channel 4 (low table count from DP $AF).
void vdma_oam_init(u8* wram, CpuRegs* cpu);
