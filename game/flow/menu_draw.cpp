// The name-entry screen's grid reads and drawing (bank $82): the cell under the cursor, the cursor
// sprite's place, a letter at its name position.
#include "game/engine/wram_map.h"
#include "game/flow/menu.h"
#include "game/flow/text.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_GLYPH = 0xEB3D;

// Bus address of byte `byte` of the current cell. The cell's offset is a 16-bit index added to the
// page's 24-bit table address. A page number past the grid (never written by the screen) reads the
// last page.
u32 cell_byte(const u8* wram, u8 byte) {
    const u8 page = wram_rd8(wram, w_name_page);
    const u32 table = NAME_GRID_TABLES[page < NAME_PAGES ? page : NAME_PAGES - 1];
    const u16 offset = static_cast<u16>(wram_rd16(wram, w_name_cursor) * sizeof(NameGridCell));
    return (table + offset + byte) & 0xFFFFFF;
}

}  // namespace

void menu_cursor_step(u8* wram, CpuRegs* cpu) {
    const u8 k = static_cast<u8>(cpu->a);
    cpu->a = rc_read8(wram, cell_byte(wram, static_cast<u8>(k + 2)));
}

void menu_draw(u8* wram, CpuRegs*) {
    wram_wr16(wram, w_name_cursor_state + 4, rc_read8(wram, cell_byte(wram, offsetof(NameGridCell, x))));
    wram_wr16(wram, w_name_cursor_state + 6, rc_read8(wram, cell_byte(wram, offsetof(NameGridCell, y))));
}

void menu_letter_draw(u8* wram, CpuRegs* cpu) {
    const u8 pos = wram_rd8(wram, w_name_pos);
    wram_wr16(wram, w_text_cursor, rc_read16(wram, NAME_LETTER_VRAM + 2u * pos));
    rc_call_long(wram, cpu, SITE_GLYPH, TEXT_BANK, text_glyph_draw);
}
