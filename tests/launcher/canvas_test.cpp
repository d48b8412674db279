// Pixel tests of the canvas primitives: clipping, transparency and the exact shapes.
#include <gtest/gtest.h>

#include "host/launcher/ui_canvas.h"
#include "tests/launcher/canvas_support.h"
#include "tests/support/fixtures.h"

namespace {

// Each test resets the process-wide state before it starts and again after it ends, so nothing
// drawn or set up in one test is still around for the next.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override { test_reset_process_state(); }
    void TearDown() override { test_reset_process_state(); }
};

TEST_F(CanvasTest, FillClipsToTheCanvasAndDrawsNothingOutside) {
    struct Case {
        i32 x, y, w, h;
        // Clipping example: {-3, -2, 5, 4} covers columns -3..1 and rows -2..1, which keeps 2 x 2
        // = 4 pixels; {17, 8, 10, 10} keeps columns 17..19 and rows 8..9, so 6 pixels.
        i32 expect;  // pixels drawn on a 20 x 10 canvas
    };
    const Case cases[] = {
        {2, 3, 4, 2, 8},          // inside
        {-3, -2, 5, 4, 4},        // over the top-left corner
        {17, 8, 10, 10, 6},       // over the bottom-right corner
        {-100, 0, 1000, 1, 20},   // wider than the canvas
        {20, 0, 5, 5, 0},         // just right of it
        {0, -5, 5, 5, 0},         // just above it
        {0, 0, 0, 5, 0},          // empty width
        {0, 0, 5, -1, 0},         // negative height
        {0x7FFFFFF0, 0, 0x7FFFFFF0, 1, 0},  // ends past the i32 range
    };
    // Each case builds a fresh canvas, and the TestCanvas constructor makes it the drawing target,
    // so every case starts with all pixels set to TEST_BG.
    for (const Case& c : cases) {
        TestCanvas cv(20, 10);
        ui_fill_rect(c.x, c.y, c.w, c.h, 0xFF00FF00);
        EXPECT_EQ(cv.drawn(), c.expect) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_TRUE(cv.guards_intact());
    }
    TestCanvas cv(20, 10);
    // The horizontal line spans -2..2 and is clipped to columns 0..2, which is 3 pixels. The
    // vertical line adds (19, 8) and (19, 9), giving the 5 drawn pixels checked below.
    ui_hline(-2, 4, 5, 0xFF00FF00);
    ui_vline(19, 8, 9, 0xFF00FF00);
    EXPECT_EQ(cv.at(0, 4), 0xFF00FF00u);
    EXPECT_EQ(cv.at(2, 4), 0xFF00FF00u);
    EXPECT_EQ(cv.at(3, 4), TEST_BG);
    EXPECT_EQ(cv.at(19, 9), 0xFF00FF00u);
    EXPECT_EQ(cv.drawn(), 5);
}

// A colour whose top byte is zero counts as transparent and is skipped by fills, blits and the
// heart's fill.
TEST_F(CanvasTest, ColoursWithTopByteZeroAreNeverDrawn) {
    TestCanvas cv(32, 32);
    ui_fill_rect(0, 0, 32, 32, 0x00FFFFFF);
    ui_draw_heart(2, 2, 0x00FF0000, 1);  // the fill is skipped, the outline is not
    ui_blit(10, 10, std::vector<u32>(4, 0x00ABCDEF).data(), 2, 2);
    EXPECT_EQ(cv.count(0x00FFFFFF), 0);
    EXPECT_EQ(cv.count(0x00FF0000), 0);
    EXPECT_EQ(cv.count(0x00ABCDEF), 0);
    EXPECT_GT(cv.count(UI_OUTLINE), 0);
    // 0x01000000 is black with the lowest non-zero top byte, and it is written as it stands.
    ui_fill_rect(0, 0, 1, 1, 0x01000000);  // the smallest colour that counts
    EXPECT_EQ(cv.at(0, 0), 0x01000000u);
}

