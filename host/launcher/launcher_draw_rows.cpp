// The row list of a page: nine rows in a parchment panel with scrolling, labels, values, switches,
// level bars and choice arrows.
#include <cstdio>
#include <cstring>

#include "host/launcher/launcher_internal.h"
#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"

namespace {

// Nine rows of 14 pixels: with the panel starting at y 38, the last row ends at 169, inside the
// panel's bottom at 174.
constexpr i32 VISIBLE_ROWS = 9;

}  // namespace

// A choice's text as it fits: the large font, the small one above 104 pixels, and above 112 even
// there the longest prefix of at most 104 pixels and 60 bytes followed by "...".
i32 launcher_fit_choice(const char* text, char* out, i32 size) {
    if (ui_text_width(UI_FONT_LARGE, text) <= 104) {
        ui_text_fit(UI_FONT_LARGE, text, 104, 104, size, out, size);
        return UI_FONT_LARGE;
    }
    ui_text_fit(UI_FONT_SMALL, text, 112, 104, 60, out, size);
    return UI_FONT_SMALL;
}

namespace {

// Draws two small triangles, one pointing left before the value's text and one pointing right past
// its end.
void launcher_choice_arrows(i32 text_x, i32 right_x, i32 y) {
    for (i32 r = 0; r < 5; ++r) ui_put_pixel(text_x - 6, y + 5 + r, UI_WOOD_SHADOW);
    for (i32 r = 0; r < 3; ++r) ui_put_pixel(text_x - 7, y + 6 + r, UI_WOOD_SHADOW);
    ui_put_pixel(text_x - 8, y + 7, UI_WOOD_SHADOW);
    ui_vline(right_x, y + 5, 5, UI_WOOD_SHADOW);
    ui_vline(right_x + 1, y + 6, 3, UI_WOOD_SHADOW);
    ui_put_pixel(right_x + 2, y + 7, UI_WOOD_SHADOW);
}

// Draws one row at y: highlight and hand at the cursor, an optional colour swatch that shifts the
// label 9 pixels right, the label, then the value for the row's kind. The label's room shrinks by
// 26 for a switch and by 70 for a shown value, so the label stays clear of it. A label too wide in
// the large font is drawn small and cut to fit.
void launcher_draw_row(const LauncherRow& row, bool at_cursor, i32 y) {
    const i32 o = launcher.origin_x;
    const u32 ink = row.disabled ? UI_TEXT_LIGHT : UI_TEXT_DARK;
    if (at_cursor) {
        ui_fill_rect(o + 9, y, 238, 14, UI_PALE_YELLOW);
        ui_draw_cursor_hand(o + 11 + launcher_hand_bob(), y + 4);
    }
    i32 label_x = o + 23, room = 217;
    if (row.colour != 0) {
        ui_fill_rect(o + 23, y + 4, 6, 6, UI_OUTLINE);
        ui_fill_rect(o + 24, y + 5, 4, 4, row.colour);
        label_x = o + 32;
        room = 208;
    }
    char label_buf[64];
    const char* label = launcher_row_label(row, label_buf, sizeof label_buf);
    if (row.kind == LAUNCHER_ROW_TOGGLE) room -= 26;
    else if (row.kind != LAUNCHER_ROW_ACTION || row.value_text[0] != 0) room -= 70;
    if (ui_text_width(UI_FONT_LARGE, label) > room) {
        // A name from outside (a mod's, a ROM file's) may be too long even in the small font: it
        // is cut so that it stays clear of the row's value.
        char fitted[264];
        const i32 cut = room - ui_text_width(UI_FONT_SMALL, "...");
        ui_draw_text(UI_FONT_SMALL, label_x, y + 9,
                     ui_text_fit(UI_FONT_SMALL, label, room, cut, sizeof fitted, fitted, sizeof fitted),
                     ink);
    } else {
        ui_draw_text(UI_FONT_LARGE, label_x, y + 10, label, ink);
    }

    switch (row.kind) {
    case LAUNCHER_ROW_CHOICE: {
        // Shows the option at the setting's index, or value_text when the index is out of range or
        // the row has no options.
        const i32 v = launcher_setting_get(row.id);
        const char* text = row.option_count > 0 && v >= 0 && v < row.option_count
                               ? row.options[v]
                               : row.value_text;
        char fitted[80];
        const i32 font = launcher_fit_choice(text != nullptr ? text : "", fitted, sizeof fitted);
        const i32 w = ui_text_width(font, fitted);
        ui_draw_text(font, o + 236 - w, y + 10, fitted, ink);
        if (at_cursor && row.option_count > 1) launcher_choice_arrows(o + 236 - w, o + 238, y);
        break;
    }
    case LAUNCHER_ROW_SLIDER: {
        char pct[16];
        // Setting steps are tenths, so a setting of 7 shows 70%.
        std::snprintf(pct, sizeof pct, "%d%%", launcher_setting_get(row.id) * 10);
        ui_draw_text_right(UI_FONT_SMALL, o + 242, y + 10, pct, ink);
        ui_draw_slider(o + 168, y + 5, 52, launcher_setting_get(row.id), row.option_count);
        break;
    }
    case LAUNCHER_ROW_TOGGLE:
        ui_draw_toggle(o + 222, y + 3, launcher_setting_get(row.id) != 0);
        break;
    default: {
        if (row.value_text[0] == 0) break;
        const i32 font =
            ui_text_width(UI_FONT_LARGE, row.value_text) > 110 ? UI_FONT_SMALL : UI_FONT_LARGE;
        const i32 w = ui_text_width(font, row.value_text);
        // A marked value gets an amber band behind it, 3 pixels wider than the text on the left
        // and 2 on the right.
        if (row.marked) ui_fill_rect(o + 242 - w - 3, y + 1, w + 5, 12, UI_AMBER);
        // On the ROM page, an enabled action row's value is drawn in green.
        const u32 colour = launcher.page == LAUNCHER_PAGE_ROMS && row.kind == LAUNCHER_ROW_ACTION &&
                                   !row.disabled
                               ? UI_TEXT_GREEN
                               : ink;
        ui_draw_text_right(font, o + 242, y + 10, row.value_text, colour);
        break;
    }
    }
    // The row's index comes from its address in launcher.rows, so row must be an element of that
    // array.
    launcher_add_row_box(o + 4, y, 248, 14, static_cast<i32>(&row - launcher.rows));
}

}  // namespace

