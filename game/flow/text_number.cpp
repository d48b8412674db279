// The number code: a game variable printed digit by digit, one digit position a frame, right-aligned
// with blank cells in place of leading zeros.
//
// A digit is the count of times the position's divisor can be taken from the remaining number while
// the 24-bit difference stays positive (bit 23 clear); it is not clamped, so a quotient of 20 in the
// tens prints the glyph 20 places after the digit 0. Bad ROM data is held to the format: a code
// whose digit count is outside 1-8 is passed without printing anything, only the first three bytes
// of a variable are copied, and a digit position without a divisor (a zero one, or a position past
// the eighth) ends the number there: that position and the ones after it stay blank.
#include "game/engine/eng_regs.h"
#include "game/engine/wram_map.h"
#include "game/flow/text.h"

namespace {

constexpr u8 DIGIT_POSITIONS = 8;   // the divisor table's positions
constexpr u8 NUMBER_BYTES = 3;      // w_text_number
constexpr u32 BIT23 = 0x800000;
constexpr u32 MASK24 = 0xFFFFFF;

// The number's set-up in the first frame of the code: the variable's bytes into w_text_number.
void text_number_load(u8* wram, const CpuRegs* cpu) {
    const u16 var = text_word(wram, cpu, 2);
    const u32 record = (NUMBER_VAR_TABLE + static_cast<u16>(4 * (var - 1))) & MASK24;
    const u32 source = text_read24(wram, record);
    const u8 size = rc_read8(wram, (record + 3) & MASK24);
    wram_wr24(wram, w_text_number, 0);
    wram_wr8(wram, w_msg_flags, static_cast<u8>(wram_rd8(wram, w_msg_flags) & ~TEXT_DIGIT_SHOWN));
    for (u8 i = 0; i < size && i < NUMBER_BYTES; ++i)
        wram_wr8(wram, w_text_number + i, rc_read8(wram, (source + i) & MASK24));
}

// How often `divisor` goes into `*number` while the 24-bit difference keeps bit 23 clear; the
// remainder stays in *number. divisor is not 0.
u32 text_quotient(u32* number, u32 divisor) {
    u32 n = *number;
    u32 q = 0;
    // Outside the plain range each step moves the difference by less than the stopping region
    // (half of the 24-bit circle) is long, so it ends within 2^24 steps.
    for (u32 steps = 0; steps <= MASK24; ++steps) {
        if (n < BIT23 && divisor < BIT23) {
            q += n / divisor;
            n %= divisor;
            break;
        }
        if ((n - divisor) & BIT23) break;
        n = (n - divisor) & MASK24;
        ++q;
    }
    *number = n;
    return q;
}

}  // namespace

void text_number_print(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_text_count) == 0) {
        const u8 digits = static_cast<u8>(text_word(wram, cpu, 1));
        if (digits == 0 || digits > DIGIT_POSITIONS) {
            wram_wr16(wram, w_text_index, static_cast<u16>(wram_rd16(wram, w_text_index) + 3));
            return;
        }
        wram_wr8(wram, w_text_count, digits);
        text_number_load(wram, cpu);
    }
    const u8 left = static_cast<u8>(wram_rd8(wram, w_text_count) - 1);
    wram_wr8(wram, w_text_count, left);
    text_digit_print(wram, cpu);
    wram_wr8(wram, w_text_delay, 0);
    if (left == 0) wram_wr16(wram, w_text_index, static_cast<u16>(wram_rd16(wram, w_text_index) + 2));
    text_pointer_step(wram, cpu);
}

void text_digit_print(u8* wram, CpuRegs* cpu) {
    const u8 k = wram_rd8(wram, w_text_count);
    const u32 divisor = k < DIGIT_POSITIONS ? text_read24(wram, DIGIT_DIVISOR_TABLE + static_cast<u8>(3 * k)) : 0;
    const u8 flags = wram_rd8(wram, w_msg_flags);
    if (divisor == 0) {
        wram_wr24(wram, w_text_number, 0);
        wram_wr8(wram, w_msg_flags, static_cast<u8>(flags & ~TEXT_DIGIT_SHOWN));
        cpu->flag_c = 1;
        return;
    }
    u32 number = wram_rd24(wram, w_text_number);
    const u32 q = text_quotient(&number, divisor);
    wram_wr24(wram, w_text_number, number);
    if (!(flags & TEXT_DIGIT_SHOWN) && q == 0) {
        cpu->flag_c = 1;
        return;
    }
    wram_wr8(wram, w_msg_flags, static_cast<u8>(flags | TEXT_DIGIT_SHOWN));
    cpu->a = static_cast<u16>(GLYPH_DIGIT_0 + q);
    text_glyph_draw(wram, cpu);
    cpu->flag_c = 0;
}
