// The status line on a host picture, and glyphs for every translated text.
#include <set>

#include <gtest/gtest.h>

#include "host/lang.h"
#include "host/launcher/status_draw.h"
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
