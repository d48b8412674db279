// The field tools over the fixture's small field: what each tool leaves in the cells, the effect
// sprites, the stock and the stamina; the sweeps frame by frame; hits on big objects; seed bags in
// both modes; the can and the sprinkler.
#include <gtest/gtest.h>

#include "tests/farm/tool_fixture.h"

namespace {

TEST_F(ToolTest, EachFieldToolOnEachKindOfCell) {
    struct Case {
        const char* what;
        u8 tool, map, season, code, water;
        u8 after;      // the cell's code after the use
        u16 fx;        // the effect sprite, 0 none
        i32 cost;
        u8 water_after;
    };
    const Case cases[] = {
        {"sickle on weeds", TOOL_SICKLE, 0, 0, C_WEED, 0, C_WEED_CUT, 183, 2, 0},
        {"sickle on grown grass", TOOL_SICKLE, 0, 0, C_GRASS, 0, C_GRASS_CUT, 193, 2, 0},
        {"sickle in winter", TOOL_SICKLE, 0, 3, C_WEED, 0, C_WEED, 0, 2, 0},
        {"sickle on rock", TOOL_SICKLE, 0, 0, C_ROCK, 0, C_ROCK, 0, 2, 0},
        {"hoe", TOOL_HOE, 0, 2, C_PLAIN, 0, C_CUT, 0, 2, 0},
        {"hoe on weeds", TOOL_HOE, 0, 2, C_WEED, 0, C_WEED, 0, 2, 0},
        {"hammer on a stone", TOOL_HAMMER, 0, 0, C_STONE, 0, C_WEED_CUT, 200, 2, 0},
        {"hammer on a flat stone", TOOL_HAMMER, 0, 0, C_FLAT, 0, C_WEED_CUT, 0, 2, 0},
        {"gold hammer on a stone", TOOL_GOLD_HAMMER, 0, 0, C_STONE, 0, C_WEED_CUT, 200, 4, 0},
        {"gold ax on rock", TOOL_GOLD_AX, 0, 0, C_ROCK, 0, C_ROCK, 0, 8, 0},
        {"can on tilled soil", TOOL_WATERING_CAN, 0, 0, C_TILLED, 5, C_WET_DRAWN, 0, 2, 4},
        {"can on seeds", TOOL_WATERING_CAN, 0, 0, C_SEEDS, 5, C_WET_DRAWN, 0, 2, 4},
        {"can on rock: the water is spent", TOOL_WATERING_CAN, 0, 0, C_ROCK, 5, C_ROCK, 0, 2, 4},
        {"empty can", TOOL_WATERING_CAN, 0, 0, C_TILLED, 0, C_TILLED, 0, 2, 0},
        {"can at the well: filled, none spent", TOOL_WATERING_CAN, 0, 0, C_WELL, 0, C_WELL, 0, 2, 20},
        {"can off the farm: no cell to water, the water spent", TOOL_WATERING_CAN, 30, 0, C_TILLED, 5, C_TILLED, 0, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wr8(w_map_id, c.map);
        wr8(w_season, c.season);
        wr8(w_can_water, c.water);
        wr8(w_stamina, 90);
        wr8(w_object_slots, 0);
        wr16(w_fodder, 0);
        wr16(w_grass_found, 3);
        no_finds();
        put(0, 1, c.code);
        EXPECT_EQ(use(c.tool), 1u);
        EXPECT_EQ(at(0, 1), c.after);
        EXPECT_EQ(effect(), c.fx);
        EXPECT_EQ(stamina_spent(), c.cost);
        EXPECT_EQ(rd8(w_can_water), c.water_after);
        EXPECT_EQ(rd16(w_player_action), 0);
        const bool grass = c.code == C_GRASS && c.season != 3;
        EXPECT_EQ(rd16(w_fodder), grass ? 1 : 0);
        EXPECT_EQ(rd16(w_grass_found), grass ? 2 : 3);
    }
}

TEST_F(ToolTest, GoldSickleSweepsTheNineCellsOnePerFrame) {
    for (i32 dy = -1; dy <= 1; ++dy)
        for (i32 dx = -1; dx <= 1; ++dx) put(dx, dy, C_WEED);
    put(1, 1, C_ROCK);
    wr8(w_tool_hand, TOOL_GOLD_SICKLE);
    wr16(w_player_action, TOOL_ACTION_USE);
    for (u32 frame = 0; frame < 9; ++frame) {
        SCOPED_TRACE(frame);
        set_event(0, 0);
        tool_apply_effect(wram, &cpu);
        EXPECT_EQ(event(0), 0x0040);  // marked on every frame of the sweep
        EXPECT_EQ(rd16(w_player_action), frame < 8 ? TOOL_ACTION_USE : 0);
        EXPECT_EQ(stamina_spent(), frame < 8 ? 0 : 8);
    }
    EXPECT_EQ(rd8(w_tool_step), 0);
    for (i32 dy = -1; dy <= 1; ++dy)
        for (i32 dx = -1; dx <= 1; ++dx) EXPECT_EQ(at(dx, dy), dx == 1 && dy == 1 ? C_ROCK : C_WEED_CUT);

    // In winter the nine steps cut nothing and still cost 8.
    wr8(w_season, 3);
    put(0, 0, C_WEED);
    EXPECT_EQ(use(TOOL_GOLD_SICKLE), 9u);
    EXPECT_EQ(at(0, 0), C_WEED);
    EXPECT_EQ(stamina_spent(), 16);
}

TEST_F(ToolTest, GoldHoeTillsALineUntilTheFirstTileItCannotWork) {
    no_finds();
    for (i32 k = 1; k <= 8; ++k) put(k, 0, C_PLAIN);
    put(4, 0, C_ROCK);
    EXPECT_EQ(use(TOOL_GOLD_HOE, 2), 4u);  // three tiles, then the rock ends the use
    for (i32 k = 1; k <= 8; ++k) EXPECT_EQ(at(k, 0), k < 4 ? C_CUT : k == 4 ? C_ROCK : C_PLAIN) << k;
    EXPECT_EQ(stamina_spent(), 8);
    EXPECT_EQ(rd8(w_tool_step), 0);

    // A clear line: six tiles at most; a rock in front: ends at once, nothing tilled.
    put(4, 0, C_PLAIN);
    for (i32 k = 1; k <= 8; ++k) put(-k, 0, C_PLAIN);
    EXPECT_EQ(use(TOOL_GOLD_HOE, 3), 6u);
    for (i32 k = 1; k <= 8; ++k) EXPECT_EQ(at(-k, 0), k <= 6 ? C_CUT : C_PLAIN) << k;
    EXPECT_EQ(use(TOOL_GOLD_HOE, 1), 1u);
    EXPECT_EQ(stamina_spent(), 24);
}

TEST_F(ToolTest, BigObjectsTakeSixHitsCountedAcrossBothTools) {
    // A boulder below the player (cells 13 14 / 15 16) and a stump ahead on the right (9 10 / 11 12).
    const u8 boulder[4] = {13, 14, 15, 16}, stump[4] = {9, 10, 11, 12};
    auto place_objects = [&] {
        for (u32 k = 0; k < 4; ++k) {
            put(static_cast<i32>(k % 2), 1 + static_cast<i32>(k / 2), boulder[k]);
            put(1 + static_cast<i32>(k % 2), -1 + static_cast<i32>(k / 2), stump[k]);
        }
    };
    place_objects();
    for (u32 hit = 1; hit <= 5; ++hit) {
        SCOPED_TRACE(hit);
        wr8(w_object_slots, 0);
        use(hit <= 3 ? TOOL_HAMMER : TOOL_AX, hit <= 3 ? 0 : 2);
        EXPECT_EQ(effect(), 203);
        EXPECT_EQ(rd8(w_tool_hits), hit);
    }
    EXPECT_EQ(stamina_spent(), 10);
    EXPECT_EQ(at(0, 1), 13);
    // The sixth hit, with the hammer, breaks the boulder from its top-left cell.
    wr8(w_object_slots, 0);
    use(TOOL_HAMMER);
    EXPECT_EQ(rd8(w_tool_hits), 0);
    for (i32 k = 0; k < 4; ++k) EXPECT_EQ(at(k % 2, 1 + k / 2), C_BIG_CLEARED) << k;
    EXPECT_EQ(effect(), 201);
    EXPECT_EQ(rd16(w_object_slots + 12), PX + 8);  // at the object's middle
    EXPECT_EQ(rd16(w_object_slots + 14), PY + 16 + 8);
    EXPECT_EQ(stamina_spent(), 12);

    // The gold tools break at once from any cell; the ax splits off the farm as well, for lumber.
    struct Case {
        const char* what;
        u8 tool, map;
        u16 facing;
        u8 cleared;
        i32 cost;
        u16 lumber;
    };
    const Case cases[] = {
        {"gold hammer from the bottom-right cell", TOOL_GOLD_HAMMER, 0, 0, C_BIG_CLEARED, 4, 0},
        {"gold ax from the bottom-left cell", TOOL_GOLD_AX, 0, 2, C_BIG_CLEARED, 8, 6},
        {"gold ax off the farm", TOOL_GOLD_AX, 30, 2, C_BIG_CLEARED_OFF, 8, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place_objects();
        wr8(w_map_id, c.map);
        wr16(w_lumber, 0);
        wr8(w_stamina, 90);
        if (c.tool == TOOL_GOLD_HAMMER) {
            wr16(w_player_x, PX + 16);  // the boulder's bottom-right cell is below
            wr16(w_player_y, PY + 16);
            use(c.tool, c.facing);
            wr16(w_player_x, PX);
            wr16(w_player_y, PY);
            for (i32 k = 0; k < 4; ++k) EXPECT_EQ(at(k % 2, 1 + k / 2), c.cleared) << k;
        } else {
            use(c.tool, c.facing);  // the stump's bottom-left cell is to the right
            for (i32 k = 0; k < 4; ++k) EXPECT_EQ(at(1 + k % 2, -1 + k / 2), c.cleared) << k;
        }
        EXPECT_EQ(stamina_spent(), c.cost);
        EXPECT_EQ(rd16(w_lumber), c.lumber);
    }
}

TEST_F(ToolTest, SeedBagsSowTheAreaOrOneSeedAtATime) {
    // Without the option: one bag over nine frames, however many cells took seed.
    for (i32 dy = -1; dy <= 1; ++dy)
        for (i32 dx = -1; dx <= 1; ++dx) put(dx, dy, dx == 0 ? C_PLAIN : C_ROCK);
    put(1, 1, C_TILLED);
    wr8(w_season, 1);  // summer: corn's season
    wr8(w_seed_bags + 1, 2);
    EXPECT_EQ(use(TOOL_CORN_SEEDS), 9u);
    for (i32 dy = -1; dy <= 1; ++dy)
        for (i32 dx = -1; dx <= 1; ++dx)
            EXPECT_EQ(at(dx, dy), dx == 0 || (dx == 1 && dy == 1) ? C_CORN : C_ROCK) << dx << "," << dy;
    EXPECT_EQ(rd8(w_seed_bags + 1), 1);
    EXPECT_EQ(rd8(w_tool_hand), TOOL_CORN_SEEDS);
    EXPECT_EQ(stamina_spent(), 1);

    struct Case {
        const char* what;
        u8 tool, season, after;
        u16 grass;
    };
    const Case seasons[] = {
        {"potato in spring", TOOL_POTATO_SEEDS, 0, C_POTATO, 0},
        {"turnip in summer", TOOL_TURNIP_SEEDS, 1, C_DUD, 0},
        {"grass in summer", TOOL_GRASS_SEEDS, 1, C_GRASS_SOWN, 9},
        {"grass in fall", TOOL_GRASS_SEEDS, 2, C_DEAD_GRASS, 0},
    };
    for (const Case& c : seasons) {
        SCOPED_TRACE(c.what);
        for (i32 dy = -1; dy <= 1; ++dy)
            for (i32 dx = -1; dx <= 1; ++dx) put(dx, dy, C_PLAIN);
        wr8(w_season, c.season);
        wr16(w_grass_sown, 0);
        wr8(w_seed_bags + (c.tool == TOOL_GRASS_SEEDS ? 0 : c.tool - 4), 1);
        use(c.tool);
        EXPECT_EQ(at(-1, 1), c.after);
        EXPECT_EQ(rd16(w_grass_sown), c.grass);
        EXPECT_EQ(rd8(w_tool_hand), TOOL_NONE);  // the last bag
    }

    // With the option: a seed in front per use, nine to a bag; a cell that takes none costs nothing.
    enh_link.one_seed_on = 1;
    enh_link.seeds_used[1] = 7;
    put(0, 0, C_PLAIN);
    wr8(w_season, 1);
    wr8(w_seed_bags + 1, 1);
    wr8(w_stamina, 90);
    put(0, 1, C_ROCK);
    EXPECT_EQ(use(TOOL_CORN_SEEDS), 1u);
    EXPECT_EQ(enh_link.seeds_used[1], 7);
    EXPECT_EQ(stamina_spent(), 0);
    for (u8 used : {8, 0}) {
        put(0, 1, C_PLAIN);
        use(TOOL_CORN_SEEDS);
        EXPECT_EQ(at(0, 1), C_CORN);
        EXPECT_EQ(enh_link.seeds_used[1], used);
    }
    EXPECT_EQ(rd8(w_seed_bags + 1), 0);
    EXPECT_EQ(rd8(w_tool_hand), TOOL_NONE);
    EXPECT_EQ(stamina_spent(), 1);
    EXPECT_EQ(at(0, 0), C_PLAIN);  // only the cell in front
}

TEST_F(ToolTest, SprinklerWatersTheAreaWithTheSoundEachFrame) {
    for (i32 dy = -1; dy <= 1; ++dy)
        for (i32 dx = -1; dx <= 1; ++dx) put(dx, dy, C_TILLED);
    put(0, 0, C_SEEDS);
    put(1, 0, C_ROCK);
    const u8 before = sound_commands();
    EXPECT_EQ(use(TOOL_SPRINKLER), 9u);
    EXPECT_EQ(static_cast<u8>(sound_commands() - before), 9);
    EXPECT_EQ(rd16(w_sfx_request), 0x0700);  // effect 0, parameter 7
    for (i32 dy = -1; dy <= 1; ++dy)
        for (i32 dx = -1; dx <= 1; ++dx) EXPECT_EQ(at(dx, dy), dx == 1 && dy == 0 ? C_ROCK : C_WET_DRAWN);
    EXPECT_EQ(stamina_spent(), 8);
}

TEST_F(ToolTest, TheSoilsFindsAndMoney) {
    // The hoe's first chance is passed over (fall), the first money draw hits: 1 G and a find.
    wr8(w_season, 2);
    put(0, 1, C_PLAIN);
    seed({{16, true}});
    use(TOOL_HOE);
    EXPECT_EQ(rd24(w_money), 1u);
    EXPECT_TRUE(actor_in(15));
    EXPECT_EQ(rd16(w_actors + 64 * 15 + ACTOR_Y), PY + 16);
    EXPECT_EQ(event(1), 0x0200);

    // Spring: the first chance hits and the work ends there.
    wr8(w_season, 0);
    put(0, 1, C_PLAIN);
    wr8(w_spawn_timer, 99);
    seed({{32, true}});
    use(TOOL_HOE);
    EXPECT_TRUE(actor_in(17));
    EXPECT_EQ(rd8(w_spawn_timer), 0);
    EXPECT_EQ(event(0) & 0x1000, 0x1000);
    EXPECT_EQ(rd24(w_money), 1u);

    // The gold hoe's first chance, the draw at the edge of 1 in 32: the find, but the counter of
    // the find's script is left alone.
    wr8(w_actors + 64 * 17, 0);
    set_event(0, 0);
    put(0, 1, C_PLAIN);
    put(0, 2, C_ROCK);  // a line of one tile
    wr8(w_spawn_timer, 99);
    seed_byte(7);
    use(TOOL_GOLD_HOE);
    EXPECT_TRUE(actor_in(17));
    EXPECT_EQ(rd8(w_spawn_timer), 99);
    EXPECT_EQ(event(0) & 0x1000, 0x1000);

    // Fall: the first money draw misses, the second hits: 5 G and a find.
    wr8(w_season, 2);
    wr8(w_actors + 64 * 15, 0);
    set_event(1, 0);
    put(0, 1, C_PLAIN);
    seed({{16, false}, {16, true}});
    use(TOOL_HOE);
    EXPECT_EQ(rd24(w_money), 6u);
    EXPECT_TRUE(actor_in(15));
    EXPECT_EQ(event(1), 0x0200);

    // The money found today: the treasure draw, at the edge of 1 in 64, finds the first of the two
    // treasures.
    set_event(5, 0);
    put(0, 1, C_PLAIN);
    seed_byte(3);
    use(TOOL_HOE);
    EXPECT_TRUE(actor_in(16));
    EXPECT_EQ(event(1), 0x0300);
    EXPECT_EQ(event(5), 0x0800);
    EXPECT_EQ(rd24(w_money), 6u);

    // Summer sickle: the find, 2 happiness, once a day.
    wr8(w_season, 1);
    put(0, 1, C_WEED);
    seed({{16, true}});
    use(TOOL_SICKLE);
    EXPECT_TRUE(actor_in(18));
    EXPECT_EQ(rd16(w_happiness), 2);
    EXPECT_EQ(event(0) & 0x2000, 0x2000);
}

}  // namespace
