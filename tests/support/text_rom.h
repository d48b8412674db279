// A synthetic text ROM: the text engine's tables, a font and messages, put into any image with the
// ROM builder (the stand-in cartridge's among them: nothing here overlaps it).
//
// What it holds after text_rom_add:
//   - a font of 10 blocks of 64 glyphs whose tiles name themselves: word i (0-7) of glyph g's upper
//     tile is text_rom_tile_word(g, false, i), of its lower tile text_rom_tile_word(g, true, i);
//   - the digit divisors 1, 10, ..., 10,000,000 for positions 0-7;
//   - the choice cursor of answer k at VRAM word TEXT_ROM_ANSWER_CELL + 16k, the list cursor of
//     entry k (0-11) at TEXT_ROM_LIST_CELL + 64k, the list-cursor pictures TEXT_ROM_LIST_SHOWN and
//     TEXT_ROM_LIST_BLANK (four tile-map words each) and message TEXT_ROM_LIST_MESSAGE + k for list
//     entry k (0-10);
//   - the clean canvas, whose word i is text_rom_canvas_word(i).
// Messages, number variables and strings are added one by one.
#pragma once

#include <array>
#include <initializer_list>

#include "base/types.h"
#include "tests/support/rom_builder.h"

constexpr u16 TEXT_ROM_ANSWER_CELL = 0x5300;
constexpr u16 TEXT_ROM_LIST_CELL = 0x4800;
constexpr std::array<u16, 4> TEXT_ROM_LIST_SHOWN = {0x2101, 0x2102, 0x2111, 0x2112};
constexpr std::array<u16, 4> TEXT_ROM_LIST_BLANK = {0x20F0, 0x20F1, 0x20F2, 0x20F3};
constexpr u16 TEXT_ROM_LIST_MESSAGE = 100;

constexpr u16 text_rom_tile_word(u16 glyph, bool lower, u16 i) {
    return static_cast<u16>((lower ? 0x8000 : 0) | (glyph & 0x3FF) << 3 | (i & 7));
}
constexpr u16 text_rom_canvas_word(u16 i) {
    return static_cast<u16>(0xC000 | i);
}

void text_rom_add(RomBuilder& rom);
// The bus address message n is put at by text_rom_message (256 bytes each, n below 512).
u32 text_rom_message_address(u16 n);
// Message n: its pointer-table entry and its words.
void text_rom_message(RomBuilder& rom, u16 n, std::initializer_list<u16> words);
// Number variable v (from 1): `size` bytes at bus address `address`.
void text_rom_number_var(RomBuilder& rom, u16 v, u32 address, u8 size);
// String s (from 1): glyph words at bus address `address`.
void text_rom_string(RomBuilder& rom, u16 s, u32 address);
// The glyph of this font whose tiles stand at VRAM word `cell` (upper) and 128 words further
// (lower); -1 for an empty cell, -2 for anything else.
int text_rom_glyph_at(const u16* vram, u16 cell);