TEST_F(CanvasTest, DarkeningHalvesQuartersAndEighths) {
    // Each level halves the channels again: 0xFF becomes 0x7F at level 1, 0x3F at level 2 and 0x1F
    // at level 3.
    const u32 level_results[] = {0xFF7F7F7F, 0xFF3F3F3F, 0xFF1F1F1F};
    for (i32 level = 1; level <= 3; ++level) {
        TestCanvas cv(4, 4);
        ui_fill_rect(0, 0, 4, 4, 0x00FFFFFF | 0xFF000000);
        // The rectangle starts at (-1, -1) and is 3 wide, so it clips to columns and rows 0..1;
        // pixel (2, 2) stays white.
        ui_darken_rect(-1, -1, 3, 3, level);
        EXPECT_EQ(cv.at(1, 1), level_results[level - 1]);
        EXPECT_EQ(cv.at(2, 2), 0xFFFFFFFFu);
    }
    TestCanvas cv(2, 1);
    // A transparent source pixel has its channels halved as usual, 0x80 to 0x40, and comes out
    // with the top byte set to 0xFF.
    cv.pixels()[0] = 0x00808080;  // transparent pixels come out opaque
    ui_darken_rect(0, 0, 1, 1, 1);
    EXPECT_EQ(cv.at(0, 0), 0xFF404040u);
}

TEST_F(CanvasTest, PanelShape) {
    TestCanvas cv(40, 30);
    ui_draw_panel(0, 0, 40, 30, UI_PARCHMENT);
    EXPECT_EQ(cv.at(0, 0), TEST_BG);  // corners cut by two pixels
    EXPECT_EQ(cv.at(1, 0), TEST_BG);
    EXPECT_EQ(cv.at(1, 1), UI_OUTLINE);
    EXPECT_EQ(cv.at(2, 0), UI_OUTLINE);
    EXPECT_EQ(cv.at(2, 1), UI_WOOD_HIGHLIGHT);
    EXPECT_EQ(cv.at(3, 2), UI_WOOD_LIGHT);
    // Columns 6 and 15 are 9 apart and both show the grain colour inside the wood border.
    EXPECT_EQ(cv.at(6, 2), UI_WOOD);  // grain marks every 9 columns
    EXPECT_EQ(cv.at(15, 2), UI_WOOD);
    EXPECT_EQ(cv.at(9, 27), UI_WOOD_SHADOW);
    EXPECT_EQ(cv.at(1, 5), UI_WOOD_LIGHT);
    EXPECT_EQ(cv.at(38, 5), UI_WOOD_SHADOW);
    EXPECT_EQ(cv.at(3, 3), UI_OUTLINE);
    EXPECT_EQ(cv.at(10, 4), UI_PARCHMENT_SHADE);  // inner shade along the top and the left
    EXPECT_EQ(cv.at(4, 10), UI_PARCHMENT_SHADE);
    EXPECT_EQ(cv.at(5, 25), UI_PARCHMENT);
    EXPECT_EQ(cv.at(10, 10), UI_PARCHMENT);

    // The inner parchment shade appears only when the fill is UI_PARCHMENT. With fill 0 the test
    // expects UI_OUTLINE across the inside of the panel.
    TestCanvas other(40, 30);
    ui_draw_panel(0, 0, 40, 30, UI_WOOD);
    EXPECT_EQ(other.count(UI_PARCHMENT_SHADE), 0);
    TestCanvas dark(40, 30);
    ui_draw_panel(0, 0, 40, 30, 0);
    EXPECT_EQ(dark.at(20, 15), UI_OUTLINE);
    EXPECT_EQ(dark.at(4, 4), UI_OUTLINE);
    TestCanvas clipped(10, 10);
    // A panel much larger than the canvas must stay inside the buffer, and its parchment still
    // reaches the middle pixel.
    ui_draw_panel(-20, -20, 200, 200, UI_PARCHMENT);
    EXPECT_TRUE(clipped.guards_intact());
    EXPECT_EQ(clipped.at(5, 5), UI_PARCHMENT);
}

