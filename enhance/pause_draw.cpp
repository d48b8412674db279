// The pause menu's picture: the checkerboard, the date panel with its clock, the tool slots with
// their seed badges, money and stamina, the tab row, the current page and the footer.
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "enhance/enh.h"
#include "enhance/gspr.h"
#include "enhance/pause.h"
#include "game/engine/wram_map.h"
#include "game/farm/item.h"
#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "machine/wram.h"

// The picture's pixel buffer, 256 wide and 224 high, one u32 per pixel. pause_render makes it the
// canvas target and repaints all of it each time, starting with the checkerboard.
u32 pause_frame[256 * 224];

namespace {

constexpr const PauseLayout& L = PAUSE_LAYOUT;
// Banner colours indexed by the season byte in draw_date_panel. A season byte of 4 or more gets
// UI_WOOD there instead.
constexpr u32 SEASON_COLOURS[4] = {0xFFE8789A, 0xFF3E9A3C, 0xFFD8762A, 0xFF4A84D8};
// Centre of the clock face. draw_clock works inside the 23×23 square around this point.
constexpr i32 CLOCK_X = 84, CLOCK_Y = 21;
constexpr double PI = 3.14159265358979323846;

// The nearest integer, halves away from zero; the small nudge keeps exact halves (9 sin 30°) from
// falling short through rounding of the sine.
i32 nearest(double v) {
    // The nudge has the sign of v, so a negative half is also pushed away from zero: -4.5 rounds
    // to -5.
    return static_cast<i32>(std::lround(v + (v < 0 ? -1e-9 : 1e-9)));
}

// Angle a is measured clockwise from twelve o'clock. x grows with sin and y shrinks with cos
// because screen y runs downward. For example, a = PI/2 (three o'clock) with j = 9 lands on (93,
// 21).
void clock_point(i32 j, double a, u32 colour) {
    ui_put_pixel(CLOCK_X + nearest(j * std::sin(a)), CLOCK_Y - nearest(j * std::cos(a)), colour);
}

void draw_clock(u32 hour, u32 minutes) {
    for (i32 y = CLOCK_Y - 11; y <= CLOCK_Y + 11; ++y)
        for (i32 x = CLOCK_X - 11; x <= CLOCK_X + 11; ++x) {
            // Squared distance from the centre. Below 101 (radius about 10) is the cream face, 101
            // to 122 is the outline ring, and the square's corners beyond that stay untouched.
            const i32 d2 = (x - CLOCK_X) * (x - CLOCK_X) + (y - CLOCK_Y) * (y - CLOCK_Y);
            if (d2 < 101) ui_put_pixel(x, y, UI_CREAM);
            else if (d2 <= 122) ui_put_pixel(x, y, UI_OUTLINE);
        }
    // Twelve hour marks at radius 9, PI/6 (30°) apart.
    for (i32 k = 0; k < 12; ++k) clock_point(9, k * PI / 6, UI_TEXT_LIGHT);
    // Minute hand of eight points at 6° per minute. For example, 30 minutes points straight down.
    for (i32 j = 1; j <= 8; ++j) clock_point(j, minutes * PI / 30, UI_TEXT_LIGHT);
    // The hour hand creeps between marks with the minutes: 14:30 gives (2 + 0.5) × 30° = 75°.
    const double hour_angle = ((hour % 12) + minutes / 60.0) * PI / 6;
    for (i32 j = 1; j <= 5; ++j) clock_point(j, hour_angle, PAUSE_HAND_RED);
    // The centre dot is drawn after both hands so they never cover it.
    ui_put_pixel(CLOCK_X, CLOCK_Y, UI_OUTLINE);
}

void draw_date_panel() {
    ui_draw_panel(4, 4, 96, 46, UI_PARCHMENT);
    const u8 season = wram_rd8(mach_wram, w_season);
    const char* name = pause_season_name();
    const i32 w = ui_text_width(UI_FONT_LARGE, name);
    // The banner is 8 px wider than the translated season name, so its width follows the language.
    ui_fill_rect(9, 9, w + 8, 10, season < 4 ? SEASON_COLOURS[season] : UI_WOOD);
    ui_hline(9, 18, w + 8, UI_OUTLINE);
    ui_draw_text_shadow(UI_FONT_LARGE, 13, 16, name, UI_CREAM);
    // pause_text passes back ui_draw_text's result, used here as the x where the day number ends,
    // so the weekday follows it 3 px later.
    const i32 end = pause_text(UI_FONT_SMALL, 10, 36, UI_TEXT_DARK, "%u", wram_rd8(mach_wram, w_day));
    ui_draw_text(UI_FONT_LARGE, end + 3, 36, pause_weekday_name(), UI_TEXT_LIGHT);
    // The year byte counts from zero; it is shown plus one.
    pause_text(UI_FONT_LARGE, 10, 45, UI_TEXT_LIGHT, pause_tr("Year %u"), wram_rd8(mach_wram, w_year) + 1u);
    const u32 hour = wram_rd8(mach_wram, w_hour);
    // Time moves in 4-minute steps: the step byte mod 15 times 4 gives 0 to 56. A step byte of 37
    // gives 7 × 4 = 28 minutes. pause_draw_farm uses the same rule.
    const u32 minutes = (wram_rd8(mach_wram, w_minute_step) % 15u) * 4u;
    draw_clock(hour, minutes);
    char line[16];
    std::snprintf(line, sizeof line, "%u:%02u", hour, minutes);
    ui_draw_text_centred(UI_FONT_LARGE, CLOCK_X, 45, line, UI_TEXT_DARK);
}

void draw_tool_slot(i32 slot, u32 place, u32 ring, u32 shadow) {
    const PauseMenuState& s = pause_state;
    const i32 x = L.slot_x[slot];
    // The slot is highlighted only on the Inventory tab, with the cursor on the top row at this
    // slot's column.
    const bool selected = s.tab == PAUSE_TAB_INVENTORY && s.row == PAUSE_ROW_TOP && s.column == slot;
    ui_draw_slot(x, L.slot_y, L.slot_size, ring, shadow, selected ? 1 : 0);
    const u8 tool = wram_rd8(mach_wram, place);
    pause_draw_tool_icon(x + 5, L.slot_y + 5, tool);
    // Only seed tools have a bag index. pause_draw_badge draws nothing when the count is 0.
    const i32 bag = pause_seed_bag(tool);
    if (bag >= 0) pause_draw_badge(x + 22, L.slot_y + 18, pause_seed_badge_count(bag));
}

void draw_tool_slots() {
    draw_tool_slot(0, w_tool_hand, UI_GREEN, UI_TEXT_GREEN);
    draw_tool_slot(1, w_tool_bag, 0xFF3A70D0, 0xFF1C3C7A);
    const char* hand = pause_tr("Hand");
    const char* bag = pause_tr("Bag");
    const i32 hx = L.slot_x[0] + L.slot_size / 2, bx = L.slot_x[1] + L.slot_size / 2;
    // Each label is drawn twice: first in cream one pixel lower, then in the outline colour on
    // top, so a light edge shows beneath the text.
    ui_draw_text_centred(UI_FONT_LARGE, hx, 45, hand, UI_CREAM);
    ui_draw_text_centred(UI_FONT_LARGE, bx, 45, bag, UI_CREAM);
    ui_draw_text_centred(UI_FONT_LARGE, hx, 44, hand, UI_OUTLINE);
    ui_draw_text_centred(UI_FONT_LARGE, bx, 44, bag, UI_OUTLINE);
}

void draw_money_panel() {
    ui_draw_panel(164, 4, 88, 46, UI_PARCHMENT);
    for (i32 y = 17; y <= 25; ++y)
        for (i32 x = 171; x <= 179; ++x) {
            // Coin in the 9×9 square around (175, 21): squared distance up to 9 is amber, 10 to 16
            // is a dark gold rim, and beyond that stays panel. The pixel at (174, 19) adds a
            // highlight.
            const i32 d2 = (x - 175) * (x - 175) + (y - 21) * (y - 21);
            if (d2 <= 16) ui_put_pixel(x, y, d2 <= 9 ? UI_AMBER : PAUSE_GOLD_DARK);
        }
    ui_put_pixel(174, 19, UI_CREAM);
    char line[32];
    // Money is stored in tens of gold: a 24-bit value of 150 shows "1500 G".
    std::snprintf(line, sizeof line, "%u G", wram_rd24(mach_wram, w_money) * 10u);
    ui_draw_text_right(UI_FONT_SMALL, 245, 26, line, UI_TEXT_DARK);
    ui_draw_text(UI_FONT_LARGE, 170, 38, pause_tr("Stamina"), UI_TEXT_LIGHT);
    ui_fill_rect(170, 41, 76, 5, UI_OUTLINE);
    ui_fill_rect(171, 42, 74, 3, UI_PARCHMENT_SHADE);
    const u32 max = wram_rd8(mach_wram, w_stamina_max);
    // m stands in for a zero maximum so the division below never divides by zero.
    const u32 m = max == 0 ? 1 : max;
    const u32 stamina = wram_rd8(mach_wram, w_stamina);
    // Stamina is clamped to the maximum so the bar never runs past its 74 px.
    const u32 s = stamina < m ? stamina : m;
    // Bar width is s × 74 / m: 30 of 120 gives 18 px. It turns red below a quarter: 4 × 30 = 120
    // is not below 120, so green; 29 would be red.
    ui_fill_rect(171, 42, static_cast<i32>(s * 74 / m), 3, 4 * s < m ? UI_TEXT_RED : UI_GREEN);
}

void draw_tabs() {
    i32 x = L.tab_x;
    for (i32 k = 0; k < PAUSE_TAB_COUNT; ++k) {
        const i32 w = pause_tab_width(k);
        const char* name = pause_tr(PAUSE_TAB_NAMES[static_cast<size_t>(k)]);
        // The active tab is 17 px tall from tab_top. Inactive tabs start 2 px lower and are 15 px
        // tall, so the active one stands out. In both, the two offset outline rectangles cut the
        // top corners.
        if (k == pause_state.tab) {
            ui_fill_rect(x + 1, L.tab_top, w + 10, 17, UI_OUTLINE);
            ui_fill_rect(x, L.tab_top + 1, w + L.tab_pad, 16, UI_OUTLINE);
            ui_fill_rect(x + 1, L.tab_top + 1, w + 10, 16, UI_PARCHMENT);
            ui_hline(x + 2, L.tab_top + 1, w + 8, UI_CREAM);
            ui_draw_text(UI_FONT_LARGE, x + 6, 62, name, UI_TEXT_DARK);
        } else {
            ui_fill_rect(x + 1, L.tab_top + 2, w + 10, 15, UI_OUTLINE);
            ui_fill_rect(x, L.tab_top + 3, w + L.tab_pad, 14, UI_OUTLINE);
            ui_fill_rect(x + 1, L.tab_top + 3, w + 10, 14, UI_WOOD);
            ui_hline(x + 2, L.tab_top + 3, w + 8, UI_WOOD_LIGHT);
            ui_draw_text_shadow(UI_FONT_LARGE, x + 6, 64, name, UI_CREAM);
        }
        // Tabs advance by text width plus tab_gap. pause_on_click walks the same widths, so hit
        // areas line up with what is drawn.
        x += w + L.tab_gap;
    }
}

}  // namespace

