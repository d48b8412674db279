// The strip builder: which map entries go where in the two strips, the copy, and the queued
// transfers into the ring.
#include "game/engine/scroll.h"

#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "machine/rc.h"

namespace {

// The builder's four offsets: source and strip offset for w_strip_a, then for w_strip_b.
constexpr u32 DP_SRC_A = 0x7E007E, DP_BUF_A = 0x7E0080, DP_SRC_B = 0x7E0082, DP_BUF_B = 0x7E0084;
constexpr u16 STRIP_BYTES = 64;
constexpr u32 STRIP_A_SOURCE = 0x800746;  // the strips as the DMA reads them, through bank $80
constexpr u32 STRIP_B_SOURCE = 0x8007C6;
static_assert((STRIP_A_SOURCE & 0xFFFF) == (w_strip_a & 0xFFFF));
static_assert((STRIP_B_SOURCE & 0xFFFF) == (w_strip_b & 0xFFFF));

// One strip's entry: at a wrap of its strip offset the source skips the entries that belong to
// the other strip; then the word is copied and both offsets advance.
void scroll_strip_entry(u8* wram, CpuRegs* cpu, u32 ptr_place, u32 src_place, u32 buf_place,
                        u32 strip, u16 t, u16 u) {
    if (dp_rd16(wram, cpu, buf_place) == STRIP_BYTES) {
        dp_wr16(wram, cpu, buf_place, 0);
        dp_wr16(wram, cpu, src_place, static_cast<u16>(dp_rd16(wram, cpu, src_place) + u));
    }
    const u32 src = dp_rd24(wram, cpu, ptr_place) + dp_rd16(wram, cpu, src_place);
    const u16 buf = dp_rd16(wram, cpu, buf_place);
    // The strip offset is even and below 64 for every streaming position the set-ups make; keep
    // any other inside the strip.
    wram_wr16(wram, strip + (buf & (STRIP_BYTES - 2)), rc_read16(wram, src & 0xFFFFFF));
    dp_wr16(wram, cpu, src_place, static_cast<u16>(dp_rd16(wram, cpu, src_place) + t));
    dp_wr16(wram, cpu, buf_place, static_cast<u16>(buf + 2));
}

void scroll_queue_half(u8* wram, CpuRegs* cpu, u8 channel, u32 source, u16 vram, u8 vmain) {
    dp_wr8(wram, cpu, w_dmaq_channel, channel);
    dp_wr8(wram, cpu, w_dmaq_bbus, VDMA_BBUS_VRAM);
    dp_wr24(wram, cpu, w_src_ptr, source);
    cpu->a = vmain;
    cpu->x = vram;
    cpu->y = STRIP_BYTES;
    vdma_queue(wram, cpu);
}

}  // namespace

void scroll_strip_ptrs_set(u8* wram, CpuRegs* cpu, u16 a, u16 b, u16 c, u16 d) {
    dp_wr16(wram, cpu, DP_SRC_A, a);
    dp_wr16(wram, cpu, DP_BUF_A, b & 0xFF);
    dp_wr16(wram, cpu, DP_SRC_B, c);
    dp_wr16(wram, cpu, DP_BUF_B, d & 0xFF);
}

void scroll_row_ptrs_setup(u8* wram, CpuRegs* cpu) {
    // The window of 64 map columns starts at column c / 2 - 16 (or 0); the left screens take the
    // columns whose ring column is below 32.
    const u16 c = dp_rd16(wram, cpu, w_scroll_map_col);
    if (c < 32)
        scroll_strip_ptrs_set(wram, cpu, 0, 0, 0, 0);
    else if (c < 96)
        scroll_strip_ptrs_set(wram, cpu, c - 32, c - 32, 0, 0);
    else if (c < 160)
        scroll_strip_ptrs_set(wram, cpu, 128, 0, c - 96, c - 96);
    else if (c < 192)
        scroll_strip_ptrs_set(wram, cpu, c - 32, c - 160, 128, 0);
    // Further right the offsets of the last strip stay.
}

void scroll_col_ptrs_setup(u8* wram, CpuRegs* cpu) {
    // The window of 64 map rows starts at row d / 256 - 16 (or 0); the top screens take the rows
    // whose ring row is below 32.
    const u16 d = dp_rd16(wram, cpu, w_scroll_map_row);
    if (d < 0x1000)
        scroll_strip_ptrs_set(wram, cpu, 0, 0, 0, 0);
    else if (d < 0x3000)
        scroll_strip_ptrs_set(wram, cpu, d - 0x1000, 2 * ((d - 0x1000) >> 8), 0, 0);
    else if (d < 0x5000)
        scroll_strip_ptrs_set(wram, cpu, 0x4000, 0, d - 0x3000, 2 * ((d - 0x3000) >> 8));
    else if (d < 0x6000)
        scroll_strip_ptrs_set(wram, cpu, d - 0x1000, 2 * ((d - 0x5000) >> 8), 0x4000, 0);
}

void scroll_build_strip(u8* wram, CpuRegs* cpu, u16 t, u16 u) {
    for (u32 i = 0; i < 32; ++i) {
        scroll_strip_entry(wram, cpu, w_src_ptr, DP_SRC_A, DP_BUF_A, w_strip_a, t, u);
        scroll_strip_entry(wram, cpu, w_dst_ptr, DP_SRC_B, DP_BUF_B, w_strip_b, t, u);
    }
}

void scroll_queue_strip(u8* wram, CpuRegs* cpu, u16 offset, u16 distance, u8 vmain) {
    const u16 vram = static_cast<u16>(SCROLL_RING_VRAM + offset);
    scroll_queue_half(wram, cpu, 0, STRIP_A_SOURCE, vram, vmain);
    scroll_queue_half(wram, cpu, 1, STRIP_B_SOURCE, static_cast<u16>(vram + distance), vmain);
}