TEST_F(CanvasTest, SlotToggleAndSlider) {
    TestCanvas cv(80, 40);
    ui_draw_slot(0, 0, 20, UI_WOOD, 0, 1);
    EXPECT_EQ(cv.at(0, 0), TEST_BG);
    EXPECT_EQ(cv.at(1, 1), UI_WOOD);
    // The last argument picks the inner colours: 1 gives amber and pale yellow, 0 gives parchment
    // shade and parchment.
    EXPECT_EQ(cv.at(18, 10), UI_WOOD);  // no shadow column for a transparent shadow colour
    EXPECT_EQ(cv.at(10, 4), UI_AMBER);
    EXPECT_EQ(cv.at(10, 10), UI_PALE_YELLOW);
    ui_draw_slot(20, 0, 20, UI_WOOD, UI_WOOD_SHADOW, 0);
    EXPECT_EQ(cv.at(38, 10), UI_WOOD_SHADOW);
    EXPECT_EQ(cv.at(30, 4), UI_PARCHMENT_SHADE);
    EXPECT_EQ(cv.at(30, 10), UI_PARCHMENT);

    ui_draw_toggle(40, 0, 0);
    ui_draw_toggle(60, 0, 1);
    EXPECT_EQ(cv.at(40, 0), TEST_BG);
    EXPECT_EQ(cv.at(43, 3), UI_WOOD_LIGHT);   // knob on the left when off
    EXPECT_EQ(cv.at(55, 3), UI_PARCHMENT_SHADE);
    EXPECT_EQ(cv.at(74, 3), UI_CREAM);        // knob on the right when on
    EXPECT_EQ(cv.at(63, 3), UI_GREEN);

    struct Case {
        i32 value, maximum, filled;
    };
    // The track is 10 x 3 inside a 12 x 5 outline, so each filled column adds 3 green pixels. The
    // value is held to the range 0..maximum; 1 of 0 fills the whole track and 0 of 0 fills none; 3
    // of 4 is 7.5 columns and comes out as 7.
    const Case cases[] = {{5, 10, 5}, {-5, 10, 0}, {11, 10, 10}, {1, 0, 10}, {0, 0, 0}, {3, 4, 7}};
    for (const Case& c : cases) {
        TestCanvas s(12, 5);
        ui_draw_slider(0, 0, 12, c.value, c.maximum);
        EXPECT_EQ(s.count(UI_GREEN), 3 * c.filled) << c.value << "/" << c.maximum;
        EXPECT_EQ(s.count(UI_OUTLINE), 12 * 5 - 10 * 3);
    }
}

TEST_F(CanvasTest, HandAndHeartPatterns) {
    TestCanvas cv(30, 10);
    ui_draw_cursor_hand(0, 0);
    EXPECT_EQ(cv.at(2, 0), UI_OUTLINE);
    EXPECT_EQ(cv.at(2, 1), UI_CREAM);
    EXPECT_EQ(cv.at(0, 0), TEST_BG);
    EXPECT_EQ(cv.count(UI_CREAM), 15);
    ui_draw_heart(10, 0, 0xFFE0402E, 1);
    ui_draw_heart(20, 0, 0xFFE0402E, 0);
    EXPECT_EQ(cv.at(12, 1), UI_CREAM);
    EXPECT_EQ(cv.at(14, 1), 0xFFE0402Eu);
    EXPECT_EQ(cv.at(13, 3), 0xFFE0402Eu);
    EXPECT_EQ(cv.at(13, 5), UI_OUTLINE);
    EXPECT_EQ(cv.at(11, 0), UI_OUTLINE);
    EXPECT_EQ(cv.at(23, 3), UI_PARCHMENT_SHADE);
    EXPECT_EQ(cv.at(22, 1), UI_PARCHMENT_SHADE);  // no highlight on an empty heart
    TestCanvas edge(4, 4);
    ui_draw_cursor_hand(-3, -3);
    ui_draw_heart(2, 2, 0xFFE0402E, 1);
    EXPECT_TRUE(edge.guards_intact());
    // The hand is drawn at (-3, -3), so its own pixel (3, 3) lands at canvas (0, 0).
    EXPECT_EQ(edge.at(0, 0), UI_CREAM);  // hand pixel (3, 3)
}

