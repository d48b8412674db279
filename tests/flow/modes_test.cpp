// The field modes: the dispatcher, a choice's keys, the list window and the script messages.
#include "tests/flow/text_fixture.h"

namespace {

TEST_F(TextTest, DispatchRunsTheHandlerOfModesOneToSix) {
    // An ended message and a newly pressed A, seen by each mode's handler.
    const struct {
        u8 mode;
        u8 mode_after;
        u8 flags_after;
        u16 timer_after;
    } cases[] = {
        {0, 0, TEXT_OPEN | TEXT_ENDED, 0},   {1, 1, TEXT_OPEN | TEXT_ENDED, 0},
        {2, MODE_FIELD, 0, 0},               // closes
        {3, MODE_MESSAGE, TEXT_OPEN, 0},     // the list window opens the message of entry 0
        {4, 4, TEXT_OPEN | TEXT_ENDED, 0},   {5, 5, TEXT_OPEN | TEXT_ENDED, 0},
        {6, 6, TEXT_OPEN | TEXT_ENDED, 1},   // counts towards its own close
        {7, 7, TEXT_OPEN | TEXT_ENDED, 0},   {255, 255, TEXT_OPEN | TEXT_ENDED, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        open(MSG_END_ONLY, c.mode);
        text_task(wram, &cpu);
        wr8(w_list_entry, 0);
        wr16(w_script_msg_timer, 0);
        wr16(w_joy1_pressed, JOY_A);
        mode_dispatch(wram, &cpu);
        EXPECT_EQ(rd8(w_mode), c.mode_after);
        EXPECT_EQ(flags(), c.flags_after);
        EXPECT_EQ(rd16(w_script_msg_timer), c.timer_after);
        if (c.mode == 0 || c.mode > 6) {
            EXPECT_EQ(cpu.a & 0xFF, c.mode);
        }
        if (c.mode == 3) {
            EXPECT_EQ(rd16(w_msg_id), TEXT_ROM_LIST_MESSAGE);
        }
        text_message_end(wram, &cpu);
    }
}

TEST_F(TextTest, ChoiceKeysMoveTheAnswerWithinAndAcrossColumns) {
    struct Case {
        u8 last;  // answers - 1
        u8 from;
        u16 key;
        u8 to;
        bool erased;
    };
    const Case cases[] = {
        // two answers: Down and Up both toggle; Left and Right only sound
        {1, 0, JOY_DOWN, 1, true}, {1, 1, JOY_DOWN, 0, true}, {1, 0, JOY_UP, 1, true}, {1, 1, JOY_UP, 0, true},
        {1, 0, JOY_LEFT, 0, false}, {1, 1, JOY_RIGHT, 1, false},
        // three answers
        {2, 2, JOY_DOWN, 0, true}, {2, 0, JOY_UP, 2, true},
        // four: 0-2 and 3
        {3, 3, JOY_DOWN, 2, true}, {3, 3, JOY_UP, 3, true}, {3, 1, JOY_RIGHT, 1, true}, {3, 0, JOY_RIGHT, 3, true},
        {3, 3, JOY_LEFT, 0, true}, {3, 2, JOY_DOWN, 0, true},
        // five: 0-2 and 3-4
        {4, 2, JOY_RIGHT, 2, false}, {4, 4, JOY_RIGHT, 1, true}, {4, 1, JOY_LEFT, 4, true}, {4, 3, JOY_DOWN, 4, true},
        {4, 4, JOY_DOWN, 3, true}, {4, 3, JOY_UP, 4, true}, {4, 4, JOY_UP, 3, true}, {4, 0, JOY_UP, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "last " << int(c.last) << " from " << int(c.from) << " key " << c.key);
        wr8(w_mode, MODE_MESSAGE);
        wr8(w_msg_flags, TEXT_OPEN | TEXT_CHOOSING);
        wr8(w_msg_answer_max, c.last);
        wr8(w_msg_answer, c.from);
        wr8(w_blink_timer, 0x93);
        wr8(w_dmaq_pending, 0);
        const u8 commands = sound_commands();
        wr16(w_joy1_pressed, c.key);
        mode_dispatch(wram, &cpu);
        EXPECT_EQ(rd8(w_msg_answer), c.to);
        EXPECT_EQ(rd8(w_blink_timer), 0);
        EXPECT_EQ(rd8(w_dmaq_pending) & 0xC0, c.erased ? 0xC0 : 0);
        EXPECT_EQ(static_cast<u8>(sound_commands() - commands), 1);
        EXPECT_EQ(last_effect(), MODE_SFX_MOVE);
        EXPECT_EQ(rd8(w_mode), MODE_MESSAGE);
    }
}

TEST_F(TextTest, AChoiceBlinksAtItsAnswerAndATakesItLeavingThePress) {
    open(MSG_CHOICE);
    frames(5);
    EXPECT_EQ(glyph_at(TEXT_ORIGIN), 30);
    frame();
    EXPECT_EQ(flags(), TEXT_OPEN | TEXT_CHOOSING);
    EXPECT_EQ(rd8(w_msg_answer_max), 4);
    EXPECT_EQ(glyph_at(TEXT_ROM_ANSWER_CELL), GLYPH_CHOICE_CURSOR);

    frame(0, JOY_DOWN);  // erased at answer 0, then shown at answer 1 from the next frame on
    EXPECT_EQ(glyph_at(TEXT_ROM_ANSWER_CELL), GLYPH_BLANK);
    frame();
    EXPECT_EQ(glyph_at(TEXT_ROM_ANSWER_CELL + 16), GLYPH_CHOICE_CURSOR);
    EXPECT_EQ(rd16(w_text_index), 1);  // the index stays on the code

    frame(0, JOY_A | JOY_X);
    EXPECT_EQ(rd8(w_mode), MODE_FIELD);
    EXPECT_EQ(flags(), 0);
    EXPECT_EQ(rd8(w_msg_answer), 1);
    EXPECT_EQ(rd16(w_joy1_pressed), JOY_A | JOY_X);
    EXPECT_EQ(last_effect(), MODE_SFX_CONFIRM);
}

TEST_F(TextTest, ListWindowMovesInTwoColumnsAndOpensTheEntrysMessage) {
    struct Case {
        u8 from;
        u16 key;
        u8 to;
        bool erased, blink_reset;
    };
    const Case cases[] = {
        {3, JOY_DOWN, 4, true, true},    {10, JOY_DOWN, 0, true, false}, {0, JOY_UP, 10, true, false},
        {5, JOY_UP, 4, true, true},      {4, JOY_RIGHT, 15, true, true}, {15, JOY_LEFT, 4, true, true},
        {14, JOY_UP, 14, false, false},  {14, JOY_DOWN, 14, false, false}, {14, JOY_RIGHT, 14, false, false},
        {4, JOY_LEFT, 4, false, false},  {4, JOY_DOWN | JOY_A, 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << int(c.from) << " key " << c.key);
        wr8(w_mode, MODE_LIST);
        wr8(w_msg_flags, TEXT_LIST_BLINK);
        wr8(w_list_entry, c.from);
        wr8(w_blink_timer, 0x13);
        clear_vram();
        const u8 commands = sound_commands();
        wr16(w_joy1_repeat, c.key);
        wr16(w_joy1_pressed, c.key);
        mode_dispatch(wram, &cpu);
        vdma_flush(wram, &cpu);
        EXPECT_EQ(rd8(w_list_entry), c.to);
        EXPECT_EQ(rd8(w_blink_timer), c.blink_reset ? 0 : 0x13);
        const u16 cell = static_cast<u16>(TEXT_ROM_LIST_CELL + 64 * (c.from < 11 ? c.from : 11));
        EXPECT_EQ(vram(cell), c.erased ? TEXT_ROM_LIST_BLANK[0] : 0);
        EXPECT_EQ(vram(cell + 33), c.erased ? TEXT_ROM_LIST_BLANK[3] : 0);
        EXPECT_EQ(static_cast<u8>(sound_commands() - commands), 1);
        EXPECT_EQ(last_effect(), MODE_SFX_MOVE);
    }

    // The blink: shown for 20 frames, blank for 20, at the place of entry 11 for the right column.
    wr8(w_list_entry, 16);
    wr8(w_blink_timer, 0);
    frame();
    EXPECT_EQ(vram(TEXT_ROM_LIST_CELL + 64 * 11 + 1), TEXT_ROM_LIST_SHOWN[1]);
    frames(20);
    EXPECT_EQ(vram(TEXT_ROM_LIST_CELL + 64 * 11 + 32), TEXT_ROM_LIST_BLANK[2]);

    // A on the left: the entry's message opens in mode 2 at the automatic position.
    wr16(w_player_screen_y, 200);
    wr8(w_msg_window_pos, 2);
    wr8(w_list_entry, 6);
    frame(0, JOY_A);
    EXPECT_EQ(rd8(w_mode), MODE_MESSAGE);
    EXPECT_EQ(rd16(w_msg_id), TEXT_ROM_LIST_MESSAGE + 6);
    EXPECT_EQ(flags(), TEXT_OPEN);
    EXPECT_EQ(rd8(w_msg_window_pos), 1);
    EXPECT_EQ(rd16(w_bg2_scroll_y), 0x0100);
    EXPECT_EQ(last_effect(), MODE_SFX_CONFIRM);
    text_message_end(wram, &cpu);

    // A on the right: back to free play without a message, the cursor erased.
    wr8(w_mode, MODE_LIST);
    wr8(w_msg_flags, TEXT_LIST_BLINK);
    wr8(w_list_entry, 13);
    wr16(w_bg2_scroll_y, 0);
    clear_vram();
    frame(0, JOY_A);
    EXPECT_EQ(rd8(w_mode), MODE_FIELD);
    EXPECT_EQ(flags(), 0);
    EXPECT_EQ(rd16(w_bg2_scroll_y), 0x0100);
    EXPECT_EQ(vram(TEXT_ROM_LIST_CELL + 64 * 11), TEXT_ROM_LIST_BLANK[0]);
}

TEST_F(TextTest, AScriptMessageClosesItself120FramesAfterItsEnd) {
    open(MSG_SCRIPT, MODE_SCRIPT_MESSAGE);
    wr16(w_script_msg_timer, 0);
    frames(5);
    EXPECT_EQ(glyph_at(TEXT_ORIGIN), 40);
    frame(0, JOY_A);  // the end code, counted as the first frame; keys do nothing
    EXPECT_TRUE(flags() & TEXT_ENDED);
    EXPECT_EQ(rd16(w_script_msg_timer), 1);
    for (u32 f = 2; f < 120; ++f) frame(0, JOY_A);
    EXPECT_EQ(rd8(w_mode), MODE_SCRIPT_MESSAGE);
    EXPECT_EQ(rd16(w_script_msg_timer), 119);
    frame(JOY_A, JOY_A | JOY_B);
    EXPECT_EQ(rd8(w_mode), MODE_FIELD);
    EXPECT_EQ(flags(), 0);
    EXPECT_EQ(rd16(w_script_msg_timer), 0);
    EXPECT_EQ(rd16(w_joy1_pressed), JOY_B);

    // A page end in a script message is never passed.
    open(MSG_SCRIPT_PAGE, MODE_SCRIPT_MESSAGE);
    for (u32 f = 0; f < 200; ++f) frame(0, JOY_A);
    EXPECT_EQ(rd8(w_mode), MODE_SCRIPT_MESSAGE);
    EXPECT_EQ(flags(), TEXT_OPEN | TEXT_PAGE_WAIT);
    EXPECT_EQ(rd16(w_text_index), 0);
}

}  // namespace
