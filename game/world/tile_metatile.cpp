// Metatile lookup and drawing a metatile into the work-RAM image of the map.
#include "game/engine/wram_map.h"
#include "game/world/tile_draw.h"
#include "machine/rc.h"

namespace {

// Before the lookup the same places hold the cell's column and row offsets in the map image.
constexpr u32 DP_IMAGE_COLUMN = TILE_DP_SHEET, DP_IMAGE_ROW = TILE_DP_WIDTH;
constexpr u32 DP_IMAGE_OFFSET = TILE_DP_ROWS;     // u16: byte offset of the top-left entry
constexpr u32 DP_IMAGE_ROW_BYTES = TILE_DP_COLS;  // u16: bytes per 8-pixel row of the image
constexpr u32 DP_DEST = 0x7E0075;      // u24: where the next 8-pixel row goes in the map image
constexpr u32 DP_ROW_SRC = 0x7E0078;   // u24: sheet address of the current 16-pixel row
constexpr u32 DP_SKIP = 0x7E008E;      // u16: $40 once a row has skipped a lower half-row
constexpr u32 DP_RUN = 0x7E0090;       // u16: sheet bytes the row has advanced over
constexpr u16 SHEET_BASE = TILE_SHEET & 0xFFFF;
constexpr u32 SHEET_BANK = TILE_SHEET & 0xFF0000;
constexpr u16 HALF_ROW = 0x40;         // the lower half of a strip follows its upper half
constexpr u16 SITE_WRAM_LOOKUP = 0xB28C;
// What the image holds bounds a drawing of bad data (the game's metatiles are a few cells across):
// no more 16-pixel rows than the tallest map has, no 8-pixel row longer than the widest map's, and
// no entry outside the image (a destination that ran on past its end would wrap, within bank $7E,
// into the direct page and the stack).
constexpr u16 ROWS_MAX = 64;
constexpr u16 ROW_BYTES_MAX = 256;
constexpr u32 IMAGE_END = w_bg_map_image + TILE_IMAGE_BYTES;

bool image_holds(u32 address) {
    return address >= w_bg_map_image && address + 2 <= IMAGE_END;
}

u16 map_image_row_shift(u8 width_class, u16& row_bytes) {
    if (width_class == 1) {
        row_bytes = 64;
        return 7;
    }
    if (width_class == 2) {
        row_bytes = 128;
        return 8;
    }
    row_bytes = 256;
    return 9;
}

}  // namespace

void tile_metatile_lookup(u8* wram, CpuRegs* cpu) {
    const u16 x = static_cast<u16>(6 * cpu->a);
    const u32 entry = (TILE_METATILES + x) & 0xFFFFFF;
    dp_wr16(wram, cpu, TILE_DP_SHEET, rc_read16(wram, entry));
    dp_wr16(wram, cpu, TILE_DP_WIDTH, rc_read8(wram, entry + 3));
    dp_wr16(wram, cpu, TILE_DP_HEIGHT, rc_read8(wram, entry + 2));
    const u16 code = rc_read16(wram, entry + 4);
    dp_wr16(wram, cpu, TILE_DP_CODE, code);
    cpu->a = code;
    cpu->x = static_cast<u16>(x + 4);
}

void tile_put_wram_map(u8* wram, CpuRegs* cpu) {
    rc_push16(wram, cpu, cpu->a);
    dp_wr16(wram, cpu, DP_IMAGE_COLUMN, static_cast<u16>((cpu->x >> 4) << 2));
    u16 row_bytes = 0;
    const u16 shift = map_image_row_shift(wram_rd8(wram, w_map_width_class), row_bytes);
    dp_wr16(wram, cpu, DP_IMAGE_ROW, static_cast<u16>((cpu->y >> 4) << shift));
    dp_wr16(wram, cpu, DP_IMAGE_ROW_BYTES, row_bytes);
    dp_wr16(wram, cpu, DP_IMAGE_OFFSET,
            static_cast<u16>(dp_rd16(wram, cpu, DP_IMAGE_COLUMN) + dp_rd16(wram, cpu, DP_IMAGE_ROW)));
    cpu->a = rc_pull16(wram, cpu);
    rc_call_long(wram, cpu, SITE_WRAM_LOOKUP, TILE_DRAW_BANK, tile_metatile_lookup);

    const u16 row_len = static_cast<u16>(dp_rd16(wram, cpu, TILE_DP_WIDTH) * 4);
    dp_wr16(wram, cpu, TILE_DP_WIDTH, row_len);
    const u32 sheet = SHEET_BANK | static_cast<u16>(dp_rd16(wram, cpu, TILE_DP_SHEET) + SHEET_BASE);
    dp_wr24(wram, cpu, w_src_ptr, sheet);
    dp_wr24(wram, cpu, DP_ROW_SRC, sheet);
    dp_wr24(wram, cpu, DP_DEST, (w_bg_map_image & 0xFF0000) |
        static_cast<u16>(w_bg_map_image + dp_rd16(wram, cpu, DP_IMAGE_OFFSET)));
    dp_wr16(wram, cpu, DP_SKIP, 0);
    dp_wr16(wram, cpu, DP_RUN, 0);

    const u16 height = dp_rd16(wram, cpu, TILE_DP_HEIGHT);
    const u16 step_dest = dp_rd16(wram, cpu, DP_IMAGE_ROW_BYTES);
    for (u16 row = 0; row != height && row < ROWS_MAX; ++row) {
        const u16 start = dp_rd16(wram, cpu, TILE_DP_SHEET);
        for (int half = 0; half < 2; ++half) {
            const u32 src = dp_rd24(wram, cpu, w_src_ptr), dest = dp_rd24(wram, cpu, DP_DEST);
            u16 run = 0, s = 0, i = 0;
            // A row width of 0 (bad data) runs on until the widest map's row is full.
            do {
                if (!image_holds(dest + i)) break;
                rc_write16(wram, (dest + i) & 0xFFFFFF, rc_read16(wram, (src + s) & 0xFFFFFF));
                i = static_cast<u16>(i + 2);
                run = static_cast<u16>(run + 2);
                if (static_cast<u16>(start + run) & HALF_ROW) {
                    dp_wr16(wram, cpu, DP_SKIP, HALF_ROW);
                    run = static_cast<u16>(run + HALF_ROW);
                    s = static_cast<u16>(s + HALF_ROW + 2);
                } else {
                    s = static_cast<u16>(s + 2);
                }
            } while (i != row_len && i < ROW_BYTES_MAX);
            dp_wr16(wram, cpu, DP_RUN, run);
            dp_wr16(wram, cpu, w_src_ptr, static_cast<u16>(src + HALF_ROW));
            dp_wr16(wram, cpu, DP_DEST, static_cast<u16>(dest + step_dest));
        }
        const u32 first = static_cast<u32>(dp_rd16(wram, cpu, DP_ROW_SRC)) + row_len;
        const u16 next = static_cast<u16>(first + dp_rd16(wram, cpu, DP_SKIP) + (first >> 16));
        dp_wr16(wram, cpu, DP_ROW_SRC, next);
        dp_wr16(wram, cpu, w_src_ptr, next);
        dp_wr16(wram, cpu, DP_SKIP, 0);
        dp_wr16(wram, cpu, TILE_DP_SHEET, static_cast<u16>(start + dp_rd16(wram, cpu, DP_RUN)));
    }
    cpu->x = row_len;
    cpu->y = height;
    cpu->flag_c = 1;
}
