// The story introduction and the attract demo on the real machine: the throw-away game they start
// from, the scripted actor of group 71 that picks the map and ends the scene, the demo's variants in
// turn, and the farm's field kept only when a demo ends on the farm.
#include <gtest/gtest.h>

#include "game/engine/frame.h"
#include "game/flow/scripted_scene.h"
#include "game/world/actor.h"
#include "tests/flow/area_fixture.h"
#include "tests/support/world_rom.h"

namespace {

constexpr u8 MAP_SCENE = 5, MAP_FARM = 1;
constexpr u32 VARIANT_SEEN = 0x7F8000;  // where a demo script writes its variant
constexpr u16 FARM_CELL = 100;
constexpr u32 FARM_CELL_AT = w_map_tiles + FARM_CELL;
constexpr u8 FARM_INITIAL = 0x33, FARM_TOUCHED = 0x77;

// Script instructions: the map to enter, a wait, a byte stored.
constexpr u8 OP_DESTINATION = 6, OP_WAIT = 19, OP_STORE_BYTE = 71;

class ScriptedSceneTest : public AreaTest {
protected:
    void add_rom() override {
        world = wrom_new(rom);
        field_scene(MAP_SCENE, 0, MROM_TRACK_A);
        field_scene(MAP_FARM, 0, MROM_TRACK_B);
        trom_cell(rom, TROM_TILES, FARM_CELL, FARM_INITIAL);
        // The introduction: map 5; after 3 frames word 3 bit 7 (which does not end it), after 2
        // more word 1 bit 2.
        wrom_script(world, SCENE_SCRIPT_GROUP, SCENE_INTRO_SCRIPT,
                    {OP_DESTINATION, MAP_SCENE, OP_WAIT, 3, 0, OP_STORE_BYTE, 0x60, 0x1F, 0x7F, 0x88, OP_WAIT, 2, 0,
                     OP_STORE_BYTE, 0x5C, 0x1F, 0x7F, 0x04, OP_WAIT, 0xFF, 0});
        // Demo variant v: writes v, enters map 5 and ends by word 1 bit 2 two frames on; variants
        // 0 and 1 enter the farm, touch its field and end by word 3 bit 7 (0) or word 1 bit 2 (1).
        for (u8 v = 0; v < SCENE_DEMO_PARAMS.size(); ++v) {
            const bool farm = v < 2;
            const u8 end_at = v == 0 ? 0x60 : 0x5C, end_value = v == 0 ? 0x88 : 0x04;
            wrom_script(world, SCENE_SCRIPT_GROUP, SCENE_DEMO_PARAMS[v],
                        {OP_STORE_BYTE, 0x00, 0x80, 0x7F, v, OP_DESTINATION, farm ? MAP_FARM : MAP_SCENE, OP_WAIT, 2, 0,
                         OP_STORE_BYTE, wrom_lo(FARM_CELL_AT), wrom_hi(FARM_CELL_AT), 0x7E, FARM_TOUCHED, OP_WAIT, 2, 0,
                         OP_STORE_BYTE, end_at, 0x1F, 0x7F, end_value, OP_WAIT, 0xFF, 0});
        }
    }
    // A game in the middle of an autumn afternoon, every flag word set, the title waiting.
    void mid_game() {
        wr8(w_season, 2);
        wr8(w_hour, 15);
        wr8(w_minute_step, 9);
        for (u32 k = 0; k < 16; ++k) wr16(w_event_word(k), 0xFFFF);
        wr8(w_map60_scene, 5);
        for (u32 i = 0; i < 5; ++i) wr8(w_seed_bags + i, 9);
        for (u32 i = 0; i < 4; ++i) wr8(w_tools_owned + i, 0xFF);
        wr8(w_tool_hand, 3);
        wr8(w_item_carried, 12);
        wr16(w_script_pad, 0x0080);
        for (u32 i = 0; i < 8; ++i) wr8(w_chickens + i, 0x11);
        wr8(w_title_state, 5);
        wr16(w_title_idle, 599);
    }
    // The scene's frames until the title's idle check is next.
    void run_to_title() { run_entries_until(SCENE_TITLE_RETURN_ADDRESS, 60); }
    void title_back() const {
        EXPECT_EQ(frame_next_address, SCENE_TITLE_RETURN_ADDRESS);
        EXPECT_EQ(rd8(w_title_state), SCENE_TITLE_RETURN_STATE);
        EXPECT_EQ(rd16(w_title_idle), 0);
        for (u32 i = 0; i < 8; ++i) EXPECT_EQ(rd8(w_chickens + i), 0) << i;
    }

