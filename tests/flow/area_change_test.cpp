// Area changes: the task's fade, music and hold, the change into the next map, and the area load's
// clock bit, overlay scenes, carried item and BG2 scroll.
#include <gtest/gtest.h>

#include "game/engine/wram_map.h"
#include "game/flow/flow.h"
#include "tests/flow/area_fixture.h"

namespace {

// MAP_TO has no population and map 60 has played all its scenes: no actor runs a script of the
// stand-in, which has none.
constexpr u8 MAP_FROM = 5, MAP_TO = 62, MAP_CLOCK = 7, MAP_NO_CLOCK = 8, MAP_OVERLAY = 9;
// VRAM_MARK is written at OVERLAY_VRAM before each load, so the mark reads back only when no
// overlay map landed there.
constexpr u8 MAP_OVERLAY_UNLESS_88 = 10, MAP_BG2_HIGH = 38;
constexpr u16 OVERLAY_VRAM = 0x4000, VRAM_MARK = 0xBEEF;

class AreaChangeTest : public AreaTest {
protected:
    // Only MAP_TO carries the clock bit and track B, so a change onto it shows both the clock and
    // the music switch. The detour map keeps track A, so a detour that keeps B shows the music was
    // not chosen from it.
    void add_rom() override {
        field_scene(MAP_FROM, 0, MROM_TRACK_A);
        field_scene(MAP_TO, STATE_CLOCK_MAP, MROM_TRACK_B);
        field_scene(AREA_DETOUR_MAP, 0, MROM_TRACK_A);
        field_scene(MAP_CLOCK, STATE_CLOCK_MAP);
        field_scene(MAP_NO_CLOCK, 0);
        field_scene(MAP_OVERLAY, AREA_OVERLAY_ALWAYS);
        field_scene(MAP_OVERLAY_UNLESS_88, AREA_OVERLAY_UNLESS_88);
        field_scene(MAP_BG2_HIGH, 0);
        // All three overlays share one VRAM place, so its first word tells which one loaded.
        for (u8 n : {87, 88, 89}) overlay_scene(n, OVERLAY_VRAM);
    }
    // On map MAP_FROM with track A playing, lit, the change to MAP_TO pending.
    void stand_on_the_first_map() {
        wr8(w_map_id, MAP_FROM);
        wr8(w_next_map, MAP_TO);
        wr16(w_entry_x, 136);
        wr16(w_entry_y, 120);
        wr8(w_hour, 8);
        // Full brightness, no forced blank: the fade starts from 15.
        wr8(w_inidisp, 0x0F);
        wr8(w_music_request, MROM_TRACK_A);
        wr8(w_music_current, MROM_TRACK_A);
        // 0xC001 includes bits the change must clear; after a run only the record's
        // STATE_CLOCK_MAP should remain.
        wr16(w_state_flags, 0xC001);
        wr8(w_map60_scene, 29);
        // Emptied so each case sees only the brightness of its own frames.
        area_brightness.clear();
    }
};

TEST_F(AreaChangeTest, TheChangeFadesOutLoadsTheNextMapAndFadesIn) {
    stand_on_the_first_map();
    // Each word is preset with bits the change must clear or keep. Event word 1 loses 0x000F and
    // keeps 0x0100, event word 0 loses 0x0200, and the player flags lose bits 7 and 12 and gain
    // 14. The exit step, probe tiles and script flags all reach 0.
    wr16(w_event_word(1), 0x010F);
    wr16(w_event_word(0), 0x0200);
    wr16(w_player_flags, 0x1081);
    wr8(w_exit_step, 5);
    wr16(w_probe_tiles, 200);
    wr16(w_script_flags, 0xFFFF);
    area_change_task(wram, &cpu);

    EXPECT_EQ(rd8(w_map_id), MAP_TO);
    EXPECT_EQ(rd16(w_state_flags), STATE_CLOCK_MAP);  // pending and scene bits gone, the record's in
    EXPECT_EQ(rd16(w_event_word(1)), 0x0100);
    // The clock starts because MAP_TO's record holds STATE_CLOCK_MAP and the hour is 8, as in
    // ClockBitAndOverlayScenes.
    EXPECT_EQ(rd8(w_clock_state), 1);
    EXPECT_EQ(rd16(w_bg_map_image), area_first_word(MAP_TO));
    // The map's first word reached both the BG map image and VRAM at 0x6000, so the tile map was
    // sent as well as unpacked.
    EXPECT_EQ(vram(0x6000), area_first_word(MAP_TO));
    EXPECT_EQ(rd16(w_player_x), 136);
    EXPECT_EQ(rd16(w_player_y), 120);
    EXPECT_EQ(rd16(w_player_track_x), 136);
    EXPECT_EQ(rd16(w_player_track_y), 120);
    EXPECT_EQ(rd16(w_player_flags), 0x4001);  // bits 7 and 12 cleared, 14 set
    EXPECT_EQ(rd16(w_event_word(0)) & 0x0200, 0);
    EXPECT_EQ(rd8(w_exit_step), 0);
    EXPECT_EQ(rd16(w_probe_tiles), 0);
    EXPECT_EQ(rd16(w_script_flags), 0);

    // The music of the new map replaced the old one.
    EXPECT_EQ(rd8(w_music_request), MROM_TRACK_B);
    EXPECT_EQ(rd8(w_music_current), MROM_TRACK_B);
    EXPECT_EQ(last_command(), SND_CMD_MUSIC_START);

    // Brightness 15 down to 1 (the fade returns as it sets the last step), the screen blank while
    // the map is built, then 3 up to 15.
    const std::vector<u8>& seen = area_brightness;
    ::testing::Message shown;
    for (u8 v : seen) shown << std::hex << int(v) << " ";
    SCOPED_TRACE(shown);
    // 27 recorded values: fourteen falling from 15 to 2, then 0x81 (forced blank, bit 7, over
    // brightness 1) while the map is built, then twelve rising from 3 to 14. The final 15 is set
    // after the last frame starts, so only the shadow byte checked below shows it.
    ASSERT_EQ(seen.size(), 14u + 1 + 12);
    for (u8 k = 0; k < 14; ++k) EXPECT_EQ(seen[k], 15 - k);
    EXPECT_EQ(seen[14], 0x81);
    for (u8 k = 0; k < 12; ++k) EXPECT_EQ(seen[15 + k], 3 + k);
    EXPECT_EQ(rd8(w_inidisp), 0x0F);
}

TEST_F(AreaChangeTest, StoryFlagsHoldTheChangeSkipTheMusicChoiceOrSendItToMap60) {
    struct Case {
        const char* what;
        u16 word2, word3;
        bool runs;
        u8 map, music;
    };
    // Bit 0x0040 of event word 3 holds the change unless 0x0100 is also set. Bit 0x8000 of word 2
    // lets the held change run but keeps track A. Bit 0x0008 of word 3 redirects to the detour
    // map, which still plays MAP_TO's track B rather than its own track A.
    const Case cases[] = {
        {"held", 0x0000, 0x0040, false, MAP_FROM, MROM_TRACK_A},
        {"hold released", 0x0000, 0x0140, true, MAP_TO, MROM_TRACK_B},
        {"hold and music choice skipped", 0x8000, 0x0040, true, MAP_TO, MROM_TRACK_A},
        {"to map 60 with the music asked for", 0x0000, 0x0008, true, AREA_DETOUR_MAP, MROM_TRACK_B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset every case, since a run changes the map, the flags, the music and the brightness
        // record.
        stand_on_the_first_map();
        wr16(w_event_word(2), c.word2);
        wr16(w_event_word(3), c.word3);
        area_change_task(wram, &cpu);
        EXPECT_EQ(rd8(w_map_id), c.map);
        EXPECT_EQ(rd16(w_state_flags) & STATE_AREA_PENDING, c.runs ? 0 : STATE_AREA_PENDING);
        EXPECT_EQ(rd8(w_music_current), c.music);
        // A held change runs no fade at all, and the brightness shadow stays at 0x0F.
        EXPECT_EQ(area_brightness.empty(), !c.runs);
        EXPECT_EQ(rd8(w_inidisp), 0x0F);
        if (c.map == AREA_DETOUR_MAP) {
            EXPECT_EQ(rd8(w_next_map), AREA_DETOUR_MAP);
        }
    }
}

TEST_F(AreaChangeTest, ClockBitAndOverlayScenes) {
    struct Case {
        u8 map;
        u16 state, word1;
        u8 hour, clock, overlay;
    };
    // The clock needs the map's clock bit and bit 0x0001 of event word 1 clear. An overlay needs
    // the map's overlay bit and a state bit, with 87 taken before 89. 88 loads at hour 16 but not
    // at 17, and EVENT1_NO_OVERLAY blocks every overlay. On the unless-88 map, 87 loads only
    // without 88, and 88 alone loads nothing.
    const Case cases[] = {
        {MAP_CLOCK, 0, 0, 8, 1, 0},
        {MAP_CLOCK, 0, 0x0001, 8, 0, 0},
        {MAP_NO_CLOCK, 0, 0, 8, 0, 0},
        {MAP_NO_CLOCK, STATE_OVERLAY_87, 0, 8, 0, 0},
        {MAP_OVERLAY, STATE_OVERLAY_87 | STATE_OVERLAY_89, 0, 8, 0, 87},
        {MAP_OVERLAY, STATE_OVERLAY_88, 0, 16, 0, 88},
        {MAP_OVERLAY, STATE_OVERLAY_88, 0, 17, 0, 0},
        {MAP_OVERLAY, STATE_OVERLAY_89, 0, 8, 0, 89},
        {MAP_OVERLAY, STATE_OVERLAY_87, EVENT1_NO_OVERLAY, 8, 0, 0},
        {MAP_OVERLAY_UNLESS_88, STATE_OVERLAY_87, 0, 8, 0, 87},
        {MAP_OVERLAY_UNLESS_88, STATE_OVERLAY_87 | STATE_OVERLAY_88, 0, 8, 0, 0},
        {MAP_OVERLAY_UNLESS_88, STATE_OVERLAY_88, 0, 12, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << int(c.map) << " state " << c.state << " word 1 " << c.word1
                                        << " hour " << int(c.hour));
        machine->ppu->vram[OVERLAY_VRAM] = VRAM_MARK;
        // Four 3-byte stream pointers are zeroed, so a channel that was not started reads 0.
        for (u32 i = 0; i < 12; ++i) wr8(w_pal_anim_ptr + i, 0);
        wr16(w_state_flags, c.state);
        wr16(w_event_word(1), c.word1);
        wr8(w_hour, c.hour);
        load(c.map);
        EXPECT_EQ(rd8(w_map_id), c.map);
        EXPECT_EQ(rd8(w_clock_state), c.clock);
        EXPECT_EQ(vram(OVERLAY_VRAM), c.overlay != 0 ? area_first_word(c.overlay) : VRAM_MARK);
        EXPECT_EQ(rd16(w_bg_map_image), area_first_word(c.map));
        // Overlays 87 and 89 start palette-animation channels 0-3 on their streams.
        const AreaAnim* anims = c.overlay == 87 ? AREA_ANIM_87 : c.overlay == 89 ? AREA_ANIM_89 : nullptr;
        for (u32 ch = 0; ch < 4; ++ch) {
            const u32 stream = anims != nullptr ? 0x80B900u | anims[ch].stream_low : 0;
            // Only the bank and high byte are compared. A started channel must point into the
            // 0x80B9 page, and an idle one must stay 0.
            EXPECT_EQ(rd24(w_pal_anim_ptr + 3 * ch) & 0xFFFF00, stream & 0xFFFF00) << ch;
        }
    }
}

TEST_F(AreaChangeTest, CarriedItemsStayHeldUpExceptThoseDropped) {
    struct Case {
        u8 item;
        bool kept;
        u16 anim;
    };
    // The player's update during the load shows the standing pose of the facing when nothing is held.
    const Case cases[] = {{0, false, 2}, {13, false, 2}, {15, false, 2}, {87, false, 2}, {5, true, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.item));
        wr8(w_item_carried, c.item);
        wr16(w_player_facing, 2);
        // 0x55 matches no expected animation, so the result shows the load's player update ran.
        wr16(w_player_anim, 0x55);
        wr16(w_player_flags, 0x0002);
        wr8(HELD_ITEM, 0);
        wr8(HELD_STATE, 0);
        load(MAP_NO_CLOCK);
        EXPECT_EQ(rd8(w_item_carried), c.kept ? c.item : 0);
        EXPECT_EQ(rd16(w_player_flags) & 0x0002, c.kept ? 0x0002 : 0);
        EXPECT_EQ(rd16(w_player_anim), c.anim);
        EXPECT_EQ(rd8(HELD_ITEM), c.kept ? c.item : 0);
        EXPECT_EQ(rd8(HELD_STATE), c.kept ? 2 : 0);
    }
}

TEST_F(AreaChangeTest, Bg2StartsAtTheCameraExceptOnMap38) {
    for (u8 map : {MAP_NO_CLOCK, MAP_BG2_HIGH}) {
        SCOPED_TRACE(int(map));
        // On the fixture's free 1024-pixel map this entry point moves the camera off 0, so the
        // checks below do not compare two zeros.
        wr16(w_entry_x, 600);
        wr16(w_entry_y, 520);
        load(map);
        EXPECT_NE(rd16(w_camera_y), 0);
        EXPECT_EQ(rd16(w_bg2_scroll_x), rd16(w_camera_x));
        // Map 38 alone starts BG2 at 0x0100 vertically; the horizontal scroll follows the camera
        // on both maps.
        EXPECT_EQ(rd16(w_bg2_scroll_y), map == MAP_BG2_HIGH ? 0x0100 : rd16(w_camera_y));
    }
}

}  // namespace
