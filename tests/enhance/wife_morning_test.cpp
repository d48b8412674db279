// The wife's helping morning driven frame by frame over a synthetic farm: the quotas and the first
// task, the crops, the barn, a crop watered before she gets there, the house, the unseen work by the
// clock, the end of the morning at 11:00, and the feed she uses up.
#include <gtest/gtest.h>

#include "game/farm/tool.h"
#include "tests/enhance/wife_fixture.h"

namespace {

using WifeMorning = WifeTest;

TEST_F(WifeMorning, WithFewAnimalsSheWatersHalfTheCropsAndWalksHome) {
    animals(1, 1);
    for (i32 x = 8; x <= 11; ++x) tile(x, 23, CROP_DRY);
    wr16(w_fodder, 10);
    start_on_farm();
    EXPECT_EQ(w.task, WIFE_TASK_WATER_CROPS);
    EXPECT_EQ(w.crop_quota, 2);
    EXPECT_EQ(w.cow_quota, 0);
    EXPECT_EQ(actor16(ACTOR_X), 136);
    EXPECT_EQ(actor16(ACTOR_Y), 344);
    drive_until([&] { return w.task == WIFE_TASK_BACK_HOME && w.pos_y == 16 * 21 + 8 && w.path_len == 0; }, 400);
    EXPECT_EQ(w.crops_done, 2);
    EXPECT_EQ(tile_at(8, 23), 31);  // the nearest first, each after 65 frames of watering
    EXPECT_EQ(tile_at(9, 23), 31);
    EXPECT_EQ(tile_at(10, 23), CROP_DRY);
    EXPECT_EQ(tile_at(11, 23), CROP_DRY);
    EXPECT_EQ(w.pos_x, 16 * 9 + 8);
    EXPECT_EQ(w.pos_y, 16 * 21 + 8);
    EXPECT_EQ(actor16(ACTOR_X), w.pos_x);
    EXPECT_EQ(w.saved_x, w.pos_x);
    EXPECT_EQ(rd16(w_fodder), 10);
    EXPECT_EQ(w.left_house, 1);
}

TEST_F(WifeMorning, InTheBarnSheFeedsHalfTheCowsAndThePregnantOnesShareABit) {
    animals(6, 0);
    wr8(w_cows + 16 * 1, 0x49);  // cows 1 and 2 pregnant
    wr8(w_cows + 16 * 2, 0x49);
    wr16(w_fodder, 10);
    start_on_farm();
    ASSERT_EQ(w.task, WIFE_TASK_FEED_COWS);
    EXPECT_EQ(w.cow_quota, 3);
    drive_until([&] { return w.wait_timer > 0; }, 400);
    EXPECT_EQ(actor16(ACTOR_X), WIFE_HIDDEN);  // inside
    drive(149);
    EXPECT_EQ(rd16(w_cows_fed), 0);
    drive();
    EXPECT_EQ(rd16(w_cows_fed), 0x1009);  // cows 0 and 3, and bit 12 once for both pregnant cows
    EXPECT_EQ(rd16(w_fodder), 7);
    EXPECT_EQ(rd8(w_troughs_filled), 3);
    EXPECT_EQ(actor16(ACTOR_X), 16 * 20 + 8);  // out below the door
    EXPECT_EQ(actor16(ACTOR_Y), 16 * 21 + 24);
    EXPECT_EQ(w.task, WIFE_TASK_WATER_CROPS);
}

TEST_F(WifeMorning, ACropWateredBeforeSheArrivesIsSkippedForTheNext) {
    tile(8, 23, CROP_DRY);
    tile(12, 23, CROP_DRY);
    start_on_farm();
    ASSERT_EQ(w.crop_quota, 1);
    drive();
    ASSERT_EQ(w.target_x, 8);
    ASSERT_GT(w.path_len, 0);
    tile(8, 23, 31);  // the player waters it meanwhile
    drive_until([&] { return w.path_len == 0; }, 100);
    EXPECT_EQ(w.work_timer, 0);
    EXPECT_EQ(w.crops_done, 0);
    drive();
    EXPECT_EQ(w.target_x, 12);
    drive_until([&] { return w.crops_done == 1; }, 400);
    EXPECT_EQ(tile_at(12, 23), 31);
    EXPECT_EQ(w.task, WIFE_TASK_BACK_HOME);
}

TEST_F(WifeMorning, UnseenSheWorksOneUnitPerClockStepAndMovesOnWithoutFodder) {
    wr8(w_map_id, 10);
    animals(4, 4);
    wr16(w_fodder, 0);
    wr8(w_chicken_feed, 5);
    for (i32 i = 0; i < 60; ++i) store(i % 64, 10 + i / 64, CROP_DRY);
    drive(3);
    ASSERT_EQ(w.crop_quota, 30);
    for (u8 step = 1; step <= 15; ++step) {
        wr8(w_hour, static_cast<u8>(6 + step / 15));
        wr8(w_minute_step, static_cast<u8>(step % 15));
        drive(3);  // three frames on one clock step still make one unit
    }
    // 15 units: on to the hens (no fodder), two hens, on to the crops, eleven crop cells.
    EXPECT_EQ(rd16(w_fodder), 0);
    EXPECT_EQ(rd16(w_cows_fed), 0);
    EXPECT_EQ(rd16(w_feeders_full), 0x0003);
    EXPECT_EQ(rd8(w_chicken_feed), 3);
    EXPECT_EQ(rd8(w_feeders_filled), 2);
    EXPECT_EQ(w.crops_done, 11);
    u32 watered = 0;
    for (u32 i = 0; i < 4096; ++i) watered += rd8(w_farm_store + i) == 31 ? 1 : 0;
    EXPECT_EQ(watered, 11u);
    // The clock put back (a loaded state): no work until it moves on again.
    wr8(w_hour, 6);
    wr8(w_minute_step, 3);
    drive(3);
    EXPECT_EQ(w.crops_done, 11);
    wr8(w_minute_step, 4);
    drive();
    EXPECT_EQ(w.crops_done, 12);
}

TEST_F(WifeMorning, InTheHouseSheWalksToTheExitBelowHerAndVanishes) {
    wr8(w_map_id, 21);
    wr8(w_map_width_class, 1);
    for (u32 i = 0; i < 4096; ++i) wr8(w_map_tiles + i, 0);
    wr8(w_map_tiles + 7 + 16 * 12, EXIT);
    wife_spawn_actor(wram, 0, 120, 120);  // on (7, 7)
    settle();
    drive_until([&] { return w.left_house != 0; }, 200);
    EXPECT_EQ(w.pos_x, 16 * 7 + 8);
    EXPECT_EQ(w.pos_y, 16 * 11 + 8);  // the cell above the exit
    EXPECT_EQ(actor16(ACTOR_X), WIFE_HIDDEN);
    // While she helps outside, the house keeps her actor out of sight.
    wr16(WIFE_ACTOR + ACTOR_X, 100);
    wife_hide_indoor_actor(wram);
    EXPECT_EQ(actor16(ACTOR_X), WIFE_HIDDEN);
}

TEST_F(WifeMorning, At11SheLeavesHerTaskForHerChoreSpot) {
    struct Case {
        u16 married;
        u16 x, y;  // her actor at the end
    };
    for (const Case c : {Case{1, 360, 360}, Case{2, WIFE_HIDDEN, WIFE_HIDDEN}}) {
        SCOPED_TRACE(c.married);
        wife_reset();
        wr8(WIFE_ACTOR + ACTOR_IN_USE_FIELD, 0);
        wr16(w_event_word(6), c.married);
        wr8(w_hour, 6);
        for (i32 x = 8; x <= 11; ++x) tile(x, 23, CROP_DRY);
        start_on_farm();
        drive(10);
        ASSERT_EQ(w.task, WIFE_TASK_WATER_CROPS);
        wr8(w_hour, 11);
        drive_until([&] { return w.task == WIFE_TASK_DONE; }, 600);
        EXPECT_EQ(w.task, WIFE_TASK_DONE);
        EXPECT_EQ(actor16(ACTOR_X), c.x);
        EXPECT_EQ(actor16(ACTOR_Y), c.y);
        const i32 crops = w.crops_done;
        drive(100);  // done for the day
        EXPECT_EQ(w.crops_done, crops);
    }
}

TEST_F(WifeMorning, TheLastChickenFeedEmptiesTheFeedInHandAndBackpack) {
    struct Case {
        u8 feed, hand, bag;
        u8 hand_after, bag_after;
    };
    const Case cases[] = {
        {1, TOOL_CHICKEN_FEED, TOOL_CHICKEN_FEED, TOOL_NONE, TOOL_NONE},
        {1, TOOL_HOE, TOOL_CHICKEN_FEED, TOOL_HOE, TOOL_NONE},
        {2, TOOL_CHICKEN_FEED, TOOL_CHICKEN_FEED, TOOL_CHICKEN_FEED, TOOL_CHICKEN_FEED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feed);
        wr8(w_chicken_feed, c.feed);
        wr8(w_tool_hand, c.hand);
        wr8(w_tool_bag, c.bag);
        wife_feed_chicken(wram, 0);
        EXPECT_EQ(rd8(w_chicken_feed), c.feed - 1);
        EXPECT_EQ(rd8(w_tool_hand), c.hand_after);
        EXPECT_EQ(rd8(w_tool_bag), c.bag_after);
    }
}

}  // namespace
