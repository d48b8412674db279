// UTF-8 decoding, glyph lookup and every way of drawing bitmap-font text.
#include <cstdio>
#include <cstring>

#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"

// Any id other than UI_FONT_SMALL selects the large font.
const UiFont& ui_font_by_id(i32 font) {
    return font == UI_FONT_SMALL ? ui_font_small : ui_font_large;
}

// Decodes one code point and moves *cursor past the bytes it used. At the terminator it returns 0
// and does not move the cursor. Continuation bytes are not checked: a byte below 0xC0 is returned
// as it is. A sequence cut short by the NUL is decoded in a shorter form; a four-byte lead
// followed by two bytes, for example, goes through three(). So the cursor never passes the
// terminator.
u32 ui_utf8_next(const char** cursor) {
    const auto* s = reinterpret_cast<const u8*>(*cursor);
    const u32 b0 = s[0];
    if (b0 == 0) return 0;
    auto two = [&]() -> u32 {
        if (s[1] == 0) {
            *cursor += 1;
            return b0;
        }
        *cursor += 2;
        return ((b0 & 0x1F) << 6) | (s[1] & 0x3F);
    };
    auto three = [&]() -> u32 {
        if (s[1] == 0) {
            *cursor += 1;
            return b0;
        }
        if (s[2] == 0) return two();
        *cursor += 3;
        return ((b0 & 0x0F) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3F);
    };
    if (b0 < 0xC0) {
        *cursor += 1;
        return b0;
    }
    if (b0 < 0xE0) return two();
    if (b0 < 0xF0) return three();
    if (s[1] == 0) {
        *cursor += 1;
        return b0;
    }
    if (s[2] == 0) return two();
    if (s[3] == 0) return three();
    *cursor += 4;
    return ((b0 & 0x07) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3F);
}

// The search is linear. Code points above 0xFFFF never match. Those, and any code point the font
// lacks, fall back to the first '?' glyph, or to glyphs[0] when the font has no '?'.
const UiGlyph& ui_font_glyph(const UiFont& font, u32 cp) {
    const UiGlyph* question = nullptr;
    for (i32 i = 0; i < font.glyph_count; ++i) {
        const UiGlyph& g = font.glyphs[i];
        if (g.code_point == cp && cp <= 0xFFFF) return g;
        if (g.code_point == '?' && question == nullptr) question = &g;
    }
    return question != nullptr ? *question : font.glyphs[0];
}

namespace {

// Draws one glyph's bitmap with every pixel scaled to a `scale` x `scale` block.
void ui_draw_glyph(const UiFont& font, const UiGlyph& g, i32 x, i32 top, i32 scale, u32 colour) {
    for (i32 r = 0; r < font.rows; ++r) {
        const u16 bits = font.bitmap[g.first_row + r];
        // Bit k is column k from the left. The loop stops once no set bits remain at k or above.
        // For bits 0b101 at scale 2, 2 by 2 blocks land at pixel columns 0 and 4.
        for (i32 k = 0; bits >> k; ++k) {
            if (!((bits >> k) & 1)) continue;
            for (i32 dy = 0; dy < scale; ++dy)
                for (i32 dx = 0; dx < scale; ++dx)
                    ui_put_pixel(x + k * scale + dx, top + r * scale + dy, colour);
        }
    }
}

// Returns the pen x after the text; null text returns x unchanged. With a colour that ui_opaque
// rejects, the text is only measured: the pen still advances by advance * scale for each glyph.
i32 ui_draw_scaled(const UiFont& font, i32 x, i32 top, i32 scale, const char* text, u32 colour) {
    if (text == nullptr) return x;
    const bool draw = ui_opaque(colour);
    while (*text != 0) {
        const UiGlyph& g = ui_font_glyph(font, ui_utf8_next(&text));
        if (draw) ui_draw_glyph(font, g, x, top, scale, colour);
        x += g.advance * scale;
    }
    return x;
}

}  // namespace

// y is the baseline, so glyph rows start ascent rows above it.
i32 ui_draw_glyphs(const UiFont& font, i32 x, i32 y, const char* text, u32 colour) {
    return ui_draw_scaled(font, x, y - font.ascent, 1, text, colour);
}

// Adds up the unscaled advances, using the same decoding and fallback glyphs as drawing. Null or
// empty text gives 0.
i32 ui_text_width(i32 font, const char* text) {
    const UiFont& f = ui_font_by_id(font);
    i32 w = 0;
    if (text == nullptr) return 0;
    while (*text != 0) w += ui_font_glyph(f, ui_utf8_next(&text)).advance;
    return w;
}

i32 ui_draw_text(i32 font, i32 x, i32 y, const char* text, u32 colour) {
    return ui_draw_glyphs(ui_font_by_id(font), x, y, text, colour);
}

i32 ui_draw_text_shadow(i32 font, i32 x, i32 y, const char* text, u32 colour) {
    // The shadow is drawn first, one pixel down and right, so the text covers it. The pen x
    // returned is that of the main text.
    ui_draw_text(font, x + 1, y + 1, text, UI_OUTLINE);
    return ui_draw_text(font, x, y, text, colour);
}

i32 ui_draw_text_outlined(i32 font, i32 x, i32 y, const char* text, u32 colour) {
    static constexpr i32 OFFSETS[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const auto& o : OFFSETS) ui_draw_text(font, x + o[0], y + o[1], text, UI_OUTLINE);
    return ui_draw_text(font, x, y, text, colour);
}

i32 ui_draw_text_right(i32 font, i32 x, i32 y, const char* text, u32 colour) {
    // The text starts its own width left of x, so it ends at x.
    ui_draw_text(font, x - ui_text_width(font, text), y, text, colour);
    return x;
}

