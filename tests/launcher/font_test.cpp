// The two bitmap fonts: glyph sets, metrics, UTF-8 decoding and every way of placing text.
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "tests/launcher/canvas_support.h"
#include "tests/support/fixtures.h"

namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override { test_reset_process_state(); }
    void TearDown() override { test_reset_process_state(); }
};

std::vector<i32> numbers(const char* text) {
    std::istringstream in(text);
    std::vector<i32> v;
    for (i32 n; in >> n;) v.push_back(n);
    return v;
}

// Advances of U+0020..U+007E, in order (the large "j" is 3 wide: its stem keeps one column from the
// letter before, as every other letter does).
const char* const SMALL_ASCII =
    "2 2 4 6 4 5 5 2 3 3 4 4 3 4 2 3 4 4 4 4 4 4 4 4 4 4 2 3 4 4 4 4 5 5 5 5 5 5 5 5 5 2 4 5 4 6 "
    "5 5 5 5 5 5 4 5 4 6 4 4 4 3 3 3 4 4 3 4 4 4 4 4 3 4 4 2 2 4 2 6 4 4 4 4 3 4 3 4 4 6 4 4 4 4 2 "
    "4 3";
const char* const LARGE_ASCII =
    "2 2 5 7 6 10 7 3 4 4 3 7 3 4 2 6 6 4 6 6 6 6 6 6 6 6 2 3 7 7 7 6 6 6 6 6 6 6 6 6 6 4 6 6 6 8 "
    "6 6 6 6 6 6 6 6 6 8 6 6 6 4 6 4 3 5 3 7 6 6 6 6 6 6 6 2 3 6 2 8 6 6 6 6 6 6 7 6 6 8 6 6 6 5 2 "
    "5 7";

// The code points every font holds, in table order; the large font lacks U+00A6.
std::vector<u32> expected_code_points(bool large) {
    std::vector<u32> cps;
    for (u32 c = 0x20; c <= 0x7E; ++c) cps.push_back(c);
    for (u32 c = 0xA0; c <= 0xFF; ++c)
        if (c != 0xAD && !(large && c == 0xA6)) cps.push_back(c);
    for (u32 c : {0x2194u, 0x2665u, 0x25B6u, 0x25BCu, 0x2014u}) cps.push_back(c);
    return cps;
}

i32 advance_of(const UiFont& f, u32 cp) {
    return ui_font_glyph(f, cp).advance;
}

TEST_F(FontTest, GlyphSetsAndMetrics) {
    struct FontCase {
        const UiFont* font;
        bool large;
        i32 rows, ascent, widest;
        const char* ascii;
    };
    const FontCase cases[] = {
        {&ui_font_small, false, 9, 7, 9, SMALL_ASCII},
        {&ui_font_large, true, 15, 11, 12, LARGE_ASCII},
    };
    for (const FontCase& c : cases) {
        const UiFont& f = *c.font;
        SCOPED_TRACE(c.large ? "large" : "small");
        EXPECT_EQ(f.rows, c.rows);
        EXPECT_EQ(f.ascent, c.ascent);
        const auto cps = expected_code_points(c.large);
        ASSERT_EQ(f.glyph_count, static_cast<i32>(cps.size()));
        i32 widest = 0;
        for (i32 i = 0; i < f.glyph_count; ++i) {
            EXPECT_EQ(f.glyphs[i].code_point, cps[i]) << i;
            EXPECT_EQ(f.glyphs[i].first_row, i * f.rows);
            EXPECT_EQ(f.glyphs[i].zero, 0);
            u16 all = 0;
            for (i32 r = 0; r < f.rows; ++r) all |= f.bitmap[i * f.rows + r];
            i32 lo = 16, hi = -1;
            for (i32 k = 0; k < 16; ++k)
                if (all & (1 << k)) lo = std::min(lo, k), hi = k;
            if (hi >= 0) widest = std::max(widest, hi - lo + 1);
            // Apart from the spaces every glyph has ink.
            if (cps[i] != 0x20 && cps[i] != 0xA0) {
                EXPECT_NE(all, 0) << std::hex << cps[i];
            }
        }
        EXPECT_EQ(widest, c.widest);
        const auto adv = numbers(c.ascii);
        ASSERT_EQ(adv.size(), 95u);
        for (u32 cp = 0x20; cp <= 0x7E; ++cp)
            EXPECT_EQ(advance_of(f, cp), adv[cp - 0x20]) << static_cast<char>(cp);
        // Letters with a diacritic take their base letter's advance.
        const char* bases = "AAAAAA.CEEEEIIIIDNOOOOO.OUUUUY..aaaaaa.ceeeeiiii.nooooo.ouuuuy.y";
        for (u32 cp = 0xC0; cp <= 0xFF; ++cp) {
            const char b = bases[cp - 0xC0];
            if (b != '.') {
                EXPECT_EQ(advance_of(f, cp), advance_of(f, b)) << std::hex << cp;
            }
        }
        EXPECT_EQ(advance_of(f, 0x2194), 10);
        EXPECT_EQ(advance_of(f, 0x2665), 8);
        EXPECT_EQ(advance_of(f, 0x25B6), 5);
        EXPECT_EQ(advance_of(f, 0x25BC), 6);
    }
}

