// Primitives and fonts on one sheet each.
#include <cstdio>

#include "host/launcher/gfont.h"
#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "tools/ui_shots/shots.h"

// Draws every canvas primitive once on a 256 x 224 sheet over the checkerboard and saves it as
// "canvas".
void shots_canvas() {
    ShotImage img = shot_image(256, 224, 0xFF000000);
    // Every later ui_ call draws into this buffer, so the target must be set before any drawing.
    ui_set_target(img.pixels.data(), img.width, img.height);
    ui_fill_checkerboard();
    ui_draw_panel(4, 4, 120, 60, UI_PARCHMENT);
    ui_draw_panel(132, 4, 120, 60, UI_WOOD);
    ui_draw_panel(4, 68, 60, 30, 0);
    ui_draw_text(UI_FONT_LARGE, 10, 22, "Parchment", UI_TEXT_DARK);
    ui_draw_text_shadow(UI_FONT_LARGE, 140, 22, "Wood", UI_CREAM);
    ui_draw_toggle(12, 32, 0);
    ui_draw_toggle(40, 32, 1);
    ui_draw_slider(12, 48, 60, 4, 10);
    ui_draw_cursor_hand(80, 32);
    ui_draw_heart(92, 32, 0xFFE0402E, 1);
    ui_draw_heart(102, 32, 0xFFE0402E, 0);
    ui_draw_slot(70, 68, 24, UI_WOOD, UI_WOOD_SHADOW, 0);
    ui_draw_slot(98, 68, 24, UI_WOOD, UI_WOOD_SHADOW, 1);
    // Items 1 to 26 are laid out 9 per row at a 27-pixel pitch: n = 10 lands at column 0, row 1,
    // so x = 8 and y = 137. The last slot argument is true only for item 1.
    for (i32 n = 1; n <= 26; ++n) {
        const i32 col = (n - 1) % 9, row = (n - 1) / 9;
        const i32 x = 8 + col * 27, y = 110 + row * 27;
        ui_draw_slot(x, y, 24, UI_WOOD, UI_WOOD_SHADOW, n == 1);
        ui_draw_item_icon(x + 4, y + 4, n);
    }
    ui_darken_rect(200, 68, 50, 30, 1);
    ui_draw_title_text_outlined(130, 98, "Tv", UI_CREAM, UI_OUTLINE);
    shot_save("canvas", img);
}

