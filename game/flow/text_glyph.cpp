// Glyphs: where a glyph lies in the font and its upload to the text cursor.
//
// The font is a sheet of 2-bit tiles per block of 64 glyphs, 16 tiles (256 bytes) a tile row: glyph
// g's upper tile lies at (g AND 7) x 32 + ((g >> 3) AND 7) x 512 in its block's sheet and its lower
// tile 256 bytes further, so eight glyphs take a pair of tile rows, on every second tile column.
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/flow/text.h"

void text_glyph_address(u8* wram, CpuRegs* cpu) {
    const u16 glyph = cpu->a;
    const u16 entry = static_cast<u16>(3 * (glyph / 64));
    const u32 sheet = text_read24(wram, GLYPH_BLOCK_TABLE + entry);
    const u16 offset = static_cast<u16>((glyph & 7) * 32 + ((glyph >> 3) & 7) * 512);
    dp_wr16(wram, cpu, w_src_ptr, static_cast<u16>(sheet + offset));
    dp_wr8(wram, cpu, w_src_ptr + 2, static_cast<u8>(sheet >> 16));
    cpu->x = static_cast<u16>(entry + 2);
}

void text_glyph_draw(u8* wram, CpuRegs* cpu) {
    text_glyph_address(wram, cpu);
    cpu->x = wram_rd16(wram, w_text_cursor);
    cpu->a = 0;  // one 16-byte tile each half
    vdma_queue_glyph(wram, cpu);
}
