// Game-sprite and icon decoding over a synthetic ROM: the two header banks, frame counts refused,
// a mirrored sprite with flipped pieces, a wide sprite clipped into a narrow picture, item icons
// through their variant lists, and the built-in patterns where the ROM gives nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "enhance/gspr.h"
#include "game/engine/wram_map.h"
#include "host/launcher/ui_canvas.h"
#include "machine/bus.h"
#include "tests/support/fixtures.h"

namespace {

struct Piece {
    u16 tile;
    i8 dx, dy;
    u8 attr;
};

class Gspr : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // Palette 1: index i is the colour with red = i, green = 2i, blue = 3i (5-bit channels).
        for (u16 i = 0; i < 16; ++i)
            wram_wr16(wram, 0x7F0A00 + 32 + 2 * i, static_cast<u16>(i | (2 * i) << 5 | ((3 * i) & 0x1F) << 10));
        // Palette 2: index i is pure blue i.
        for (u16 i = 0; i < 16; ++i) wram_wr16(wram, 0x7F0A00 + 64 + 2 * i, static_cast<u16>((2 * i) << 10));
    }
    // Tile word t (below $40) shows a 16 x 16 picture of colour indices, stored at tile number
    // 2 x t through the tile base table.
    void put_tile(u16 t, const u8 idx[16][16]) {
        const u8 a = static_cast<u8>(2 * t);
        romb_put8(rom, 0x868000 + 2 * t, a);
        for (int r = 0; r < 16; ++r) {
            for (int half = 0; half < 2; ++half) {
                u8 planes[4] = {};
                for (int x = 0; x < 8; ++x)
                    for (int p = 0; p < 4; ++p) planes[p] |= ((idx[r][8 * half + x] >> p) & 1) << (7 - x);
                const u32 tile = 0x888000 + 32u * a + (r >= 8 ? 512 : 0) + (half != 0 ? 32 : 0) + 2 * (r & 7);
                romb_put8(rom, tile, planes[0]);
                romb_put8(rom, tile + 1, planes[1]);
                romb_put8(rom, tile + 16, planes[2]);
                romb_put8(rom, tile + 17, planes[3]);
            }
        }
    }
    // Sprite n's first frame: count (as given) and the pieces, at `at` in the header's bank.
    void put_sprite(u16 n, u16 at, u8 count, const std::vector<Piece>& pieces) {
        const u32 bank = n <= 609 ? 0x860000 : 0x870000;
        const u32 table = n <= 609 ? 0x868080 + 2u * n : 0x878080 + 2u * (n - 610);
        romb_put16(rom, table, at);
        romb_put16(rom, bank | at, static_cast<u16>(at + 2));
        romb_put8(rom, bank | (at + 2u), count);
        u32 p = bank | (at + 3u);
        for (const Piece& pc : pieces) {
            romb_put16(rom, p, pc.tile);
            romb_put8(rom, p + 2, static_cast<u8>(pc.dx));
            romb_put8(rom, p + 3, static_cast<u8>(pc.dy));
            romb_put8(rom, p + 4, pc.attr);
            p += 5;
        }
    }
    static u32 argb(u16 bgr) { return gspr_bgr555_to_argb(bgr); }
    u32 pal1(u8 i) const { return argb(wram_rd16(wram, 0x7F0A00 + 32 + 2 * i)); }
    u32 pal2(u8 i) const { return argb(wram_rd16(wram, 0x7F0A00 + 64 + 2 * i)); }
};

// A tile whose index is 1 + column (1..16 folded to 1..15) on row 0, 0 elsewhere but one pixel of
// index 9 at row 15 column 0: every flip shows.
void marker_tile(u8 idx[16][16]) {
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) idx[r][c] = 0;
    for (int c = 0; c < 16; ++c) idx[0][c] = static_cast<u8>(c % 15 + 1);
    idx[15][0] = 9;
}

TEST(GsprConvert, PlanarRowAndColour) {
    // Planes 0..3 of column 0 (bit 7) set, column 7 (bit 0) plane 3 only.
    u8 row[8];
    gspr_planar_row(0x8080, 0x8180, false, row);
    EXPECT_EQ(row[0], 15);
    EXPECT_EQ(row[7], 8);
    EXPECT_EQ(row[3], 0);
    gspr_planar_row(0x8080, 0x8180, true, row);
    EXPECT_EQ(row[7], 15);
    EXPECT_EQ(row[0], 8);
    EXPECT_EQ(gspr_bgr555_to_argb(0x7FFF), 0xFFF8F8F8u);
    EXPECT_EQ(gspr_bgr555_to_argb(0x001F), 0xFFF80000u);
    EXPECT_EQ(gspr_bgr555_to_argb(0x7C00), 0xFF0000F8u);
    EXPECT_EQ(gspr_bgr555_to_argb(0x0000), 0xFF000000u);
}

