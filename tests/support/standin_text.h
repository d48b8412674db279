// The stand-in cartridge's text: a font whose glyphs are letters, digits and the prompts, the
// message window's picture on background 3 (its tile map over the text canvas, with a frame) and the
// canvas's clean picture, so that the field's messages show their letters.
//
// The font covers the game's letter codes (text_glyph_of: 'a'-'z' 0-25, 'A'-'Z' 26-51), the digits
// (GLYPH_DIGIT_0 + d), the page prompt (162), the name entry's empty letter cell (168), the blank
// (177) and the choice cursor (629); every other glyph is blank. A glyph is a 5 x 9 drawing in ink
// (colour 3) with a shadow (colour 2) on the window's fill (colour 1), in an 8 x 16 cell. The
// choice's answers have their cursor cells on the canvas's third line (cells 1 and 7), where a
// question's answer line puts them.
//
// The window: background 3's tile map (sent to VRAM $7800 by the field scenes) shows the canvas's
// six lines, each as two rows of 16 tiles (upper and lower halves of the glyphs), in rows 0-11 and
// columns 7-24 between a frame on either side, in palette 4 with priority; the opened window's
// scroll puts those rows at the top or the bottom of the screen. Palette 4 is row 1 of the field
// maps' background palette (colours 16-19), which this adds.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "base/types.h"
#include "tests/support/rom_builder.h"

// The window's first cell in background 3's tile map, and the canvas's tile number of VRAM word
// TEXT_CANVAS (the field's background 3 tiles start at VRAM $4000).
constexpr u16 STANDIN_TEXT_WINDOW_COL = 8, STANDIN_TEXT_WINDOW_ROW = 0;
constexpr u16 STANDIN_TEXT_CANVAS_TILE = 512;

// The glyph words of a message from lines of text: each line padded with spaces to the end of its
// line of the window (14 cells the first, 16 the others), then the end code.
std::vector<u16> standin_text_words(std::initializer_list<std::string_view> lines);
// Message n made of those words (at the text ROM builder's place for message n).
void standin_text_message(RomBuilder& rom, u16 n, std::initializer_list<std::string_view> lines);
// Message n as a yes/no question: its lines (two at most), then a line with the answers "Yes" and
// "No" and the choice of the two, its cursor in the cell before each answer.
void standin_text_question(RomBuilder& rom, u16 n, std::initializer_list<std::string_view> lines);

// The colour of pixel (x, y) of glyph `glyph`'s 8 x 16 cell in the font: STANDIN_GLYPH_INK, the
// shadow (2) or the fill (1).
constexpr u8 STANDIN_GLYPH_INK = 3;
u8 standin_glyph_pixel(u16 glyph, u32 x, u32 y);

// Adds the font, the window and the canvas to a stand-in image after the world's text tables
// (text_rom_add), replacing their font; `palette` is the field maps' background palette number.
void standin_rom_add_text(RomBuilder& rom, u8 palette);
