/*
 * Writes the text engine's ROM tables, a font whose tiles name their own glyph, and messages into
 * a RomBuilder, and reads back which glyph a VRAM cell shows. text_rom_add lays down the fixed
 * tables in one pass. text_rom_message, text_rom_number_var and text_rom_string then add single
 * entries. text_rom_glyph_at rebuilds the expected words with the same text_rom_tile_word, so a
 * glyph copied intact into VRAM reads back as its own number.
 */
#include "tests/support/text_rom.h"

#include "game/flow/text.h"

namespace {

constexpr u32 FONT_SHEETS = 0x908000;     // block b at bank $90 + b / 8, offset 4,096 x (b % 8)
constexpr u32 MESSAGES = 0x928000;        // message n at bank $92 + n / 128, offset 256 x (n % 128)
constexpr u8 FONT_BLOCKS = 10;
constexpr u32 DIVISORS[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

u32 font_sheet(u8 block) {
    // Eight 4,096-byte sheets share a bank; for example, block 9 gives $908000 + $10000 + 4,096 =
    // $919000.
    return FONT_SHEETS + (static_cast<u32>(block / 8) << 16) + 4096u * (block % 8);
}

}  // namespace

void text_rom_add(RomBuilder& rom) {
    for (u8 b = 0; b < FONT_BLOCKS; ++b) {
        romb_put24(rom, GLYPH_BLOCK_TABLE + 3u * b, font_sheet(b));
        for (u16 g = 0; g < 64; ++g) {
            const u16 glyph = static_cast<u16>(64 * b + g);
            // In a sheet, glyph g's upper tile sits at column g & 7 (32 bytes each) and row (g >>
            // 3) & 7 (512 bytes each), with its lower tile 256 bytes further on; for g = 10 that
            // is 2 x 32 + 1 x 512 = 576.
            const u32 upper = font_sheet(b) + (g & 7) * 32u + ((g >> 3) & 7) * 512u;
            for (u16 i = 0; i < 8; ++i) {
                romb_put16(rom, upper + 2u * i, text_rom_tile_word(glyph, false, i));
                romb_put16(rom, upper + 256 + 2u * i, text_rom_tile_word(glyph, true, i));
            }
        }
    }
    for (u32 k = 0; k < 8; ++k) romb_put24(rom, DIGIT_DIVISOR_TABLE + 3 * k, DIVISORS[k]);
    for (u16 k = 0; k < 5; ++k) romb_put16(rom, ANSWER_POSITION_TABLE + 2u * k, TEXT_ROM_ANSWER_CELL + 16 * k);
    for (u16 k = 0; k < 12; ++k) romb_put16(rom, LIST_POSITION_TABLE + 2u * k, TEXT_ROM_LIST_CELL + 64 * k);
    for (u16 k = 0; k < 11; ++k) romb_put16(rom, LIST_MESSAGE_TABLE + 2u * k, TEXT_ROM_LIST_MESSAGE + k);
    for (u32 i = 0; i < 4; ++i) {
        romb_put16(rom, LIST_CURSOR_SHOWN + 2 * i, TEXT_ROM_LIST_SHOWN[i]);
        romb_put16(rom, LIST_CURSOR_BLANK + 2 * i, TEXT_ROM_LIST_BLANK[i]);
    }
    for (u16 i = 0; i < TEXT_CANVAS_BYTES / 2; ++i)
        romb_put16(rom, TEXT_CANVAS_CLEAN + 2u * i, text_rom_canvas_word(i));
}

u32 text_rom_message_address(u16 n) {
    // For example, message 130 gives $928000 + $10000 + 256 x 2 = $938200.
    return MESSAGES + (static_cast<u32>(n / 128) << 16) + 256u * (n % 128);
}

void text_rom_message(RomBuilder& rom, u16 n, std::initializer_list<u16> words) {
    const u32 at = text_rom_message_address(n);
    // Pointer entries are 3 bytes each; the words follow one another from the message's start, and
    // no end word is added, so the caller supplies any the engine needs.
    romb_put24(rom, MSG_POINTER_TABLE + 3u * n, at);
    u32 i = 0;
    for (u16 w : words) romb_put16(rom, at + 2 * i++, w);
}

void text_rom_number_var(RomBuilder& rom, u16 v, u32 address, u8 size) {
    // Variables count from 1, so v 1 is the table's first 4-byte record: three address bytes, then
    // the size byte.
    const u32 rec = NUMBER_VAR_TABLE + 4u * (v - 1);
    romb_put24(rom, rec, address);
    romb_put8(rom, rec + 3, size);
}

void text_rom_string(RomBuilder& rom, u16 s, u32 address) {
    // String entries are 4 bytes apart, but only the 3-byte address is written.
    romb_put24(rom, TEXT_STRING_TABLE + 4u * (s - 1), address);
}

int text_rom_glyph_at(const u16* vram, u16 cell) {
    // Word indices wrap at $8000, so a lower half 128 words past the end folds back to the start.
    auto at = [vram](u32 word) { return vram[word & 0x7FFF]; };
    if (at(cell) == 0 && at(cell + 128u) == 0) return -1;
    // The glyph number is taken from bits 3 to 12 of the first word, where text_rom_tile_word puts
    // it; all 16 words must then equal glyph g's, or the result is -2.
    const u16 g = static_cast<u16>((at(cell) >> 3) & 0x3FF);
    for (u16 i = 0; i < 8; ++i)
        if (at(cell + i) != text_rom_tile_word(g, false, i) || at(cell + 128u + i) != text_rom_tile_word(g, true, i))
            return -2;
    return g;
}