namespace {

// Every glyph of a font in rows of 16, each cell as wide as the widest advance.
void font_sheet(const char* name, const UiFont& font, i32 font_id) {
    // The cell width is a fixed 14 pixels and the cell height is font.rows + 3; the row count
    // rounds up, so 40 glyphs take 3 rows.
    const i32 cols = 16;
    const i32 cell_w = 14, cell_h = font.rows + 3;
    const i32 rows = (font.glyph_count + cols - 1) / cols;
    // The extra 8 pixels give a 4-pixel margin on each side.
    ShotImage img = shot_image(cols * cell_w + 8, rows * cell_h + 8, UI_PARCHMENT);
    ui_set_target(img.pixels.data(), img.width, img.height);
    for (i32 i = 0; i < font.glyph_count; ++i) {
        const i32 x = 4 + (i % cols) * cell_w, top = 4 + (i / cols) * cell_h;
        // The shaded box shows the glyph's advance and the font's height, and the line marks the
        // baseline at `ascent`.
        ui_fill_rect(x, top, font.glyphs[i].advance, font.rows, UI_PARCHMENT_SHADE);
        ui_hline(x, top + font.ascent, font.glyphs[i].advance, 0xFFF0D8A0);
        // Five zeroed bytes hold up to three encoded bytes and always end in a NUL.
        char text[5] = {};
        const u32 cp = font.glyphs[i].code_point;
        // The code point is encoded as UTF-8 for ui_draw_text: 0xE9 is below 0x800, so it becomes
        // 0xC3 0xA9.
        if (cp < 0x80) text[0] = static_cast<char>(cp);
        else if (cp < 0x800) {
            text[0] = static_cast<char>(0xC0 | (cp >> 6));
            text[1] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            text[0] = static_cast<char>(0xE0 | (cp >> 12));
            text[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text[2] = static_cast<char>(0x80 | (cp & 0x3F));
        }
        ui_draw_text(font_id, x, top + font.ascent, text, UI_TEXT_DARK);
    }
    shot_save(name, img);
}

// These are UTF-8 lines. A literal is split where a hex escape is followed by a character that
// would otherwise be read as part of the escape.
const char* const SAMPLES[] = {
    "The quick brown fox jumps over the lazy dog. 0123456789",
    "Window size  \xC3\x97" "3  \xC2\xB7  Fast forward (Tab)  \xE2\x80\x94  50%",
    "EDICI\xC3\x93N NATIVA \xC2\xB7 \xC2\xBFQu\xC3\xA9 m\xC3\xA1s? \xC2\xA1S\xC3\xAD! Espa\xC3\xB1ol ping\xC3\xBCino",
    "EDIZIONE NATIVA \xC2\xB7 \xC3\x88 cos\xC3\xAC, perch\xC3\xA9 citt\xC3\xA0 pi\xC3\xB9 \xC3\xB2",
    "\xC3\x80\xC3\x81\xC3\x82\xC3\x83\xC3\x84\xC3\x85\xC3\x87\xC3\x88\xC3\x89\xC3\x8A\xC3\x8B\xC3\x8C\xC3\x8D\xC3\x8E\xC3\x8F\xC3\x91\xC3\x92\xC3\x93\xC3\x94\xC3\x95\xC3\x96\xC3\x99\xC3\x9A\xC3\x9B\xC3\x9C\xC3\x9D",
    "\xC3\xA0\xC3\xA1\xC3\xA2\xC3\xA3\xC3\xA4\xC3\xA5\xC3\xA7\xC3\xA8\xC3\xA9\xC3\xAA\xC3\xAB\xC3\xAC\xC3\xAD\xC3\xAE\xC3\xAF\xC3\xB1\xC3\xB2\xC3\xB3\xC3\xB4\xC3\xB5\xC3\xB6\xC3\xB9\xC3\xBA\xC3\xBB\xC3\xBC\xC3\xBD\xC3\xBF",
    "X  hand \xE2\x86\x94 backpack  \xE2\x99\xA5 \xE2\x96\xB6 \xE2\x96\xBC  [a] {b} (c) <d> @e #f $g &h *i",
};

void font_samples() {
    ShotImage img = shot_image(320, 224, UI_PARCHMENT);
    ui_set_target(img.pixels.data(), img.width, img.height);
    i32 y = 12;
    for (const char* s : SAMPLES) {
        ui_draw_text(UI_FONT_SMALL, 4, y, s, UI_TEXT_DARK);
        y += 10;
    }
    y += 6;
    for (const char* s : SAMPLES) {
        ui_draw_text(UI_FONT_LARGE, 4, y, s, UI_TEXT_DARK);
        y += 14;
    }
    // The text is longer than the box allows, so the sheet shows where the wrapping stops.
    ui_draw_text_wrapped(UI_FONT_SMALL, 4, y + 2, 150, 9, 3,
                         "Dialogue is written 4 times faster, as if you held A all the time. "
                         "This line should be cut after three lines of text.",
                         UI_TEXT_DARK);
    ui_draw_title_text_outlined(170, y + 24, "Tillvale", UI_CREAM, UI_OUTLINE);
    shot_save("font_samples", img);
}

}  // namespace

// Saves three sheets in turn: font_small, font_large and font_samples.
void shots_fonts() {
    font_sheet("font_small", ui_font_small, UI_FONT_SMALL);
    font_sheet("font_large", ui_font_large, UI_FONT_LARGE);
    font_samples();
}
