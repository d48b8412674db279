// Glyph addresses and uploads, the number code and text_digit_print, and the string code.
#include <vector>

#include "tests/flow/text_fixture.h"

namespace {

constexpr u32 VARS_AT = 0x7F1F04;  // the bytes the number variables read

TEST_F(TextTest, GlyphAddressFollowsTheFontSheetAndTheDrawReachesVram) {
    const struct {
        u16 glyph;
        u32 block, offset;
    } cases[] = {{1, 0, 32}, {9, 0, 32 + 512}, {15, 0, 224 + 512}, {63, 0, 224 + 3584}, {64, 1, 0}, {629, 9, 160 + 512 * 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glyph);
        call(text_glyph_address, c.glyph);
        EXPECT_EQ(rd24(w_src_ptr), text_read24(wram, GLYPH_BLOCK_TABLE + 3 * c.block) + c.offset);
        EXPECT_EQ(cpu.x, 3 * c.block + 2);
    }

    // Both tiles whole: the upper one at the cursor, the lower one 128 words further.
    wr16(w_text_cursor, 0x5238);
    wr16(w_dma_budget, 0x1800);
    call(text_glyph_draw, 629);
    EXPECT_EQ(rd16(w_dma_budget), 0x1800 - 32);
    vdma_flush(wram, &cpu);
    EXPECT_EQ(glyph_at(0x5238), 629);
    EXPECT_EQ(vram(0x5240), 0);
    EXPECT_EQ(rd16(w_text_cursor), 0x5238);
}

class NumberTest : public TextTest {
protected:
    // Variable 1: three bytes, 2: one byte, 3: a size of 5 (only three count).
    void add_rom() override {
        text_rom_number_var(rom, 1, VARS_AT, 3);
        text_rom_number_var(rom, 2, VARS_AT, 1);
        text_rom_number_var(rom, 3, VARS_AT, 5);
    }
    // Prints number code (digits, var) with the variable's bytes set to `value` and returns what
    // each cell shows. The machine reads the ROM image in place, so the message is rewritten here.
    std::vector<int> print(u8 digits, u16 var, u32 value) {
        wr24(VARS_AT, value);
        wr8(VARS_AT + 3, 0x77);
        const u32 at = text_rom_message_address(MSG_NUMBER);
        romb_put24(rom, MSG_POINTER_TABLE + 3 * MSG_NUMBER, at);
        for (u16 i = 0; i < 4; ++i)
            romb_put16(rom, at + 2 * i, std::array<u16, 4>{TEXT_NUMBER, digits, var, TEXT_END}[i]);
        clear_vram();
        open(MSG_NUMBER);
        std::vector<int> cells;
        for (u32 f = 0; f < digits; ++f) {
            frame();
            EXPECT_EQ(rd16(w_text_index), f + 1 == digits ? 3 : 0);
        }
        for (u16 i = 0; i < digits; ++i) cells.push_back(glyph_at(TEXT_ORIGIN + 8 * i));
        return cells;
    }
};

TEST_F(NumberTest, NumbersPrintOneDigitAFrameRightAlignedWithoutSound) {
    constexpr int B = -1;  // a blank cell
    const struct {
        u8 digits;
        u16 var;
        u32 value;
        std::vector<int> cells;
    } cases[] = {
        {5, 1, 1234, {B, 189, 190, 191, 192}},
        {3, 1, 0, {B, B, B}},
        {2, 1, 205, {208, 193}},          // the tens' quotient 20 is not clamped
        {1, 1, 7, {195}},
        {7, 1, 999999, {B, 197, 197, 197, 197, 197, 197}},
        {3, 2, 0xFFFF07, {B, B, 195}},    // one byte copied; the others stay 0
        {7, 3, 0x123456, {189, 189, 197, 191, 188, 192, 194}},  // 1,193,046: three bytes of five
        // The eighth divisor, 10,000,000, has bit 23 set: the first difference of a small number
        // looks positive, so 5 shows as 1 and a remainder of 6,777,221.
        {8, 1, 5, {189, 194, 195, 195, 195, 190, 190, 189}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.digits) << " digits of " << c.value);
        const u8 commands = sound_commands();
        wr8(w_scene_setup, 0x5A);
        EXPECT_EQ(print(c.digits, c.var, c.value), c.cells);
        EXPECT_EQ(rd16(w_text_cursor), TEXT_ORIGIN + 8 * c.digits);
        EXPECT_EQ(rd8(w_text_count), 0);
        EXPECT_EQ(rd8(w_scene_setup), 0x5A);  // nothing written past the number
        EXPECT_EQ(sound_commands(), commands);
        frame();
        EXPECT_EQ(flags() & TEXT_ENDED, TEXT_ENDED);
    }
}

