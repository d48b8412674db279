// Field mode 3: the list window's keys.
#include "game/engine/wram_map.h"
#include "game/flow/modes.h"
#include "game/flow/text.h"
#include "machine/bus.h"

namespace {

// Index 10, the last entry of the left column.
constexpr u8 LIST_LEFT_LAST = MODE_LIST_COLUMN - 1;
constexpr u16 LIST_CLOSED_BG2_Y = 0x0100;

void list_cursor_erase(u8* wram, CpuRegs* cpu) {
    cpu->a = 1;
    text_list_cursor_draw(wram, cpu);
}

// The cursor moves to `entry`; the blink starts over in its shown phase unless `keep_blink`.
void list_entry_set(u8* wram, CpuRegs* cpu, u8 entry, bool keep_blink) {
    list_cursor_erase(wram, cpu);
    wram_wr8(wram, w_list_entry, entry);
    if (!keep_blink) wram_wr8(wram, w_blink_timer, 0);
}

// A: the entry's message, or from the right column back to free play.
void list_choose(u8* wram, CpuRegs* cpu, u8 entry) {
    mode_sfx(wram, cpu, MODE_SFX_CONFIRM);
    wram_wr8(wram, w_msg_flags, 0);
    wram_wr8(wram, w_mode, MODE_MESSAGE);
    // Left-column entries open their message from LIST_MESSAGE_TABLE, one word per entry. A
    // right-column entry overrides the message mode just set and returns to free play.
    if (entry < MODE_LIST_COLUMN) {
        wram_wr8(wram, w_msg_window_pos, 0);
        cpu->x = rc_read16(wram, LIST_MESSAGE_TABLE + 2u * entry);
        text_message_open(wram, cpu);
    } else {
        wram_wr8(wram, w_mode, MODE_FIELD);
        list_cursor_erase(wram, cpu);
    }
    wram_wr16(wram, w_bg2_scroll_y, LIST_CLOSED_BG2_Y);
}

}  // namespace

void mode_list_window(u8* wram, CpuRegs* cpu) {
    const u16 repeat = wram_rd16(wram, w_joy1_repeat);
    const u8 entry = wram_rd8(wram, w_list_entry);
    // Only one key is handled per frame, tried in the order Down, Up, Right, Left, then A.
    const bool left_column = entry <= LIST_LEFT_LAST;
    if (repeat & JOY_DOWN) {
        mode_sfx(wram, cpu, MODE_SFX_MOVE);
        // Down from entry 10 wraps to 0 and Up from 0 wraps to 10, and only these wraps keep the
        // blink running. In the right column, Up and Down play the sound but move nothing.
        if (left_column) list_entry_set(wram, cpu, entry == LIST_LEFT_LAST ? 0 : entry + 1, entry == LIST_LEFT_LAST);
    } else if (repeat & JOY_UP) {
        mode_sfx(wram, cpu, MODE_SFX_MOVE);
        if (left_column) list_entry_set(wram, cpu, entry == 0 ? LIST_LEFT_LAST : entry - 1, entry == 0);
    } else if (repeat & JOY_RIGHT) {
        mode_sfx(wram, cpu, MODE_SFX_MOVE);
        // Right adds 11 and Left subtracts it, so entry 3 pairs with 14. Right in the right column
        // and Left in the left column only play the sound.
        if (left_column) list_entry_set(wram, cpu, static_cast<u8>(entry + MODE_LIST_COLUMN), false);
    } else if (repeat & JOY_LEFT) {
        mode_sfx(wram, cpu, MODE_SFX_MOVE);
        if (!left_column) list_entry_set(wram, cpu, static_cast<u8>(entry - MODE_LIST_COLUMN), false);
    } else if (wram_rd16(wram, w_joy1_pressed) & JOY_A) {
        list_choose(wram, cpu, entry);
    }
}
