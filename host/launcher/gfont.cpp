// The game's font: fetching glyphs from the ROM, Spanish and Italian letters, drawing.
#include "host/launcher/gfont.h"

#include <cstring>

#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "machine/bus.h"
#include "machine/lorom.h"
#include "machine/rc.h"
#include "machine/wram.h"

void gfont_fetch_glyph(i32 n, GfontGlyph* out) {
    // Cleared first, so every early return below leaves a blank glyph.
    std::memset(out, 0, sizeof *out);
    if (n < 0 || n > 255) return;
    // The pointer table and the glyph bytes go through the game's own address mapping; an image that
    // ends before the table has no font.
    const u32 entry = GFONT_POINTER_TABLE + 3u * static_cast<u32>(n / 64);
    if (lorom_rom_offset(entry >> 16, entry & 0xFFFF) + 3 > bus_rom_size) return;
    // The entry is a little-endian 24-bit address of the block.
    const u32 block = rc_read8(mach_wram, entry) | (rc_read8(mach_wram, entry + 1) << 8) |
                      (static_cast<u32>(rc_read8(mach_wram, entry + 2)) << 16);
    // Inside a block, (n >> 3) & 7 picks a group of 8 glyphs 512 bytes apart, and n & 7 picks one
    // of them 32 bytes apart. Glyph 10 starts at block + 512 + 64 = block + 576, and its lower
    // half at block + 832.
    const u32 upper = block + static_cast<u32>((n >> 3) & 7) * 512 + static_cast<u32>(n & 7) * 32;
    for (i32 half = 0; half < 2; ++half) {
        const u32 tile = upper + static_cast<u32>(half) * 256;
        for (i32 r = 0; r < 8; ++r) {
            // Each row of 8 pixels is two bytes, one per bit plane. Pixel c takes bit 7 - c of
            // both, so the leftmost pixel comes from the top bit, and the result is low bit | high
            // bit << 1 (0..3). The mask keeps the address to 24 bits.
            const u8 lo = rc_read8(mach_wram, (tile + 2u * r) & 0xFFFFFF);
            const u8 hi = rc_read8(mach_wram, (tile + 2u * r + 1) & 0xFFFFFF);
            for (i32 c = 0; c < 8; ++c)
                out->px[half * 8 + r][c] =
                    static_cast<u8>(((lo >> (7 - c)) & 1) | (((hi >> (7 - c)) & 1) << 1));
        }
    }
}

