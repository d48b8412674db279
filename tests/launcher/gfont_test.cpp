// The game's font: glyphs fetched from a synthetic ROM, accented letters, turning and drawing.
#include <array>
#include <cstring>

#include <gtest/gtest.h>

#include "host/launcher/gfont.h"
#include "machine/bus.h"
#include "tests/launcher/canvas_support.h"
#include "tests/support/fixtures.h"

namespace {

constexpr u32 FONT_BLOCK = 0x908000;  // glyphs 0..63; the other blocks follow, 0x1000 apart

// Puts a glyph as two 2-bit-per-pixel tiles: `rows` gives 16 rows of 8 values '0'..'3'.
void put_glyph(RomBuilder& rom, i32 n, const std::array<const char*, 16>& rows) {
    const u32 block = FONT_BLOCK + 0x1000u * static_cast<u32>(n / 64);
    const u32 upper = block + ((n >> 3) & 7) * 512 + (n & 7) * 32;
    for (i32 r = 0; r < 16; ++r) {
        u8 lo = 0, hi = 0;
        for (i32 c = 0; c < 8; ++c) {
            const i32 v = rows[r][c] - '0';
            lo |= static_cast<u8>((v & 1) << (7 - c));
            hi |= static_cast<u8>(((v >> 1) & 1) << (7 - c));
        }
        const u32 at = (r < 8 ? upper : upper + 256) + 2 * (r & 7);
        romb_put8(rom, at, lo);
        romb_put8(rom, at + 1, hi);
    }
}

// A small "i": a dot (row 3), then a stem (rows 6-12); shade in row 14.
constexpr std::array<const char*, 16> GLYPH_I = {
    "00000000", "00000000", "00000000", "00033000", "00000000", "00000000", "00333000",
    "00033000", "00033000", "00033000", "00033000", "00033000", "00333300", "00000000",
    "22110000", "00000000",
};
// A "?" with its hook at the top right.
constexpr std::array<const char*, 16> GLYPH_Q = {
    "00000000", "00000000", "00000000", "00333300", "03300330", "00000330", "00003300",
    "00033000", "00033000", "00000000", "00033000", "00000000", "00000000", "00000000",
    "00000000", "00000000",
};

class GfontTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        for (u32 b = 0; b < 4; ++b) romb_put24(rom, 0x8398AE + 3 * b, FONT_BLOCK + 0x1000 * b);
        put_glyph(rom, 8, GLYPH_I);   // "i"
        put_glyph(rom, 55, GLYPH_Q);  // "?"
        put_glyph(rom, 190, GLYPH_I); // "2", anything in the last block
        start_machine();
    }

    static std::string dump(const GfontGlyph& g) {
        std::string s;
        for (const auto& row : g.px) {
            for (u8 v : row) s += static_cast<char>('0' + v);
            s += '\n';
        }
        return s;
    }
    static std::string expect(const std::array<const char*, 16>& rows) {
        std::string s;
        for (const char* r : rows) s += std::string(r) + "\n";
        return s;
    }
};

TEST_F(GfontTest, FetchDecodesTheTwoTiles) {
    GfontGlyph g;
    gfont_fetch_glyph(8, &g);
    EXPECT_EQ(dump(g), expect(GLYPH_I));
    gfont_fetch_glyph(190, &g);
    EXPECT_EQ(dump(g), expect(GLYPH_I));
    gfont_fetch_glyph(0, &g);
    EXPECT_EQ(dump(g), dump(GfontGlyph{}));  // nothing put there
}

TEST_F(GfontTest, CharactersAndAccents) {
    GfontGlyph g;
    const char* p = "i";
    EXPECT_TRUE(gfont_next_glyph(&p, &g));
    EXPECT_EQ(dump(g), expect(GLYPH_I));
    for (const char* none : {" ", "#", "\xE4\xB8\x80"}) {
        p = none;
        EXPECT_FALSE(gfont_next_glyph(&p, &g)) << none;
        EXPECT_EQ(*p, 0);
    }
    // í: the dot goes, the first ink row is then 6, so the acute sits on rows 3 and 4.
    p = "\xC3\xAD";
    ASSERT_TRUE(gfont_next_glyph(&p, &g));
    EXPECT_EQ(dump(g), expect({
                           "00000000", "00000000", "00000000", "00003300", "00033000",
                           "00000000", "00333000", "00033000", "00033000", "00033000",
                           "00033000", "00033000", "00333300", "00000000", "22110000",
                           "00000000",
                       }));
}

