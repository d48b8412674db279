// Field mode 2: the message window's keys.
#include "game/engine/wram_map.h"
#include "game/flow/modes.h"
#include "game/flow/text.h"
#include "machine/bus.h"

namespace {

// Draws a blank over the choice cursor.
void mode_cursor_erase(u8* wram, CpuRegs* cpu) {
    cpu->a = GLYPH_BLANK;
    text_glyph_draw(wram, cpu);
}

void mode_answer_set(u8* wram, u8 answer) {
    wram_wr8(wram, w_msg_answer, answer);
    // Every change of answer restarts the blink.
    wram_wr8(wram, w_blink_timer, 0);
}

// A newly pressed closes the window and the press is used up.
void mode_message_close(u8* wram, CpuRegs* cpu) {
    const u16 pressed = wram_rd16(wram, w_joy1_pressed);
    if (!(pressed & JOY_A)) return;
    text_message_end(wram, cpu);
    wram_wr8(wram, w_mode, MODE_FIELD);
    // Taking A out of the press word keeps code later in the frame from acting on it.
    wram_wr16(wram, w_joy1_pressed, static_cast<u16>(pressed & ~JOY_A));
}

void mode_page_turn(u8* wram, CpuRegs* cpu) {
    if (!(wram_rd16(wram, w_joy1_pressed) & JOY_A)) return;
    text_vram_upload(wram, cpu);
    // The next page starts at TEXT_ORIGIN, with the delay and the page-wait bit cleared.
    wram_wr16(wram, w_text_index, static_cast<u16>(wram_rd16(wram, w_text_index) + 1));
    wram_wr16(wram, w_text_cursor, TEXT_ORIGIN);
    wram_wr8(wram, w_blink_timer, 0);
    wram_wr8(wram, w_msg_flags, static_cast<u8>(wram_rd8(wram, w_msg_flags) & ~TEXT_PAGE_WAIT));
    wram_wr8(wram, w_text_delay, 0);
}

void mode_choice_keys(u8* wram, CpuRegs* cpu) {
    const u16 pressed = wram_rd16(wram, w_joy1_pressed);
    const u8 m = wram_rd8(wram, w_msg_answer);
    const u8 o = wram_rd8(wram, w_msg_answer_max);
    if (pressed & JOY_DOWN) {
        mode_sfx(wram, cpu, MODE_SFX_MOVE);
        mode_cursor_erase(wram, cpu);
        // Down in the left column cycles answers 0-2, wrapping to 0 after the last answer o or
        // after 2; with o = 1 that gives 0, 1, 0. In the right column, with o = 4, answer 3 goes
        // to 4 and 4 goes back to 3.
        if (m <= 2)
            mode_answer_set(wram, m == o || m == 2 ? 0 : static_cast<u8>(m + 1));
        else
            mode_answer_set(wram, static_cast<u8>(m == o ? m - 1 : m + 1));
    } else if (pressed & JOY_UP) {
        mode_sfx(wram, cpu, MODE_SFX_MOVE);
        mode_cursor_erase(wram, cpu);
        // Up wraps 0 to the lower of o and 2, so o = 4 gives 2. It moves 3 to 4 unless 3 is the
        // last answer, and steps any other answer back by one.
        if (m == 0)
            mode_answer_set(wram, o < 2 ? o : 2);
        else if (m == 3)
            mode_answer_set(wram, o != 3 ? 4 : 3);
        else
            mode_answer_set(wram, static_cast<u8>(m - 1));
    } else if (pressed & (JOY_RIGHT | JOY_LEFT)) {
        mode_choice_move(wram, cpu);
    } else if (pressed & JOY_A) {
        // The press stays in w_joy1_pressed: free play sees it in the same frame.
        mode_sfx(wram, cpu, MODE_SFX_CONFIRM);
        text_message_end(wram, cpu);
        wram_wr8(wram, w_mode, MODE_FIELD);
    }
}

}  // namespace

void mode_message(u8* wram, CpuRegs* cpu) {
    const u8 flags = wram_rd8(wram, w_msg_flags);
    // The flags are tried in this order, and only the first one set is handled.
    if (flags & TEXT_PRINTED) {
        // While printing, holding A sets the print delay to TEXT_DELAY_PRINT.
        if (wram_rd16(wram, w_joy1_held) & JOY_A) wram_wr8(wram, w_text_delay, TEXT_DELAY_PRINT);
    } else if (flags & TEXT_ENDED) {
        mode_message_close(wram, cpu);
    } else if (flags & TEXT_PAGE_WAIT) {
        mode_page_turn(wram, cpu);
    } else if (flags & TEXT_CHOOSING) {
        mode_choice_keys(wram, cpu);
    } else if (flags & TEXT_LIST_BLINK) {
        // A list blink closes on A, like the end of a message.
        mode_message_close(wram, cpu);
    }
}

void mode_choice_move(u8* wram, CpuRegs* cpu) {
    mode_sfx(wram, cpu, MODE_SFX_MOVE);
    const u8 m = wram_rd8(wram, w_msg_answer);
    const u8 o = wram_rd8(wram, w_msg_answer_max);
    // Nothing moves with fewer than four answers (o below 3), or on answer 2, which has no
    // partner. In both cases the sound still plays and the blink restarts.
    if (o < 3 || m == 2) {
        wram_wr8(wram, w_blink_timer, 0);
        return;
    }
    mode_cursor_erase(wram, cpu);
    u8 next = m;
    // Answers 0 and 3 swap, and so do 1 and 4. With o = 3 there is no answer 4, so 1 stays where
    // it is.
    if (m == 0) next = 3;
    else if (m == 1) next = o == 3 ? 1 : 4;
    else if (m == 3) next = 0;
    else if (m == 4) next = 1;
    mode_answer_set(wram, next);
}
