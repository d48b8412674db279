// Redrawing the farm's field into the map image after an area load, joined cells by their
// neighbours.
#include "game/world/tile_draw.h"

#include <array>

#include "game/engine/wram_map.h"
#include "game/world/map_tiles.h"
#include "machine/rc.h"

namespace {

struct JoinNeighbour {
    i16 offset;  // cell offset on a 64-cell-wide map
    u8 bit;      // its bit in the join mask
};
constexpr std::array<JoinNeighbour, 4> TILE_JOIN_NEIGHBOURS = {{{-1, 8}, {1, 2}, {-64, 4}, {64, 1}}};

constexpr u32 DP_CELL_X = TILE_DP_HEIGHT, DP_CELL_Y = TILE_DP_CODE;  // u16: the cell's pixel position
constexpr u32 DP_JOIN_MASK = TILE_DP_ROWS;  // u16
constexpr u32 DP_JOIN_BASE = w_fade_to;     // u8 (DP $94): join-table byte - 1
constexpr u16 FIELD_PIXELS = 1024;
constexpr u16 SITE_FIELD_INDEX = 0xB4A1, SITE_FIELD_DRAW = 0xB532;

bool tile_is_joined(u8 code) {
    return code >= TILE_JOIN_FIRST && code <= TILE_JOIN_LAST;
}

// The metatile of a joined cell: the join table's byte for the neighbours' mask, less one, plus the
// code's entry byte 0 (eight bits). Neighbours are read without a test for the map's edge.
u8 tile_joined_metatile(u8* wram, CpuRegs* cpu, u16 index, u8 entry0) {
    u8 mask = 0;
    for (const JoinNeighbour& n : TILE_JOIN_NEIGHBOURS)
        if (tile_is_joined(map_cell_read(wram, cpu, static_cast<u16>(index + n.offset)))) mask |= n.bit;
    dp_wr16(wram, cpu, DP_JOIN_MASK, mask);
    dp_wr8(wram, cpu, DP_JOIN_BASE, static_cast<u8>(rc_read8(wram, TILE_JOIN_TABLE + mask) - 1));
    return static_cast<u8>(dp_rd8(wram, cpu, DP_JOIN_BASE) + entry0);
}

}  // namespace

void tile_redraw_field(u8* wram, CpuRegs* cpu) {
    for (u16 y = 0; y < FIELD_PIXELS; y += 16) {
        for (u16 x = 0; x < FIELD_PIXELS; x += 16) {
            dp_wr16(wram, cpu, DP_CELL_X, x);
            dp_wr16(wram, cpu, DP_CELL_Y, y);
            cpu->x = x;
            cpu->y = y;
            rc_call_short(wram, cpu, SITE_FIELD_INDEX, map_tile_index);
            const u16 index = cpu->x;
            const u8 code = map_cell_read(wram, cpu, index);
            if (code == 0 || code > TILE_FIELD_LAST) continue;
            const u8 entry0 = rc_read8(wram, map_tile_info_addr(wram, cpu, static_cast<u16>(4 * code)));
            u8 metatile = entry0;
            if (tile_is_joined(code))
                metatile = tile_joined_metatile(wram, cpu, index, entry0);
            else if (entry0 == 0)
                continue;
            cpu->a = metatile;
            cpu->x = dp_rd16(wram, cpu, DP_CELL_X);
            cpu->y = dp_rd16(wram, cpu, DP_CELL_Y);
            rc_call_long(wram, cpu, SITE_FIELD_DRAW, TILE_DRAW_BANK, tile_put_wram_map);
        }
    }
}