TEST_F(CanvasTest, ItemIcons) {
    TestCanvas cv(16, 16);
    // Numbers 0, 27 and -1 fall outside the icons 1..26, so these calls draw nothing.
    ui_draw_item_icon(0, 0, 0);
    ui_draw_item_icon(0, 0, 27);
    ui_draw_item_icon(0, 0, -1);
    EXPECT_EQ(cv.drawn(), 0);
    auto mask_of = [](i32 n) {
        std::vector<bool> m(256);
        const u32* p = ui_item_icon_pixels(n);
        for (i32 i = 0; i < 256; ++i) m[i] = ui_opaque(p[i]);
        return m;
    };
    for (i32 n = 1; n <= 26; ++n) {
        const u32* p = ui_item_icon_pixels(n);
        i32 outline = 0, transparent = 0;
        for (i32 i = 0; i < 256; ++i) {
            outline += p[i] == UI_ICON_OUTLINE;
            transparent += !ui_opaque(p[i]);
        }
        EXPECT_GT(outline, 10) << n;
        EXPECT_GT(transparent, 40) << n;
        TestCanvas one(16, 16);
        ui_draw_item_icon(0, 0, n);
        // Drawing an icon writes exactly its opaque pixels, so the drawn count equals 256 minus
        // the icon's transparent ones.
        EXPECT_EQ(one.drawn(), 256 - transparent) << n;
    }
    // Each pair has the same opaque outline but different colours.
    const std::pair<i32, i32> same_shape[] = {{17, 1}, {18, 2}, {19, 3}, {20, 4}, {6, 5},
                                             {7, 5},  {8, 5},  {12, 5}, {26, 25}};
    for (auto [a, b] : same_shape) {
        EXPECT_EQ(mask_of(a), mask_of(b)) << a << " vs " << b;
        EXPECT_NE(std::vector<u32>(ui_item_icon_pixels(a), ui_item_icon_pixels(a) + 256),
                  std::vector<u32>(ui_item_icon_pixels(b), ui_item_icon_pixels(b) + 256));
    }
    TestCanvas edge(8, 8);
    ui_draw_item_icon(-8, -8, 1);
    EXPECT_TRUE(edge.guards_intact());
}

TEST_F(CanvasTest, CheckerboardLinesUpWithTheCentredArea) {
    TestCanvas narrow(256, 40);
    ui_fill_checkerboard();
    EXPECT_EQ(narrow.at(0, 0), UI_CHECKER_LIGHT);
    EXPECT_EQ(narrow.at(16, 0), UI_CHECKER_DARK);
    EXPECT_EQ(narrow.at(16, 16), UI_CHECKER_LIGHT);
    TestCanvas wide(398, 20);
    ui_fill_checkerboard();
    // The squares are 16 pixels wide and line up with the centred 256-wide area. On a 398-wide
    // canvas that area starts at (398 - 256) / 2 = 71, so 71..86 is light and 70 and 87 are dark.
    EXPECT_EQ(wide.at(71, 0), UI_CHECKER_LIGHT);
    EXPECT_EQ(wide.at(70, 0), UI_CHECKER_DARK);
    EXPECT_EQ(wide.at(86, 0), UI_CHECKER_LIGHT);
    EXPECT_EQ(wide.at(87, 0), UI_CHECKER_DARK);
}

TEST_F(CanvasTest, NoTargetDrawsNothing) {
    // With a null target the canvas width reads as 0, and fills, panels and the checkerboard must
    // return without writing anything.
    ui_set_target(nullptr, 100, 100);
    ui_fill_rect(0, 0, 10, 10, 0xFFFFFFFF);
    ui_draw_panel(0, 0, 50, 50, UI_PARCHMENT);
    ui_fill_checkerboard();
    EXPECT_EQ(ui_canvas.width, 0);
}

}  // namespace