const char* launcher_row_label(const LauncherRow& row, char* buf, i32 size) {
    if (row.label != nullptr) return row.label;
    // Rows without a label whose id is ACT_SLOT_FIRST + 1..+10 are named "Slot 1".."Slot 10". Any
    // other unlabelled row gets an empty label.
    if (row.id > ACT_SLOT_FIRST && row.id <= ACT_SLOT_FIRST + 10) {
        std::snprintf(buf, static_cast<size_t>(size), "%s %d", launcher_services.translate("Slot"),
                      row.id - ACT_SLOT_FIRST);
        return buf;
    }
    return "";
}

// Picks the first shown row so the cursor stays visible, moving the scroll as little as possible.
// It then clamps the scroll so the last rows fill the panel, and saves it back for the next frame.
// Example: 15 rows, scroll 0 and cursor 11 give first = 3, showing rows 3..11.
void launcher_draw_rows(i32 top) {
    const i32 o = launcher.origin_x;
    const i32 page = launcher.page;
    ui_draw_panel(o + 4, top, 248, 174 - top, UI_PARCHMENT);
    const i32 cursor = launcher.cursor[page];
    i32 first = launcher.scroll[page];
    if (cursor < first) first = cursor;
    if (cursor >= first + VISIBLE_ROWS) first = cursor - (VISIBLE_ROWS - 1);
    if (first > launcher.row_count - VISIBLE_ROWS) first = launcher.row_count - VISIBLE_ROWS;
    if (first < 0) first = 0;
    launcher.scroll[page] = first;
    for (i32 i = 0; i < VISIBLE_ROWS && first + i < launcher.row_count; ++i) {
        const i32 r = first + i;
        launcher_draw_row(launcher.rows[r], r == cursor, top + 5 + 14 * i);
    }
    // Draws an up arrow at the panel's top when rows are hidden above, and a down arrow near its
    // bottom when rows are hidden below.
    if (first != 0) {
        ui_hline(o + 126, top + 3, 1, UI_WOOD_SHADOW);
        ui_hline(o + 125, top + 4, 3, UI_WOOD_SHADOW);
        ui_hline(o + 124, top + 5, 5, UI_WOOD_SHADOW);
    }
    if (first + VISIBLE_ROWS < launcher.row_count) {
        ui_hline(o + 124, 168, 5, UI_WOOD_SHADOW);
        ui_hline(o + 125, 169, 3, UI_WOOD_SHADOW);
        ui_hline(o + 126, 170, 1, UI_WOOD_SHADOW);
    }
}
