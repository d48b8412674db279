// The pause menu's keys and actions: tabs, the Inventory cursor, the Animals list, equipping a tool
// from the shed, swapping hand and backpack, putting a tool away and taking items out of the bag.
#include <cstdio>
#include <cstring>

#include "enhance/bag.h"
#include "enhance/enh.h"
#include "enhance/pause.h"
#include "game/engine/wram_map.h"
#include "game/farm/tool.h"
#include "machine/wram.h"

namespace {

constexpr u8 SHED_INDEX_LAST = 2;
constexpr const char* CANNOT_CHANGE = "You can't change tools right now.";

// Maps any v, including negatives, into 0..n-1; for example, wrap(-1, 4) is 3. n must not be 0.
i32 wrap(i32 v, i32 n) {
    return ((v % n) + n) % n;
}

// Both the format and the tool's name pass through pause_tr, and snprintf truncates the result to
// the message buffer.
void set_message_name(const char* format, u8 tool) {
    std::snprintf(pause_state.message, sizeof pause_state.message, pause_tr(format),
                  pause_tr(pause_tool_name(tool)));
}

// Every change of the hand tool goes through here, so tool_changed is set.
void set_hand(u8 tool) {
    wram_wr8(mach_wram, w_tool_hand, tool);
    pause_state.tool_changed = 1;
}

// Sets or clears the tool's bit in byte w_tools_owned + index; a tool whose mask is 0 has no shed
// place and is ignored.
void shed_bit_write(u8 tool, bool set) {
    const PauseShedBit b = pause_shed_bit(tool);
    if (b.mask == 0) return;
    const u32 place = w_tools_owned + b.index;
    const u8 v = wram_rd8(mach_wram, place);
    wram_wr8(mach_wram, place, static_cast<u8>(set ? v | b.mask : v & ~b.mask));
}

// The old hand value is saved before set_hand overwrites it.
void swap_hand_and_backpack() {
    const u8 hand = wram_rd8(mach_wram, w_tool_hand);
    set_hand(wram_rd8(mach_wram, w_tool_bag));
    wram_wr8(mach_wram, w_tool_bag, hand);
    pause_set_message("Swapped hand and backpack.");
}

void tab_step(i32 n) {
    pause_state.tab = wrap(pause_state.tab + n, PAUSE_TAB_COUNT);
    pause_state.message[0] = 0;
}

bool on_bag_row() {
    return pause_state.row == PAUSE_ROW_BAG;
}

// The cursor column indexes the bag's contents, and the buffer of nine matches the bag row's nine
// columns. A column past the contents only gives a message, and the menu closes only when
// bag_request_take_out accepts the request.
void equip_from_bag() {
    u8 items[9];
    const i32 count = bag_copy_contents(items);
    if (pause_state.column >= count) {
        pause_set_message(count > 0 ? "(nothing)" : "The bag is empty.");
        return;
    }
    if (!pause_can_change_tools(mach_wram)) {
        pause_set_message("You can't take things out right now.");
        return;
    }
    if (bag_request_take_out(pause_state.column)) pause_state.open = 0;
}

}  // namespace

void pause_swap_key() {
    if (pause_state.tab != PAUSE_TAB_INVENTORY || on_bag_row()) return;
    if (pause_can_change_tools(mach_wram)) swap_hand_and_backpack();
    else pause_set_message(CANNOT_CHANGE);
}

// Only the key's first character counts: capitals are buttons and lower case is the d-pad. On
// Animals, left and right call pause_animals_step(0), which only clamps the selection. On
// Inventory, the column wraps within the row's width: 2 on the top row, 9 on the bag row and 8 on
// a shed row.
void pause_on_key(const char* key) {
    if (key == nullptr) return;
    PauseMenuState& s = pause_state;
    switch (key[0]) {
    case 'A': pause_equip(); break;
    case 'B': s.open = 0; break;
    case 'L': tab_step(-1); break;
    case 'R': tab_step(1); break;
    case 'X': pause_swap_key(); break;
    case 'Y': pause_put_away(); break;
    case 'u': pause_move_cursor(-1); break;
    case 'd': pause_move_cursor(1); break;
    case 'l':
    case 'r': {
        const i32 step = key[0] == 'l' ? -1 : 1;
        if (s.tab == PAUSE_TAB_ANIMALS) {
            pause_animals_step(0);
        } else if (s.tab != PAUSE_TAB_INVENTORY) {
            tab_step(step);
        } else {
            s.message[0] = 0;
            const i32 n = s.row == PAUSE_ROW_TOP ? 2 : on_bag_row() ? 9 : PAUSE_SHED_COLUMNS;
            s.column = wrap(s.column + step, n);
        }
        break;
    }
    default: break;
    }
}

