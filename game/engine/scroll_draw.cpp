// Drawing one row or column into the VRAM ring and moving the streaming position.
#include "game/engine/scroll.h"

#include "game/engine/wram_map.h"

namespace {

constexpr u32 MAP_IMAGE_BANK = 0x7E0000;
constexpr u16 MAP_IMAGE_START = 0x2000;   // w_bg_map_image within bank $7E
constexpr u16 COLUMN_ROW_BYTES = 256;     // a column walks the image 256 bytes a row
constexpr u16 COLUMN_HALF_BYTES = 0x2000; // 32 rows of 256 bytes: the bottom half of a column
constexpr u16 ROW_HALF_BYTES = 64;        // 32 entries: the right half of a row

// Source pointers of a strip: DP $72-$74 = $7E:first, DP $75-$77 = $7E:(first + second_offset).
void scroll_sources_set(u8* wram, CpuRegs* cpu, u16 first, u16 second_offset) {
    dp_wr24(wram, cpu, w_src_ptr, MAP_IMAGE_BANK | first);
    dp_wr24(wram, cpu, w_dst_ptr, MAP_IMAGE_BANK | static_cast<u16>(first + second_offset));
}

void scroll_draw_row(u8* wram, CpuRegs* cpu, u16 source) {
    scroll_row_ptrs_setup(wram, cpu);
    scroll_sources_set(wram, cpu, source, ROW_HALF_BYTES);
    scroll_build_strip(wram, cpu, 2, ROW_HALF_BYTES);
    scroll_queue_strip(wram, cpu, dp_rd16(wram, cpu, w_scroll_vram_row), 0x400, 0x80);
}

void scroll_draw_col(u8* wram, CpuRegs* cpu, u16 source) {
    scroll_col_ptrs_setup(wram, cpu);
    scroll_sources_set(wram, cpu, source, COLUMN_HALF_BYTES);
    scroll_build_strip(wram, cpu, COLUMN_ROW_BYTES, COLUMN_HALF_BYTES);
    scroll_queue_strip(wram, cpu, dp_rd16(wram, cpu, w_scroll_vram_col), 0x800, 0x81);
}

void dp_add16(u8* wram, CpuRegs* cpu, u32 place, u16 delta) {
    dp_wr16(wram, cpu, place, static_cast<u16>(dp_rd16(wram, cpu, place) + delta));
}

}  // namespace

void scroll_draw_row_down(u8* wram, CpuRegs* cpu) {
    const u16 row = dp_rd16(wram, cpu, w_scroll_map_row);
    const u16 span = dp_rd16(wram, cpu, w_scroll_span);
    scroll_draw_row(wram, cpu, static_cast<u16>(row + MAP_IMAGE_START + span - (span >> 2)));
    dp_add16(wram, cpu, w_scroll_map_row, dp_rd16(wram, cpu, w_scroll_row_bytes));
    // The free row moves down one ring row: the end of the top screens goes on at the bottom
    // screens, the end of the bottom screens at the top.
    const u16 v = dp_rd16(wram, cpu, w_scroll_vram_row);
    u16 next = static_cast<u16>(v + 32);
    if (v == 0x3E0) next = 0x800;
    else if (next == 0xC00) next = 0;
    dp_wr16(wram, cpu, w_scroll_vram_row, next);
}

void scroll_draw_row_up(u8* wram, CpuRegs* cpu) {
    const u16 row = dp_rd16(wram, cpu, w_scroll_map_row);
    const u16 span = dp_rd16(wram, cpu, w_scroll_span);
    scroll_draw_row(wram, cpu, static_cast<u16>(row + MAP_IMAGE_START - (span >> 2)));
    dp_add16(wram, cpu, w_scroll_map_row, static_cast<u16>(-dp_rd16(wram, cpu, w_scroll_row_bytes)));
    const u16 v = dp_rd16(wram, cpu, w_scroll_vram_row);
    u16 next = static_cast<u16>(v - 32);
    if (v == 0) next = 0xBE0;
    else if (next == 0x7E0) next = 0x3E0;
    dp_wr16(wram, cpu, w_scroll_vram_row, next);
}

void scroll_draw_col_right(u8* wram, CpuRegs* cpu) {
    const u16 col = dp_rd16(wram, cpu, w_scroll_map_col);
    scroll_draw_col(wram, cpu, static_cast<u16>(col + MAP_IMAGE_START + 0x60));
    dp_add16(wram, cpu, w_scroll_map_col, 2);
    // The free column moves right one ring column, from the left screens into the right ones and
    // from the end of the right screens back to column 0.
    const u16 v = dp_rd16(wram, cpu, w_scroll_vram_col);
    u16 next = static_cast<u16>(v + 1);
    if (v == 31) next = 0x400;
    else if (next == 0x420) next = 0;
    dp_wr16(wram, cpu, w_scroll_vram_col, next);
}

void scroll_draw_col_left(u8* wram, CpuRegs* cpu) {
    const u16 col = dp_rd16(wram, cpu, w_scroll_map_col);
    scroll_draw_col(wram, cpu, static_cast<u16>(col + MAP_IMAGE_START - 0x20));
    dp_add16(wram, cpu, w_scroll_map_col, static_cast<u16>(-2));
    const u16 v = dp_rd16(wram, cpu, w_scroll_vram_col);
    u16 next = static_cast<u16>(v - 1);
    if (v == 0) next = 0x41F;
    else if (next == 0x3FF) next = 31;
    dp_wr16(wram, cpu, w_scroll_vram_col, next);
}