namespace {

// Only value 3 counts as ink; shades never do.
bool gfont_row_has_ink(const GfontGlyph& g, i32 r) {
    for (u8 v : g.px[r])
        if (v == 3) return true;
    return false;
}

i32 gfont_first_ink_row(const GfontGlyph& g) {
    for (i32 r = 0; r < 16; ++r)
        if (gfont_row_has_ink(g, r)) return r;
    return -1;
}

// Lowercase letters give 0..25, uppercase 26..51 ('C' gives 28), the listed punctuation 52..65 and
// digits 188..197. Every other code point gives -1. The straight and the curly apostrophe share
// glyph 52.
i32 gfont_glyph_number(u32 cp) {
    if (cp >= 'a' && cp <= 'z') return static_cast<i32>(cp - 'a');
    if (cp >= 'A' && cp <= 'Z') return static_cast<i32>(cp - 'A') + 26;
    if (cp >= '0' && cp <= '9') return static_cast<i32>(cp - '0') + 188;
    switch (cp) {
    case '\'': case 0x2019: return 52;
    case '!': return 53;
    case '.': return 54;
    case '?': return 55;
    case '"': return 56;
    case '/': return 57;
    case ',': return 58;
    case '(': return 59;
    case ')': return 60;
    case '%': return 61;
    case '-': return 62;
    case 0x2026: return 63;
    case '&': return 64;
    case ':': return 65;
    default: return -1;
    }
}

enum GfontMark { MARK_ACUTE, MARK_GRAVE, MARK_DIAERESIS, MARK_TILDE };

struct GfontAccent {
    u32 cp;
    char base;
    GfontMark mark;
};

// Each accented code point is drawn as its base letter with the mark added.
constexpr GfontAccent GFONT_ACCENTS[] = {
    {0xE1, 'a', MARK_ACUTE}, {0xE9, 'e', MARK_ACUTE}, {0xED, 'i', MARK_ACUTE},
    {0xF3, 'o', MARK_ACUTE}, {0xFA, 'u', MARK_ACUTE}, {0xC1, 'A', MARK_ACUTE},
    {0xC9, 'E', MARK_ACUTE}, {0xCD, 'I', MARK_ACUTE}, {0xD3, 'O', MARK_ACUTE},
    {0xDA, 'U', MARK_ACUTE}, {0xE0, 'a', MARK_GRAVE}, {0xE8, 'e', MARK_GRAVE},
    {0xEC, 'i', MARK_GRAVE}, {0xF2, 'o', MARK_GRAVE}, {0xF9, 'u', MARK_GRAVE},
    {0xFC, 'u', MARK_DIAERESIS}, {0xF1, 'n', MARK_TILDE}, {0xD1, 'N', MARK_TILDE},
};

void gfont_add_mark(GfontGlyph* g, u32 cp, GfontMark mark) {
    if (cp == 0xED) {
        // í: the dot of the i goes first (the first run of rows holding ink).
        i32 r = gfont_first_ink_row(*g);
        // Clears the run of ink rows that starts at the first ink row, stopping at the first row
        // without ink. The stem below the gap stays.
        while (r >= 0 && r < 16 && gfont_row_has_ink(*g, r)) {
            for (u8& v : g->px[r])
                if (v == 3) v = 0;
            ++r;
        }
    }
    const i32 t = gfont_first_ink_row(*g);
    // The mark starts 3 rows above the first ink, but not above row 0; a glyph with no ink gets it
    // at row 3. With first ink at row 5 the mark takes rows 2 and 3; at row 1 it takes rows 0 and
    // 1. For í the first ink is now the stem.
    const i32 e = t < 0 ? 3 : (t - 3 > 0 ? t - 3 : 0);
    auto ink = [&](i32 row, i32 col) { g->px[row][col] = 3; };
    switch (mark) {
    case MARK_ACUTE: ink(e, 4); ink(e, 5); ink(e + 1, 3); ink(e + 1, 4); break;
    case MARK_GRAVE: ink(e, 2); ink(e, 3); ink(e + 1, 3); ink(e + 1, 4); break;
    case MARK_DIAERESIS: ink(e + 1, 2); ink(e + 1, 5); break;
    case MARK_TILDE:
        ink(e, 2); ink(e, 3); ink(e, 6);
        ink(e + 1, 1); ink(e + 1, 4); ink(e + 1, 5);
        break;
    }
}

}  // namespace

bool gfont_next_glyph(const char** cursor, GfontGlyph* out) {
    // The cursor moves on even when the character has no glyph, so callers still advance 8 pixels.
    const u32 cp = ui_utf8_next(cursor);
    std::memset(out, 0, sizeof *out);
    const i32 n = gfont_glyph_number(cp);
    if (n >= 0) {
        gfont_fetch_glyph(n, out);
        return true;
    }
    for (const GfontAccent& a : GFONT_ACCENTS) {
        if (a.cp != cp) continue;
        // The base letter goes through u8 so that a signed char cannot affect the lookup.
        gfont_fetch_glyph(gfont_glyph_number(static_cast<u8>(a.base)), out);
        gfont_add_mark(out, cp, a.mark);
        return true;
    }
    // ¿ (0xBF) is glyph 55, "?", turned; ¡ (0xA1) is glyph 53, "!", turned.
    if (cp == 0xBF || cp == 0xA1) {
        gfont_fetch_glyph(cp == 0xBF ? 55 : 53, out);
        gfont_glyph_turn(out);
        return true;
    }
    return false;
}

