// The LZSS unpacker.
#include "game/engine/lz.h"

#include <algorithm>
#include <cstring>

#include "game/engine/wram_map.h"
#include "machine/rc.h"

namespace {

// These scratch words are the direct-page state listed in lz.h.
constexpr u32 LZ_LEFT = w_scratch + 0x0;    // DP $7E
constexpr u32 LZ_FLAGS = w_scratch + 0x2;   // DP $80
constexpr u32 LZ_COUNT = w_scratch + 0x4;   // DP $82
constexpr u32 LZ_WRITE = w_scratch + 0x6;   // DP $84
constexpr u32 LZ_READ = w_scratch + 0x8;    // DP $86
constexpr u32 LZ_REF_LEFT = w_scratch + 0xA;  // DP $88
constexpr u16 LZ_RING_MASK = 0x07FF;
constexpr u16 LZ_RING_START = 0x07DE;

// A long pointer moved on by one within its bank.
void lz_advance(u8* wram, const CpuRegs* cpu, u32 ptr_place, u32 ptr) {
    // Only the low word is stored, so the bank byte stays and the pointer wraps within its bank:
    // $7F:FFFF becomes $7F:0000.
    dp_wr16(wram, cpu, ptr_place, static_cast<u16>(ptr + 1));
}

}  // namespace

u8 lz_get_byte(u8* wram, CpuRegs* cpu) {
    const u32 src = dp_rd24(wram, cpu, w_src_ptr);
    const u8 b = rc_read8(wram, src);
    lz_advance(wram, cpu, w_src_ptr, src);
    return b;
}

// The output byte is written first and the count decremented next. The last byte never reaches the
// ring. A count of 0 on entry would wrap to $FFFF, which is why lz_decompress_within guards length
// 0.
bool lz_put_byte(u8* wram, CpuRegs* cpu, u8 b) {
    const u32 dst = dp_rd24(wram, cpu, w_dst_ptr);
    rc_write8(wram, dst, b);
    lz_advance(wram, cpu, w_dst_ptr, dst);
    const u16 left = static_cast<u16>(dp_rd16(wram, cpu, LZ_LEFT) - 1);
    dp_wr16(wram, cpu, LZ_LEFT, left);
    if (left == 0) return false;
    const u16 pos = dp_rd16(wram, cpu, LZ_WRITE) & LZ_RING_MASK;
    wram[wram_elem(w_lz_ring) + pos] = b;
    dp_wr16(wram, cpu, LZ_WRITE, static_cast<u16>((pos + 1) & LZ_RING_MASK));
    return true;
}

void lz_decompress(u8* wram, CpuRegs* cpu) {
    lz_decompress_within(wram, cpu, 0xFFFF);
}

void lz_decompress_within(u8* wram, CpuRegs* cpu, u16 room) {
    std::memset(&wram[wram_elem(w_lz_ring)], 0, LZ_RING_MASK + 1);
    const u32 src = dp_rd24(wram, cpu, w_src_ptr);
    // The length is clipped to room: a stream claiming $1200 bytes with room $0800 stops after
    // $0800.
    const u16 length = std::min(rc_read16(wram, src), room);
    dp_wr16(wram, cpu, LZ_LEFT, length);
    // This skips the length word and the two unread bytes.
    dp_wr16(wram, cpu, w_src_ptr, static_cast<u16>(src + 4));
    dp_wr16(wram, cpu, LZ_FLAGS, 0);
    // A count of 0 makes the first decrement give $FFFF, so the first flag byte is loaded at once.
    dp_wr16(wram, cpu, LZ_COUNT, 0);
    dp_wr16(wram, cpu, LZ_WRITE, LZ_RING_START);

    // A stream that claims no output unpacks nothing (rather than 65,536 bytes).
    bool more = length != 0;
    while (more) {
        u16 count = static_cast<u16>(dp_rd16(wram, cpu, LZ_COUNT) - 1);
        // The count runs 7 down to 0, and its wrap loads a new flag byte every eight items.
        if (count & 0x8000) {
            dp_wr16(wram, cpu, LZ_FLAGS, lz_get_byte(wram, cpu));
            count = 7;
        }
        dp_wr16(wram, cpu, LZ_COUNT, count);
        const u16 flags = dp_rd16(wram, cpu, LZ_FLAGS);
        dp_wr16(wram, cpu, LZ_FLAGS, static_cast<u16>(flags >> 1));
        if (flags & 1) {
            more = lz_put_byte(wram, cpu, lz_get_byte(wram, cpu));
            continue;
        }
        const u8 b0 = lz_get_byte(wram, cpu);
        const u8 b1 = lz_get_byte(wram, cpu);
        // For example, b0 = $34 and b1 = $A5 give ring position $534 and length 5 + 3 = 8.
        dp_wr16(wram, cpu, LZ_READ, static_cast<u16>(b0 | (((b1 >> 5) & 7) << 8)));
        dp_wr16(wram, cpu, LZ_REF_LEFT, static_cast<u16>((b1 & 0x1F) + 3));
        do {
            const u16 pos = dp_rd16(wram, cpu, LZ_READ) & LZ_RING_MASK;
            // The bytes copied are also written into the ring, so a reference that overlaps the
            // write position repeats what it has just produced.
            more = lz_put_byte(wram, cpu, wram[wram_elem(w_lz_ring) + pos]);
            if (!more) break;
            dp_wr16(wram, cpu, LZ_READ, static_cast<u16>((pos + 1) & LZ_RING_MASK));
            dp_wr16(wram, cpu, LZ_REF_LEFT, static_cast<u16>(dp_rd16(wram, cpu, LZ_REF_LEFT) - 1));
        } while (dp_rd16(wram, cpu, LZ_REF_LEFT) != 0);
    }
    // The loop ends only with LZ_LEFT at 0, so a is always 0.
    cpu->a = dp_rd16(wram, cpu, LZ_LEFT);
}
