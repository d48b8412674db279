// Per-map tile patches: the drawing routines the patches share.
#include "game/engine/wram_map.h"
#include "game/world/map_tiles.h"
#include "game/world/mpatch.h"
#include "game/world/tile_draw.h"
#include "machine/rc.h"

namespace {

// Call-site addresses, one per call below.
constexpr u16 SITE_DRAW_LOOKUP = 0xB2C4, SITE_DRAW_WRAM = 0xB2CE, SITE_DRAW_LOOKUP2 = 0xB2D8;
constexpr u16 SITE_DRAW_FILL = 0xB2F6, SITE_CELLS_LOOKUP = 0xB31A, SITE_CELLS_SET = 0xB34E;
// The far pointer at DP $72-$74; mpatch_draw_set and mpatch_set_cells each leave it on their own
// table.
constexpr u32 DP_PTR = 0x7E0072;
constexpr u32 DP_CELLS_X = 0x7E008E, DP_CELLS_Y = 0x7E0090;
// A record's byte field is added to this to reach its owned-bit byte.
constexpr u32 TOOLS_OWNED_BANK7F = 0x7F1F00;

// The rows or columns a size byte gives: a size of 0 (never in the game's tables) runs its loop 256
// times, as an 8-bit count would, and no more.
u16 size_count(u16 size) {
    // Only the low byte counts: a size of $0103 gives 3 rows.
    const u16 n = size & 0xFF;
    return n == 0 ? 256 : n;
}

}  // namespace

void mpatch_draw(u8* wram, CpuRegs* cpu) {
    // The pushed A, X and Y are left for tile_draw_fill_and_pull, which ends the routine.
    rc_push16(wram, cpu, cpu->a);
    rc_push16(wram, cpu, cpu->x);
    rc_push16(wram, cpu, cpu->y);
    // tile_draw_reload precedes each tile_draw step, so each starts from reloaded inputs.
    tile_draw_reload(wram, cpu);
    rc_call_long(wram, cpu, SITE_DRAW_LOOKUP, TILE_DRAW_BANK, tile_metatile_lookup);
    tile_draw_reload(wram, cpu);
    rc_call_long(wram, cpu, SITE_DRAW_WRAM, TILE_DRAW_BANK, tile_put_wram_map);
    tile_draw_reload(wram, cpu);
    rc_call_long(wram, cpu, SITE_DRAW_LOOKUP2, TILE_DRAW_BANK, tile_metatile_lookup);
    tile_draw_fill_and_pull(wram, cpu, SITE_DRAW_FILL);
}

void mpatch_draw_args(u8* wram, CpuRegs* cpu) {
    // mpatch_draw does not keep the registers, so they are saved here and put back.
    const u16 a = cpu->a, x = cpu->x, y = cpu->y;
    mpatch_draw(wram, cpu);
    cpu->a = a;
    cpu->x = x;
    cpu->y = y;
}

void mpatch_set_cells(u8* wram, CpuRegs* cpu) {
    // The origin goes to DP $8E and $90 because every map_set_cell call changes X.
    const u16 x0 = cpu->x, y0 = cpu->y;
    dp_wr16(wram, cpu, DP_CELLS_X, x0);
    dp_wr16(wram, cpu, DP_CELLS_Y, y0);
    rc_call_long(wram, cpu, SITE_CELLS_LOOKUP, TILE_DRAW_BANK, tile_metatile_lookup);
    dp_wr24(wram, cpu, DP_PTR, MPATCH_CELL_VALUES);
    const u16 w = dp_rd16(wram, cpu, TILE_DP_SHEET);
    // The cell-value index comes from the sheet word: $0184 gives 3 x 16 + ($61 & $1F) = 49.
    u16 i = static_cast<u16>(((w >> 7) << 4) + ((w >> 2) & 0x1F));
    const u16 height = dp_rd16(wram, cpu, TILE_DP_HEIGHT), width = dp_rd16(wram, cpu, TILE_DP_WIDTH);
    const u16 rows = size_count(height), columns = size_count(width);
    // Row-major: each column adds 16 to x, each row adds 16 to y, and i runs on across rows.
    for (u16 r = 0; r < rows; ++r)
        for (u16 c = 0; c < columns; ++c) {
            cpu->a = rc_read8(wram, (MPATCH_CELL_VALUES + i) & 0xFFFFFF);
            i = static_cast<u16>(i + 1);
            cpu->x = static_cast<u16>(dp_rd16(wram, cpu, DP_CELLS_X) + 16 * c);
            cpu->y = static_cast<u16>(dp_rd16(wram, cpu, DP_CELLS_Y) + 16 * r);
            rc_call_long(wram, cpu, SITE_CELLS_SET, MAP_BANK, map_set_cell);
        }
    cpu->y = height;
    cpu->x = width;
}

void mpatch_draw_set(u8* wram, CpuRegs* cpu) {
    const u16 n = cpu->a, set = cpu->x, mode = cpu->y;
    // A set above 3 uses set 0's base rather than reading past the four.
    const u16 base = set < MPATCH_SET_BASES.size() ? MPATCH_SET_BASES[set] : MPATCH_SET_BASES[0];
    const u32 base_addr = (static_cast<u32>(MPATCH_BANK) << 16) | base;
    dp_wr24(wram, cpu, DP_PTR, base_addr);
    // Records are 8 bytes, so patch 3 of set 1 is at $81:BEEF + 24 = $81:BF07.
    const u32 rec = (base_addr + 8u * n) & 0xFFFFFF;
    if (mode != MPATCH_ALWAYS) {
        const u8 bits = rc_read8(wram, TOOLS_OWNED_BANK7F + rc_read8(wram, rec + 6)) & rc_read8(wram, rec + 7);
        // Mode 1 draws only with the bit set; every other mode except 2 draws only with it clear.
        if ((mode == MPATCH_IF_SET) != (bits != 0)) return;
    }
    cpu->a = rc_read16(wram, rec + 4);
    cpu->x = rc_read16(wram, rec + 0);
    cpu->y = rc_read16(wram, rec + 2);
    mpatch_draw(wram, cpu);
}

void mpatch_draw_pair(u8* wram, CpuRegs* cpu, u32 masks, u32 word, u32 positions, u16 metatile) {
    for (u16 i = 0; i < MPATCH_PAIR_COUNT; ++i) {
        if ((rc_read16(wram, masks + 2u * i) & rc_read16(wram, word)) == 0) continue;
        cpu->a = metatile;
        cpu->x = rc_read16(wram, positions + 4u * i);
        cpu->y = rc_read16(wram, positions + 4u * i + 2);
        mpatch_draw(wram, cpu);
    }
    cpu->y = MPATCH_PAIR_COUNT;
}

bool mpatch_tool_carried(const u8* wram, u8 tool) {
    return wram_rd8(wram, w_tool_hand) == tool || wram_rd8(wram, w_tool_bag) == tool;
}