TEST_F(NumberTest, ACountOutsideOneToEightPassesTheCodeWithoutPrinting) {
    for (u8 digits : {0, 9, 255}) {
        SCOPED_TRACE(int(digits));
        EXPECT_EQ(print(1, 1, 5), std::vector<int>{193});  // the message slot works
        wr24(VARS_AT, 5);
        romb_put16(rom, text_rom_message_address(MSG_NUMBER) + 2, digits);
        clear_vram();
        open(MSG_NUMBER);
        frame();
        EXPECT_EQ(rd16(w_text_index), 3);
        EXPECT_EQ(rd16(w_text_cursor), TEXT_ORIGIN);
        EXPECT_EQ(rd8(w_text_count), 0);
        EXPECT_EQ(glyph_at(TEXT_ORIGIN), -1);
        frame();
        EXPECT_TRUE(flags() & TEXT_ENDED);
    }
}

TEST_F(NumberTest, DigitPrintDrawsAtMostOneDigitAndReportsABlank) {
    const struct {
        u8 position;
        u32 number;
        bool shown_before;
        int glyph;  // -1: nothing drawn
        u32 left;
        bool shown_after;
    } cases[] = {
        {1, 7, false, -1, 7, false},   // a leading zero
        {0, 7, false, 195, 0, true},
        {1, 10, false, 189, 0, true},
        {0, 0, true, 188, 0, true},    // a zero after a shown digit
        {0, 0, false, -1, 0, false},
        {1, 205, false, 208, 5, true},
        {2, 0x900000, false, -1, 0x900000, false},  // bit 23: the first difference is negative
        {8, 5, true, -1, 0, false},    // no ninth position: the number ends
        {200, 5, true, -1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << int(c.position) << " of " << c.number);
        clear_vram();
        wr16(w_text_cursor, 0x5300);
        wr8(w_text_count, c.position);
        wr24(w_text_number, c.number);
        wr8(w_msg_flags, c.shown_before ? TEXT_DIGIT_SHOWN | TEXT_OPEN : TEXT_OPEN);
        cpu.flag_c = 7;
        text_digit_print(wram, &cpu);
        vdma_flush(wram, &cpu);
        EXPECT_EQ(glyph_at(0x5300), c.glyph);
        EXPECT_EQ(cpu.flag_c, c.glyph < 0 ? 1 : 0);
        EXPECT_EQ(rd24(w_text_number), c.left);
        EXPECT_EQ(flags(), c.shown_after ? TEXT_DIGIT_SHOWN | TEXT_OPEN : TEXT_OPEN);
        EXPECT_EQ(rd16(w_text_cursor), 0x5300);
    }
}

class BadDivisorTest : public NumberTest {
protected:
    void add_rom() override {
        NumberTest::add_rom();
        romb_put24(rom, DIGIT_DIVISOR_TABLE + 3 * 2, 0);         // hundreds: none
        romb_put24(rom, DIGIT_DIVISOR_TABLE + 3 * 6, 0xFFFFFF);  // takes the number up, not down
    }
};

TEST_F(BadDivisorTest, AZeroDivisorEndsTheNumberAndAHugeOneStillEnds) {
    // 12,345 in five cells: the ten-thousands and thousands print, the hundreds have no divisor,
    // so that cell and the rest stay blank.
    EXPECT_EQ(print(5, 1, 12345), (std::vector<int>{189, 190, -1, -1, -1}));
    EXPECT_EQ(rd24(w_text_number), 0);

    // A divisor with bit 23 set: each pass adds 1 until the difference turns negative.
    wr8(w_text_count, 6);
    wr24(w_text_number, 5);
    wr8(w_msg_flags, TEXT_OPEN);
    text_digit_print(wram, &cpu);
    EXPECT_EQ(rd24(w_text_number), 0x7FFFFFu);
    EXPECT_EQ(cpu.flag_c, 0);
}

TEST_F(TextTest, StringsPrintTheirGlyphWordsAtTheDelayWithoutSoundOrSpeedUp) {
    const u16 name[4] = {44, 45, 46, 47};
    for (u32 i = 0; i < 4; ++i) wr16(NAME_GLYPHS_AT + 2 * i, name[i]);
    open(MSG_STRING);
    const u8 commands = sound_commands();
    std::vector<u32> printed;
    u16 cursor = rd16(w_text_cursor);
    for (u32 f = 1; f <= 17; ++f) {
        frame(JOY_A);  // held A does not hurry string characters
        EXPECT_FALSE(flags() & TEXT_PRINTED);
        if (rd16(w_text_cursor) != cursor) printed.push_back(f);
        cursor = rd16(w_text_cursor);
    }
    EXPECT_EQ(printed, (std::vector<u32>{5, 9, 13, 17}));
    for (u16 i = 0; i < 4; ++i) EXPECT_EQ(glyph_at(TEXT_ORIGIN + 8 * i), name[i]);
    EXPECT_EQ(rd16(w_text_index), 3);
    EXPECT_EQ(sound_commands(), commands);

    // The three words are passed as one 16-bit count: a code at index 254 ends at 257.
    open(MSG_STRING);
    wr24(w_msg_ptr, text_rom_message_address(MSG_STRING) - 2 * 254);
    wr16(w_text_index, 254);
    frames(17);
    EXPECT_EQ(rd16(w_text_index), 257);
}

}  // namespace