TEST_F(FontTest, ExampleGlyphRows) {
    auto rows_of = [](const UiFont& f, u32 cp) {
        const UiGlyph& g = ui_font_glyph(f, cp);
        return std::vector<u16>(f.bitmap + g.first_row, f.bitmap + g.first_row + f.rows);
    };
    EXPECT_EQ(rows_of(ui_font_small, 'A'), (std::vector<u16>{0, 0, 0x6, 0x9, 0xF, 0x9, 0x9, 0, 0}));
    EXPECT_EQ(rows_of(ui_font_small, 0x2665),
              (std::vector<u16>{0, 0x36, 0x7F, 0x7F, 0x3E, 0x1C, 0x08, 0, 0}));
    EXPECT_EQ(rows_of(ui_font_large, 'A'),
              (std::vector<u16>{0, 0, 0, 0, 0x08, 0x14, 0x22, 0x22, 0x3E, 0x22, 0x22, 0, 0, 0, 0}));
    // An accented letter is its base letter plus marks above it.
    const auto e = rows_of(ui_font_large, 'e'), e_acute = rows_of(ui_font_large, 0xE9);
    for (i32 r = 5; r < 15; ++r) EXPECT_EQ(e_acute[r], e[r]) << r;
    EXPECT_NE(e_acute[3] | e_acute[4], 0);
}

TEST_F(FontTest, Utf8Decoding) {
    struct Case {
        const char* text;
        u32 cp;
        i32 bytes;
    };
    const Case cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xC3", 0xC3, 1},  // cut short: the lead byte alone, cursor on the NUL
        {"\xE2\x86\x94", 0x2194, 3},
        {"\xE2\x86", ((0xE2 & 0x1F) << 6) | 0x06, 2},
        {"\xE2", 0xE2, 1},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF0\x9F\x98", ((0xF0 & 0x0F) << 12) | (0x1F << 6) | 0x18, 3},
        {"\x80", 0x80, 1},  // a stray continuation byte is taken as it is
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const char* p = c.text;
        EXPECT_EQ(ui_utf8_next(&p), c.cp) << c.text;
        EXPECT_EQ(p - c.text, c.bytes) << c.text;
    }
}

TEST_F(FontTest, WidthsAndUnknownCharacters) {
    EXPECT_EQ(ui_text_width(UI_FONT_SMALL, ""), 0);
    EXPECT_EQ(ui_text_width(UI_FONT_SMALL, "A"), 5);
    EXPECT_EQ(ui_text_width(UI_FONT_LARGE, "A"), 6);
    EXPECT_EQ(ui_text_width(7, "A"), 6);  // any id but 1 is the large font
    EXPECT_EQ(ui_title_text_width("A"), 12);
    EXPECT_EQ(ui_text_width(UI_FONT_SMALL, "Hello"), 5 + 4 + 2 + 2 + 4);
    for (const char* unknown : {"\xC2\xAD", "\xE4\xB8\x80", "\xF0\x9F\x98\x80"}) {
        EXPECT_EQ(ui_text_width(UI_FONT_SMALL, unknown), ui_text_width(UI_FONT_SMALL, "?"));
        EXPECT_EQ(ui_text_width(UI_FONT_LARGE, unknown), ui_text_width(UI_FONT_LARGE, "?"));
        TestCanvas a(20, 20), b(20, 20);
        ui_set_target(a.pixels(), 20, 20);
        ui_draw_text(UI_FONT_LARGE, 2, 14, unknown, 0xFF000000);
        ui_set_target(b.pixels(), 20, 20);
        ui_draw_text(UI_FONT_LARGE, 2, 14, "?", 0xFF000000);
        EXPECT_EQ(a.store, b.store);
    }
    EXPECT_EQ(ui_text_width(UI_FONT_LARGE, "\xE2\x80\x94"), 10);  // the em dash has a glyph
    EXPECT_EQ(ui_text_width(UI_FONT_SMALL, "\xE2\x80\x94"), 7);
}

