// The start of play: from a diary at any hour into the house at 6:00, the reset of the state of play
// (the event words kept and cleared, the cleared lists at their widths), the lumber cost and the
// pending noon scene.
#include <gtest/gtest.h>

#include "game/engine/frame.h"
#include "game/engine/wram_map.h"
#include "game/flow/modes.h"
#include "game/flow/play.h"
#include "tests/flow/area_fixture.h"

namespace {

class PlayTest : public AreaTest {
protected:
    // The house at its three sizes: with every event word set the house's population sends the
    // change on to the largest (word 5 bit 7).
    void add_rom() override {
        for (u8 map = PLAY_START_MAP; map <= LARGE_HOUSE; ++map) field_scene(map, STATE_CLOCK_MAP, MROM_TRACK_B);
    }
    static constexpr u8 LARGE_HOUSE = 23;
    // A game in the middle of an afternoon on map 5, every event word set but words 6 and 10: not
    // married and no house events, so the house's population spawns nobody (the stand-in has no
    // actor scripts).
    void mid_game() {
        wr8(w_map_id, 5);
        wr8(w_hour, 15);
        wr8(w_minute_step, 7);
        wr8(w_clock_frames, 30);
        wr16(w_player_x, 500);
        wr16(w_player_y, 480);
        wr16(w_player_facing, 3);
        wr16(w_player_flags, 0x0846);
        wr16(w_player_action, 10);
        wr8(w_stamina_max, 120);
        wr8(w_stamina, 9);
        wr8(w_item_carried, 5);
        wr8(w_mode, 3);
        for (u32 k = 0; k < 16; ++k) wr16(w_event_word(k), k == 6 || k == 10 ? 0 : 0xFFFF);
        wr16(w_script_flags, 0xFFFF);
        wr16(w_script_flags + 2, 0xFFFF);
        wr8(w_inidisp, 0x0F);
        wr8(w_player_scene_kind, 0x77);
    }
};

TEST_F(PlayTest, ADiaryAtAnyHourStartsAt6InTheHouse) {
    mid_game();
    frame_next_address = 0;
    frame_play_enter(wram, &cpu);

    EXPECT_EQ(frame_next_address, FRAME_LOOP_ADDRESS);
    EXPECT_EQ(rd8(w_next_map), LARGE_HOUSE);
    EXPECT_EQ(rd8(w_map_id), LARGE_HOUSE);
    EXPECT_EQ(rd16(w_bg_map_image), area_first_word(LARGE_HOUSE));
    EXPECT_EQ(rd16(w_player_x), PLAY_START_X);
    EXPECT_EQ(rd16(w_player_y), PLAY_START_Y);
    EXPECT_EQ(rd16(w_player_facing), 0);
    EXPECT_EQ(rd8(w_hour), 6);
    EXPECT_EQ(rd8(w_minute_step), 0);
    EXPECT_EQ(rd8(w_clock_frames), 0);
    EXPECT_EQ(rd8(w_clock_state), 1);  // the house's record lets the clock run
    EXPECT_EQ(rd8(w_stamina), 120);
    EXPECT_EQ(rd8(w_item_carried), 0);
    EXPECT_EQ(rd8(w_mode), MODE_FIELD);
    EXPECT_EQ(rd16(w_bg3_scroll_y), 0x0100);
    EXPECT_EQ(rd8(w_music_current), MROM_TRACK_B);
    EXPECT_EQ(rd8(w_inidisp), 0x0F);
    // Words 0-4 and 13-15 and the first scripts' flags cleared (word 0 then has the fade-in's lit
    // bit); words 5-12, which the diary keeps, as loaded.
    for (u32 k = 1; k < 16; ++k) {
        const u16 kept = k == 6 || k == 10 ? 0 : 0xFFFF;
        EXPECT_EQ(rd16(w_event_word(k)), k >= 5 && k <= 12 ? kept : 0) << k;
    }
    EXPECT_EQ(rd16(w_event_word(0)), 0x8000);
    EXPECT_EQ(rd16(w_script_flags), 0);
    EXPECT_EQ(rd16(w_script_flags + 2), 0xFFFF);
    EXPECT_EQ(rd16(w_build_lumber), 500);  // word 5 bit 6
    // Word 7 bit 0: the short scene is pending, one of three.
    EXPECT_EQ(rd16(w_player_flags) & 0x0004, 0x0004);
    EXPECT_LT(rd8(w_player_scene_kind), 3);
}

TEST_F(PlayTest, LumberCostAndTheNoonSceneFollowTheKeptWords) {
    struct Case {
        u16 word5, word7;
        u16 lumber;
        bool scene;
    };
    const Case cases[] = {{0x0000, 0x0000, 250, false}, {0x0040, 0x0000, 500, false}, {0xFFBF, 0x0001, 250, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.word5 << " " << c.word7);
        mid_game();
        wr16(w_event_word(5), c.word5);
        wr16(w_event_word(7), c.word7);
        frame_play_enter(wram, &cpu);
        EXPECT_EQ(rd16(w_build_lumber), c.lumber);
        EXPECT_EQ(rd16(w_player_flags) & 0x0004, c.scene ? 0x0004 : 0);
        if (c.scene)
            EXPECT_LT(rd8(w_player_scene_kind), 3);
        else
            EXPECT_EQ(rd8(w_player_scene_kind), 0x77);
    }
}

TEST_F(PlayTest, TheResetClearsItsListsAtTheirWidths) {
    // Places cleared as bytes keep the byte after them; words clear both bytes.
    struct Place {
        u32 at;
        u8 width;
    };
    const Place places[] = {
        {w_carried_actor, 1}, {w_next_map, 1},     {w_music_request, 1}, {w_sfx_request, 1},
        {w_shake_timer, 1},   {0x7E0994, 1},       {w_blink_timer, 1},   {w_probe_tiles, 2},
        {w_clock_state, 2},   {w_name_cursor, 2},  {w_msg_id, 2},        {w_text_index, 2},
        {w_cows_fed, 2},      {w_shake_step_y, 2},
    };
    for (const Place& p : places) {
        wr8(p.at, 0xEE);
        wr8(p.at + 1, 0xEE);
    }
    wr16(w_event_word(5), 0);
    scene_play_reset(wram, &cpu);
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << std::hex << p.at);
        EXPECT_EQ(rd8(p.at), 0);
        EXPECT_EQ(rd8(p.at + 1), p.width == 2 ? 0 : 0xEE);
    }
    EXPECT_EQ(rd16(w_player_flags), 0x0001);
    EXPECT_EQ(rd16(w_build_lumber), 250);
}

}  // namespace
