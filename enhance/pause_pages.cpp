// The pause menu's Hearts page (the five candidates with portraits and hearts) and Farm page (the
// day's figures in two columns).
#include <cstdio>

#include "enhance/pause.h"
#include "game/engine/wram_map.h"
#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "machine/wram.h"

namespace {

// Index k matches the k-th 16-bit heart value at w_hearts.
constexpr const char* CANDIDATES[5] = {"Corra", "Bexa", "Dalia", "Ivette", "Solwen"};
constexpr const char* WEATHER[12] = {"Sunny", "Rain", "Snow", "Hurricane", "Fair", "Storm", "Flower Festival",
                                     "Reaping Festival", "Thanksgiving", "Star Night Festival", "New Year",
                                     "Egg Festival"};
constexpr u32 HEART_MAX = 999;

struct FarmRow {
    const char* label;
    i32 baseline;
};

// Label at the baseline, value right-aligned 8 px lower, and a 114 px rule 10 px below.
void farm_row(i32 x, i32 right, const FarmRow& row, const char* value) {
    ui_draw_text(UI_FONT_LARGE, x, row.baseline, pause_tr(row.label), UI_TEXT_LIGHT);
    ui_draw_text_right(UI_FONT_SMALL, right, row.baseline + 8, value, UI_TEXT_DARK);
    ui_hline(x, row.baseline + 10, 114, PAUSE_LINE);
}

}  // namespace

u32 pause_heart_colour(u32 value, const u32 bounds[7]) {
    i32 step = 0;
    while (step < 7 && value >= bounds[step]) ++step;
    return PAUSE_HEART_COLOURS[static_cast<size_t>(step)];
}

void pause_draw_hearts() {
    static constexpr u32 BOUNDS[7] = {100, 200, 350, 450, 550, 650, 800};
    for (i32 k = 0; k < 5; ++k) {
        // Rows are 19 px apart.
        const i32 o = 19 * k;
        const u32 h0 = wram_rd16(mach_wram, w_hearts + 2u * static_cast<u32>(k));
        // Values above 999 are shown as 999.
        const u32 h = h0 < HEART_MAX ? h0 : HEART_MAX;
        ui_fill_rect(10, 73 + o, 18, 18, UI_OUTLINE);
        ui_fill_rect(11, 74 + o, 16, 16, UI_PARCHMENT_SHADE);
        if (const u32* portrait = pause_portrait(k)) ui_blit(11, 74 + o, portrait, 16, 16);
        ui_draw_text(UI_FONT_SMALL, 34, 86 + o, pause_tr(CANDIDATES[k]), UI_TEXT_DARK);
        const u32 colour = pause_heart_colour(h, BOUNDS);
        // Filled hearts are h rounded to the nearest hundred: 349 gives 3, 350 gives 4, and 999
        // gives 10.
        for (u32 m = 0; m < 10; ++m) ui_draw_heart(86 + 9 * static_cast<i32>(m), 79 + o, colour, m < (h + 50) / 100 ? 1 : 0);
        char number[8];
        std::snprintf(number, sizeof number, "%u", h);
        ui_draw_text_right(UI_FONT_LARGE, 246, 85 + o, number, UI_TEXT_LIGHT);
        // Separators go only between rows, not under the last one.
        if (k < 4) ui_hline(32, 91 + o, 214, PAUSE_LINE);
    }
}

void pause_draw_farm() {
    char v[64];
    const u32 minutes = (wram_rd8(mach_wram, w_minute_step) % 15u) * 4u;
    std::snprintf(v, sizeof v, "%u:%02u", wram_rd8(mach_wram, w_hour), minutes);
    farm_row(12, 126, {"Time", 81}, v);
    // Shipping is stored in tens of gold, like money.
    std::snprintf(v, sizeof v, "%u G", wram_rd24(mach_wram, w_shipped_today) * 10u);
    farm_row(12, 126, {"Shipped today", 100}, v);
    std::snprintf(v, sizeof v, "%u", wram_rd16(mach_wram, w_lumber));
    farm_row(12, 126, {"Lumber", 119}, v);
    std::snprintf(v, sizeof v, "%u", wram_rd16(mach_wram, w_fodder));
    farm_row(12, 126, {"Fodder", 138}, v);
    std::snprintf(v, sizeof v, "%u", wram_rd8(mach_wram, w_cow_count));
    farm_row(12, 126, {"Cows", 157}, v);
    std::snprintf(v, sizeof v, "%u / 999", wram_rd16(mach_wram, w_happiness));
    farm_row(132, 246, {"Happiness", 81}, v);
    std::snprintf(v, sizeof v, "%u", wram_rd16(mach_wram, w_dog_hugs));
    farm_row(132, 246, {"Dog hugs", 100}, v);
    const u8 weather = wram_rd8(mach_wram, w_weather_tomorrow);
    // A weather byte of 12 or more shows "?".
    farm_row(132, 246, {"Tomorrow's weather", 119}, weather < 12 ? pause_tr(WEATHER[weather]) : "?");
    std::snprintf(v, sizeof v, "%u / %u", wram_rd8(mach_wram, w_stamina), wram_rd8(mach_wram, w_stamina_max));
    farm_row(132, 246, {"Stamina", 138}, v);
}
