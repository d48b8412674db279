// Text in the game's own font, read at run time from the player's ROM through the machine's bus,
// for host boxes that should look like the game's message windows.
//
// A glyph is a cell of 8 x 16 pixels with values 0 (nothing), 1 (light shade, drawn dithered),
// 2 (shade) and 3 (ink). Letters, digits and the game's punctuation map to the font's glyph
// numbers; the accented letters of Spanish and Italian are the base letter with a mark added in
// ink; "¿" and "¡" are "?" and "!" turned upside down. Every character, with a glyph or not, takes
// 8 pixels.
#pragma once

#include "base/types.h"

struct GfontGlyph {
    u8 px[16][8];  // row by row, leftmost pixel first
};

// Where the game keeps its font's pointer table (one 3-byte address per block of 64 glyphs): $83:98AE,
// image offset 0x198AE.
constexpr u32 GFONT_POINTER_TABLE = 0x8398AE;

// Fills glyph n (0..255) from the ROM; a ROM too small for the pointer table gives a blank glyph.
void gfont_fetch_glyph(i32 n, GfontGlyph* out);
// Decodes one character and fills its glyph; false (and a blank glyph) when it has none.
bool gfont_next_glyph(const char** cursor, GfontGlyph* out);
// Turns the glyph by 180 degrees, keeping its ink within the rows it used.
void gfont_glyph_turn(GfontGlyph* glyph);

i32 gfont_text_width(const char* text);
// Ink in `ink`, shades in `shade`; returns the width drawn (8 per character).
i32 gfont_draw_text(i32 x, i32 y, const char* text, u32 ink, u32 shade);
// Ink only; with a transparent colour it only measures.
i32 gfont_draw_text_ink(i32 x, i32 y, const char* text, u32 colour);
// At most width / 8 characters a line, broken at spaces; lines 16 pixels apart. Returns the lines
// drawn. A width below 8 still puts one character on each line.
i32 gfont_draw_text_wrapped(i32 x, i32 y, i32 width, const char* text, u32 colour);
