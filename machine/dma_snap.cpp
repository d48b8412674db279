// The DMA controller's 222-byte block of the machine state: eight 26-byte channels, then the
// general-DMA wait counter and busy flag. `hdma_pending` is not part of it.
#include "machine/dma.h"
#include "snap/cursor.h"

static void dma_serialize_channel(DmaChannel& ch, SnapCursor* cur) {
    snap_u8(cur, ch.b_addr);
    snap_pad(cur, 1);
    snap_u16(cur, ch.a_addr);
    snap_u8(cur, ch.a_bank);
    snap_pad(cur, 1);
    snap_u16(cur, ch.size);
    snap_u8(cur, ch.ind_bank);
    snap_pad(cur, 1);
    snap_u16(cur, ch.table_addr);
    snap_u8(cur, ch.line_counter);
    snap_u8(cur, ch.unused_reg);
    snap_u8(cur, ch.dma_armed);
    snap_u8(cur, ch.hdma_enabled);
    snap_u8(cur, ch.mode);
    snap_u8(cur, ch.fixed);
    snap_u8(cur, ch.decrement);
    snap_u8(cur, ch.indirect);
    snap_u8(cur, ch.from_b);
    snap_u8(cur, ch.dmap_bit5);
    snap_u8(cur, ch.do_transfer);
    snap_u8(cur, ch.terminated);
    snap_u8(cur, ch.unit_index);
    snap_pad(cur, 1);
    if (!cur->loading) return;
    // A state from a file may hold anything: keep every field that indexes a table in range.
    ch.mode &= 7;
    ch.unit_index &= 3;
    ch.dma_armed &= 1;
    ch.hdma_enabled &= 1;
    ch.fixed &= 1;
    ch.decrement &= 1;
    ch.indirect &= 1;
    ch.from_b &= 1;
    ch.dmap_bit5 &= 1;
    ch.do_transfer &= 1;
    ch.terminated &= 1;
}

void dma_serialize(DmaController* dma, SnapCursor* cur) {
    for (DmaChannel& ch : dma->channels) dma_serialize_channel(ch, cur);
    snap_pad(cur, 2);
    snap_i32(cur, dma->cycles);
    snap_u8(cur, dma->busy);
    snap_pad(cur, 7);
    if (cur->loading) {
        // The wait counter counts down by 2 to exactly 0: keep it even and small so that a damaged
        // value cannot make the next transfer spin.
        dma->cycles &= 0xFFFE;
        dma->busy &= 1;
    }
}