// Collects the pixels of colour c as (x, y) pairs.
std::vector<std::pair<i32, i32>> ink(const TestCanvas& cv, u32 c) {
    std::vector<std::pair<i32, i32>> v;
    for (i32 y = 0; y < cv.height; ++y)
        for (i32 x = 0; x < cv.width; ++x)
            if (cv.at(x, y) == c) v.push_back({x, y});
    return v;
}

TEST_F(FontTest, PlacementOnTheBaseline) {
    const u32 ink_colour = 0xFF000001;
    TestCanvas cv(40, 30);
    EXPECT_EQ(ui_draw_text(UI_FONT_SMALL, 10, 20, "A", ink_colour), 15);
    // Row 2 of the small A (.##.) lands on 20 - 7 + 2.
    const std::vector<std::pair<i32, i32>> a_pixels = {
        {11, 15}, {12, 15}, {10, 16}, {13, 16}, {10, 17}, {11, 17}, {12, 17}, {13, 17},
        {10, 18}, {13, 18}, {10, 19}, {13, 19},
    };
    EXPECT_EQ(ink(cv, ink_colour), a_pixels);

    TestCanvas cv2(40, 30);
    EXPECT_EQ(ui_draw_text(UI_FONT_SMALL, 10, 20, "A", 0x00FFFFFF), 15);  // only measures
    EXPECT_EQ(cv2.drawn(), 0);
    EXPECT_EQ(ui_draw_text_shadow(UI_FONT_SMALL, 10, 20, "A", ink_colour), 15);
    EXPECT_EQ(cv2.at(12, 16), UI_OUTLINE);  // shadow of (11, 15)
    EXPECT_EQ(cv2.at(11, 15), ink_colour);

    // Outlined: every pixel next to the ink (diagonals too) is ink or outline, whatever lay below.
    TestCanvas cv5(40, 30);
    ui_fill_rect(0, 0, 40, 30, 0xFFFFFFFF);
    EXPECT_EQ(ui_draw_text_outlined(UI_FONT_SMALL, 10, 20, "A", ink_colour), 15);
    EXPECT_EQ(ink(cv5, ink_colour), a_pixels);
    for (auto [x, y] : a_pixels)
        for (i32 dy = -1; dy <= 1; ++dy)
            for (i32 dx = -1; dx <= 1; ++dx)
                EXPECT_TRUE(cv5.at(x + dx, y + dy) == ink_colour || cv5.at(x + dx, y + dy) == UI_OUTLINE) << x + dx << "," << y + dy;
    EXPECT_EQ(cv5.at(9, 14), 0xFFFFFFFFu);  // two away from the ink: untouched

    TestCanvas cv3(200, 30);
    EXPECT_EQ(ui_draw_text_centred(UI_FONT_SMALL, 100, 20, "Ai", ink_colour), 104);  // 7 wide
    i32 left = 999;
    for (auto [x, y] : ink(cv3, ink_colour)) left = std::min(left, x);
    EXPECT_EQ(left, 97);
    TestCanvas cv4(200, 30);
    EXPECT_EQ(ui_draw_text_right(UI_FONT_LARGE, 100, 20, "A", ink_colour), 100);
    i32 right = 0;
    for (auto [x, y] : ink(cv4, ink_colour)) right = std::max(right, x);
    EXPECT_EQ(right, 99);  // the large A inks its last column

    TestCanvas edge(8, 8);
    ui_draw_text(UI_FONT_LARGE, -3, 4, "Wide text over the edges", ink_colour);
    EXPECT_TRUE(edge.guards_intact());
}

