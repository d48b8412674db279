// The text engine (bank $83): the message window on background 3, the per-frame text task that
// prints the open message glyph by glyph, and the glyph, number and string printers.
//
// A message is a run of 16-bit words at the address MSG_POINTER_TABLE gives for its number: glyph
// numbers, and the codes below. The text task reads the word at w_msg_ptr + 2 x w_text_index once
// a frame and acts on it; glyphs and string characters wait for the delay counter w_text_delay to
// reach 4 (one character every fourth frame). Each printed glyph goes to the text canvas (VRAM
// words $5000-$55FF, six lines of 256 words: upper tiles at line + $00..$7F, lower tiles 128 words
// further) through DMA channels 6 and 7 at the next V-blank, so one glyph a frame at most.
//
// w_msg_flags: the TEXT_ bits below. The window is placed by lowering w_bg3_scroll_y while a
// message is open and raising it again at its end. Opening a message stops the clock and raises
// bit 14 of w_event_flags word 0; its end takes the bit back and restarts the clock on maps whose
// clock runs (w_state_flags bit 5).
//
// Routines take their inputs in registers as the game passes them: a glyph number in the whole
// accumulator, a message number in the whole x register.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"
#include "game/engine/wram_map.h"
#include "game/flow/flow.h"
#include "machine/rc.h"

constexpr u8 TEXT_BANK = 0x83;

// ---- ROM tables (the player's ROM) ----

constexpr u32 MSG_POINTER_TABLE = 0x839BF6;      // u24 per message: its first word
constexpr u32 GLYPH_BLOCK_TABLE = 0x8398AE;      // u24 per 64 glyphs: the block's font sheet
constexpr u32 ANSWER_POSITION_TABLE = 0x8398CC;  // u16 per answer: VRAM word of its cursor
constexpr u32 DIGIT_DIVISOR_TABLE = 0x8398D6;    // u24 per digit position 0-7: its divisor
constexpr u32 NUMBER_VAR_TABLE = 0x8398EE;       // NumberVar per variable 1, 2, ...
constexpr u32 TEXT_STRING_TABLE = 0x839AAE;      // 4 bytes per string 1, 2, ...: u16 address, bank
constexpr u32 LIST_POSITION_TABLE = 0x83947D;    // u16 per list entry 0-11: VRAM word of its cursor
constexpr u32 LIST_CURSOR_SHOWN = 0x839457;      // 2x2 tile-map words: the list cursor
constexpr u32 LIST_CURSOR_BLANK = 0x83945F;      // 2x2 tile-map words: no cursor
constexpr u32 LIST_MESSAGE_TABLE = 0x839467;     // u16 per list entry 0-10: its message
constexpr u32 TEXT_CANVAS_CLEAN = 0x9CBBA3;      // 3,072 bytes: the empty canvas

// One number variable: where the value lives and how many of its little-endian bytes count.
struct NumberVar {
    u8 address[2];
    u8 bank;
    u8 size;  // 1-3
};
static_assert(sizeof(NumberVar) == 4);

// The 24-bit value at a bus address (low, high, bank), each byte at the next 24-bit address.
inline u32 text_read24(u8* wram, u32 addr) {
    return rc_read16(wram, addr & 0xFFFFFF) | static_cast<u32>(rc_read8(wram, (addr + 2) & 0xFFFFFF)) << 16;
}

// The word k places after the current word of the open message: [w_msg_ptr] + 2 x (w_text_index + k),
// the 16-bit offset added to the whole 24-bit pointer.
inline u16 text_word(u8* wram, const CpuRegs* cpu, u16 k) {
    const u16 offset = static_cast<u16>(2 * (wram_rd16(wram, w_text_index) + k));
    return rc_read16(wram, (dp_rd24(wram, cpu, w_msg_ptr) + offset) & 0xFFFFFF);
}

// ---- The words of a message ----

constexpr u16 TEXT_NUMBER = 0xFFFC;  // n v: variable v as n digits
constexpr u16 TEXT_STRING = 0xFFFD;  // n s: the first n glyph words of string s
constexpr u16 TEXT_CHOICE = 0xFFFE;  // n: a choice of n answers
constexpr u16 TEXT_END = 0xFFFF;
constexpr u16 GLYPH_PROMPT = 162;    // the page end, and its blinking prompt
constexpr u16 GLYPH_LETTER_CELL = 168;
constexpr u16 GLYPH_BLANK = 177;     // the space
constexpr u16 GLYPH_DIGIT_0 = 188;
// The font's letter codes, as the text engine draws them and the name-entry grid enters them:
// 'a'-'z' are 0-25, 'A'-'Z' 26-51; anything else is the blank.
constexpr u16 text_glyph_of(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<u16>(c - 'a');
    if (c >= 'A' && c <= 'Z') return static_cast<u16>(26 + (c - 'A'));
    return GLYPH_BLANK;
}
constexpr u16 GLYPH_CHOICE_CURSOR = 629;

