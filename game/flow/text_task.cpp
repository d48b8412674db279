// The text task: once a frame it works on the open message's current word.
#include "game/engine/wram_map.h"
#include "game/flow/flow.h"
#include "game/flow/modes.h"
#include "game/flow/text.h"

namespace {

constexpr u16 CURSOR_LINE_END = 0x80;  // low byte of the cursor past a line's upper row
constexpr u16 CURSOR_NEXT_LINE = 136;  // one cell on, plus the 128 words of the lower row
constexpr u8 SFX_GLYPH = 3;
// A message of nothing but spaces would never leave the task; no message holds this many.
constexpr u32 SPACE_RUN_LIMIT = 0x10000;

void text_flags(u8* wram, CpuRegs* cpu, u8 bits) {
    cpu->a = bits;
    text_flags_set(wram, cpu);
}

void text_blink_glyph(u8* wram, CpuRegs* cpu, u16 glyph) {
    cpu->a = glyph;
    text_prompt_blink(wram, cpu);
}

// A glyph word: drawn at the cursor with its sound, and the pointer stepped.
void text_glyph_print(u8* wram, CpuRegs* cpu, u16 glyph) {
    cpu->a = glyph;
    text_glyph_draw(wram, cpu);
    cpu->a = SFX_GLYPH;
    mode_sfx_play(wram, cpu);
    text_flags(wram, cpu, TEXT_PRINTED);
    text_pointer_step(wram, cpu);
}

// The page end: the prompt blinks at its cell until the message mode turns the page.
void text_page_end(u8* wram, CpuRegs* cpu) {
    text_flags(wram, cpu, TEXT_PAGE_WAIT);
    wram_wr16(wram, w_text_cursor, TEXT_PROMPT_CELL);
    text_blink_glyph(wram, cpu, GLYPH_PROMPT);
}

// A choice: the cursor blinks at the answer the message mode has chosen.
void text_choice(u8* wram, CpuRegs* cpu) {
    wram_wr8(wram, w_msg_flags, static_cast<u8>(wram_rd8(wram, w_msg_flags) | TEXT_CHOOSING));
    wram_wr8(wram, w_msg_answer_max, static_cast<u8>(text_word(wram, cpu, 1) - 1));
    const u8 offset = static_cast<u8>(2 * wram_rd8(wram, w_msg_answer));
    wram_wr16(wram, w_text_cursor, rc_read16(wram, ANSWER_POSITION_TABLE + offset));
    text_blink_glyph(wram, cpu, GLYPH_CHOICE_CURSOR);
}

}  // namespace

void text_task(u8* wram, CpuRegs* cpu) {
    const u8 flags = wram_rd8(wram, w_msg_flags);
    if (flags & TEXT_LIST_BLINK) {
        text_list_cursor_blink(wram, cpu);
        return;
    }
    if (!(flags & TEXT_OPEN)) return;
    wram_wr8(wram, w_msg_flags, static_cast<u8>(flags & ~TEXT_PRINTED));
    for (u32 spaces = 0; spaces < SPACE_RUN_LIMIT; ++spaces) {
        const u16 word = text_word(wram, cpu, 0);
        switch (word) {
        case TEXT_NUMBER: text_number_print(wram, cpu); return;
        case TEXT_END: text_flags(wram, cpu, TEXT_ENDED); return;
        case TEXT_CHOICE: text_choice(wram, cpu); return;
        case GLYPH_PROMPT: text_page_end(wram, cpu); return;
        case GLYPH_BLANK:
            wram_wr16(wram, w_text_index, static_cast<u16>(wram_rd16(wram, w_text_index) + 1));
            text_cursor_advance(wram, cpu);
            wram_wr8(wram, w_msg_flags, static_cast<u8>(wram_rd8(wram, w_msg_flags) & ~TEXT_PRINTED));
            continue;
        default: break;
        }
        const u8 delay = wram_rd8(wram, w_text_delay);
        if (delay != TEXT_DELAY_PRINT) {
            wram_wr8(wram, w_text_delay, static_cast<u8>(delay + 1));
            return;
        }
        wram_wr8(wram, w_text_delay, 0);
        if (word == TEXT_STRING)
            text_string_print(wram, cpu);
        else
            text_glyph_print(wram, cpu, word);
        return;
    }
}

void text_pointer_step(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_text_count) == 0)
        wram_wr16(wram, w_text_index, static_cast<u16>(wram_rd16(wram, w_text_index) + 1));
    text_cursor_advance(wram, cpu);
    wram_wr8(wram, w_text_delay, static_cast<u8>(wram_rd8(wram, w_text_delay) + 1));
}

void text_cursor_advance(u8* wram, CpuRegs*) {
    const u16 cursor = wram_rd16(wram, w_text_cursor);
    u16 next = static_cast<u16>(cursor + 8);
    if ((next & 0xFF) == CURSOR_LINE_END) next = static_cast<u16>(cursor + CURSOR_NEXT_LINE);
    wram_wr16(wram, w_text_cursor, next);
}