TEST_F(FontTest, TitleTextIsTheLargeFontDoubled) {
    const u32 c = 0xFF000002;
    TestCanvas cv(40, 40);
    EXPECT_EQ(ui_draw_title_text(0, 30, "A", c), 12);
    // Large A row 4 has column 3 set: the block at columns 6-7, rows 30 - 22 + 8.
    EXPECT_EQ(cv.at(6, 16), c);
    EXPECT_EQ(cv.at(7, 17), c);
    EXPECT_EQ(cv.at(5, 16), TEST_BG);
    EXPECT_EQ(cv.count(c), 4 * 16);  // 16 bitmap pixels
    TestCanvas out(60, 60);
    EXPECT_EQ(ui_draw_title_text_outlined(10, 40, "I", c, UI_OUTLINE), 18);
    i32 lo_y = 99, hi_y = 0, lo_x = 99;
    for (auto [x, y] : ink(out, UI_OUTLINE)) lo_y = std::min(lo_y, y), hi_y = std::max(hi_y, y),
                                            lo_x = std::min(lo_x, x);
    // "I" spans rows 4-10 (pixels 26..39 at y 40): outline 2 up, drop shadow 4 down.
    EXPECT_EQ(lo_y, 24);
    EXPECT_EQ(hi_y, 43);
    EXPECT_EQ(lo_x, 10);  // column 1 of the glyph at x 10 + 2, two to the left
    EXPECT_EQ(out.at(13, 27), c);
}

TEST_F(FontTest, WrappedText) {
    struct Case {
        const char* text;
        i32 width, max_lines, lines;
    };
    const Case cases[] = {
        {"", 100, 3, 0},
        {"one two", 100, 0, 0},
        {"one\n\ntwo", 100, 5, 2},          // two newlines make one break
        {"one two three four", 40, 9, 2},   // "one two" / "three four"? measured below
        {"Wonderfullylongword", 30, 9, 3},  // "Wonderf" / "ullylong" / "word"
        {"a b c d e f g h", 8, 2, 2},       // stops at the line limit
        {"abc", 0, 9, 3},                   // narrower than one glyph: one glyph a line
        {"   ", 100, 3, 1},
    };
    for (const Case& c : cases) {
        TestCanvas cv(200, 200);
        const i32 lines = ui_draw_text_wrapped(UI_FONT_SMALL, 0, 10, c.width, 9, c.max_lines,
                                               c.text, 0xFF000003);
        if (std::string(c.text) == "one two three four") {
            // "one two " is 4+4+4+2+4+6+4+4 = 32 wide; "three" does not fit behind it.
            EXPECT_EQ(lines, 2);
            continue;
        }
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    // The cut word keeps every line within the width.
    TestCanvas cv(200, 200);
    ui_draw_text_wrapped(UI_FONT_SMALL, 0, 10, 30, 9, 9, "Wonderfullylongword", 0xFF000003);
    i32 right = 0;
    for (auto [x, y] : ink(cv, 0xFF000003)) right = std::max(right, x);
    EXPECT_LT(right, 30);
    // Two lines, the second 9 rows lower.
    TestCanvas two(100, 40);
    ui_draw_text_wrapped(UI_FONT_SMALL, 0, 10, 100, 9, 3, "A\nA", 0xFF000003);
    EXPECT_EQ(two.at(1, 5), 0xFF000003u);
    EXPECT_EQ(two.at(1, 14), 0xFF000003u);
}

// Text cut to a width: whole characters only (never half of a UTF-8 sequence), within the byte
// limit and the buffer, followed by "...".
TEST_F(FontTest, FittingTextToAWidth) {
    // Small-font advances: "a" 4, "." 2, "\xC3\xA9" (e acute) 4.
    struct Case {
        const char* text;
        i32 max_width, cut_width, max_bytes, size;
        const char* shown;
    };
    const Case cases[] = {
        {"aaaa", 16, 10, 60, 80, "aaaa"},                                  // fits whole
        {"aaaaa", 16, 10, 60, 80, "aa..."},                                // 8 <= 10 < 12
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 16, 10, 60, 80, "\xC3\xA9\xC3\xA9..."},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 16, 99, 3, 80, "\xC3\xA9..."},  // 4 bytes would pass 3
        {"aaaaaaaa", 16, 99, 60, 7, "aaa..."},                             // the buffer holds 3 and "..."
        {"aaaaa", 16, 0, 60, 80, "..."},
    };
    for (const Case& c : cases) {
        char out[80];
        EXPECT_STREQ(ui_text_fit(UI_FONT_SMALL, c.text, c.max_width, c.cut_width, c.max_bytes, out, c.size),
                     c.shown)
            << c.text << " " << c.cut_width;
    }
}

}  // namespace