// ---- The canvas and the window ----

constexpr u16 TEXT_CANVAS = 0x5000;        // VRAM word of the canvas
constexpr u16 TEXT_CANVAS_BYTES = 3072;
constexpr u16 TEXT_ORIGIN = 0x5010;        // first cell of a page
constexpr u16 TEXT_PROMPT_CELL = 0x5528;   // where the page prompt blinks
constexpr u8 TEXT_BLINK_FRAMES = 20;       // frames of each blink phase
constexpr u8 TEXT_DELAY_PRINT = 4;         // the delay count at which a character prints

// w_msg_flags
constexpr u8 TEXT_OPEN = 0x01;
constexpr u8 TEXT_PRINTED = 0x02;     // a glyph was printed in this frame
constexpr u8 TEXT_ENDED = 0x04;
constexpr u8 TEXT_PAGE_WAIT = 0x08;
constexpr u8 TEXT_CHOOSING = 0x10;
constexpr u8 TEXT_LIST_BLINK = 0x20;  // the list window's cursor blinks
constexpr u8 TEXT_DIGIT_SHOWN = 0x80; // a non-zero digit of the current number has been drawn

// ---- The window ----

// text_message_open (game/flow/flow.h), x = message number: opens it (w_msg_window_pos 0 picks
// position 2 when w_player_screen_y is at most 128, else 1), lowers background 3 to show the
// window, stops the clock (the low byte of w_clock_state cleared but for bit 2, the bedtime diary
// save) and raises bit 14 of w_event_flags word 0.
// Closes the window: flags cleared, background 3 raised by the current position, the canvas
// cleared, the clock restarted when the map's clock runs, bit 14 of w_event_flags word 0 cleared.
void text_message_end(u8* wram, CpuRegs* cpu);
// Queues the clean canvas on channel 6 (3,072 bytes to VRAM $5000) and withdraws channel 7.
void text_vram_upload(u8* wram, CpuRegs* cpu);
// a's low byte = bits: ORs them into w_msg_flags; a's low byte = the result.
void text_flags_set(u8* wram, CpuRegs* cpu);

// ---- The text task ----

// Frame task 3: blinks the list cursor, or works on the open message's current word.
void text_task(u8* wram, CpuRegs* cpu);
// The end of a printed character: the index moves on unless a number or string still runs, the
// cursor moves one cell, the delay counts one frame.
void text_pointer_step(u8* wram, CpuRegs* cpu);
// w_text_cursor += 8 cells; at the end of a line's upper row (low byte $80) it goes on to cell 0 of
// the next line instead (128 words further).
void text_cursor_advance(u8* wram, CpuRegs* cpu);
// a = glyph: blinks it at the cursor, 20 frames shown, 20 frames blank.
void text_prompt_blink(u8* wram, CpuRegs* cpu);
// a = 1: the blank list-cursor picture, else the shown one, at the cursor place of w_list_entry.
void text_list_cursor_draw(u8* wram, CpuRegs* cpu);
// Blinks the list cursor; the second form is the same routine one call level deeper.
void text_list_cursor_blink(u8* wram, CpuRegs* cpu);
void text_list_cursor_blink_entry(u8* wram, CpuRegs* cpu);

// ---- Glyphs, numbers and strings ----

// a = glyph: w_src_ptr = its upper tile in the font; x = 3 x (glyph / 64) + 2.
void text_glyph_address(u8* wram, CpuRegs* cpu);
// a = glyph: queues its two tiles to the cursor for the next V-blank; the cursor stays.
void text_glyph_draw(u8* wram, CpuRegs* cpu);
// One frame of a number code: one digit position printed, right-aligned with blank leading cells.
void text_number_print(u8* wram, CpuRegs* cpu);
// w_text_count = digit position: draws that digit of w_text_number (leaving the remainder) unless
// it would be a leading zero; carry set when nothing was drawn.
void text_digit_print(u8* wram, CpuRegs* cpu);
// One character of a string code (the delay has allowed it).
void text_string_print(u8* wram, CpuRegs* cpu);