void gfont_glyph_turn(GfontGlyph* glyph) {
    // A copy, because the rows being written are also the rows being read.
    const GfontGlyph src = *glyph;
    i32 t = -1, b = -1;
    for (i32 r = 0; r < 16; ++r)
        if (gfont_row_has_ink(src, r)) {
            if (t < 0) t = r;
            b = r;
        }
    // With no ink, the whole cell of 16 rows is turned.
    if (t < 0) {
        t = 0;
        b = 15;
    }
    std::memset(glyph, 0, sizeof *glyph);
    for (i32 k = 0; k < 16; ++k) {
        // Row k goes to t + b - k, so the span of ink rows maps onto itself: with t = 4 and b =
        // 12, row 4 goes to 12. Columns are mirrored as well.
        const i32 d = t + b - k;
        if (d < 0 || d > 15) continue;
        for (i32 c = 0; c < 8; ++c) glyph->px[d][c] = src.px[k][7 - c];
    }
}

// Counts code points, not bytes, at 8 pixels each, whether they have a glyph or not.
i32 gfont_text_width(const char* text) {
    i32 n = 0;
    if (text == nullptr) return 0;
    while (*text != 0) {
        ui_utf8_next(&text);
        ++n;
    }
    return 8 * n;
}

namespace {

// Draws one line; ink_only leaves the shades out.
i32 gfont_draw(i32 x, i32 y, const char* text, u32 ink, u32 shade, bool ink_only) {
    i32 cx = x;
    if (text == nullptr) return 0;
    while (*text != 0) {
        GfontGlyph g;
        if (gfont_next_glyph(&text, &g)) {
            for (i32 r = 0; r < 16; ++r)
                for (i32 c = 0; c < 8; ++c) {
                    const u8 v = g.px[r][c];
                    const i32 px = cx + c, py = y + r;
                    // Value 1 is drawn only where px + py is odd, giving a checkerboard.
                    if (v == 3) ui_put_pixel(px, py, ink);
                    else if (ink_only) continue;
                    else if (v == 2) ui_put_pixel(px, py, shade);
                    else if (v == 1 && ((px + py) & 1) != 0) ui_put_pixel(px, py, shade);
                }
        }
        // Moves on even without a glyph, so the width matches gfont_text_width.
        cx += 8;
    }
    return cx - x;
}

}  // namespace

i32 gfont_draw_text(i32 x, i32 y, const char* text, u32 ink, u32 shade) {
    return gfont_draw(x, y, text, ink, shade, false);
}

i32 gfont_draw_text_ink(i32 x, i32 y, const char* text, u32 colour) {
    if (!ui_opaque(colour)) return gfont_text_width(text);
    return gfont_draw(x, y, text, colour, 0, true);
}

i32 gfont_draw_text_wrapped(i32 x, i32 y, i32 width, const char* text, u32 colour) {
    if (text == nullptr) return 0;
    const i32 per_line = width / 8 > 0 ? width / 8 : 1;
    i32 lines = 0;
    const char* p = text;
    while (*p != 0) {
        const char* end = p;
        const char* last_space = nullptr;
        i32 count = 0;
        while (*end != 0) {
            // With width 40 (5 per line), "ab cdef" fills the count at 'e'. That is not a space,
            // so the line ends at the last space and reads "ab". The last_space != p test keeps a
            // line from being cut down to nothing.
            if (count == per_line) {
                // The character that no longer fits: a space ends the line right there.
                if (*end != ' ' && last_space != nullptr && last_space != p) end = last_space;
                break;
            }
            if (*end == ' ') last_space = end;
            ui_utf8_next(&end);
            ++count;
        }
        char line[160];
        size_t n = static_cast<size_t>(end - p);
        // Bytes past 159 are cut from the drawn line.
        if (n > 159) n = 159;
        std::memcpy(line, p, n);
        line[n] = 0;
        gfont_draw_text_ink(x, y + 16 * lines, line, colour);
        ++lines;
        p = end;
        while (*p == ' ') ++p;
    }
    return lines;
}
