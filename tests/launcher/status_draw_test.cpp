// The status line on a host picture, and glyphs for every translated text.
#include <set>

#include <gtest/gtest.h>

#include "host/lang.h"
#include "host/status_draw.h"
#include "host/launcher/ui_font.h"
#include "host/status.h"
#include "tests/launcher/canvas_support.h"
#include "tests/support/fixtures.h"

namespace {

class StatusDrawTest : public ::testing::Test {
protected:
    void SetUp() override { test_reset_process_state(); }
    void TearDown() override { test_reset_process_state(); }
};

// The columns of the panel on row 6, above any text (its left and right edges).
std::pair<i32, i32> panel_span(const TestCanvas& cv) {
    i32 lo = -1, hi = -1;
    for (i32 x = 0; x < cv.width; ++x)
        if (cv.at(x, 6) != TEST_BG) {
            if (lo < 0) lo = x;
            hi = x;
        }
    return {lo, hi};
}

TEST_F(StatusDrawTest, PanelCentredOrFullWidth) {
    host_status_show_at("Hi", 1000);
    const i32 tw = ui_text_width(UI_FONT_LARGE, "Hi") + 24;
    {
        TestCanvas cv(256, 224);
        status_draw(cv.pixels(), 256, 224, 1000 + 2499);
        EXPECT_EQ(panel_span(cv), std::make_pair((256 - tw) / 2, (256 - tw) / 2 + tw - 1));
        EXPECT_EQ(cv.at(128, 3), TEST_BG);
        EXPECT_NE(cv.at(128, 4), TEST_BG);
        EXPECT_EQ(cv.at(128, 28), TEST_BG);
        EXPECT_GT(cv.count(UI_TEXT_DARK), 0);
    }
    {
        TestCanvas cv(256, 224);
        status_draw(cv.pixels(), 256, 224, 1000 + 2500);  // gone after 2.5 s
        EXPECT_EQ(cv.drawn(), 0);
    }
    host_status_show_at("A message far longer than the picture is wide, so that the panel takes "
                        "the whole width less eight pixels",
                        0);
    TestCanvas cv(256, 224);
    status_draw(cv.pixels(), 256, 224, 0);
    EXPECT_EQ(panel_span(cv), std::make_pair(4, 251));
    EXPECT_TRUE(cv.guards_intact());
}

// A message too wide for the large font takes the small one, on one line in a panel centred on
// it, or wrapped over as many lines as it needs in a panel that grows with them. Every line is
// shown and no text lies outside the panel's inside.
TEST_F(StatusDrawTest, WideMessagesTakeTheSmallFont) {
    struct Case {
        i32 width;
        const char* text;
        i32 lines;  // 0: the large font
    };
    const Case cases[] = {
        {256, "State saved in slot 3.", 0},
        {256, "Not Tillvale: this program only plays Tillvale (SNES).", 1},
        {256, "States can be saved only while playing (not on the title or in the intro).", 2},
        {256, "A compressed file (.zip / .7z): extract it first and choose the .sfc or .smc inside. "
              "A compressed file (.zip / .7z): extract it first and choose it.", 3},
        {398, "States can be saved only while playing (not on the title or in the intro).", 0},
        {398, "A compressed file (.zip / .7z): extract it first and choose the .sfc or .smc inside.", 1},
    };
    for (const Case& c : cases) {
        host_status_show_at(c.text, 0);
        TestCanvas cv(c.width, 224);
        status_draw(cv.pixels(), c.width, 224, 0);
        const i32 font = c.lines == 0 ? UI_FONT_LARGE : UI_FONT_SMALL;
        // The expected text, drawn alone.
        TestCanvas probe(c.width, 224);
        const auto [lo, hi] = panel_span(cv);
        if (c.lines <= 1) {
            EXPECT_EQ(lo, (c.width - ui_text_width(font, c.text) - 24) / 2) << c.text;
            ui_draw_text(font, lo + 12, c.lines == 0 ? 20 : 19, c.text, 0xFF000001);
        } else {
            EXPECT_EQ(lo, 4) << c.text;
            EXPECT_EQ(ui_draw_text_wrapped(UI_FONT_SMALL, 16, 19, c.width - 32, 9, 9, c.text, 0xFF000001),
                      c.lines) << c.text;
        }
        // The panel's height: 24, and 9 more for each further line.
        const i32 bottom = 4 + 24 + 9 * (c.lines > 1 ? c.lines - 1 : 0);
        EXPECT_NE(cv.at(lo + 2, bottom - 1), TEST_BG) << c.text;
        EXPECT_EQ(cv.at(lo + 2, bottom), TEST_BG) << c.text;
        for (i32 y = 0; y < 224; ++y)
            for (i32 x = 0; x < c.width; ++x) {
                const bool text = probe.at(x, y) == 0xFF000001;
                if (text) {
                    ASSERT_EQ(cv.at(x, y), UI_TEXT_DARK) << c.text << " at " << x << "," << y;
                }
                if (cv.at(x, y) == UI_TEXT_DARK) {
                    ASSERT_TRUE(text) << c.text << " at " << x << "," << y;
                    ASSERT_TRUE(x >= lo + 4 && x <= hi - 4 && y >= 8 && y < bottom - 4) << c.text << " at " << x << "," << y;
                }
            }
        EXPECT_TRUE(cv.guards_intact());
    }
}

// Every character of every translated text (and of the English keys) has its own glyph in both
// fonts: nothing a player reads falls back to "?".
TEST_F(StatusDrawTest, EveryTranslatedCharacterHasAGlyph) {
    std::set<u32> cps;
    auto collect = [&](const char* text) {
        while (*text != 0) cps.insert(ui_utf8_next(&text));
    };
    for (int i = 0; i < LANG_TABLE_ES_COUNT; ++i) {
        collect(LANG_TABLE_ES[i].en);
        collect(LANG_TABLE_ES[i].text);
    }
    for (int i = 0; i < LANG_TABLE_IT_COUNT; ++i) collect(LANG_TABLE_IT[i].text);
    collect("×1×6 Español Italiano ↔ ♥ ▶ ▼ —");
    for (u32 cp : cps) {
        if (cp == '\n') continue;
        for (const UiFont* f : {&ui_font_small, &ui_font_large})
            EXPECT_EQ(ui_font_glyph(*f, cp).code_point, cp) << "U+" << std::hex << cp;
    }
}

}  // namespace
