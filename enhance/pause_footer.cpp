// The pause menu's footer: what the keys do on the current tab, the line after an action, the
// selected animal's details and the close label.
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "enhance/pause.h"
#include "game/engine/wram_map.h"
#include "game/farm/animal.h"
#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "machine/wram.h"

namespace {

constexpr const PauseLayout& L = PAUSE_LAYOUT;

// A footer line at the left margin, in the given font while it fits before `right` (the panel's
// inner edge, or the page arrow on the last line); a large-font line too wide for it is drawn in
// the small font, and what even the small font cannot hold ends in "...".
void footer_line(i32 font, i32 y, const char* text, u32 colour, i32 right = PAUSE_FOOTER_RIGHT) {
    // room is the width available from the left text margin to right.
    const i32 room = right - L.text_x;
    // Only the large font falls back. Small-font lines go straight to fitting.
    if (font == UI_FONT_LARGE && ui_text_width(UI_FONT_LARGE, text) > room) font = UI_FONT_SMALL;
    char fitted[192];
    ui_text_fit(font, text, room, room - ui_text_width(font, "..."), static_cast<i32>(sizeof fitted) - 4, fitted,
                static_cast<i32>(sizeof fitted));
    ui_draw_text(font, L.text_x, y, fitted, colour);
}

void inventory_lines() {
    const PauseMenuState& s = pause_state;
    const bool bag_row = s.row == PAUSE_ROW_BAG;
    const bool second = s.second_screen != 0;
    // Line priority: a pending action message first, then the warning that tools can't change now,
    // then the key hint.
    if (s.message[0] != 0) {
        footer_line(UI_FONT_SMALL, 193, s.message, UI_TEXT_GREEN);
    } else if (!pause_can_change_tools(mach_wram)) {
        footer_line(UI_FONT_SMALL, 193, pause_tr("(only while you can move)"), UI_TEXT_RED);
    } else {
        // second_screen picks touch wording instead of key wording.
        const char* first = bag_row ? (second ? "Tap: take it out" : "A  take it out")
                                    : (second ? "Tap a tool: hold it" : "A  equip");
        footer_line(UI_FONT_SMALL, 193, pause_tr(first), UI_TEXT_DARK);
    }
    if (bag_row) {
        // The bag row has its own second line, and returning skips the swap and put help, which
        // click_inventory also ignores on this row.
        footer_line(UI_FONT_LARGE, 205, pause_tr("Q  put what you carry in / take the last out"), UI_TEXT_LIGHT);
        return;
    }
    // Swap text, four spaces, then the two put parts: click_inventory measures this exact layout
    // to find the help buttons, so any change here must be matched there.
    pause_text(UI_FONT_LARGE, L.text_x, 205, UI_TEXT_LIGHT, "%s    %s %s", pause_tr(PAUSE_HELP_SWAP),
               pause_tr(PAUSE_HELP_PUT_1), pause_tr(PAUSE_HELP_PUT_2));
}

void chicken_lines(u32 record, i32 number) {
    const u8 flags = wram_rd8(mach_wram, record);
    char line[160];
    // snprintf returns the length it wanted. The hungry suffix is appended only when that length
    // fit, so a cut-off line gets no suffix.
    const i32 n = std::snprintf(line, sizeof line, "%s %d · %s", pause_tr("Chicken"), number,
                                pause_tr(pause_chicken_state(flags)));
    if ((flags & CHICKEN_FLAG_HUNGRY) && n > 0 && n < static_cast<i32>(sizeof line))
        std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " · %s", pause_tr("hungry"));
    footer_line(UI_FONT_SMALL, 193, line, UI_TEXT_DARK);
    // Anything other than MAP_COOP in the location byte reads as outside.
    const bool coop = wram_rd8(mach_wram, record + CHICKEN_LOCATION) == MAP_COOP;
    footer_line(UI_FONT_LARGE, 205, pause_tr(coop ? "In the coop" : "Outside"), UI_TEXT_LIGHT);
}

