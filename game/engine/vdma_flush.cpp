// Starting prepared transfers: the queue's flush, one channel at once, a work-RAM block to VRAM, and
// the sprite-tile upload list.
#include "game/engine/eng_regs.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"

namespace {

constexpr u16 SITE_SEND_QUEUE = 0x8C8E, SITE_SEND_RUN = 0x8C91;  // vdma_vram_send's calls

// The VRAM or CGRAM address of queued channel n, as the channel's B-bus register asks.
void vdma_channel_address(u8* wram, CpuRegs* cpu, u8 n) {
    // Channel n's registers start at $43n0; for example, channel 6 starts at $4360. $43n1 still
    // holds the B-bus register vdma_queue wrote, and that register decides whether a VRAM or a
    // CGRAM address is set.
    const u16 base = static_cast<u16>(0x4300 + (n << 4));
    const u16 dest = dp_rd16(wram, cpu, w_dmaq_dest + 2u * n);
    if (eng_io_read(wram, cpu, base + 1) == VDMA_BBUS_VRAM) {
        eng_io_write(wram, cpu, 0x2115, dp_rd8(wram, cpu, w_dmaq_vmain + n));
        eng_io_write16(wram, cpu, 0x2116, dest);
    } else {
        // Only the low byte of the stored address reaches CGADD, and VMAIN is left as it is.
        eng_io_write(wram, cpu, 0x2121, static_cast<u8>(dest));
    }
}

}  // namespace

void vdma_flush(u8* wram, CpuRegs* cpu) {
    for (u8 n = 0; n < 8; ++n) {
        // Each pending channel gets its own $420B write, so its address is set just before it
        // runs. For example, pending $C0 starts channel 6, then channel 7.
        if (!((dp_rd8(wram, cpu, w_dmaq_pending) >> n) & 1)) continue;
        vdma_channel_address(wram, cpu, n);
        eng_io_write(wram, cpu, 0x420B, static_cast<u8>(1 << n));
    }
    dp_wr8(wram, cpu, w_dmaq_pending, 0);
    eng_io_write(wram, cpu, 0x420B, 0);
    cpu->x = 8;
}

void vdma_channel_run(u8* wram, CpuRegs* cpu) {
    const u8 n = dp_rd8(wram, cpu, w_dmaq_channel);
    vdma_channel_address(wram, cpu, n);
    // Only channel n starts, but the whole pending mask is cleared. Other queued channels keep
    // their programmed registers, yet the next flush will not start them.
    eng_io_write(wram, cpu, 0x420B, rc_read8(wram, VDMA_CHANNEL_BITS + n));
    dp_wr8(wram, cpu, w_dmaq_pending, 0);
    eng_io_write(wram, cpu, 0x420B, 0);
    cpu->x = n;
    cpu->flag_c = 0;
}

void vdma_vram_send(u8* wram, CpuRegs* cpu) {
    const u16 saved_x = cpu->x, saved_y = cpu->y;
    dp_wr8(wram, cpu, w_dmaq_channel, 0);
    dp_wr8(wram, cpu, w_dmaq_bbus, VDMA_BBUS_VRAM);
    dp_wr8(wram, cpu, w_src_ptr + 0, dp_rd8(wram, cpu, w_scratch + 0));
    // Only the high byte gets $20, so the source is $7E:(offset + $2000); for example, offset
    // $1234 reads from $7E:3234.
    dp_wr8(wram, cpu, w_src_ptr + 1, static_cast<u8>(dp_rd8(wram, cpu, w_scratch + 1) + 0x20));
    dp_wr8(wram, cpu, w_src_ptr + 2, 0x7E);
    // $80 is the VMAIN that vdma_queue stores for channel 0.
    eng_set_a8(cpu, 0x80);
    rc_call_short(wram, cpu, SITE_SEND_QUEUE, vdma_queue);
    // vdma_queue programs channel 0 and marks it pending, and vdma_channel_run then starts it at
    // once and clears every pending bit.
    rc_call_short(wram, cpu, SITE_SEND_RUN, vdma_channel_run);
    cpu->y = saved_y;
    cpu->x = saved_x;
}

void vdma_sprite_tiles_upload(u8* wram, CpuRegs* cpu) {
    // VMAIN and the channel's mode and register are set once for the whole list. Each transfer
    // then changes only its address, count and bank.
    eng_io_write(wram, cpu, 0x2115, 0x80);
    eng_io_write(wram, cpu, 0x4300, 0x01);
    eng_io_write(wram, cpu, 0x4301, VDMA_BBUS_VRAM);
    u32 i = 0;
    dp_wr16(wram, cpu, w_spr_upload_index, 0);
    // The list ends at its $FFFF word; a list without one ends where the index would wrap.
    while (i <= 0xFFFF) {
        const u32 entry = w_spr_tile_uploads + i;
        const u16 source = rc_read16(wram, entry);
        if (source == 0xFFFF) break;
        const u8 bank = rc_read8(wram, entry + 2);
        // Record bytes 0-1 hold the source, byte 2 the bank and bytes 4-5 the VRAM word address.
        // Byte 3 is not read.
        const u16 vram = rc_read16(wram, entry + 4);
        for (u16 k = 0; k < 2; ++k) {
            // The second half goes 256 words further in VRAM and 512 bytes further in the source.
            // For example, source $8000 with VRAM $4000 sends $8000 to $4000, then $8200 to $4100.
            eng_io_write16(wram, cpu, 0x2116, static_cast<u16>(vram + 256 * k));
            eng_io_write16(wram, cpu, 0x4302, static_cast<u16>(source + 512 * k));
            // The count and bank are written again for every transfer because a finished transfer
            // leaves the count at 0.
            eng_io_write(wram, cpu, 0x4305, 64);
            eng_io_write(wram, cpu, 0x4306, 0);
            eng_io_write(wram, cpu, 0x4304, bank);
            eng_io_write(wram, cpu, 0x420B, 0x01);
        }
        i += 6;
        // The index is stored after each record, so it ends at the terminator's offset; for
        // example, it is 12 after two records.
        dp_wr16(wram, cpu, w_spr_upload_index, static_cast<u16>(i));
    }
    cpu->flag_c = 1;
}
