// Text on the front-end pictures, sent to VRAM at once.
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/flow/front_draw.h"
#include "game/flow/text.h"
#include "machine/rc.h"

namespace {

constexpr u16 NAME_LETTER_CELLS = 4;
constexpr u16 SITE_LETTER = 0xEB6A, SITE_LETTER_FLUSH = 0xEB6E;
constexpr u16 SITE_DIGIT = 0xF22D, SITE_DIGIT_FLUSH = 0xF231;

}  // namespace

// Each letter cell's cursor is 16 VRAM words past the previous one, which is two glyph places. For
// example, cell 3 starts at base + 48. Each glyph is flushed before the next is drawn.
void scene_text_lines_draw(u8* wram, CpuRegs* cpu) {
    const u16 base = rc_read16(wram, FRONT_NAME_FIELD_VRAM);
    for (u16 i = 0; i < NAME_LETTER_CELLS; ++i) {
        wram_wr16(wram, w_text_cursor, static_cast<u16>(base + 16 * i));
        cpu->a = GLYPH_LETTER_CELL;
        rc_call_long(wram, cpu, SITE_LETTER, TEXT_BANK, text_glyph_draw);
        rc_call_long(wram, cpu, SITE_LETTER_FLUSH, VDMA_BANK, vdma_flush);
    }
}

// 8 VRAM words is one glyph's width.
void vdma_text_y_step(u8* wram, CpuRegs*) {
    wram_wr16(wram, w_text_cursor, static_cast<u16>(wram_rd16(wram, w_text_cursor) + 8));
}

// The digit position goes to w_text_count and TEXT_DIGIT_SHOWN is cleared before text_digit_print
// runs. The flush then sends the digit to VRAM at once.
void vdma_text_print_now(u8* wram, CpuRegs* cpu) {
    wram_wr8(wram, w_text_count, static_cast<u8>(cpu->a));
    wram_wr8(wram, w_msg_flags, static_cast<u8>(wram_rd8(wram, w_msg_flags) & ~TEXT_DIGIT_SHOWN));
    rc_call_long(wram, cpu, SITE_DIGIT, TEXT_BANK, text_digit_print);
    rc_call_long(wram, cpu, SITE_DIGIT_FLUSH, VDMA_BANK, vdma_flush);
}
