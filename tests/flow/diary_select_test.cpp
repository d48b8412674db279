// The diary-selection screens: their keys, the step that ends each frame, a frame of each screen, the
// opening of the continue screen and the two ways into play.
#include <cstring>

#include "game/engine/frame.h"
#include "game/flow/diary.h"
#include "tests/flow/title_fixture.h"

namespace {

constexpr u32 CHANNEL_4 = w_pal_anim_ptr + 3 * 4;  // the highlight's two palette-animation channels
constexpr u32 CHANNEL_5 = w_pal_anim_ptr + 3 * 5;
constexpr u32 SELECTED = 0x820000 | TITLE_SLOT_STREAM_SELECTED;
constexpr u32 OTHER = 0x820000 | TITLE_SLOT_STREAM_OTHER;

class DiarySelectTest : public TitleTest {
protected:
    void diary(u32 n, u8 year, u8 season, u8 day) {
        u8* s = &sram[n * DIARY_SLOT_SIZE];
        s[0] = year;
        s[1] = season;
        s[3] = day;
        std::memcpy(s + 60, DIARY_MAGIC.data(), 4);
    }
    // The screen's state between frames: its title state, V-blank passed, no result yet.
    void screen(u8 state, u8 slot) {
        wr8(w_mode, MODE_TITLE);
        wr8(w_title_state, state);
        wr8(w_diary_slot, slot);
        wr8(w_fade_to, TITLE_SELECT_STAY);
        wr8(w_title_redraw, 0);
        wr8(w_vblank_flag, 1);
        wr16(w_joy1_pressed, 0);
    }
};

// Each case runs one dispatch from the state `screen` sets, so a key that matches first decides
// the result: a direction beats A (the A of DOWN | A is ignored), B beats A, and down from slot 1
// and up from slot 1 both land on slot 0.
TEST_F(DiarySelectTest, KeysActOnTheFirstMatchOnly) {
    diary(1, 0, 0, 5);  // slot 0 empty, slot 1 a diary
    struct Case {
        u8 state;
        u8 slot;
        u16 pressed;
        u8 slot_after;
        u8 result;
        u8 redraw;
        // One sound command is expected when this is not -1, and `last_effect` must then equal it;
        // -1 means no command at all.
        int effect;  // -1: none
    };
    const Case cases[] = {
        {TITLE_STATE_NEW_GAME, 0, JOY_DOWN, 1, 0, 1, MODE_SFX_MOVE},
        {TITLE_STATE_NEW_GAME, 1, JOY_DOWN, 0, 0, 1, MODE_SFX_MOVE},
        {TITLE_STATE_CONTINUE, 1, JOY_UP, 0, 0, 1, MODE_SFX_MOVE},
        {TITLE_STATE_CONTINUE, 0, JOY_DOWN | JOY_A, 1, 0, 1, MODE_SFX_MOVE},  // A unseen this frame
        {TITLE_STATE_NEW_GAME, 0, JOY_B | JOY_A, 0, TITLE_SELECT_BACK, 0, MODE_SFX_MOVE},  // back wins
        {TITLE_STATE_CONTINUE, 1, JOY_B, 1, TITLE_SELECT_BACK, 0, MODE_SFX_MOVE},
        {TITLE_STATE_NEW_GAME, 0, JOY_A, 0, TITLE_SELECT_TAKEN, 0, MODE_SFX_CONFIRM},  // empty slot taken
        {TITLE_STATE_NEW_GAME, 1, JOY_A, 1, TITLE_SELECT_TAKEN, 0, MODE_SFX_CONFIRM},  // a diary's too
        {TITLE_STATE_CONTINUE, 0, JOY_A, 0, TITLE_SELECT_STAY, 0, MODE_SFX_REFUSE},    // empty: refused
        {TITLE_STATE_CONTINUE, 1, JOY_A, 1, TITLE_SELECT_TAKEN, 0, MODE_SFX_CONFIRM},
        {TITLE_STATE_CONTINUE, 0, JOY_START | JOY_X, 0, 0, 0, -1},
        {TITLE_STATE_MENU_APPEARING, 0, JOY_DOWN | JOY_A, 0, 0, 0, -1},  // no handler in state 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " slot " << int(c.slot) << " keys " << c.pressed);
        screen(c.state, c.slot);
        wr16(w_joy1_pressed, c.pressed);
        const u8 commands = sound_commands();
        mode_dispatch(wram, &cpu);
        EXPECT_EQ(rd8(w_diary_slot), c.slot_after);
        EXPECT_EQ(rd8(w_fade_to), c.result);
        EXPECT_EQ(rd8(w_title_redraw), c.redraw);
        // The counter difference is cut to u8, so a counter that wraps past 255 during the
        // dispatch still counts as one command.
        EXPECT_EQ(static_cast<u8>(sound_commands() - commands), c.effect < 0 ? 0 : 1);
        if (c.effect >= 0) {
            EXPECT_EQ(last_effect(), c.effect);
        }
    }
}

// Each call with no result keeps the continue address (first argument) and clears the V-blank
// flag. The scroll moves only on every second call, starting with the call after the first while
// w_title_hold starts at 0: x goes up by one and y down by one, both wrapping in 16 bits, so x
// 0xFFFF becomes 0 and y 0 becomes 0xFFFF.
TEST_F(DiarySelectTest, StepDriftsEverySecondFrameAndChoosesTheNextEntry) {
    screen(TITLE_STATE_CONTINUE, 0);
    wr8(w_title_hold, 0);
    wr16(w_bg2_scroll_x, 0xFFFF);
    wr16(w_bg2_scroll_y, 0);
    const u16 xs[] = {0xFFFF, 0x0000, 0x0000, 0x0001};
    const u16 ys[] = {0x0000, 0xFFFF, 0xFFFF, 0xFFFE};
    for (u32 i = 0; i < 4; ++i) {
        wr8(w_vblank_flag, 1);
        title_diary_select_step(wram, &cpu, 0x82E337, 0x82E7E9);
        EXPECT_EQ(rd16(w_bg2_scroll_x), xs[i]) << i;
        EXPECT_EQ(rd16(w_bg2_scroll_y), ys[i]) << i;
        EXPECT_EQ(frame_next_address, 0x82E337u);
        EXPECT_EQ(rd8(w_vblank_flag), 0);
    }

    // A taken slot sends the frame to the second argument instead of the first.
    wr8(w_fade_to, TITLE_SELECT_TAKEN);
    wr8(w_vblank_flag, 1);
    title_diary_select_step(wram, &cpu, 0x82E0EB, 0x82E7F9);
    EXPECT_EQ(frame_next_address, 0x82E7F9u);
    EXPECT_EQ(rd8(w_vblank_flag), 1);  // left set when the slot is taken

    // Any result other than 1 and 2 stays.
    wr8(w_fade_to, 3);
    // Result 3 is not handled, so the step behaves as it does for no result and keeps the first
    // address.
    title_diary_select_step(wram, &cpu, 0x82E0EB, 0x82E7F9);
    EXPECT_EQ(frame_next_address, 0x82E0EBu);
}

// The scrolls, state flags, player x and idle count are made non-zero first, so the zeros checked
// afterwards show that going back resets them; map 92 is the title's picture.
TEST_F(DiarySelectTest, BackRebuildsTheTitleWithTheMenuAboutToAppear) {
    screen(TITLE_STATE_CONTINUE, 1);
    wr8(w_fade_to, TITLE_SELECT_BACK);
    wr16(w_title_idle, 599);
    for (u32 place : {w_bg1_scroll_x, w_bg1_scroll_y, w_bg2_scroll_x, w_bg2_scroll_y}) wr16(place, 0x55);
    wr16(w_state_flags, 0x8001);
    wr16(w_player_x, 9);
    title_diary_select_step(wram, &cpu, 0x82E337, 0x82E7E9);
    EXPECT_EQ(frame_next_address, TITLE_FRAME_ADDRESS);
    EXPECT_EQ(rd8(w_title_state), TITLE_STATE_MENU_APPEARING);
    EXPECT_EQ(rd8(w_fade_to), 0);
    EXPECT_EQ(rd16(w_title_idle), 0);
    EXPECT_EQ(rd8(w_vblank_flag), 0);
    EXPECT_EQ(rd8(w_map_id), 92);
    for (u32 place : {w_bg1_scroll_x, w_bg1_scroll_y, w_bg2_scroll_x, w_bg2_scroll_y}) EXPECT_EQ(rd16(place), 0);
    EXPECT_EQ(rd16(w_state_flags), 0);
    EXPECT_EQ(rd16(w_player_x), 0);
    EXPECT_EQ(rd8(w_diary_slot), 1);  // the cursor is kept for the next visit
    EXPECT_TRUE(upper_colours_from(TITLE_PALETTE_PICTURE));
}

TEST_F(DiarySelectTest, AMovedCursorMovesTheHighlightAndTheNewGameScreenRereadsTheHeader) {
    // Slot 1's header holds year 2, season 3, day 17. The game's date bytes are filled with 0xEE
    // so the check can tell whether the new-game screen copied them from slot 1, which the
    // continue screen does not.
    diary(1, 2, 3, 17);
    for (bool new_game : {true, false}) {
        SCOPED_TRACE(new_game);
        screen(new_game ? TITLE_STATE_NEW_GAME : TITLE_STATE_CONTINUE, 0);
        for (u32 place : {w_year, w_season, w_day}) wr8(place, 0xEE);
        wr16(w_joy1_pressed, JOY_DOWN);
        (new_game ? title_new_game_entry : title_continue_entry)(wram, &cpu);
        EXPECT_EQ(rd8(w_diary_slot), 1);
        EXPECT_EQ(rd8(w_title_redraw), 0);
        // After the move the two channels swap streams: channel 5 now runs the selected stream and
        // channel 4 the other one.
        EXPECT_EQ(rd24(CHANNEL_4), OTHER);
        EXPECT_EQ(rd24(CHANNEL_5), SELECTED);
        EXPECT_EQ(frame_next_address, new_game ? TITLE_NEW_GAME_ADDRESS : TITLE_CONTINUE_ADDRESS);
        EXPECT_EQ(rd8(w_year), new_game ? 2 : 0xEE);
        EXPECT_EQ(rd8(w_season), new_game ? 3 : 0xEE);
        EXPECT_EQ(rd8(w_day), new_game ? 17 : 0xEE);
    }
}

// The scrolls, result, hold and redraw bytes are set beforehand so their values afterwards show
// what opening the screen resets and what its first frame changes.
TEST_F(DiarySelectTest, ContinueOpensOnTheCursorSlotAndRunsItsFirstFrame) {
    wr8(w_mode, MODE_TITLE);
    wr8(w_title_state, TITLE_STATE_CONTINUE);
    wr8(w_diary_slot, 0);
    for (u32 i = 0; i < 6; ++i) wr16(w_bg1_scroll_x + 2 * i, 0x77);
    wr8(w_fade_to, 1);
    wr8(w_title_hold, 1);
    wr8(w_title_redraw, 1);
    title_continue_open(wram, &cpu);
    // The unsigned subtraction means a channel that had moved below its stream start would wrap to
    // a huge value and fail the check, so the check needs a pointer from 0 to 7 bytes past the
    // start.
    EXPECT_LT(rd24(CHANNEL_4) - SELECTED, 8u);  // the first frame's tick has stepped into the streams
    EXPECT_LT(rd24(CHANNEL_5) - OTHER, 8u);
    for (u32 i = 0; i < 6; ++i) EXPECT_EQ(rd16(w_bg1_scroll_x + 2 * i), 0) << i;
    EXPECT_EQ(rd8(w_fade_to), TITLE_SELECT_STAY);
    EXPECT_EQ(rd8(w_title_hold), 1);  // the first frame's toggle
    EXPECT_EQ(rd8(w_map_id), 94);
    EXPECT_TRUE(upper_colours_from(TITLE_PALETTE_DIARY));
    EXPECT_EQ(frame_next_address, TITLE_CONTINUE_ADDRESS);
}

TEST_F(DiarySelectTest, TakingASlotLoadsItOrStartsANewGameThenEntersPlay) {
    diary(1, 1, 2, 9);
    // The battery RAM is copied before the new game starts so the check can confirm that starting
    // it writes nothing to any slot.
    const std::array<u8, 8192> battery = sram;
    wr8(w_diary_slot, 1);
    title_continue_load(wram, &cpu);
    EXPECT_EQ(rd8(w_year), 1);
    EXPECT_EQ(rd8(w_season), 2);
    EXPECT_EQ(rd8(w_day), 9);
    EXPECT_EQ(frame_next_address, FRAME_LOOP_ADDRESS);

    // The address is cleared so the next check can only pass if the new-game call sets the address
    // itself.
    frame_next_address = 0;
    title_new_game_begin(wram, &cpu);
    EXPECT_EQ(rd8(w_day), 1);
    EXPECT_EQ(rd8(w_diary_slot), 1);
    EXPECT_EQ(sram, battery);  // the old diary stays until the first bedtime save
    EXPECT_EQ(frame_next_address, FRAME_LOOP_ADDRESS);
}

}  // namespace
