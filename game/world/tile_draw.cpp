// Drawing a metatile everywhere it shows (VRAM, the map image, the cells), and filling cells.
#include "game/world/tile_draw.h"

#include "game/engine/wram_map.h"
#include "game/world/map_tiles.h"
#include "machine/rc.h"

namespace {

constexpr u32 DP_FILL_CODE = 0x7E0099;  // u8: tile_fill_cells' code
constexpr u32 DP_FILL_X = TILE_DP_HEIGHT, DP_FILL_Y = TILE_DP_CODE;  // u16: top-left pixel
constexpr u32 DP_FILL_DX = 0x7E008E;    // low byte: 16 x column (the high byte is the caller's)
constexpr u32 DP_FILL_DY = 0x7E0090;    // low byte: 16 x row (likewise)
constexpr u16 SITE_DRAW_VRAM = 0xB0F5, SITE_DRAW_WRAM = 0xB0FE, SITE_DRAW_LOOKUP = 0xB107;
constexpr u16 SITE_DRAW_FILL = 0xB11F, SITE_FILL_INDEX = 0xB3C4;

}  // namespace

void tile_fill_cells(u8* wram, CpuRegs* cpu) {
    const u8 code = static_cast<u8>(cpu->a);
    dp_wr8(wram, cpu, DP_FILL_CODE, code);
    dp_wr16(wram, cpu, DP_FILL_X, cpu->x);
    dp_wr16(wram, cpu, DP_FILL_Y, cpu->y);
    const u16 columns = dp_rd16(wram, cpu, TILE_DP_COLS), rows = dp_rd16(wram, cpu, TILE_DP_ROWS);
    for (u16 d = 0; d < columns; ++d) {
        dp_wr8(wram, cpu, DP_FILL_DX, static_cast<u8>(16 * d));
        for (u16 l = 0; l < rows; ++l) {
            dp_wr8(wram, cpu, DP_FILL_DY, static_cast<u8>(16 * l));
            cpu->x = static_cast<u16>(dp_rd16(wram, cpu, DP_FILL_X) + dp_rd16(wram, cpu, DP_FILL_DX));
            cpu->y = static_cast<u16>(dp_rd16(wram, cpu, DP_FILL_Y) + dp_rd16(wram, cpu, DP_FILL_DY));
            rc_call_short(wram, cpu, SITE_FILL_INDEX, map_tile_index);
            // A block of bad data that runs on past the map's last row writes no further.
            if (cpu->x < MAP_TILE_BYTES) map_cell_write(wram, cpu, cpu->x, dp_rd8(wram, cpu, DP_FILL_CODE));
        }
    }
    cpu->x = rows;
    cpu->y = columns;
    cpu->flag_c = 1;
}

void tile_draw_reload(const u8* wram, CpuRegs* cpu) {
    auto at = [&](u16 k) {
        return static_cast<u16>(wram[(cpu->s + k) & RC_STACK_MASK] |
                                (wram[(cpu->s + k + 1) & RC_STACK_MASK] << 8));
    };
    cpu->y = at(1);
    cpu->x = at(3);
    cpu->a = at(5);
}

void tile_draw_fill_and_pull(u8* wram, CpuRegs* cpu, u16 fill_site) {
    // The fill gets the width as its row count and the height as its column count.
    dp_wr16(wram, cpu, TILE_DP_ROWS, dp_rd16(wram, cpu, TILE_DP_WIDTH));
    dp_wr16(wram, cpu, TILE_DP_COLS, dp_rd16(wram, cpu, TILE_DP_HEIGHT));
    cpu->y = rc_pull16(wram, cpu);
    cpu->x = rc_pull16(wram, cpu);
    rc_pull16(wram, cpu);
    cpu->a = dp_rd16(wram, cpu, TILE_DP_CODE);
    if (cpu->a == 0) return;
    rc_call_long(wram, cpu, fill_site, TILE_FIELD_BANK, tile_fill_cells);
}

void tile_draw(u8* wram, CpuRegs* cpu) {
    if (cpu->a == 0) {
        cpu->flag_c = 1;
        return;
    }
    rc_push16(wram, cpu, cpu->a);
    rc_push16(wram, cpu, cpu->x);
    rc_push16(wram, cpu, cpu->y);
    tile_draw_reload(wram, cpu);
    rc_call_long(wram, cpu, SITE_DRAW_VRAM, TILE_DRAW_BANK, tile_put_vram);
    tile_draw_reload(wram, cpu);
    rc_call_long(wram, cpu, SITE_DRAW_WRAM, TILE_DRAW_BANK, tile_put_wram_map);
    tile_draw_reload(wram, cpu);
    rc_call_long(wram, cpu, SITE_DRAW_LOOKUP, TILE_DRAW_BANK, tile_metatile_lookup);
    tile_draw_fill_and_pull(wram, cpu, SITE_DRAW_FILL);
}
