// The pause menu's tab row and footer in every language: nothing runs past its panel.
#include <gtest/gtest.h>

#include "enhance/enh.h"
#include "enhance/pause.h"
#include "game/engine/wram_map.h"
#include "game/farm/animal.h"
#include "game/farm/tool.h"
#include "host/lang.h"
#include "host/launcher/launcher.h"
#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "tests/game/engine_fixture.h"

namespace {

class PauseFit : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        start_machine();
        settings.PauseMenu = 1;
        enh_settings = &settings;
        launcher_services.translate = lang_translate;
        wr8(w_day, 3);
        wr8(w_stamina_max, 100);
        wr8(w_stamina, 100);
        wr8(w_mode, 1);
        pause_open();
    }
    void TearDown() override {
        lang_set("en");
        launcher_services.translate = nullptr;
        EngineTest::TearDown();
    }
    Settings settings{};
};

// The tabs end within the page panel's width; no footer text reaches the panel's edge or, on the
// last line, the page arrow (a line too wide for the large font falls back to the small one and is
// cut last); the lines with pointer regions (the help line, the close label) keep the large font
// they are hit in.
TEST_F(PauseFit, TabsAndFooterFitInEveryLanguage) {
    wr8(w_cow_count, 1);
    wr8(w_cows, COW_FLAG_PRESENT | COW_FLAG_ADULT | COW_FLAG_SICK | COW_FLAG_CRANKY);
    wr8(w_cows + 4, 255);
    wr8(w_chickens, CHICKEN_FLAG_PRESENT | CHICKEN_FLAG_HUNGRY);
    wr8(w_tool_hand, TOOL_HOE);
    struct Page {
        i32 tab, row, sel;
    };
    const Page pages[] = {{PAUSE_TAB_INVENTORY, 0, 0}, {PAUSE_TAB_INVENTORY, 3, 0}, {PAUSE_TAB_HEARTS, 0, 0},
                          {PAUSE_TAB_FARM, 0, 0},      {PAUSE_TAB_ANIMALS, 0, 0},   {PAUSE_TAB_ANIMALS, 0, 1}};
    const PauseLayout& L = PAUSE_LAYOUT;
    for (const char* code : {"en", "es", "it"}) {
        lang_set(code);
        SCOPED_TRACE(code);
        i32 x = L.tab_x;
        for (i32 k = 0; k < PAUSE_TAB_COUNT; ++k) x += pause_tab_width(k) + L.tab_gap;
        EXPECT_LE(x - L.tab_gap + L.tab_pad, 4 + 248);
        EXPECT_LE(L.text_x + ui_text_width(UI_FONT_LARGE, pause_tr(PAUSE_CLOSE_LINE)), PAUSE_LAST_LINE_RIGHT);
        EXPECT_LE(L.text_x + ui_text_width(UI_FONT_LARGE, pause_tr(PAUSE_HELP_SWAP)) +
                      ui_text_width(UI_FONT_LARGE, "    ") + pause_help_put_width(),
                  PAUSE_FOOTER_RIGHT);
        for (const Page& p : pages) {
            pause_state.tab = p.tab;
            pause_state.row = p.row;
            pause_state.column = 0;
            pause_state.animals_sel = p.sel;
            pause_render();
            for (i32 y = 180; y < 218; ++y)
                for (i32 px = y >= 206 ? PAUSE_LAST_LINE_RIGHT : PAUSE_FOOTER_RIGHT; px < 256; ++px) {
                    const u32 c = pause_frame[y * 256 + px];
                    EXPECT_TRUE(c != UI_TEXT_DARK && c != UI_TEXT_LIGHT && c != UI_TEXT_GREEN && c != UI_TEXT_RED)
                        << "tab " << p.tab << " row " << p.row << " animal " << p.sel << " at " << px << "," << y;
                }
        }
    }
}

}  // namespace