// The row wraps from -1 to the last row and back. Moving to the top row maps shed columns 0..3 to
// the hand and 4..7 to the backpack. Moving down from the hand gives column 1 and from the
// backpack column 5. Leaving the nine-wide bag row clamps the column to 7.
void pause_move_cursor(i32 dy) {
    PauseMenuState& s = pause_state;
    if (s.tab == PAUSE_TAB_ANIMALS) {
        pause_animals_step(dy);
        return;
    }
    if (s.tab != PAUSE_TAB_INVENTORY) return;
    s.message[0] = 0;
    const i32 last = pause_last_row();
    const i32 from = s.row;
    i32 r = from + dy;
    if (r < PAUSE_ROW_TOP) r = last;
    else if (r > last) r = PAUSE_ROW_TOP;
    s.row = r;
    if (r == PAUSE_ROW_TOP) {
        s.column = s.column <= 3 ? 0 : 1;
    } else if (r == 0 && from == PAUSE_ROW_TOP && dy > 0) {
        s.column = s.column == 0 ? 1 : 5;
    } else if (r != PAUSE_ROW_BAG && s.column >= PAUSE_SHED_COLUMNS) {
        s.column = PAUSE_SHED_COLUMNS - 1;
    }
}

// n % count before wrap keeps large steps in range. The window of rows_visible rows then scrolls
// just enough to show the selection; for example, with count 7, selection 6 and first 0, first
// becomes 2.
void pause_animals_step(i32 n) {
    PauseMenuState& s = pause_state;
    i32 list[PAUSE_COWS + PAUSE_CHICKENS];
    const i32 count = pause_animals_list(list);
    if (count == 0) {
        s.animals_first = s.animals_sel = 0;
        return;
    }
    if (n != 0) s.animals_sel = wrap(s.animals_sel + n % count, count);
    if (s.animals_sel > count - 1) s.animals_sel = count - 1;
    if (s.animals_sel < s.animals_first) s.animals_first = s.animals_sel;
    if (s.animals_sel > s.animals_first + PAUSE_LAYOUT.rows_visible - 1)
        s.animals_first = s.animals_sel - (PAUSE_LAYOUT.rows_visible - 1);
}

// A shed cell gives its tool only while the shed holds it; an empty cell, the bag row or an
// out-of-range cursor gives 0.
u8 pause_selected_tool() {
    const PauseMenuState& s = pause_state;
    if (s.row == PAUSE_ROW_BAG) return 0;
    if (s.row == PAUSE_ROW_TOP) return wram_rd8(mach_wram, s.column == 0 ? w_tool_hand : w_tool_bag);
    if (s.row < 0 || s.row >= PAUSE_SHED_ROWS || s.column < 0 || s.column >= PAUSE_SHED_COLUMNS) return 0;
    const u8 tool = TOOL_SHED_LAYOUT[static_cast<size_t>(s.row * PAUSE_SHED_COLUMNS + s.column)].tool;
    return pause_tool_in_shed(tool) ? tool : 0;
}

// The old hand tool is placed before set_hand overwrites it: first into an empty backpack,
// otherwise back into the shed if it has a place there. The new tool's shed bit is cleared last.
void pause_equip() {
    const PauseMenuState& s = pause_state;
    if (s.tab != PAUSE_TAB_INVENTORY) return;
    if (on_bag_row()) {
        equip_from_bag();
        return;
    }
    if (!pause_can_change_tools(mach_wram)) {
        pause_set_message(CANNOT_CHANGE);
        return;
    }
    if (s.row == PAUSE_ROW_TOP) {
        if (wram_rd8(mach_wram, w_tool_hand) != 0 || wram_rd8(mach_wram, w_tool_bag) != 0) swap_hand_and_backpack();
        return;
    }
    const u8 e = pause_selected_tool();
    if (e == 0) return;
    const u8 h = wram_rd8(mach_wram, w_tool_hand);
    if (h != 0) {
        const bool backpack_free = wram_rd8(mach_wram, w_tool_bag) == 0;
        const bool has_place = h < TOOL_SPARE && pause_shed_bit(h).mask != 0;
        // A tool with no place in the shed stays in hand rather than being lost.
        if (!backpack_free && !has_place) {
            pause_set_message("You can't change tools: no room for the tool in hand.");
            return;
        }
        if (backpack_free) wram_wr8(mach_wram, w_tool_bag, h);
        else shed_bit_write(h, true);
    }
    set_hand(e);
    shed_bit_write(e, false);
    set_message_name("Now holding: %s", e);
}

// Column 1 of the top row means the backpack; every other row puts away the hand tool. A tool
// below TOOL_SPARE needs a shed bit in index 0..2 with a nonzero mask.
void pause_put_away() {
    const PauseMenuState& s = pause_state;
    if (s.tab != PAUSE_TAB_INVENTORY || on_bag_row()) return;
    if (!pause_can_change_tools(mach_wram)) {
        pause_set_message(CANNOT_CHANGE);
        return;
    }
    const bool backpack = s.row == PAUSE_ROW_TOP && s.column == 1;
    const u32 slot = backpack ? w_tool_bag : w_tool_hand;
    const u8 t = wram_rd8(mach_wram, slot);
    if (t == 0) {
        pause_set_message("Nothing to put away.");
        return;
    }
    const PauseShedBit b = pause_shed_bit(t);
    if (t >= TOOL_SPARE || b.index > SHED_INDEX_LAST || b.mask == 0) {
        pause_set_message("That doesn't go in the tool shed.");
        return;
    }
    shed_bit_write(t, true);
    if (backpack) wram_wr8(mach_wram, w_tool_bag, 0);
    else set_hand(0);
    set_message_name("Put away: %s", t);
}