i32 ui_draw_text_centred(i32 font, i32 x, i32 y, const char* text, u32 colour) {
    // Integer halving puts the odd pixel on the right. For x = 100 and width 21 the text starts at
    // 90 and ends at 111.
    return ui_draw_text(font, x - ui_text_width(font, text) / 2, y, text, colour);
}

namespace {

// One wrapped line from p: where it ends, and where the next line starts.
const char* ui_wrap_line(const UiFont& f, const char* p, i32 max_width, const char** next_line) {
    // Adds advances until a glyph would pass max_width, then ends the line at the last space seen
    // (the space is left out), or before that glyph when no space was seen. For "ab cd" with
    // 6-pixel advances and max_width 20: "ab " reaches 18, and 'c' would make 24. The line is "ab"
    // and the next line starts at "cd".
    const char* end = p;
    const char* last_space = nullptr;
    i32 width = 0;
    while (*end != 0 && *end != '\n') {
        const char* next = end;
        const u32 cp = ui_utf8_next(&next);
        if (cp == ' ') last_space = end;
        width += ui_font_glyph(f, cp).advance;
        if (width > max_width) {
            if (last_space != nullptr) end = last_space;
            break;
        }
        end = next;
    }
    // A line must hold something: with a width below one glyph the glyph goes alone.
    if (end == p && *end != 0 && *end != '\n' && *end != ' ') ui_utf8_next(&end);
    // A line that ended on a space or newline skips every space and newline after it.
    const char* q = end;
    while (*q == ' ' || *q == '\n') ++q;
    *next_line = q;
    return end;
}

}  // namespace

i32 ui_draw_text_wrapped(i32 font, i32 x, i32 y, i32 max_width, i32 line_height, i32 max_lines,
                         const char* text, u32 colour) {
    const UiFont& f = ui_font_by_id(font);
    if (text == nullptr) return 0;
    i32 lines = 0;
    const char* p = text;
    // Each wrapped line moves p forward by at least one byte, so the loop always ends.
    while (*p != 0 && lines < max_lines) {
        const char* next = nullptr;
        const char* end = ui_wrap_line(f, p, max_width, &next);
        // The line is copied into a buffer because ui_draw_glyphs reads up to a NUL. A line longer
        // than 255 bytes is drawn cut short.
        char line[256];
        size_t n = static_cast<size_t>(end - p);
        if (n > 255) n = 255;
        std::memcpy(line, p, n);
        line[n] = 0;
        ui_draw_glyphs(f, x, y + lines * line_height, line, colour);
        ++lines;
        p = next;
    }
    return lines;
}

i32 ui_text_wrapped_lines(i32 font, i32 max_width, const char* text) {
    // Counts lines with exactly the wrapping used for drawing, at colour 0 and with no line limit.
    return ui_draw_text_wrapped(font, 0, 0, max_width, 0, 0x7FFFFFFF, text, 0);
}

// Returns where the text resumes after the first `lines` wrapped lines, so a caller can draw from
// a later line. It stops early at the end of the text.
const char* ui_text_wrapped_skip(i32 font, i32 max_width, i32 lines, const char* text) {
    const UiFont& f = ui_font_by_id(font);
    if (text == nullptr) return "";
    const char* p = text;
    for (i32 i = 0; i < lines && *p != 0; ++i) ui_wrap_line(f, p, max_width, &p);
    return p;
}

const char* ui_text_fit(i32 font, const char* text, i32 max_width, i32 cut_width, i32 max_bytes,
                        char* out, i32 size) {
    if (out == nullptr || size < 1) return "";
    if (text == nullptr) text = "";
    // Text that fits max_width is copied whole, with no dots.
    if (ui_text_width(font, text) <= max_width) {
        std::snprintf(out, static_cast<size_t>(size), "%s", text);
        return out;
    }
    const UiFont& f = ui_font_by_id(font);
    // For size 16, at most 12 bytes are kept: 12 + 3 dots + NUL = 16. A size below 4 leaves no
    // room.
    const i64 room = max_bytes < size - 4 ? max_bytes : size - 4;  // "..." and the NUL follow
    const char* fit = text;
    i32 width = 0;
    while (*fit != 0) {
        const char* next = fit;
        width += ui_font_glyph(f, ui_utf8_next(&next)).advance;
        // The prefix grows one code point at a time while its width stays within cut_width and its
        // bytes within room. So the cut never splits a UTF-8 sequence.
        if (width > cut_width || next - text > room) break;
        fit = next;
    }
    std::snprintf(out, static_cast<size_t>(size), "%.*s...", static_cast<int>(fit - text), text);
    return out;
}

i32 ui_title_text_width(const char* text) {
    // Title text is the large font drawn at scale 2, so it is twice as wide.
    return 2 * ui_text_width(UI_FONT_LARGE, text);
}

i32 ui_draw_title_text(i32 x, i32 y, const char* text, u32 colour) {
    // Row r of a large glyph becomes rows y - 22 + 2r and y - 21 + 2r.
    return ui_draw_scaled(ui_font_large, x, y - 2 * ui_font_large.ascent, 2, text, colour);
}

i32 ui_draw_title_text_outlined(i32 x, i32 y, const char* text, u32 colour, u32 outline) {
    static constexpr i32 OFFSETS[9][2] = {
        {-2, -2}, {0, -2}, {2, -2}, {-2, 0}, {2, 0}, {-2, 2}, {0, 2}, {2, 2}, {2, 4},
    };
    // Eight copies at two-pixel offsets ring the text. The extra copy at (2, 4) thickens the lower
    // right.
    for (const auto& o : OFFSETS) ui_draw_title_text(x + o[0], y + o[1], text, outline);
    return ui_draw_title_text(x, y, text, colour);
}
