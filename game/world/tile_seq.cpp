// Tile sequences: starting one and the per-frame task that plays it.
#include "game/world/tile_seq.h"

#include "game/engine/wram_map.h"
#include "game/world/tile_draw.h"
#include "machine/rc.h"

namespace {

constexpr u32 DP_SEQ_NUMBER = 0x7E007E;  // u16: the number tile_seq_start was given
constexpr u16 SITE_SEQ_DRAW = 0xB9E1;

u16 tile_seq_word(u8* wram, u32 ptr, u32 offset) {
    return rc_read16(wram, (ptr + offset) & 0xFFFFFF);
}

}  // namespace

void tile_seq_start(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, DP_SEQ_NUMBER, cpu->a);
    cpu->x = static_cast<u16>(3 * cpu->a);
    const u32 entry = (TILE_SEQ_TABLE + cpu->x) & 0xFFFFFF;
    dp_wr16(wram, cpu, w_tile_seq_ptr, rc_read16(wram, entry));
    dp_wr8(wram, cpu, w_tile_seq_ptr + 2, rc_read8(wram, (entry + 2) & 0xFFFFFF));
    wram_wr8(wram, w_tile_seq_delay, 0);
}

void tile_seq_task(u8* wram, CpuRegs* cpu) {
    u32 ptr = dp_rd24(wram, cpu, w_tile_seq_ptr);
    if (ptr == 0) return;
    const u8 delay = wram_rd8(wram, w_tile_seq_delay);
    if (delay != 0) {
        wram_wr8(wram, w_tile_seq_delay, static_cast<u8>(delay - 1));
        return;
    }
    // Jump records are followed in the same frame; a chain that never reaches a step (bad data)
    // ends the sequence after TILE_SEQ_MAX_JUMPS jumps instead of holding the frame for ever.
    for (u32 jumps = 0;; ++jumps) {
        const u16 word = tile_seq_word(wram, ptr, 0);
        if (word != TILE_SEQ_JUMP && word != TILE_SEQ_END) break;
        if (word == TILE_SEQ_END || jumps == TILE_SEQ_MAX_JUMPS) {
            dp_wr24(wram, cpu, w_tile_seq_ptr, 0);
            return;
        }
        const u8 bank = rc_read8(wram, (ptr + 4) & 0xFFFFFF);
        ptr = tile_seq_word(wram, ptr, 2) | (static_cast<u32>(bank) << 16);
        dp_wr24(wram, cpu, w_tile_seq_ptr, ptr);
    }
    cpu->a = tile_seq_word(wram, ptr, 0);
    cpu->x = tile_seq_word(wram, ptr, 2);
    cpu->y = tile_seq_word(wram, ptr, 4);
    wram_wr8(wram, w_tile_seq_delay, rc_read8(wram, (ptr + 6) & 0xFFFFFF));
    rc_call_long(wram, cpu, SITE_SEQ_DRAW, TILE_DRAW_BANK, tile_draw);
    dp_wr16(wram, cpu, w_tile_seq_ptr,
            static_cast<u16>(dp_rd16(wram, cpu, w_tile_seq_ptr) + TILE_SEQ_STEP_BYTES));
}
