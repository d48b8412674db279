// The pause menu under the mouse or a touch: the tabs, the close label, the Inventory cells and
// help buttons, and the Animals rows, at the places the picture draws them.
#include "enhance/enh.h"
#include "enhance/pause.h"
#include "host/launcher/ui_font.h"

namespace {

constexpr const PauseLayout& L = PAUSE_LAYOUT;

// Both ends count as inside.
bool inside(i32 v, i32 first, i32 last) {
    return v >= first && v <= last;
}

// The Inventory cell at (x, y): row and column, false for none.
bool inventory_cell(i32 x, i32 y, i32* row, i32* column) {
    // Checks the top slots, then the shed, then the bag; the first hit wins. Rows come back
    // numbered as the drawing code numbers them.
    for (i32 c = 0; c < 2; ++c)
        if (inside(x, L.slot_x[c], L.slot_x[c] + L.slot_size - 1) && inside(y, L.slot_y, L.slot_y + L.slot_size - 1)) {
            *row = PAUSE_ROW_TOP;
            *column = c;
            return true;
        }
    for (i32 r = 0; r < PAUSE_SHED_ROWS; ++r)
        for (i32 c = 0; c < PAUSE_SHED_COLUMNS; ++c) {
            const i32 x0 = L.shed_x + L.shed_pitch * c, y0 = L.shed_y + L.shed_pitch * r;
            if (inside(x, x0, x0 + L.shed_cell - 1) && inside(y, y0, y0 + L.shed_cell - 1)) {
                *row = r;
                *column = c;
                return true;
            }
        }
    // Bag cells can be hit only when CropBag is on, matching the drawing.
    if (!enh_settings->CropBag) return false;
    for (i32 k = 0; k < 9; ++k) {
        const i32 x0 = L.bag_x + L.bag_pitch * k;
        if (inside(x, x0, x0 + L.bag_cell - 1) && inside(y, L.bag_y, L.bag_y + L.bag_cell - 1)) {
            *row = PAUSE_ROW_BAG;
            *column = k;
            return true;
        }
    }
    return false;
}

void click_inventory(i32 x, i32 y, bool pressed) {
    PauseMenuState& s = pause_state;
    i32 row = 0, column = 0;
    if (inventory_cell(x, y, &row, &column)) {
        // Moving onto a new cell clears the message; hovering over the same cell keeps it.
        if (row != s.row || column != s.column) {
            s.row = row;
            s.column = column;
            s.message[0] = 0;
        }
        // A press equips at the cell just chosen.
        if (pressed) pause_equip();
        return;
    }
    // Help buttons react only to a press, only off the bag row (whose footer has no swap or put
    // text) and only inside the help band.
    if (!pressed || s.row == PAUSE_ROW_BAG || !inside(y, L.help_top, L.help_bottom)) return;
    const i32 w_swap = ui_text_width(UI_FONT_LARGE, pause_tr(PAUSE_HELP_SWAP));
    // The swap button spans the translated swap text plus 2 px each side, starting at text_x as
    // inventory_lines draws it.
    if (x >= L.text_x - 2 && x < L.text_x + w_swap + 2) {
        pause_swap_key();
        return;
    }
    // The put button starts after the four spaces inventory_lines puts between the parts.
    // pause_help_put_width already includes the single space inside the put text.
    const i32 put_x = L.text_x + w_swap + ui_text_width(UI_FONT_LARGE, "    ");
    const i32 w_put = pause_help_put_width();
    if (x >= put_x - 2 && x < put_x + w_put + 2) pause_put_away();
}

void click_animals(i32 x, i32 y) {
    if (!inside(x, L.rows_left, L.rows_right) || y < L.rows_top) return;
    // Visible row from y, then offset by animals_first. For example, with a pitch of 12, rows_top
    // + 30 gives row 2. A row past the list's end selects nothing.
    const i32 k = (y - L.rows_top) / L.rows_pitch;
    if (k >= L.rows_visible) return;
    i32 list[PAUSE_COWS + PAUSE_CHICKENS];
    const i32 count = pause_animals_list(list);
    if (pause_state.animals_first + k < count) pause_state.animals_sel = pause_state.animals_first + k;
}

}  // namespace

i32 pause_tab_width(i32 tab) {
    return ui_text_width(UI_FONT_LARGE, pause_tr(PAUSE_TAB_NAMES[static_cast<size_t>(tab)]));
}

i32 pause_help_put_width() {
    return ui_text_width(UI_FONT_LARGE, pause_tr(PAUSE_HELP_PUT_1)) + ui_text_width(UI_FONT_LARGE, " ") +
           ui_text_width(UI_FONT_LARGE, pause_tr(PAUSE_HELP_PUT_2));
}

void pause_on_pointer(i32 x, i32 y, bool seen, bool left, bool right, i32 wheel) {
    if (right) {
        // A right click closes the menu and ignores everything else.
        pause_state.open = 0;
        return;
    }
    // The wheel scrolls the Animals page only, with its sign reversed before pause_animals_step.
    if (wheel != 0 && pause_state.tab == PAUSE_TAB_ANIMALS) pause_animals_step(-wheel);
    // A negative x means no pointer position. Hover (seen) also goes through pause_on_click, with
    // pressed false, so the cursor follows the pointer.
    if (x >= 0 && (seen || left)) pause_on_click(x, y, left);
}

void pause_on_click(i32 x, i32 y, bool pressed) {
    PauseMenuState& s = pause_state;
    if (inside(y, L.tab_top, L.tab_bottom)) {
        i32 x0 = L.tab_x;
        for (i32 k = 0; k < PAUSE_TAB_COUNT; ++k) {
            const i32 w = pause_tab_width(k);
            // Hit areas use the same widths, pad and gap as draw_tabs.
            if (x >= x0 && x < x0 + w + L.tab_pad) {
                // Pressing the tab already open keeps its message.
                if (pressed && k != s.tab) {
                    s.tab = k;
                    s.message[0] = 0;
                }
                // Any hit on a tab returns here; a miss inside the tab band falls through to the
                // checks below.
                return;
            }
            x0 += w + L.tab_gap;
        }
    }
    // The close label reacts only to a press, over its translated width plus 2 px each side.
    if (pressed && inside(y, L.close_top, L.close_bottom) && x >= L.text_x - 2 &&
        x < L.text_x + ui_text_width(UI_FONT_LARGE, pause_tr(PAUSE_CLOSE_LABEL)) + 2) {
        s.open = 0;
        return;
    }
    if (s.tab == PAUSE_TAB_INVENTORY) click_inventory(x, y, pressed);
    else if (s.tab == PAUSE_TAB_ANIMALS) click_animals(x, y);
}
