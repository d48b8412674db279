// The host's two bitmap fonts and UTF-8 text drawing on the UiCanvas.
//
// Fonts: the small font (9 rows, ascent 7) for help texts, hints and tabs, and the large font
// (15 rows, ascent 11) for labels and titles. Both hold printable ASCII, Latin-1 (U+00A0..U+00FF but
// the soft hyphen; the large font also lacks the broken bar), the four symbols ↔ ♥ ▶ ▼ and the em
// dash. A character without a glyph draws and measures as "?".
//
// Positions: x is the left edge of the first glyph; y is the baseline, so row r of a glyph lands on
// y - ascent + r (capitals stand on the row above the baseline, descenders reach below it).
// Texts are NUL-terminated UTF-8. Every drawer clips to the canvas and returns the x after the
// last glyph; a transparent colour draws nothing but still measures.
#pragma once

#include "base/types.h"

struct UiGlyph {
    u16 code_point;
    u8 advance;
    u8 zero;
    u16 first_row;  // index of the glyph's top row in the font's bitmap (glyph index x rows)
};
static_assert(sizeof(UiGlyph) == 6);

struct UiFont {
    i32 rows;
    i32 ascent;
    i32 glyph_count;
    const UiGlyph* glyphs;
    const u16* bitmap;  // glyph_count x rows words; bit k is column k (bit 0 leftmost)
};

// Font ids: 1 is the small font; any other id selects the large font.
constexpr i32 UI_FONT_LARGE = 0;
constexpr i32 UI_FONT_SMALL = 1;

extern const UiFont ui_font_small;
extern const UiFont ui_font_large;

const UiFont& ui_font_by_id(i32 font);

// The glyph that draws code point cp: its own entry, else "?", else the font's first entry.
const UiGlyph& ui_font_glyph(const UiFont& font, u32 cp);

// Decodes the next code point and moves the cursor past it. Truncated sequences decode from the
// bytes present; the cursor never moves past the terminating NUL (at the NUL it returns 0).
u32 ui_utf8_next(const char** cursor);

i32 ui_draw_glyphs(const UiFont& font, i32 x, i32 y, const char* text, u32 colour);
i32 ui_text_width(i32 font, const char* text);
i32 ui_draw_text(i32 font, i32 x, i32 y, const char* text, u32 colour);
// The text over a one-pixel dark-brown shadow at (x + 1, y + 1).
i32 ui_draw_text_shadow(i32 font, i32 x, i32 y, const char* text, u32 colour);
// The text inside a one-pixel dark-brown outline (all eight neighbours): readable over the moving
// backdrop, white clouds included.
i32 ui_draw_text_outlined(i32 font, i32 x, i32 y, const char* text, u32 colour);
// Ends at x; returns x.
i32 ui_draw_text_right(i32 font, i32 x, i32 y, const char* text, u32 colour);
i32 ui_draw_text_centred(i32 font, i32 x, i32 y, const char* text, u32 colour);
// Breaks the text at spaces (or inside a word longer than a line) and at newlines; the baseline
// moves down by line_height per line. Returns the number of lines drawn.
i32 ui_draw_text_wrapped(i32 font, i32 x, i32 y, i32 max_width, i32 line_height, i32 max_lines,
                         const char* text, u32 colour);
// The number of lines the wrapped text takes, and the text after its first `lines` lines.
i32 ui_text_wrapped_lines(i32 font, i32 max_width, const char* text);
const char* ui_text_wrapped_skip(i32 font, i32 max_width, i32 lines, const char* text);
// The text as it fits on one line: whole when its width is at most max_width, else its longest
// prefix of whole characters (at most max_bytes bytes) that is at most cut_width wide, followed by
// "...". Written into out (size bytes); returns out.
const char* ui_text_fit(i32 font, const char* text, i32 max_width, i32 cut_width, i32 max_bytes,
                        char* out, i32 size);

// The title font: the large font at double size.
i32 ui_title_text_width(const char* text);
i32 ui_draw_title_text(i32 x, i32 y, const char* text, u32 colour);
// The title text in a two-pixel outline with a drop shadow.
i32 ui_draw_title_text_outlined(i32 x, i32 y, const char* text, u32 colour, u32 outline);
