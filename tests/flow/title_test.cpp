// The title screen: the input handlers of its states, the steps of its frame (the scroll-in, the
// menu appearing, the menu's idle count to the attract demo, the states that hand over), and its
// start after the reset.
#include <algorithm>

#include "game/engine/frame.h"
#include "game/flow/diary.h"
#include "tests/flow/title_fixture.h"

namespace {

constexpr u32 STREAM_SELECTED = 0x820000 | TITLE_CURSOR_STREAM_SELECTED;
constexpr u32 STREAM_OTHER = 0x820000 | TITLE_CURSOR_STREAM_OTHER;

class TitleScreenTest : public TitleTest {
protected:
    // Between two title frames in `state`: V-blank passed, nothing pressed.
    void title(u8 state, u8 count = 0) {
        wr8(w_mode, MODE_TITLE);
        wr8(w_title_state, state);
        wr8(w_fade_to, count);
        wr8(w_title_redraw, 0);
        wr16(w_joy1_pressed, 0);
        wr8(w_vblank_flag, 1);
    }
    void frame_with(u16 pressed = 0) {
        wr16(w_joy1_pressed, pressed);
        wr8(w_vblank_flag, 1);
        frame_next_address = 0;
        title_frame(wram, &cpu);
    }
    void lit(bool on) { wr16(w_event_word(0), on ? TITLE_EVENT0_LIT : 0); }
    // The entry whose channel shows the highlight stream; -1 when none or more than one does.
    int highlighted() const {
        int found = -1;
        for (u32 e = 0; e < TITLE_CURSOR_CHANNELS.size(); ++e) {
            const u32 at = channel_stream(TITLE_CURSOR_CHANNELS[e].channel);
            if (at - STREAM_SELECTED < 8) {
                if (found >= 0) return -1;
                found = static_cast<int>(e);
            } else if (at - STREAM_OTHER >= 8) {
                return -1;
            }
        }
        return found;
    }
};

TEST_F(TitleScreenTest, InputHandlersOfEachState) {
    struct Case {
        u8 state;
        bool lit;
        u8 cursor;
        u16 pressed;
        u8 state_after;
        u8 cursor_after;
        u16 idle_after;  // from 123
        int effect;      // -1: none
    };
    const Case cases[] = {
        {1, false, 0, JOY_START, 1, 0, 123, -1},  // the opening scene takes START only once lit
        {1, true, 0, JOY_A, 1, 0, 123, -1},
        {1, true, 0, JOY_START, 9, 0, 123, MODE_SFX_MOVE},
        {2, true, 0, JOY_START, 6, 0, 123, MODE_SFX_MOVE},
        {3, true, 0, JOY_START | JOY_A, 6, 0, 123, MODE_SFX_MOVE},
        {3, false, 0, JOY_START, 3, 0, 123, -1},
        {5, true, 2, JOY_DOWN, 5, 0, 0, MODE_SFX_MOVE},  // wraps
        {5, true, 0, JOY_DOWN | JOY_UP, 5, 1, 0, MODE_SFX_MOVE},  // Down first
        {5, true, 0, JOY_UP, 5, 2, 0, MODE_SFX_MOVE},  // wraps
        {5, true, 2, JOY_UP | JOY_A, 5, 1, 0, MODE_SFX_MOVE},
        {5, true, 0, JOY_A, 8, 0, 123, MODE_SFX_CONFIRM},
        {5, true, 1, JOY_A, 7, 1, 123, MODE_SFX_CONFIRM},
        {5, true, 2, JOY_A, 10, 2, 123, MODE_SFX_CONFIRM},
        {5, true, 1, JOY_START | JOY_B | JOY_X | JOY_L, 5, 1, 123, -1},  // nothing else, the count runs on
        {5, true, 3, JOY_A, 5, 3, 123, -1},  // an entry beyond the game's own
        {4, true, 0, JOY_START | JOY_A | JOY_DOWN, 4, 0, 123, -1},  // no handler
        {0, true, 0, JOY_START, 0, 0, 123, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " cursor " << int(c.cursor) << " keys " << c.pressed);
        title(c.state);
        lit(c.lit);
        wr16(w_event_word(1), 0);
        wr16(w_player_action, 3);  // the scripted player stays put
        wr8(w_title_cursor, c.cursor);
        wr16(w_title_idle, 123);
        wr16(w_joy1_pressed, c.pressed);
        const u8 commands = sound_commands();
        mode_dispatch(wram, &cpu);
        EXPECT_EQ(rd8(w_title_state), c.state_after);
        EXPECT_EQ(rd8(w_title_cursor), c.cursor_after);
        EXPECT_EQ(rd16(w_title_idle), c.idle_after);
        EXPECT_EQ(rd8(w_title_redraw), c.cursor_after != c.cursor ? 1 : 0);
        EXPECT_EQ(rd16(w_event_word(1)), c.state_after == 9 ? TITLE_EVENT1_SCENE_OVER : 0);
        EXPECT_EQ(static_cast<u8>(sound_commands() - commands), c.effect < 0 ? 0 : 1);
        if (c.effect >= 0) {
            EXPECT_EQ(last_effect(), c.effect);
        }
    }
}

TEST_F(TitleScreenTest, HorizontalScrollInStepsEverySecondFrameThenHolds) {
    title(TITLE_STATE_SCROLL_X);
    wr16(w_bg1_scroll_x, 2);
    wr16(w_bg2_scroll_x, 0x10);
    wr8(w_title_hold, 0);
    // Frame by frame: BG1 X, BG2 X, the hold count, the frame count.
    const struct {
        u16 bg1, bg2;
        u8 hold, count;
    } after[] = {{1, 0x11, 0, 1}, {1, 0x11, 0, 2}, {0, 0x12, 0, 3}, {0, 0x12, 0, 4}, {0, 0x13, 1, 5}};
    for (const auto& a : after) {
        frame_with();
        EXPECT_EQ(rd16(w_bg1_scroll_x), a.bg1);
        EXPECT_EQ(rd16(w_bg2_scroll_x), a.bg2);
        EXPECT_EQ(rd8(w_title_hold), a.hold);
        EXPECT_EQ(rd8(w_fade_to), a.count);
        EXPECT_EQ(rd8(w_vblank_flag), 0);
        EXPECT_EQ(frame_next_address, TITLE_FRAME_ADDRESS);
    }
    // The 60th step of hold starts the vertical scroll-in.
    wr8(w_title_hold, 59);
    wr8(w_fade_to, 8);
    frame_with();
    EXPECT_EQ(rd8(w_title_state), TITLE_STATE_SCROLL_Y);
    EXPECT_EQ(rd8(w_fade_to), 0);
    EXPECT_EQ(frame_next_address, TITLE_FRAME_ADDRESS);
}

TEST_F(TitleScreenTest, VerticalScrollInEndsInTheMenu) {
    title(TITLE_STATE_SCROLL_Y);
    wr16(w_bg1_scroll_y, 1);
    wr16(w_bg2_scroll_y, 1);
    frame_with();
    EXPECT_EQ(rd16(w_bg1_scroll_y), 0);
    EXPECT_EQ(rd16(w_bg2_scroll_y), 0);
    EXPECT_EQ(rd8(w_fade_to), 1);
    frame_with();  // odd: only the count
    EXPECT_EQ(rd8(w_fade_to), 2);
    EXPECT_EQ(rd8(w_title_state), TITLE_STATE_SCROLL_Y);

    wr16(w_title_idle, 77);
    wr16(w_bg2_scroll_x, 40);
    frame_with();  // BG1 Y found at 0: the menu comes up
    EXPECT_EQ(rd8(w_title_state), TITLE_STATE_MENU_APPEARING);
    EXPECT_EQ(rd8(w_map_id), TITLE_SCENE_MENU);
    EXPECT_EQ(rd16(w_title_idle), 0);
    EXPECT_EQ(rd16(w_bg2_scroll_x), 0);
    EXPECT_EQ(rd8(w_fade_to), 0);
    EXPECT_EQ(rd8(w_vblank_flag), 0);
    EXPECT_NE(rd16(w_event_word(0)) & TITLE_EVENT0_LIT, 0);  // faded in
    EXPECT_EQ(frame_next_address, TITLE_FRAME_ADDRESS);
}

TEST_F(TitleScreenTest, MenuAppearsThenCountsIdleFramesToTheAttractDemo) {
    title(TITLE_STATE_MENU_APPEARING, 59);
    wr8(w_title_cursor, 2);
    frame_with();
    EXPECT_EQ(rd8(w_fade_to), 60);
    EXPECT_EQ(rd8(w_title_state), TITLE_STATE_MENU_APPEARING);
    frame_with();
    EXPECT_EQ(rd8(w_title_state), TITLE_STATE_MENU);
    EXPECT_EQ(rd8(w_fade_to), 0);
    EXPECT_EQ(highlighted(), 2);
    EXPECT_EQ(channel_stream(4), 0x820000u | TITLE_MENU_STREAM_LINE_A);
    EXPECT_EQ(channel_stream(5), 0x820000u | TITLE_MENU_STREAM_LINE_B);
    EXPECT_EQ(rd16(w_title_idle), 0);  // the count runs in the menu only

    // A move redraws the highlight on the frame it is made.
    wr16(w_title_idle, 598);
    frame_with(JOY_DOWN);
    EXPECT_EQ(highlighted(), 0);
    EXPECT_EQ(rd8(w_title_redraw), 0);
    EXPECT_EQ(rd16(w_title_idle), 1);
    wr16(w_title_idle, 598);
    frame_with(JOY_START);
    EXPECT_EQ(rd16(w_title_idle), 599);
    EXPECT_EQ(frame_next_address, TITLE_FRAME_ADDRESS);
    frame_with(JOY_B);
    EXPECT_EQ(rd16(w_title_idle), TITLE_IDLE_FRAMES);
    EXPECT_EQ(frame_next_address, TITLE_DEMO_ADDRESS);
    EXPECT_EQ(rd8(w_vblank_flag), 0);
}

TEST_F(TitleScreenTest, StatesThatHandOverOrOnlyWait) {
    const struct {
        u8 state;
        u32 next;
        u8 vblank_after;
    } cases[] = {
        {TITLE_STATE_CONTINUE, TITLE_CONTINUE_OPEN_ADDRESS, 1},
        {TITLE_STATE_STORY, TITLE_STORY_ADDRESS, 1},
        {11, TITLE_FRAME_ADDRESS, 0},
        {0xFF, TITLE_FRAME_ADDRESS, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        title(c.state, 5);
        wr16(w_title_idle, 42);
        wr16(w_bg2_scroll_x, 9);
        frame_with(JOY_A | JOY_START);
        EXPECT_EQ(frame_next_address, c.next);
        EXPECT_EQ(rd8(w_vblank_flag), c.vblank_after);
        EXPECT_EQ(rd8(w_title_state), c.state);
        EXPECT_EQ(rd8(w_fade_to), 5);
        EXPECT_EQ(rd16(w_title_idle), 42);
        EXPECT_EQ(rd16(w_bg2_scroll_x), 9);
    }
    // The scenes come back through the idle check; a skipped opening scene leaves the title picture
    // to state 9.
    wr8(w_vblank_flag, 1);
    wr16(w_title_idle, TITLE_IDLE_FRAMES);
    title_idle_check(wram, &cpu);
    EXPECT_EQ(rd8(w_vblank_flag), 0);
    EXPECT_EQ(frame_next_address, TITLE_DEMO_ADDRESS);
    title(TITLE_STATE_AFTER_SCENE);
    wr16(w_title_idle, 0);
    title_picture_setup(wram, &cpu);
    EXPECT_EQ(rd8(w_title_state), TITLE_STATE_AFTER_SCENE);
    EXPECT_EQ(rd8(w_vblank_flag), 0);
    EXPECT_EQ(frame_next_address, TITLE_FRAME_ADDRESS);
}

TEST_F(TitleScreenTest, NewGameOpensItsScreenOnThePreselectedSlot) {
    title(TITLE_STATE_NEW_GAME, 9);
    wr8(w_diary_slot, 1);
    sram[DIARY_SLOT_SIZE + 3] = 4;  // slot 1: day 4 of a diary
    std::copy(DIARY_MAGIC.begin(), DIARY_MAGIC.end(), sram.begin() + DIARY_SLOT_SIZE + 60);
    for (u32 i = 0; i < 6; ++i) wr16(w_bg1_scroll_x + 2 * i, 0x33);
    frame_with();
    EXPECT_EQ(rd8(w_title_state), TITLE_STATE_NEW_GAME);
    EXPECT_EQ(rd8(w_diary_slot), 1);
    EXPECT_EQ(rd8(w_day), 4);  // slot 1's header
    EXPECT_LT(channel_stream(5) - (0x820000u | TITLE_SLOT_STREAM_SELECTED), 8u);  // slot 1 highlighted
    EXPECT_EQ(rd8(w_title_redraw), 0);
    EXPECT_TRUE(upper_colours_from(TITLE_PALETTE_DIARY));
    for (u32 i = 0; i < 6; ++i) EXPECT_LE(rd16(w_bg1_scroll_x + 2 * i), 1) << i;
    EXPECT_EQ(frame_next_address, TITLE_NEW_GAME_ADDRESS);
}

}  // namespace

namespace {

// After the reset with neither diary passing its check: the cursor waits on entry 2; the opening
// picture's frame holds two seconds and fades out to the opening scene's state.
TEST_F(TitleScreenTest, StartPutsTheCursorOnTheStoryWhenNoDiaryPassed) {
    wr16(w_event_word(3), TITLE_EVENT3_NO_DIARY);
    wr16(w_demo_scene, 0x0B0B);
    wr8(w_title_state, TITLE_STATE_OPENING_PICTURE);
    wr8(w_vblank_flag, 1);
    title_start(wram, &cpu);
    EXPECT_EQ(rd8(w_mode), MODE_TITLE);
    EXPECT_EQ(rd8(w_title_cursor), 2);
    EXPECT_EQ(rd16(w_demo_scene), 0);
    EXPECT_EQ(rd8(w_map_id), TITLE_SCENE_OPENING);
    EXPECT_EQ(rd8(w_title_state), TITLE_STATE_OPENING_SCENE);
    EXPECT_EQ(rd8(w_fade_to), 0);
    EXPECT_EQ(rd16(w_event_word(0)) & TITLE_EVENT0_LIT, 0);  // faded out
    EXPECT_EQ(rd8(w_vblank_flag), 0);
    EXPECT_EQ(frame_next_address, TITLE_FRAME_ADDRESS);
}

}  // namespace
