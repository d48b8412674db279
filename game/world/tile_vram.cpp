// Drawing a metatile straight into the background tile map in VRAM, one queued transfer per
// 8-pixel row.
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/world/tile_draw.h"
#include "machine/rc.h"

namespace {

constexpr u32 DP_VRAM = TILE_DP_ROWS;      // u16: VRAM word address of the top-left entry
constexpr u32 DP_ROW_START = 0x7E0075;     // u24: sheet address of the current 16-pixel row
constexpr u32 DP_CHANNEL = w_fade_from;    // u8 (DP $92): channel of the next upper 8-pixel row
constexpr u16 HALF_ROW = 0x40;             // the lower 8-pixel row lies 64 bytes further on
constexpr u8 VMAIN_STEP_AFTER_HIGH = 0x80;
constexpr u16 SITE_VRAM_LOOKUP = 0xB1F2, SITE_ROW_UPPER = 0xB21A, SITE_ROW_LOWER = 0xB22E;
constexpr u16 SITE_ROW_QUEUE = 0xB252;

// VRAM word address of the cell at column c, row r of the 64 x 64-cell map: four 32 x 32-entry
// screens, the map's columns and rows above 31 folded back by 32.
u16 tile_vram_address(u16 c, u16 r) {
    if (c > 31) c = static_cast<u16>(c - 32);
    if (r > 31) r = static_cast<u16>(r - 32);
    u16 addr = static_cast<u16>(TILE_VRAM_MAP + 2 * (c % 16) + 64 * (r % 16));
    if (c >= 16) addr = static_cast<u16>(addr + 0x400);
    if (r >= 16) addr = static_cast<u16>(addr + 0x800);
    return addr;
}

void tile_vram_row_call(u8* wram, CpuRegs* cpu, u16 site, u8 channel, u16 row) {
    cpu->x = channel;
    cpu->a = row;
    rc_call_short(wram, cpu, site, tile_vram_row);
}

}  // namespace

void tile_vram_row(u8* wram, CpuRegs* cpu) {
    const u16 row = cpu->a;
    dp_wr8(wram, cpu, w_dmaq_channel, static_cast<u8>(cpu->x));
    dp_wr8(wram, cpu, w_dmaq_bbus, VDMA_BBUS_VRAM);
    cpu->y = dp_rd16(wram, cpu, TILE_DP_WIDTH);
    cpu->x = static_cast<u16>(dp_rd16(wram, cpu, DP_VRAM) + 32 * row);
    cpu->a = VMAIN_STEP_AFTER_HIGH;
    rc_call_long(wram, cpu, SITE_ROW_QUEUE, VDMA_BANK, vdma_queue);
}

void tile_put_vram(u8* wram, CpuRegs* cpu) {
    rc_push16(wram, cpu, cpu->a);
    const u16 c = static_cast<u16>(cpu->x >> 4), r = static_cast<u16>(cpu->y >> 4);
    dp_wr16(wram, cpu, TILE_DP_SHEET, c);
    dp_wr16(wram, cpu, TILE_DP_WIDTH, r);
    dp_wr16(wram, cpu, DP_VRAM, tile_vram_address(c, r));
    dp_wr24(wram, cpu, w_src_ptr, TILE_SHEET);
    dp_wr24(wram, cpu, DP_ROW_START, TILE_SHEET);
    cpu->a = rc_pull16(wram, cpu);
    rc_call_long(wram, cpu, SITE_VRAM_LOOKUP, TILE_DRAW_BANK, tile_metatile_lookup);

    const u16 row_len = static_cast<u16>(dp_rd16(wram, cpu, TILE_DP_WIDTH) * 4);
    const u16 rows8 = static_cast<u16>(dp_rd16(wram, cpu, TILE_DP_HEIGHT) * 2);
    dp_wr16(wram, cpu, TILE_DP_WIDTH, row_len);
    dp_wr16(wram, cpu, TILE_DP_HEIGHT, rows8);
    const u16 sheet = static_cast<u16>((TILE_SHEET & 0xFFFF) + dp_rd16(wram, cpu, TILE_DP_SHEET));
    dp_wr16(wram, cpu, w_src_ptr, sheet);
    dp_wr16(wram, cpu, DP_ROW_START, sheet);
    dp_wr8(wram, cpu, DP_CHANNEL, 2);
    for (u16 e = 0; e != rows8; e = static_cast<u16>(e + 2)) {
        const u8 channel = dp_rd8(wram, cpu, DP_CHANNEL);
        tile_vram_row_call(wram, cpu, SITE_ROW_UPPER, channel, e);
        dp_wr16(wram, cpu, w_src_ptr, static_cast<u16>(dp_rd16(wram, cpu, w_src_ptr) + HALF_ROW));
        tile_vram_row_call(wram, cpu, SITE_ROW_LOWER, static_cast<u8>(channel + 1),
                           static_cast<u16>(e + 1));
        const u16 next = static_cast<u16>(dp_rd16(wram, cpu, DP_ROW_START) + row_len);
        dp_wr16(wram, cpu, DP_ROW_START, next);
        dp_wr16(wram, cpu, w_src_ptr, next);
        dp_wr8(wram, cpu, DP_CHANNEL, 0);
    }
    cpu->flag_c = 1;
}