// Appends to a line, never past its end.
struct Line {
    // The line text, zero-filled by the {{}, 0} initialisers so it is terminated before any add.
    char text[192];
    // Characters written so far, kept at most sizeof text - 1 so the terminator always fits.
    size_t used;
    void add(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

void Line::add(const char* format, ...) {
    // A full line ignores further adds.
    if (used >= sizeof text - 1) return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text + used, sizeof text - used, format, args);
    va_end(args);
    // vsnprintf reports the untruncated length, so used is clamped to 191. A zero or negative
    // result leaves used as it was.
    if (n > 0) used = std::min(sizeof text - 1, used + static_cast<size_t>(n));
}

const char* yes_no(bool v) {
    return pause_tr(v ? "yes" : "no");
}

void cow_lines(u32 record, i32 number) {
    const u8 flags = wram_rd8(mach_wram, record);
    const bool adult = (flags & COW_FLAG_ADULT) != 0;
    Line first{{}, 0};
    first.add("%s %d · %s", pause_tr("Cow"), number, pause_tr(adult ? "adult" : "calf"));
    if (flags & COW_FLAG_SICK) first.add(pause_tr(" · sick (%u days)"), wram_rd8(mach_wram, record + COW_DAYS));
    if (flags & COW_FLAG_PREGNANT) first.add(" · %s", pause_tr("pregnant"));
    if (flags & COW_FLAG_CRANKY) first.add(" · %s", pause_tr("cranky"));
    footer_line(UI_FONT_SMALL, 193, first.text, UI_TEXT_DARK);

    const u32 happiness = wram_rd8(mach_wram, record + COW_HAPPINESS);
    const u8 day = wram_rd8(mach_wram, record + COW_DAY_FLAGS);
    Line second{{}, 0};
    second.add(pause_tr("Happiness %u/255"), happiness);
    if (adult && !(flags & COW_FLAG_PREGNANT))
        second.add(pause_tr(" · milk %s"), happiness < 96 ? "S" : happiness < 192 ? "M" : "L");
    second.add(" · %s %s · %s %s", pause_tr("brushed"), yes_no(day & COW_DAY_BRUSHED), pause_tr("talked"),
               yes_no(day & COW_DAY_TALKED));
    if (adult) second.add(" · %s %s", pause_tr("milked"), yes_no(day & COW_DAY_MILKED));
    footer_line(UI_FONT_LARGE, 205, second.text, UI_TEXT_LIGHT);
}

void animals_lines() {
    i32 list[PAUSE_COWS + PAUSE_CHICKENS];
    const i32 count = pause_animals_list(list);
    const i32 sel = pause_state.animals_sel;
    // Catches an empty list and a selection left outside the current list.
    if (count == 0 || sel < 0 || sel >= count) {
        footer_line(UI_FONT_SMALL, 193, pause_tr("No animals yet."), UI_TEXT_LIGHT);
        return;
    }
    const i32 entry = list[sel];
    // Entries below PAUSE_COWS are cows; the rest are chickens offset by PAUSE_COWS. Numbers count
    // from 1 within each kind, so entry PAUSE_COWS + 2 shows as Chicken 3.
    if (entry >= PAUSE_COWS) chicken_lines(pause_animal_record(entry), entry - PAUSE_COWS + 1);
    else cow_lines(pause_animal_record(entry), entry + 1);
}

}  // namespace

void pause_draw_footer() {
    ui_draw_panel(4, 176, 248, 44, UI_PARCHMENT);
    switch (pause_state.tab) {
    case PAUSE_TAB_INVENTORY: inventory_lines(); break;
    case PAUSE_TAB_HEARTS:
        footer_line(UI_FONT_LARGE, 192, pause_tr("Marks: 200 heart event · 450 first child ·"), UI_TEXT_DARK);
        footer_line(UI_FONT_LARGE, 201, pause_tr("650 second child · maximum 999"), UI_TEXT_DARK);
        break;
    case PAUSE_TAB_FARM: {
        char line[160];
        std::snprintf(line, sizeof line, pause_tr("%s, %s %u, Year %u"), pause_weekday_name(), pause_season_name(),
                      static_cast<u32>(wram_rd8(mach_wram, w_day)), wram_rd8(mach_wram, w_year) + 1u);
        footer_line(UI_FONT_SMALL, 196, line, UI_TEXT_DARK);
        break;
    }
    default: animals_lines(); break;
    }
    // The last line stops at PAUSE_LAST_LINE_RIGHT, leaving room for the arrow drawn next.
    footer_line(UI_FONT_LARGE, 214, pause_tr(pause_state.second_screen ? PAUSE_TAP_LINE : PAUSE_CLOSE_LINE),
                UI_TEXT_LIGHT, PAUSE_LAST_LINE_RIGHT);
    // Three shrinking lines (5, 3, 1 px) form a small downward arrow.
    ui_hline(241, 210, 5, UI_WOOD_SHADOW);
    ui_hline(242, 211, 3, UI_WOOD_SHADOW);
    ui_hline(243, 212, 1, UI_WOOD_SHADOW);
}