TEST_F(Gspr, SpriteBeyond609TakesItsHeaderFromTheNextBank) {
    u8 solid[16][16];
    for (auto& r : solid)
        for (u8& v : r) v = 4;
    put_tile(1, solid);
    put_sprite(609, 0x9000, 1, {{1, -8, -8, 1}});
    put_sprite(610, 0x9000, 1, {{1, -8, -8, 2}});
    // Where 610 would be if bank $86's table went on: 609's frame again.
    romb_put16(rom, 0x868080 + 2 * 610, 0x9000);
    start_machine();
    u32 out[16 * 16];
    ASSERT_TRUE(gspr_decode_metasprite(609, false, out, 16, 16));
    EXPECT_EQ(out[0], pal1(4));
    ASSERT_TRUE(gspr_decode_metasprite(610, false, out, 16, 16));
    EXPECT_EQ(out[0], pal2(4));
    EXPECT_EQ(out[255], pal2(4));
}

TEST_F(Gspr, FrameCountsOutside1To16AndBlankFramesGiveNoPicture) {
    u8 solid[16][16];
    for (auto& r : solid)
        for (u8& v : r) v = 3;
    put_tile(1, solid);
    const std::vector<Piece> sixteen(16, Piece{1, 0, 0, 1});
    std::vector<Piece> seventeen = sixteen;
    seventeen.push_back(Piece{1, 0, 0, 1});
    put_sprite(5, 0x9000, 0, {{1, 0, 0, 1}});
    put_sprite(6, 0x9100, 17, seventeen);
    put_sprite(7, 0x9200, 16, sixteen);
    put_sprite(8, 0x9300, 1, {{2, 0, 0, 1}});  // tile 2 is all index 0
    start_machine();
    struct Case {
        u16 n;
        bool drawn;
    } cases[] = {{5, false}, {6, false}, {7, true}, {8, false}};
    for (const Case& c : cases) {
        u32 out[8 * 8];
        std::fill(std::begin(out), std::end(out), 0xDEADBEEFu);
        EXPECT_EQ(gspr_decode_metasprite(c.n, false, out, 8, 8), c.drawn) << c.n;
        EXPECT_EQ(out[0], c.drawn ? pal1(3) : 0u) << c.n;
    }
}

TEST_F(Gspr, MirroredTwoPieceSpriteIsTheMirrorImage) {
    u8 marker[16][16];
    marker_tile(marker);
    put_tile(1, marker);
    u8 solid[16][16];
    for (auto& r : solid)
        for (u8& v : r) v = 2;
    put_tile(2, solid);
    // Left: the marker tile flipped vertically; right: a solid tile one row lower, flipped
    // horizontally (which a solid tile does not show).
    put_sprite(20, 0x9000, 2, {{1, -16, -8, 0x21}, {2, 0, -7, 0x11}});
    start_machine();
    u32 plain[32 * 17], mirrored[32 * 17];
    ASSERT_TRUE(gspr_decode_metasprite(20, false, plain, 32, 17));
    ASSERT_TRUE(gspr_decode_metasprite(20, true, mirrored, 32, 17));
    // The vertical flip puts the marker's top row at the bottom (row 15), the single pixel at row 0.
    EXPECT_EQ(plain[15 * 32 + 0], pal1(1));
    EXPECT_EQ(plain[15 * 32 + 14], pal1(15));
    EXPECT_EQ(plain[15 * 32 + 15], pal1(1));
    EXPECT_EQ(plain[0 * 32 + 0], pal1(9));
    EXPECT_EQ(plain[0 * 32 + 1], 0u);
    EXPECT_EQ(plain[0 * 32 + 16], 0u);  // the right piece starts a row lower
    EXPECT_EQ(plain[16 * 32 + 16], pal1(2));
    for (int r = 0; r < 17; ++r)
        for (int c = 0; c < 32; ++c) ASSERT_EQ(mirrored[r * 32 + c], plain[r * 32 + 31 - c]) << r << "," << c;
}

