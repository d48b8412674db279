// The string code: the first n glyph words of a string held elsewhere (the typed names among them),
// one character each time the delay allows, without sound and without speeding up under A. A code
// of length 0 is passed without printing anything.
#include "game/engine/wram_map.h"
#include "game/flow/text.h"

void text_string_print(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_text_count) == 0) {
        const u8 length = static_cast<u8>(text_word(wram, cpu, 1));
        if (length == 0) {
            wram_wr16(wram, w_text_index, static_cast<u16>(wram_rd16(wram, w_text_index) + 3));
            return;
        }
        wram_wr8(wram, w_text_count, length);
        wram_wr8(wram, w_text_count_last, static_cast<u8>(length - 1));
    }
    const u16 string = text_word(wram, cpu, 2);
    const u32 record = TEXT_STRING_TABLE + static_cast<u16>(4 * (string - 1));
    const u32 address = text_read24(wram, record);
    const u8 c = wram_rd8(wram, w_text_count);
    const u8 left = static_cast<u8>(c - 1);
    wram_wr8(wram, w_text_count, left);
    const u8 j = static_cast<u8>(wram_rd8(wram, w_text_count_last) - c + 1);
    cpu->a = rc_read16(wram, (address + 2u * j) & 0xFFFFFF);
    text_glyph_draw(wram, cpu);
    wram_wr8(wram, w_text_delay, 0);
    if (left == 0) wram_wr16(wram, w_text_index, static_cast<u16>(wram_rd16(wram, w_text_index) + 2));
    text_pointer_step(wram, cpu);
}
