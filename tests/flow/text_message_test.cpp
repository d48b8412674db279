// Message windows: opening and closing, the text task's pace and codes, the cursor's way through
// the canvas, and the page prompt.
#include <vector>

#include "tests/flow/text_fixture.h"

namespace {

constexpr u16 EVENT_MSG_OPEN = 0x4000;

TEST_F(TextTest, OpeningPlacesTheWindowAndEndingTakesItBack) {
    struct Case {
        u8 pos;
        u16 screen_y;
        u8 pos_after;
        u16 drop;
    };
    const Case cases[] = {{0, 128, 2, 384}, {0, 129, 1, 256}, {0, 0xFFF0, 1, 256}, {1, 0, 1, 256}, {2, 300, 2, 384}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pos " << int(c.pos) << " screen y " << c.screen_y);
        wr16(w_player_screen_y, c.screen_y);
        wr16(w_bg3_scroll_y, 0x1000);
        for (u32 place : {w_text_delay, w_blink_timer, w_text_count, w_msg_answer_max, w_msg_answer, w_text_scratch})
            wr8(place, 0x55);
        wr16(w_text_index, 9);
        wr8(w_msg_flags, 0x40);
        open(MSG_LINE, MODE_MESSAGE, c.pos);
        EXPECT_EQ(rd16(w_msg_id), MSG_LINE);
        EXPECT_EQ(rd24(w_msg_ptr), text_rom_message_address(MSG_LINE));
        EXPECT_EQ(rd16(w_text_cursor), TEXT_ORIGIN);
        EXPECT_EQ(rd16(w_text_index), 0);
        EXPECT_EQ(flags(), 0x41);
        for (u32 place : {w_text_delay, w_blink_timer, w_text_count, w_msg_answer_max, w_msg_answer, w_text_scratch})
            EXPECT_EQ(rd8(place), 0) << std::hex << place;
        EXPECT_EQ(rd8(w_text_count_last), 0);  // not in the cleared list
        EXPECT_EQ(rd8(w_msg_window_pos), c.pos_after);
        EXPECT_EQ(rd16(w_bg3_scroll_y), 0x1000 - c.drop);
        EXPECT_EQ(rd16(w_event_word(0)) & EVENT_MSG_OPEN, EVENT_MSG_OPEN);
        text_message_end(wram, &cpu);
        EXPECT_EQ(flags(), 0);
        EXPECT_EQ(rd16(w_bg3_scroll_y), 0x1000);
        EXPECT_EQ(rd16(w_event_word(0)) & EVENT_MSG_OPEN, 0);
    }

    // The end moves the background by the position as it is then, not as it was at the opening.
    wr16(w_bg3_scroll_y, 0x1000);
    open(MSG_LINE, MODE_MESSAGE, 2);
    wr8(w_msg_window_pos, 1);
    text_message_end(wram, &cpu);
    EXPECT_EQ(rd16(w_bg3_scroll_y), 0x1000 - 384 + 256);
    EXPECT_EQ(rd8(w_msg_window_pos), 1);
}

TEST_F(TextTest, MessagesStopTheClockButKeepTheBedtimeSave) {
    // clock byte before, map clock bit of w_state_flags -> while open, after the end
    struct Case {
        u8 before;
        u16 state;
        u8 open, after;
    };
    const Case cases[] = {
        {0x01, 0x0020, 0x00, 0x01},  // an ordinary message on a map whose clock runs
        {0x01, 0x0000, 0x00, 0x00},  // the clock stays stopped on other maps
        {0x05, 0x0020, 0x04, 0x05},  // the bed's yes (save) survives a scripted scene's message
        {0x07, 0x0000, 0x04, 0x04},  // a pending day change goes with the clock; the save stays
        {0xF9, 0x0000, 0x00, 0x00},  // every other bit of the low byte goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clock " << int(c.before) << " state " << c.state);
        wr16(w_clock_state, static_cast<u16>(0xAB00 | c.before));
        wr16(w_state_flags, c.state);
        open(MSG_LINE);
        EXPECT_EQ(rd16(w_clock_state), 0xAB00 | c.open);
        text_message_end(wram, &cpu);
        EXPECT_EQ(rd16(w_clock_state), 0xAB00 | c.after);
    }
}

TEST_F(TextTest, GlyphsPrintOneEveryFourthFrameWithTheirSoundAndSpacesCostNothing) {
    open(MSG_LINE);
    const u8 commands = sound_commands();
    std::vector<u32> printed;
    for (u32 f = 1; f <= 14; ++f) {
        frame();
        if (flags() & TEXT_PRINTED) printed.push_back(f);
    }
    EXPECT_EQ(printed, (std::vector<u32>{5, 9, 13}));
    EXPECT_EQ(glyph_at(0x5010), 10);
    EXPECT_EQ(glyph_at(0x5018), 11);
    EXPECT_EQ(glyph_at(0x5020), -1);
    EXPECT_EQ(glyph_at(0x5028), -1);
    EXPECT_EQ(glyph_at(0x5030), 12);
    EXPECT_EQ(static_cast<u8>(sound_commands() - commands), 3);
    EXPECT_EQ(last_effect(), 3);
    EXPECT_EQ(flags(), TEXT_OPEN | TEXT_ENDED);
    EXPECT_EQ(rd16(w_text_index), 5);

    // A message that starts with its end code ends in the first frame and prints nothing.
    text_message_end(wram, &cpu);
    vdma_flush(wram, &cpu);
    clear_vram();
    open(MSG_END_ONLY);
    frame();
    EXPECT_EQ(flags(), TEXT_OPEN | TEXT_ENDED);
    EXPECT_EQ(glyph_at(TEXT_ORIGIN), -1);

    // A delay counter found above 4 counts on through 255 and 0 to 4.
    const struct {
        u8 delay;
        u32 frame;
    } starts[] = {{0, 5}, {3, 2}, {4, 1}, {250, 11}};
    for (const auto& s : starts) {
        SCOPED_TRACE(int(s.delay));
        text_message_end(wram, &cpu);
        open(MSG_LINE);
        wr8(w_text_delay, s.delay);
        u32 f = 0;
        while (!(flags() & TEXT_PRINTED) && f < 300) {
            frame();
            ++f;
        }
        EXPECT_EQ(f, s.frame);
    }
}

TEST_F(TextTest, TheCursorFillsFourteenCellsOfTheFirstLineAndSixteenOfTheOthers) {
    const struct {
        u32 steps;
        u16 cursor;
    } cases[] = {{13, 0x5078}, {14, 0x5100}, {29, 0x5178}, {30, 0x5200}, {78, 0x5500}};
    for (const auto& c : cases) {
        wr16(w_text_cursor, TEXT_ORIGIN);
        for (u32 i = 0; i < c.steps; ++i) text_cursor_advance(wram, &cpu);
        EXPECT_EQ(rd16(w_text_cursor), c.cursor) << c.steps;
    }
}

TEST_F(TextTest, HeldASpeedsPrintingButOnlyANewPressTurnsThePage) {
    open(MSG_PAGES);
    frames(5, JOY_A);  // the first glyph in the 5th frame; held A brings the next in the 6th
    EXPECT_EQ(glyph_at(0x5010), 20);
    frame(JOY_A);
    EXPECT_EQ(glyph_at(0x5018), 21);

    // The page end: the prompt blinks at its cell, 20 frames shown and 20 blank, while A is held.
    frame(JOY_A);
    EXPECT_TRUE(flags() & TEXT_PAGE_WAIT);
    EXPECT_EQ(rd16(w_text_cursor), TEXT_PROMPT_CELL);
    EXPECT_EQ(glyph_at(TEXT_PROMPT_CELL), GLYPH_PROMPT);
    frames(19, JOY_A);
    EXPECT_EQ(glyph_at(TEXT_PROMPT_CELL), GLYPH_PROMPT);
    frame(JOY_A);
    EXPECT_EQ(glyph_at(TEXT_PROMPT_CELL), GLYPH_BLANK);
    frames(19, JOY_A);
    EXPECT_EQ(glyph_at(TEXT_PROMPT_CELL), GLYPH_BLANK);
    frame(JOY_A);
    EXPECT_EQ(glyph_at(TEXT_PROMPT_CELL), GLYPH_PROMPT);
    EXPECT_TRUE(flags() & TEXT_PAGE_WAIT);
    EXPECT_EQ(rd16(w_text_index), 2);

    // A new press: a clean canvas, the index past the code, the next page from the origin.
    frame(JOY_A, JOY_A);
    EXPECT_FALSE(flags() & TEXT_PAGE_WAIT);
    EXPECT_EQ(rd16(w_text_index), 3);
    EXPECT_EQ(rd16(w_text_cursor), TEXT_ORIGIN);
    EXPECT_EQ(rd8(w_blink_timer), 0);
    EXPECT_EQ(rd8(w_text_delay), 0);
    for (u16 i : {0, 0x10, 0x528, 0x5FF}) EXPECT_EQ(vram(TEXT_CANVAS + i), text_rom_canvas_word(i)) << i;
    frames(4, JOY_A);
    EXPECT_EQ(glyph_at(TEXT_ORIGIN), -2);  // still the clean canvas
    frame(JOY_A);
    EXPECT_EQ(glyph_at(TEXT_ORIGIN), 23);
}

TEST_F(TextTest, ClosingAtTheEndUsesUpTheAPressAndClearsTheCanvas) {
    wr16(w_state_flags, 0x0020);
    open(MSG_END_ONLY);
    frame();
    frame(0, JOY_B);  // other keys do nothing
    EXPECT_EQ(rd8(w_mode), MODE_MESSAGE);
    // A glyph is still queued on channels 6 and 7 when the window closes: the canvas replaces it
    // on channel 6 and channel 7 is withdrawn.
    wr16(w_text_cursor, 0x5100);
    call(text_glyph_draw, 12);
    wr16(w_joy1_pressed, JOY_A | JOY_B);
    mode_dispatch(wram, &cpu);
    EXPECT_EQ(rd8(w_dmaq_pending) & 0xC0, 0x40);
    vdma_flush(wram, &cpu);
    EXPECT_EQ(rd8(w_mode), MODE_FIELD);
    EXPECT_EQ(rd16(w_joy1_pressed), JOY_B);
    EXPECT_EQ(flags(), 0);
    EXPECT_EQ(rd8(w_clock_state), 1);
    EXPECT_EQ(vram(0x5100), text_rom_canvas_word(0x100));
    EXPECT_EQ(vram(0x5180), text_rom_canvas_word(0x180));
}

}  // namespace
