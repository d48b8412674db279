// Compile-time construction of a bitmap font from drawn glyphs (only for the font data files).
//
// A drawn glyph gives its code point, advance, top row and its rows as text: '#' ink, '.' blank,
// rows separated by '|', column 0 first; rows may be shorter than the glyph (the rest is blank).
// The font's left bearing shifts every drawn column right. A composed glyph is a base letter plus
// a mark: the advance is the base's, marks above sit two rows over the base's top ink row (moved
// down when they would leave the glyph), the cedilla hangs from the baseline, and both are centred
// on the base's ink. Anything malformed stops the build.
#pragma once

#include <array>
#include <string_view>

#include "host/launcher/ui_font.h"

namespace ui_font_build {

enum Mark : i32 { GRAVE, ACUTE, CIRCUMFLEX, TILDE, DIAERESIS, RING, CEDILLA, MARK_COUNT };

struct GlyphArt {
    u32 cp;
    i32 advance;
    i32 top;
    std::string_view rows;
    u32 base;  // composed glyphs: the base letter's code point (0 for drawn glyphs)
    i32 mark;
};

constexpr GlyphArt G(u32 cp, i32 advance, i32 top, std::string_view rows) {
    return {cp, advance, top, rows, 0, 0};
}
constexpr GlyphArt C(u32 cp, u32 base, Mark mark) {
    return {cp, 0, 0, {}, base, mark};
}

struct FontSpec {
    i32 rows;
    i32 ascent;
    i32 bearing;                                     // columns left blank before every drawn glyph
    std::array<std::string_view, MARK_COUNT> marks;  // drawn like glyph rows
};

// One drawn picture: up to 16 rows of 16 columns.
struct Picture {
    std::array<u16, 16> row{};
};

constexpr Picture draw_rows(std::string_view rows, i32 top, i32 shift, i32 height) {
    Picture p;
    i32 r = top;
    i32 c = 0;
    if (rows.empty()) return p;
    if (top < 0) throw "glyph starts above the font";
    for (char ch : rows) {
        if (ch == '|') {
            ++r;
            c = 0;
            continue;
        }
        if (r >= height) throw "glyph reaches below the font";
        if (c + shift >= 16) throw "glyph is wider than 16 columns";
        if (ch == '#') p.row[r] |= static_cast<u16>(1u << (c + shift));
        else if (ch != '.') throw "unknown glyph letter";
        ++c;
    }
    return p;
}

constexpr i32 ink_top(const Picture& p) {
    for (i32 r = 0; r < 16; ++r)
        if (p.row[r] != 0) return r;
    return -1;
}

constexpr i32 ink_bottom(const Picture& p) {
    for (i32 r = 15; r >= 0; --r)
        if (p.row[r] != 0) return r;
    return -1;
}

constexpr void ink_columns(const Picture& p, i32& lo, i32& hi) {
    u16 all = 0;
    for (u16 w : p.row) all |= w;
    lo = 16;
    hi = -1;
    for (i32 c = 0; c < 16; ++c)
        if (all & (1u << c)) {
            if (c < lo) lo = c;
            hi = c;
        }
}

template <size_t N, size_t NB>
constexpr std::array<u16, N * 16> build_bitmap(const std::array<GlyphArt, N>& art,
                                               const std::array<GlyphArt, NB>& bases,
                                               const FontSpec& spec) {
    auto find_drawn = [&](u32 cp) -> const GlyphArt* {
        for (const GlyphArt& g : bases)
            if (g.cp == cp && g.base == 0) return &g;
        for (const GlyphArt& g : art)
            if (g.cp == cp && g.base == 0) return &g;
        throw "composed glyph without a drawn base";
    };
    std::array<u16, N * 16> out{};
    for (size_t i = 0; i < N; ++i) {
        const GlyphArt& g = art[i];
        Picture p;
        if (g.base == 0) {
            p = draw_rows(g.rows, g.top, spec.bearing, spec.rows);
        } else {
            const GlyphArt& b = *find_drawn(g.base);
            p = draw_rows(b.rows, b.top, spec.bearing, spec.rows);
            const Picture m0 = draw_rows(spec.marks[g.mark], 0, 0, 16);
            const i32 mh = ink_bottom(m0) + 1;
            i32 mlo = 0, mhi = 0, blo = 0, bhi = 0;
            ink_columns(m0, mlo, mhi);
            ink_columns(p, blo, bhi);
            i32 x0 = (blo + bhi + 1 - (mhi + 1)) / 2;
            if (x0 < 0) x0 = 0;
            i32 top;
            if (g.mark == CEDILLA) {
                top = spec.ascent;
            } else {
                const i32 bottom = ink_top(p) - 2;
                top = bottom - (mh - 1);
                if (top < 0) top = 0;
            }
            for (i32 r = 0; r < mh; ++r) {
                if (top + r >= spec.rows) throw "mark reaches below the font";
                if (m0.row[r] != 0 && (static_cast<u32>(m0.row[r]) << x0) > 0xFFFFu)
                    throw "mark is wider than 16 columns";
                p.row[top + r] |= static_cast<u16>(m0.row[r] << x0);
            }
        }
        for (i32 r = 0; r < spec.rows; ++r) out[i * 16 + r] = p.row[r];
    }
    return out;
}

template <size_t N, size_t NB>
constexpr std::array<i32, N> build_advances(const std::array<GlyphArt, N>& art,
                                            const std::array<GlyphArt, NB>& bases) {
    std::array<i32, N> adv{};
    for (size_t i = 0; i < N; ++i) {
        const GlyphArt& g = art[i];
        if (g.base == 0) {
            adv[i] = g.advance;
            continue;
        }
        adv[i] = -1;
        for (const GlyphArt& b : bases)
            if (b.cp == g.base && b.base == 0) adv[i] = b.advance;
        for (const GlyphArt& b : art)
            if (b.cp == g.base && b.base == 0) adv[i] = b.advance;
        if (adv[i] < 0) throw "composed glyph without a drawn base";
    }
    return adv;
}

// The font's glyph entries and its packed bitmap (glyph_count x rows words).
template <size_t N, i32 ROWS>
struct BuiltFont {
    std::array<UiGlyph, N> glyphs;
    std::array<u16, N * ROWS> bitmap;
};

template <i32 ROWS, size_t N, size_t NB>
constexpr BuiltFont<N, ROWS> build_font(const std::array<GlyphArt, N>& art,
                                        const std::array<GlyphArt, NB>& bases,
                                        const FontSpec& spec) {
    if (spec.rows != ROWS) throw "row count mismatch";
    BuiltFont<N, ROWS> f{};
    const auto bits = build_bitmap(art, bases, spec);
    const auto adv = build_advances(art, bases);
    for (size_t i = 0; i < N; ++i) {
        if (art[i].cp > 0xFFFF) throw "code point outside the font's range";
        if (adv[i] < 1 || adv[i] > 255) throw "bad advance";
        for (size_t j = 0; j < i; ++j)
            if (art[j].cp == art[i].cp) throw "code point listed twice";
        f.glyphs[i] = UiGlyph{static_cast<u16>(art[i].cp), static_cast<u8>(adv[i]), 0,
                              static_cast<u16>(i * ROWS)};
        for (i32 r = 0; r < ROWS; ++r) f.bitmap[i * ROWS + r] = bits[i * 16 + r];
    }
    return f;
}

}  // namespace ui_font_build
