// The V-blank DMA queue: one transfer per channel, programmed into the channel's registers at once.
#include "game/engine/eng_regs.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"

namespace {

constexpr u16 SITE_BLOCK_UPPER = 0x8AB9, SITE_BLOCK_LOWER = 0x8AD9;  // vdma_queue_block's calls
constexpr u16 SITE_GLYPH_UPPER = 0x8B0A, SITE_GLYPH_LOWER = 0x8B2D;  // vdma_queue_glyph's calls

// The table has 8 bytes, so the channel must be 0-7.
u8 vdma_channel_bit(u8* wram, u8 channel) {
    return rc_read8(wram, VDMA_CHANNEL_BITS + channel);
}

// One queued transfer to VRAM data with VMAIN $80 on `channel`, y bytes to x.
void vdma_queue_vram(u8* wram, CpuRegs* cpu, u16 site, u8 channel, u16 vram, u16 count) {
    // Every helper call sets the channel, the B-bus register and VMAIN afresh, so nothing carries
    // over from the previous queue call.
    dp_wr8(wram, cpu, w_dmaq_channel, channel);
    dp_wr8(wram, cpu, w_dmaq_bbus, VDMA_BBUS_VRAM);
    eng_set_a8(cpu, 0x80);
    cpu->x = vram;
    cpu->y = count;
    rc_call_short(wram, cpu, site, vdma_queue);
}

}  // namespace

void vdma_queue(u8* wram, CpuRegs* cpu) {
    const u8 n = dp_rd8(wram, cpu, w_dmaq_channel);
    // The address and VMAIN are kept per channel for vdma_channel_address to set just before the
    // channel starts.
    dp_wr16(wram, cpu, w_dmaq_dest + 2u * n, cpu->x);
    dp_wr8(wram, cpu, w_dmaq_vmain + n, static_cast<u8>(cpu->a));
    const u8 bbus = dp_rd8(wram, cpu, w_dmaq_bbus);
    const u16 base = static_cast<u16>(0x4300 + (n << 4));
    // VRAM data gets mode 1, which writes $2118 and $2119 in turn. Any other register gets mode 0,
    // a single register; CGRAM data at $2122 is one example.
    eng_io_write(wram, cpu, base + 0, bbus == VDMA_BBUS_VRAM ? 1 : 0);
    eng_io_write(wram, cpu, base + 1, bbus);
    const u32 src = dp_rd24(wram, cpu, w_src_ptr);
    eng_io_write(wram, cpu, base + 2, static_cast<u8>(src));
    eng_io_write(wram, cpu, base + 3, static_cast<u8>(src >> 8));
    eng_io_write(wram, cpu, base + 4, static_cast<u8>(src >> 16));
    eng_io_write16(wram, cpu, base + 5, cpu->y);
    const u16 count = static_cast<u16>(eng_io_read(wram, cpu, base + 5) |
                                       (eng_io_read(wram, cpu, base + 6) << 8));
    // The budget stops at 0: a wrapped budget would let the sprite-tile stream run past its list.
    const u16 budget = dp_rd16(wram, cpu, w_dma_budget);
    // For example, a budget of 300 with a count of 128 leaves 172, and a budget of 100 with a
    // count of 128 leaves 0.
    dp_wr16(wram, cpu, w_dma_budget, count > budget ? 0 : static_cast<u16>(budget - count));
    // Queuing the same channel twice replaces its registers and address while its one pending bit
    // stays set.
    const u8 pending = static_cast<u8>(dp_rd8(wram, cpu, w_dmaq_pending) | vdma_channel_bit(wram, n));
    dp_wr8(wram, cpu, w_dmaq_pending, pending);
    eng_set_a8(cpu, pending);
    cpu->x = n;
    cpu->flag_c = 0;
}

void vdma_unqueue(u8* wram, CpuRegs* cpu) {
    const u8 n = dp_rd8(wram, cpu, w_dmaq_channel);
    const u8 pending = static_cast<u8>(dp_rd8(wram, cpu, w_dmaq_pending) & ~vdma_channel_bit(wram, n));
    dp_wr8(wram, cpu, w_dmaq_pending, pending);
    eng_set_a8(cpu, pending);
}

void vdma_queue_block(u8* wram, CpuRegs* cpu) {
    const u16 vram = cpu->x;
    vdma_queue_vram(wram, cpu, SITE_BLOCK_UPPER, 6, vram, 4);
    // Only the low 16 bits of the source advance, so its bank byte stays. For example, x = $6000
    // sends 4 bytes to $6000 and the next 4 bytes to $6020, one tile-map row of 32 words further
    // on.
    dp_wr16(wram, cpu, w_src_ptr, static_cast<u16>(dp_rd16(wram, cpu, w_src_ptr) + 4));
    vdma_queue_vram(wram, cpu, SITE_BLOCK_LOWER, 7, static_cast<u16>(vram + 32), 4);
}

void vdma_queue_glyph(u8* wram, CpuRegs* cpu) {
    const u16 vram = cpu->x;
    // With an 8-bit accumulator, only a's low byte is taken as n.
    const u16 n = (cpu->p & CPU_P_M) ? static_cast<u16>(cpu->a & 0xFF) : cpu->a;
    const u16 extra = static_cast<u16>(16 * n);
    // 16 * n stays in DP $7E/$7F after the call.
    dp_wr16(wram, cpu, w_scratch, extra);
    const u16 count = static_cast<u16>(extra + 16);
    vdma_queue_vram(wram, cpu, SITE_GLYPH_UPPER, 6, vram, count);
    // This adds 1 to the source's high byte, 256 bytes further on, with no carry into the bank.
    // For example, n = 1 sends 32 bytes to x and 32 bytes from 256 further on to x + 128.
    dp_wr8(wram, cpu, w_src_ptr + 1, static_cast<u8>(dp_rd8(wram, cpu, w_src_ptr + 1) + 1));
    vdma_queue_vram(wram, cpu, SITE_GLYPH_LOWER, 7, static_cast<u16>(vram + 128), count);
}