TEST_F(Gspr, WideSpriteIsCentredAndClipped) {
    u8 marker[16][16];
    marker_tile(marker);
    put_tile(1, marker);
    // Three pieces side by side: 48 x 16 drawn pixels into a 32 x 16 picture lose 8 columns each side.
    put_sprite(30, 0x9000, 3, {{1, -24, -8, 1}, {1, -8, -8, 1}, {1, 8, -8, 1}});
    start_machine();
    u32 out[32 * 16];
    ASSERT_TRUE(gspr_decode_metasprite(30, false, out, 32, 16));
    EXPECT_EQ(out[0], pal1(9));        // box column 8: the first piece's column 8
    EXPECT_EQ(out[8], pal1(1));        // box column 16: the middle piece's column 0
    EXPECT_EQ(out[31], pal1(8));       // box column 39: the last piece's column 7
    EXPECT_EQ(out[15 * 32 + 8], pal1(9));
    EXPECT_EQ(out[15 * 32 + 9], 0u);
    // A 16 x 16 sprite in a 21 x 20 picture starts at (2, 2).
    put_sprite(31, 0x9100, 1, {{1, -8, -8, 1}});
    // A piece reaching past the work picture's right edge keeps its 8 columns inside it; one
    // wholly outside draws nothing.
    put_sprite(32, 0x9200, 1, {{1, 24, -8, 1}});
    put_sprite(33, 0x9300, 1, {{1, 40, 40, 1}});
    start_machine();
    u32 big[21 * 20];
    ASSERT_TRUE(gspr_decode_metasprite(31, false, big, 21, 20));
    EXPECT_EQ(big[2 * 21 + 2], pal1(1));
    EXPECT_EQ(big[2 * 21 + 1], 0u);
    EXPECT_EQ(big[17 * 21 + 2], pal1(9));
    u32 edge[16 * 16];
    ASSERT_TRUE(gspr_decode_metasprite(32, false, edge, 16, 16));
    EXPECT_EQ(edge[4], pal1(1));
    EXPECT_EQ(edge[11], pal1(8));
    EXPECT_EQ(edge[12], 0u);
    EXPECT_FALSE(gspr_decode_metasprite(33, false, edge, 16, 16));
}

TEST_F(Gspr, ItemIconsFollowTheirVariantList) {
    u8 marker[16][16];
    marker_tile(marker);
    put_tile(1, marker);
    put_sprite(40, 0x9000, 1, {{1, -8, -8, 1}});
    // Item 17's list: variant 0 sprite 0, variant 1 sprite 40 mirrored. Item 18's list: all zero.
    romb_put24(rom, 0x8196AF + 3 * 17, 0x81C000);
    romb_put16(rom, 0x81C003, 40);
    romb_put8(rom, 0x81C005, 1);
    romb_put24(rom, 0x8196AF + 3 * 18, 0x81C010);
    // Item 19's list points at the sound ports: read as 0, without stepping the sound unit.
    romb_put24(rom, 0x8196AF + 3 * 19, 0x00213D);
    start_machine();
    u32 icon[16 * 16];
    EXPECT_FALSE(gspr_decode_item_icon(17, 0, icon));
    ASSERT_TRUE(gspr_decode_item_icon(17, 1, icon));
    EXPECT_EQ(icon[15], pal1(1));   // mirrored: the marker's column 0 at the right
    EXPECT_EQ(icon[15 * 16 + 15], pal1(9));
    EXPECT_FALSE(gspr_decode_item_icon(18, 1, icon));
    const u64 sound_clock = apu_total_cycles;
    EXPECT_FALSE(gspr_decode_item_icon(19, 1, icon));
    EXPECT_EQ(apu_total_cycles, sound_clock);
    EXPECT_FALSE(gspr_decode_item_icon(0, 1, icon));
    EXPECT_FALSE(gspr_decode_item_icon(91, 1, icon));
    EXPECT_EQ(icon[15], 0u);

    // Drawn on the canvas: the icon where it exists, the item's pattern at (x + 2, y + 2) where not.
    std::vector<u32> canvas(64 * 32, 0);
    ui_set_target(canvas.data(), 64, 32);
    gspr_draw_item_icon(4, 4, 17);
    gspr_draw_item_icon(30, 4, 18);
    EXPECT_EQ(canvas[4 * 64 + 4 + 15], pal1(1));
    EXPECT_EQ(canvas[(4 + 2 + 4) * 64 + 30 + 2 + 4], 0xFF6A4220u);  // potato row 4 column 4: 'k'
    EXPECT_EQ(canvas[(4 + 2 + 4) * 64 + 30 + 2 + 3], 0xFFB07A40u);  // 'b'
    EXPECT_EQ(canvas[(4 + 2) * 64 + 30 + 2], 0u);                   // '.' not drawn
}

TEST_F(Gspr, WithoutAROMEveryItemDrawsItsPattern) {
    bus_rom = nullptr;
    bus_rom_size = 0;
    std::vector<u32> canvas(16 * 16, 0);
    ui_set_target(canvas.data(), 16, 16);
    struct Case {
        u8 item;
        int r, c;
        u32 colour;
    } cases[] = {
        {16, 0, 6, 0xFF4C9A3C}, {17, 5, 3, 0xFFF8F4E4}, {19, 4, 4, 0xFF9A4CA0}, {20, 8, 8, 0xFF6A4220},
        {22, 0, 4, 0xFF4878C8}, {1, 1, 5, 0xFF6A4220},  {90, 6, 1, 0xFFB07A40},
    };
    for (const Case& k : cases) {
        std::fill(canvas.begin(), canvas.end(), 0u);
        gspr_draw_item_icon(0, 0, k.item);
        EXPECT_EQ(canvas[(k.r + 2) * 16 + k.c + 2], k.colour) << int(k.item);
        EXPECT_EQ(canvas[0], 0u);
    }
}

}  // namespace
