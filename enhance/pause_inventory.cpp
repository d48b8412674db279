// The pause menu's Inventory page: the tool shed, the crop bag, the pointing hand and the detail
// pane of what the cursor is on.
#include <cstdio>
#include <cstring>

#include "enhance/bag.h"
#include "enhance/enh.h"
#include "enhance/gspr.h"
#include "enhance/link.h"
#include "enhance/pause.h"
#include "game/farm/item.h"
#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "machine/rc.h"
#include "machine/wram.h"

namespace {

constexpr const PauseLayout& L = PAUSE_LAYOUT;
constexpr i32 DETAIL_X = 186;
// Names for items 16 to 23, indexed by item - 16 in draw_bag_detail.
constexpr const char* PRODUCTS[8] = {"Corn", "Tomato", "Potato", "Turnip", "Egg", "Milk (S)", "Milk (M)", "Milk (L)"};

// A cell of the shed or the bag: the cursor's cell lit, another parchment when filled.
void draw_cell(i32 x, i32 y, i32 size, bool cursor, bool filled) {
    // The border is dark gold under the cursor and plain line colour elsewhere. The inner fill
    // then separates cursor, filled and empty cells.
    ui_fill_rect(x, y, size, size, cursor ? PAUSE_GOLD_DARK : PAUSE_LINE);
    const u32 inner = cursor ? UI_PALE_YELLOW : filled ? UI_PARCHMENT : UI_PARCHMENT_SHADE;
    ui_fill_rect(x + 1, y + 1, size - 2, size - 2, inner);
}

void draw_shed() {
    const PauseMenuState& s = pause_state;
    ui_draw_text(UI_FONT_LARGE, L.shed_x, 79, pause_tr("IN THE TOOL SHED"), UI_TEXT_LIGHT);
    for (i32 r = 0; r < PAUSE_SHED_ROWS; ++r)
        for (i32 c = 0; c < PAUSE_SHED_COLUMNS; ++c) {
            // TOOL_SHED_LAYOUT is row-major: cell (r, c) is entry r × PAUSE_SHED_COLUMNS + c.
            const u8 tool = TOOL_SHED_LAYOUT[static_cast<size_t>(r * PAUSE_SHED_COLUMNS + c)].tool;
            const i32 x0 = L.shed_x + L.shed_pitch * c, y0 = L.shed_y + L.shed_pitch * r;
            const bool in_shed = pause_tool_in_shed(tool);
            // Shed rows use their own index r as the cursor row, so s.row == r picks this cell.
            draw_cell(x0, y0, L.shed_cell, s.row == r && s.column == c, in_shed);
            // A tool that isn't in the shed leaves an empty shaded cell with no icon.
            if (!in_shed) continue;
            pause_draw_tool_icon(x0 + 2, y0 + 2, tool);
            const i32 bag = pause_seed_bag(tool);
            if (bag >= 0) pause_draw_badge(x0 + 16, y0 + 12, pause_seed_badge_count(bag));
        }
}

void draw_bag(const u8 items[9]) {
    for (i32 k = 0; k < 9; ++k) {
        const i32 x = L.bag_x + L.bag_pitch * k;
        // A cell counts as filled when its item byte is nonzero.
        draw_cell(x, L.bag_y, L.bag_cell, pause_state.row == PAUSE_ROW_BAG && pause_state.column == k, items[k] != 0);
        if (items[k] != 0) gspr_draw_item_icon(x + 1, L.bag_y + 1, items[k]);
    }
}

void draw_cursor() {
    const PauseMenuState& s = pause_state;
    // On the top row the hand moves 30 px per column, starting 9 px left of the first slot.
    if (s.row == PAUSE_ROW_TOP) ui_draw_cursor_hand(L.slot_x[0] - 9 + 30 * s.column, L.slot_y + 10);
    else if (s.row == PAUSE_ROW_BAG) ui_draw_cursor_hand(L.bag_x - 7 + L.bag_pitch * s.column, L.bag_y + 5);
    else ui_draw_cursor_hand(L.shed_x - 7 + L.shed_pitch * s.column, L.shed_y + 6 + L.shed_pitch * s.row);
}

void draw_bag_detail(const u8 items[9], i32 count) {
    char line[96];
    std::snprintf(line, sizeof line, "%s  %d/9", pause_tr("Crop bag"), count);
    ui_draw_text(UI_FONT_LARGE, DETAIL_X, 81, line, UI_TEXT_LIGHT);
    const i32 k = pause_state.column;
    // Columns past the last item say "(nothing)". With no items at all the pane says "The bag is
    // empty."
    if (k < 0 || k >= count) {
        ui_draw_text(UI_FONT_LARGE, DETAIL_X, 110, pause_tr(count > 0 ? "(nothing)" : "The bag is empty."), UI_TEXT_LIGHT);
        return;
    }
    const u8 item = items[k];
    gspr_draw_item_icon(DETAIL_X, 85, item);
    // Only items 16 to 23 have product names; any other item is labelled "Item".
    const char* name = item >= 16 && item <= 23 ? PRODUCTS[item - 16] : "Item";
    ui_draw_text(UI_FONT_LARGE, DETAIL_X, 110, pause_tr(name), UI_TEXT_DARK);
    // Sale value is the second byte of the item's 2-byte entry in ITEM_TILE_VALUE, shown ×10: a
    // byte of 5 gives "Sells for 50 G". Zero hides the line.
    const u8 value = rc_read8(mach_wram, ITEM_TILE_VALUE + 2u * item + 1u);
    if (value != 0) pause_text(UI_FONT_LARGE, DETAIL_X, 120, UI_TEXT_GREEN, pause_tr("Sells for %u G"), value * 10u);
}

void draw_tool_detail(u8 tool) {
    pause_draw_tool_icon(DETAIL_X, 85, tool);
    const char* name = pause_tr(pause_tool_name(tool));
    i32 y = 110;
    const char* space = std::strchr(name, ' ');
    // A name wider than 58 px is split at its first space onto two lines. y moves to 118 so the
    // counts below shift down with it.
    if (space != nullptr && ui_text_width(UI_FONT_LARGE, name) > 58) {
        char first[96];
        std::snprintf(first, sizeof first, "%.*s", static_cast<int>(space - name), name);
        ui_draw_text(UI_FONT_LARGE, DETAIL_X, 110, first, UI_TEXT_DARK);
        ui_draw_text(UI_FONT_LARGE, DETAIL_X, 118, space + 1, UI_TEXT_DARK);
        y = 118;
    } else {
        ui_draw_text(UI_FONT_LARGE, DETAIL_X, 110, name, UI_TEXT_DARK);
    }
    const i32 bag = pause_seed_bag(tool);
    // Non-seed tools and empty seed stocks show no counts.
    if (bag < 0) return;
    const u32 bags = wram_rd8(mach_wram, w_seed_bags + static_cast<u32>(bag));
    if (bags == 0) return;
    const char* bags_text = pause_tr(bags == 1 ? "1 bag" : "%u bags");
    // With OneSeedAtATime, the remaining seeds come first in green and the bag count goes below.
    // Otherwise only the bag count is shown.
    if (enh_settings->OneSeedAtATime) {
        const u32 seeds = pause_seed_badge_count(bag);
        pause_text(UI_FONT_LARGE, DETAIL_X, y + 12, UI_TEXT_GREEN, pause_tr(seeds == 1 ? "1 seed" : "%u seeds"), seeds);
        pause_text(UI_FONT_LARGE, DETAIL_X, y + 21, UI_TEXT_LIGHT, bags_text, bags);
    } else {
        pause_text(UI_FONT_LARGE, DETAIL_X, y + 12, UI_TEXT_GREEN, bags_text, bags);
    }
}

void draw_detail(const u8 items[9], i32 count) {
    // Vertical rule at x = 182 that separates the detail pane from the shed.
    ui_fill_rect(182, 74, 1, 76, PAUSE_LINE);
    const PauseMenuState& s = pause_state;
    if (s.row == PAUSE_ROW_BAG) {
        draw_bag_detail(items, count);
        return;
    }
    // Only the top-row slots get a heading; shed rows show just the tool.
    if (s.row == PAUSE_ROW_TOP)
        ui_draw_text(UI_FONT_LARGE, DETAIL_X, 81, pause_tr(s.column == 0 ? "In hand:" : "In backpack:"), UI_TEXT_LIGHT);
    const u8 tool = pause_selected_tool();
    if (tool != 0) draw_tool_detail(tool);
    else ui_draw_text(UI_FONT_LARGE, DETAIL_X, 110, pause_tr("(nothing)"), UI_TEXT_LIGHT);
}

}  // namespace

void pause_draw_inventory() {
    draw_shed();
    u8 items[9];
    // Fills items and returns how many are held. The detail pane uses both.
    const i32 count = bag_copy_contents(items);
    // Bag cells are drawn only with the CropBag setting; pause_last_row and inventory_cell leave
    // out the bag row in the same case.
    if (enh_settings->CropBag) draw_bag(items);
    draw_cursor();
    draw_detail(items, count);
}