const char* pause_season_name() {
    const u8 season = wram_rd8(mach_wram, w_season);
    // A season byte past the names table gives "?".
    return season < PAUSE_SEASON_NAMES.size() ? pause_tr(PAUSE_SEASON_NAMES[season]) : "?";
}

const char* pause_weekday_name() {
    // The weekday counter is reduced mod 7, so any byte value picks a name.
    return pause_tr(PAUSE_WEEKDAY_NAMES[wram_rd8(mach_wram, w_weekday_count) % 7u]);
}

// Formats into 160 bytes; longer output is cut off. Returns ui_draw_text's result, which callers
// use as the end x.
i32 pause_text(i32 font, i32 x, i32 y, u32 colour, const char* format, ...) {
    char line[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return ui_draw_text(font, x, y, line, colour);
}

void pause_draw_badge(i32 x, i32 y, u32 count) {
    // A zero count draws no badge at all.
    if (count == 0) return;
    char number[12];
    std::snprintf(number, sizeof number, "%u", count);
    const i32 w = ui_text_width(UI_FONT_LARGE, number);
    // The badge grows leftward with the number's width and always ends at x + 4, so badges keep a
    // fixed right edge.
    ui_fill_rect(x - w, y, w + 4, 8, UI_OUTLINE);
    ui_draw_text(UI_FONT_LARGE, x + 2 - w, y + 7, number, UI_CREAM);
}

void pause_draw_tool_icon(i32 x, i32 y, u8 tool) {
    // Tools 1 to 26 first try a decoded sprite for item ITEM_TOOL_BASE + tool, with argument 3 and
    // then 0. Other tools, or a failed decode, fall back to ui_draw_item_icon.
    if (tool >= 1 && tool <= 26) {
        u32 icon[GSPR_ICON_SIZE * GSPR_ICON_SIZE];
        const u8 item = static_cast<u8>(tool + ITEM_TOOL_BASE);
        if (gspr_decode_item_icon(item, 3, icon) || gspr_decode_item_icon(item, 0, icon)) {
            ui_blit(x, y, icon, GSPR_ICON_SIZE, GSPR_ICON_SIZE);
            return;
        }
    }
    ui_draw_item_icon(x, y, tool);
}

void pause_render() {
    // The target must be set first: every draw call after it writes into pause_frame.
    ui_set_target(pause_frame, 256, 224);
    ui_fill_checkerboard();
    draw_date_panel();
    draw_tool_slots();
    draw_money_panel();
    draw_tabs();
    // The page panel is drawn before the page so the page's content lands on it.
    ui_draw_panel(4, 68, 248, 106, UI_PARCHMENT);
    switch (pause_state.tab) {
    case PAUSE_TAB_HEARTS: pause_draw_hearts(); break;
    case PAUSE_TAB_FARM: pause_draw_farm(); break;
    case PAUSE_TAB_ANIMALS: pause_draw_animals(); break;
    // The Inventory tab, and any tab value not matched above, draw the Inventory page.
    default: pause_draw_inventory(); break;
    }
    // The footer comes last and covers rows 176 to 220, below the page panel.
    pause_draw_footer();
}