TEST_F(GfontTest, TurnedMarks) {
    GfontGlyph g;
    const char* p = "\xC2\xBF";  // ¿ is ? turned about its ink rows 3..10
    ASSERT_TRUE(gfont_next_glyph(&p, &g));
    GfontGlyph q;
    gfont_fetch_glyph(55, &q);
    for (i32 r = 0; r < 16; ++r)
        for (i32 c = 0; c < 8; ++c) {
            const i32 from = 3 + 10 - r;
            const u8 want = (from >= 0 && from < 16) ? q.px[from][7 - c] : 0;
            EXPECT_EQ(g.px[r][c], want) << r << "," << c;
        }
    GfontGlyph blank{};
    blank.px[0][0] = 2;  // no ink: turned about the middle
    gfont_glyph_turn(&blank);
    EXPECT_EQ(blank.px[15][7], 2);
}

TEST_F(GfontTest, DrawingAndWidths) {
    EXPECT_EQ(gfont_text_width("abc"), 24);
    EXPECT_EQ(gfont_text_width("\xC3\xAD\xC3\xB1"), 16);
    TestCanvas cv(64, 32);
    EXPECT_EQ(gfont_draw_text(0, 0, " i", 0xFF000001, 0xFF000002), 16);
    EXPECT_EQ(cv.at(8 + 3, 3), 0xFF000001u);   // the dot, one cell right of the space
    EXPECT_EQ(cv.at(8 + 0, 14), 0xFF000002u);  // shade
    EXPECT_EQ(cv.at(8 + 2, 14), TEST_BG);      // light shade only where column + row is odd
    EXPECT_EQ(cv.at(8 + 3, 14), 0xFF000002u);
    EXPECT_EQ(cv.count(0xFF000001), 19);
    EXPECT_EQ(cv.count(0xFF000002), 3);
    TestCanvas ink(64, 32);
    EXPECT_EQ(gfont_draw_text_ink(0, 0, "i", 0xFF000001), 8);
    EXPECT_EQ(ink.count(0xFF000001), 19);
    EXPECT_EQ(ink.drawn(), 19);
    EXPECT_EQ(gfont_draw_text_ink(0, 0, "iii", 0), 24);
}

TEST_F(GfontTest, WrappedLines) {
    TestCanvas cv(200, 200);
    EXPECT_EQ(gfont_draw_text_wrapped(0, 0, 40, "ii ii iiii", 0xFF000001), 2);  // 5 a line
    EXPECT_EQ(gfont_draw_text_wrapped(0, 0, 24, "iiiiiii", 0xFF000001), 3);     // cut words
    EXPECT_EQ(gfont_draw_text_wrapped(0, 0, 3, "iii", 0xFF000001), 3);          // below one cell
    EXPECT_EQ(gfont_draw_text_wrapped(0, 0, 40, "", 0xFF000001), 0);
}

TEST_F(GfontTest, RomTooSmallForThePointerTable) {
    RomBuilder tiny = romb_new(0x10000);
    rom = tiny;
    start_machine();
    GfontGlyph g;
    std::memset(&g, 0x55, sizeof g);
    gfont_fetch_glyph(8, &g);
    EXPECT_EQ(dump(g), dump(GfontGlyph{}));
    const char* p = "\xC3\xAD";
    EXPECT_TRUE(gfont_next_glyph(&p, &g));  // still a glyph: the mark alone
    TestCanvas cv(32, 32);
    gfont_draw_text(0, 0, "Hola", 0xFF000001, 0xFF000002);
    EXPECT_TRUE(cv.guards_intact());
}

}  // namespace