    WorldRom world;
};

TEST_F(ScriptedSceneTest, TheIntroductionStartsASpringMorningAndEndsOnlyOnItsFlag) {
    mid_game();
    scene_intro_start(wram, &cpu);

    EXPECT_EQ(frame_next_address, SCENE_INTRO_FRAME_ADDRESS);
    EXPECT_EQ(rd8(w_map_id), MAP_SCENE);
    EXPECT_EQ(rd16(w_bg_map_image), area_first_word(MAP_SCENE));
    EXPECT_EQ(rd8(w_music_current), MROM_TRACK_A);
    EXPECT_EQ(rd8(w_inidisp), 0x0F);
    EXPECT_EQ(rd8(w_season), 0);
    EXPECT_EQ(rd8(w_hour), 6);
    EXPECT_EQ(rd8(w_minute_step), 0);
    EXPECT_EQ(rd8(w_clock_state), 0);  // the map's record does not start the clock
    EXPECT_EQ(rd8(w_title_state), 1);
    EXPECT_EQ((std::array<u8, 5>{rd8(w_seed_bags), rd8(w_seed_bags + 1), rd8(w_seed_bags + 2), rd8(w_seed_bags + 3),
                                 rd8(w_seed_bags + 4)}),
              (std::array<u8, 5>{1, 1, 1, 9, 1}));
    EXPECT_EQ(rd24(w_tools_owned), 0x00888Fu);
    EXPECT_EQ(rd8(w_tools_owned + 3), 0);
    EXPECT_EQ(rd8(w_tool_hand), 0);
    EXPECT_EQ(rd8(w_item_carried), 0);
    EXPECT_EQ(rd8(w_map60_scene), 0);
    EXPECT_EQ(rd16(w_event_word(3)), 0x0108);
    EXPECT_EQ(rd16(w_event_word(4)), 0xFFFF);
    for (u32 k = 5; k <= 15; ++k) EXPECT_EQ(rd16(w_event_word(k)), 0) << k;
    EXPECT_EQ(rd8(w_farm_store + FARM_CELL), FARM_INITIAL);
    EXPECT_EQ(rd8(actor_record(0) + ACTOR_IN_USE_FIELD), ACTOR_IN_USE);
    EXPECT_EQ(rd16(w_bg3_scroll_y), 0x0100);

    // Word 3 bit 7 does not end it; word 1 bit 2 a few frames later does.
    bool went_on = false;
    for (u32 i = 0; i < 20 && frame_next_address == SCENE_INTRO_FRAME_ADDRESS; ++i) {
        scene_intro_frame(wram, &cpu);
        if ((rd16(w_event_word(3)) & EVENT3_DEMO_OVER) && frame_next_address == SCENE_INTRO_FRAME_ADDRESS) went_on = true;
    }
    EXPECT_TRUE(went_on);
    title_back();
    EXPECT_EQ(rd8(w_event_word(3)), 0x88);
}

TEST_F(ScriptedSceneTest, DemoVariantsFollowEachOtherAndAValueAboveElevenPlaysTheFirst) {
    struct Case {
        u8 stored, played, next;
    };
    const Case cases[] = {{0, 0, 1}, {5, 5, 6}, {10, 10, 11}, {11, 11, 0}, {12, 0, 1}, {200, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.stored));
        mid_game();
        wr8(w_demo_scene, c.stored);
        wr8(VARIANT_SEEN, 0xEE);
        scene_demo_start(wram, &cpu);
        EXPECT_EQ(rd8(VARIANT_SEEN), c.played);
        EXPECT_EQ(rd8(w_demo_scene), c.next);
        EXPECT_EQ(frame_next_address, SCENE_DEMO_FRAME_ADDRESS);
        // The demo's game: grass and turnip seeds only, the scripted pad cleared, the map-60 scene
        // count kept.
        EXPECT_EQ((std::array<u8, 5>{rd8(w_seed_bags), rd8(w_seed_bags + 1), rd8(w_seed_bags + 2),
                                     rd8(w_seed_bags + 3), rd8(w_seed_bags + 4)}),
                  (std::array<u8, 5>{1, 9, 9, 9, 1}));
        EXPECT_EQ(rd16(w_script_pad), 0);
        EXPECT_EQ(rd8(w_map60_scene), 5);
        EXPECT_EQ(rd8(w_tools_owned + 1), 0xEC);
        EXPECT_EQ(rd8(w_hour), 6);
        EXPECT_EQ(rd8(w_season), 0);
        run_to_title();
        title_back();
    }
}

TEST_F(ScriptedSceneTest, ADemoEndingOnTheFarmKeepsTheFieldItMade) {
    struct Case {
        u8 variant;
        u8 map;
        u8 farm_cell;
    };
    // Variant 0 ends on the farm by word 3 bit 7, variant 1 there by word 1 bit 2, variant 2
    // elsewhere.
    const Case cases[] = {{0, MAP_FARM, FARM_TOUCHED}, {1, MAP_FARM, FARM_TOUCHED}, {2, MAP_SCENE, FARM_INITIAL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.variant));
        mid_game();
        wr8(w_demo_scene, c.variant);
        scene_demo_start(wram, &cpu);
        EXPECT_EQ(rd8(w_map_id), c.map);
        EXPECT_EQ(rd8(w_farm_store + FARM_CELL), FARM_INITIAL);
        run_to_title();
        title_back();
        EXPECT_EQ(rd8(w_farm_store + FARM_CELL), c.farm_cell);
    }
}

}  // namespace
