// Putting items down: shipping bins by map and hour, the crops' shipment counts, the incubator, the
// special places and their spots, troughs and feeding slots, the throw, ground items laid as tiles,
// and carried animals going back into the world.
#include <gtest/gtest.h>

#include "game/farm/animal.h"
#include "game/world/tile_seq.h"
#include "tests/farm/item_fixture.h"

namespace {

constexpr u8 PLAIN = 9, GROUND_ITEM = 13;
constexpr u32 SEQ_BIN_RECORDS = 0x8D8000;

// Fixture that adds three things to ItemTest: eight spot positions, three bin tile sequences, and
// a table entry for every tile code the cases here put ahead. All ROM writes come before
// ItemTest::SetUp is called.
class ItemPutTest : public ItemTest {
protected:
    // The object after its put-down animation: state 3, resting, the player standing again.
    void putting_down(u8 item) {
        object(0, HELD_IN_USE, 1, ITEM_STATE_PUT_DOWN, item);
        wr8(w_item_carried, item);
        player(PLAYER_ACT_STAND, PLAYER_FLAG_ACTIVE);
    }
    // The fallback of every put-down that finds no taker. The object is removed and shows its
    // thrown graphic, its word at offset 14 moves 32 pixels below ITEM_TEST_Y, and the hands are
    // emptied.
    void expect_thrown(u8 item) {
        EXPECT_EQ(state_of(0), ITEM_STATE_REMOVE);
        EXPECT_EQ(anim_of(0), item_test_anim(item, ITEM_GFX_THROWN));
        EXPECT_EQ(rd16(slot(0) + 14), ITEM_TEST_Y + 32);
        EXPECT_EQ(rd8(w_item_carried), 0);
    }
    // A spot put-down copies entry k of the position table into the object: x at offset 12 and y
    // at offset 14. The table is filled in SetUp, so spot 5 gives 1005 and 2005. The object also
    // takes animation 202 and is removed.
    void expect_spot(u16 k) {
        EXPECT_EQ(state_of(0), ITEM_STATE_REMOVE);
        EXPECT_EQ(anim_of(0), 202);
        EXPECT_EQ(rd16(slot(0) + 12), 1000 + k);
        EXPECT_EQ(rd16(slot(0) + 14), 2000 + k);
        EXPECT_EQ(rd8(w_item_carried), 0);
    }
    // Each spot entry is 4 bytes, x then y. The loop writes 1000+k and 2000+k, so every spot
    // position is distinct and expect_spot can tell which one was chosen.
    void SetUp() override {
        for (u16 k = 0; k < 8; ++k) {
            romb_put16(rom, ITEM_SPOT_POSITIONS + 4 * k, static_cast<u16>(1000 + k));
            romb_put16(rom, ITEM_SPOT_POSITIONS + 4 * k + 2, static_cast<u16>(2000 + k));
        }
        // Bin sequences 36..38 each draw one step and end.
        for (u16 n = 36; n <= 38; ++n) {
            const u32 at = SEQ_BIN_RECORDS + 16 * n;
            trom_seq(rom, n, at);
            trom_seq_end(rom, trom_seq_step(rom, at, 0, 0, 0, 1));
        }
        // Registers every tile code that appears ahead in the cases below, so each one has a table
        // entry to be looked up.
        for (u16 code : {1, 2, 7, 8, 50, 225, 195, 240, 242, 244, 247, 249, 250, 251, 252, 253, 230}) entry(static_cast<u8>(code));
        ItemTest::SetUp();
    }
};

TEST_F(ItemPutTest, ShippingBinsShipBeforeFiveAndHoldThePlayerUntilTheirSequenceEnds) {
    // PLAIN is worth 40 and item 10 is worth nothing. The worthless item shows that a bin refuses
    // it and the item is thrown instead.
    ship_value(PLAIN, 40);
    ship_value(10, 0);
    struct Case {
        const char* what;
        u8 map, hour, item, tile;
        u16 sequence;  // 0: not into a bin
        u32 shipped;
    };
    const Case cases[] = {
        {"the farm at 16", 2, 16, PLAIN, 242, 36, 40},
        {"the barn", 39, 10, PLAIN, 242, 37, 40},
        {"the coop", 40, 10, PLAIN, 242, 38, 40},
        {"at 17 into the bin, unshipped", 0, 17, PLAIN, 242, 36, 0},
        {"another map has no bins", 5, 10, PLAIN, 242, 0, 0},
        {"worth nothing: thrown", 0, 10, 10, 242, 0, 0},
        {"no bin ahead", 0, 10, PLAIN, 50, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // restart() clears the state left by the previous case, so each case starts with nothing
        // shipped.
        restart();
        wr8(w_map_id, c.map);
        wr8(w_hour, c.hour);
        put_ahead(2, 0, c.tile);
        putting_down(c.item);
        run();
        EXPECT_EQ(rd24(w_shipped_today), c.shipped);
        if (c.sequence == 0) {
            expect_thrown(c.item);
            continue;
        }
        // A bin put-down ends the object at once, points the tile sequence at the bin's record,
        // and takes ACTIVE from the player, so the player cannot act during the sequence.
        EXPECT_EQ(state_of(0), ITEM_STATE_END);
        EXPECT_EQ(rd24(w_tile_seq_ptr), SEQ_BIN_RECORDS + 16u * c.sequence);
        EXPECT_EQ(rd16(w_player_flags) & PLAYER_FLAG_ACTIVE, 0);
        EXPECT_EQ(rd8(w_item_carried), 0);
        // The object waits for the sequence, then ends and gives the control back.
        object(0, HELD_IN_USE, 1, ITEM_STATE_END, c.item);
        // While w_tile_seq_ptr is non-zero, the ended object stays in use and keeps waiting.
        run();
        EXPECT_TRUE(in_use(0));
        // Clearing the pointer stands in for the sequence finishing. On the next run the object
        // frees its slot and gives ACTIVE back.
        wr24(w_tile_seq_ptr, 0);
        run();
        EXPECT_FALSE(in_use(0));
        EXPECT_NE(rd16(w_player_flags) & PLAYER_FLAG_ACTIVE, 0);
    }
}

TEST_F(ItemPutTest, ShippedCropsCountInTheirOwnWords) {
    // Every id from ITEM_CORN to ITEM_TURNIP is worth 10. The ten crops put into the bin below
    // therefore ship 100 in total.
    for (u8 crop = ITEM_CORN; crop <= ITEM_TURNIP; ++crop) ship_value(crop, 10);
    restart();
    put_ahead(2, 0, 242);
    // One corn, two tomatoes, three potatoes, four turnips: the words are corn, tomato, turnip, potato.
    for (u8 crop : {ITEM_CORN, ITEM_TOMATO, ITEM_TOMATO, ITEM_POTATO, ITEM_POTATO, ITEM_POTATO, ITEM_TURNIP,
                    ITEM_TURNIP, ITEM_TURNIP, ITEM_TURNIP}) {
        putting_down(crop);
        run();
    }
    // The counts do not follow the id order: word 2 holds the two tomatoes, word 4 the four
    // turnips and word 6 the three potatoes.
    EXPECT_EQ(rd16(w_kind_counts + 0), 1);
    EXPECT_EQ(rd16(w_kind_counts + 2), 2);
    EXPECT_EQ(rd16(w_kind_counts + 4), 4);
    EXPECT_EQ(rd16(w_kind_counts + 6), 3);
    EXPECT_EQ(rd24(w_shipped_today), 100u);
    // Thrown instead: not counted.
    put_ahead(2, 0, 50);
    putting_down(ITEM_CORN);
    run();
    EXPECT_EQ(rd16(w_kind_counts + 0), 1);
}

TEST_F(ItemPutTest, AnEggGoesIntoAFreeIncubator) {
    restart();
    wr8(w_map_id, MAP_COOP);
    // Tile 247 ahead on the coop map is where an egg is taken. The other checks below are what
    // taking it changes: actor 20, chicken record 0, the incubating bit, one cell and the
    // happiness word.
    put_ahead(1, 0, 247);
    putting_down(ITEM_EGG);
    run();
    EXPECT_FALSE(in_use(0));
    EXPECT_EQ(rd8(w_item_carried), 0);
    EXPECT_EQ(rd8(actor_record(20) + ACTOR_IN_USE_FIELD), 3);
    EXPECT_EQ(rd16(actor_record(20) + ACTOR_Y), ITEM_TEST_Y + 16);
    EXPECT_NE(rd8(w_chickens), 0);  // record 0 taken by the egg
    EXPECT_NE(rd16(w_event_word(10)) & EVENT10_INCUBATING, 0);
    EXPECT_EQ(cell(224, 176), 161);
    EXPECT_EQ(rd16(w_happiness), 5);
    // A busy incubator takes nothing: the second egg is thrown.
    putting_down(ITEM_EGG);
    run();
    expect_thrown(ITEM_EGG);
    EXPECT_EQ(rd16(w_happiness), 5);
}

TEST_F(ItemPutTest, SpecialPlacesSendItemsToTheirSpots) {
    struct Case {
        const char* what;
        u8 map, item, hour, code;
        int spot;  // -1 thrown
        bool event;
    };
    // On the farm maps (0, 1, 3) codes 240, 249 and 253 lead to spots 0, 1 and 5. On the village
    // maps (16, 18, 20) codes 244 and 240 lead to spots 7 and 6. A code from the other group is
    // thrown, and so is anything on map 30.
    const Case cases[] = {
        {"farm 240", 0, PLAIN, 10, 240, 0, false},
        {"farm 249", 3, PLAIN, 10, 249, 1, false},
        {"farm 253", 1, PLAIN, 10, 253, 5, false},
        {"farm, another code", 0, PLAIN, 10, 244, -1, false},
        {"village 244", 16, PLAIN, 10, 244, 7, false},
        {"village 240", 20, PLAIN, 10, 240, 6, false},
        {"village 240 with item 7 before five starts the event", 18, 7, 16, 240, 6, true},
        {"item 7 at 17: only the spot", 18, 7, 17, 240, 6, false},
        {"village, another code", 16, PLAIN, 10, 249, -1, false},
        {"another map", 30, PLAIN, 10, 240, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        wr8(w_map_id, c.map);
        wr8(w_hour, c.hour);
        put_ahead(1, 6, c.code);
        putting_down(c.item);
        run();
        if (c.spot < 0) expect_thrown(c.item);
        else expect_spot(static_cast<u16>(c.spot));
        // Only item 7 at code 240 before hour 17 takes actor 0 and sets EVENT6_SPOT_EVENT. In
        // every other case both stay clear.
        EXPECT_EQ(rd8(actor_record(0) + ACTOR_IN_USE_FIELD) != 0, c.event);
        EXPECT_EQ((rd16(w_event_word(6)) & EVENT6_SPOT_EVENT) != 0, c.event);
        if (c.event) {
            // Once only.
            wr8(actor_record(0) + ACTOR_IN_USE_FIELD, 0);
            putting_down(c.item);
            run();
            EXPECT_EQ(rd8(actor_record(0) + ACTOR_IN_USE_FIELD), 0);
        }
    }
}

TEST_F(ItemPutTest, FodderFillsTroughsAndFeedingSlots) {
    // The feed-slot table starts at code 226, so code 230 reads entry 4. Its bit 0x0010 is ORed
    // into the fed mask, and the 0x0001 seeded below becomes 0x0011.
    romb_put16(rom, FEED_SLOT_BITS + 2 * (230 - 226), 0x0010);
    // Fodder lays tile 6, which draws metatile 88. This is the value the cell 22 pixels below
    // ITEM_TEST_Y must show.
    laid_tile(ITEM_FODDER, 6);
    metatile(6, 88);
    struct Case {
        const char* what;
        u8 map, code;
        u32 count, mask;
        bool laid;
    };
    const Case cases[] = {
        {"a barn trough", MAP_BARN, 230, w_troughs_filled, w_cows_fed, true},
        {"a coop feeding slot", MAP_COOP, 230, w_feeders_filled, w_feeders_full, true},
        {"the barn, no trough", MAP_BARN, 50, w_troughs_filled, w_cows_fed, false},
        {"another map", 5, 230, w_troughs_filled, w_cows_fed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        wr8(w_map_id, c.map);
        // Starting the counter at 2 and the mask at 0x0001 shows that a fill adds 1 and ORs in the
        // slot's bit. Neither value is overwritten.
        wr8(c.count, 2);
        wr16(c.mask, 0x0001);
        put_ahead(1, 6, c.code);
        putting_down(ITEM_FODDER);
        run();
        EXPECT_EQ(rd8(w_item_carried), 0);
        EXPECT_EQ(rd8(c.count), c.laid ? 3 : 2);
        EXPECT_EQ(rd16(c.mask), c.laid ? 0x0011 : 0x0001);
        if (c.laid) {
            EXPECT_FALSE(in_use(0));
            EXPECT_EQ(cell(ITEM_TEST_X, ITEM_TEST_Y + 22), 88);
        } else {
            expect_thrown(ITEM_FODDER);
        }
    }
}

TEST_F(ItemPutTest, GroundItemsGoDownOnlyWhereTheyCanLie) {
    laid_tile(GROUND_ITEM, 6);
    metatile(6, 88);
    struct Case {
        const char* what;
        u8 code;
        bool actor;
        bool goes_down;
    };
    const Case cases[] = {
        {"open ground", 7, false, true},
        {"a farm spot", 251, false, true},
        {"a wall", 50, false, false},
        {"a person ahead", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        put_ahead(1, 6, c.code);
        if (c.actor) actor_at(5, ITEM_TEST_X, ITEM_TEST_Y + 16);
        // The item is carried while the player asks to put it down. Whether it goes down shows in
        // the object state and the player action, not in the world.
        holding(GROUND_ITEM, ITEM_STATE_CARRY, PLAYER_ACT_PUT_DOWN);
        run();
        // A refused put-down leaves the object carried and sets the player back to standing. An
        // accepted one moves the object to PUT_DOWN and keeps the put-down action.
        EXPECT_EQ(state_of(0), c.goes_down ? ITEM_STATE_PUT_DOWN : ITEM_STATE_CARRY);
        EXPECT_EQ(rd16(w_player_action), c.goes_down ? PLAYER_ACT_PUT_DOWN : PLAYER_ACT_STAND);
    }
    // Down: laid as its tile on open ground, sent to a spot from a special place.
    restart();
    // Code 2 ahead counts as open ground. The ground item is laid as metatile 88, and the object
    // frees its slot.
    put_ahead(1, 6, 2);
    putting_down(GROUND_ITEM);
    run();
    EXPECT_FALSE(in_use(0));
    EXPECT_EQ(cell(ITEM_TEST_X, ITEM_TEST_Y + 22), 88);
    EXPECT_EQ(rd8(w_item_carried), 0);
    // Code 252 is a special place on the default farm map, so lumber goes to spot 4 instead of
    // being laid.
    put_ahead(1, 6, 252);
    putting_down(ITEM_LUMBER);
    run();
    expect_spot(4);
    // The place has changed under it: it stays in state 3 and the player stands.
    put_ahead(1, 6, 50);
    putting_down(GROUND_ITEM);
    // Sets the action back to put-down after putting_down() has made the player stand. This way
    // the reset to standing below can only come from this run.
    player(PLAYER_ACT_PUT_DOWN);
    run();
    EXPECT_EQ(state_of(0), ITEM_STATE_PUT_DOWN);
    EXPECT_EQ(rd16(w_player_action), PLAYER_ACT_STAND);
}

TEST_F(ItemPutTest, AnAnimalNeedsThreeFreePointsAhead) {
    entry(60, 0, 0x01);  // blocking
    struct Case {
        const char* what;
        u8 near, middle, far;  // codes at 7 pixels, 1 tile + 10 and 1 tile ahead
        bool goes_down;
    };
    const Case cases[] = {
        {"all free", 1, 1, 1, true},
        {"a code from 208 up", 1, 1, 240, true},
        {"the near point blocked", 60, 1, 1, false},
        {"the middle point blocked", 1, 60, 1, false},
        {"the far point blocked", 1, 1, 60, false},
        {"no match at a point", 1, 255, 1, false},
        {"the last point 225", 1, 1, 225, false},
        {"the last point an exit", 1, 1, 195, false},
    };
    // Code 255 gets a plain entry so that it exists in the table. Its case still fails, which
    // shows the point check needs more than a table entry.
    entry(255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // At y 200 the three points fall in three cells: 207, 226 and 216.
        put_cell(ITEM_TEST_X, ITEM_TEST_Y + 7, c.near);
        put_cell(ITEM_TEST_X, ITEM_TEST_Y + 26, c.middle);
        put_cell(ITEM_TEST_X, ITEM_TEST_Y + 16, c.far);
        // All three probe cells must be free for the hen to go down. Code 240 passes at the far
        // point, but 225 and 195 fail there, like the blocking code 60 at any point.
        holding(ITEM_HEN, ITEM_STATE_CARRY, PLAYER_ACT_PUT_DOWN);
        run();
        EXPECT_EQ(state_of(0), c.goes_down ? ITEM_STATE_PUT_DOWN : ITEM_STATE_CARRY);
        EXPECT_EQ(rd16(w_player_action), c.goes_down ? PLAYER_ACT_PUT_DOWN : PLAYER_ACT_STAND);
    }
}

TEST_F(ItemPutTest, AChickenGoesBackIntoItsRecordAndTheWorld) {
    restart();
    wr8(w_map_id, 2);
    // Chicken records are 8 bytes each, so record 3 starts at w_chickens + 24. The carried actor
    // is numbered 36 plus the record index, which gives actor 39.
    wr8(w_chickens + 8 * 3, CHICKEN_FLAG_HEN | CHICKEN_FLAG_CARRIED);
    wr8(w_carried_actor, 36 + 3);
    // The release position is read from w_front_x and w_front_y. It is not read from the object's
    // own position.
    wr16(w_front_x, ITEM_TEST_X);  // where the carry's probes left it
    wr16(w_front_y, ITEM_TEST_Y + 16);
    putting_down(ITEM_HEN);
    run();
    EXPECT_FALSE(in_use(0));
    EXPECT_EQ(rd8(w_item_carried), 0);
    // The release clears CHICKEN_FLAG_CARRIED, writes the map id (2) at byte 1 and the front y at
    // byte 6, and puts actor 39 back in use at the same y.
    EXPECT_EQ(rd8(w_chickens + 8 * 3), CHICKEN_FLAG_HEN);
    EXPECT_EQ(rd8(w_chickens + 8 * 3 + 1), 2);
    EXPECT_EQ(rd16(w_chickens + 8 * 3 + 6), ITEM_TEST_Y + 16);
    EXPECT_EQ(rd8(actor_record(39) + ACTOR_IN_USE_FIELD), 1);
    EXPECT_EQ(rd16(actor_record(39) + ACTOR_Y), ITEM_TEST_Y + 16);
    // A chicken item whose carried actor is no chicken's slot touches no record: it only leaves
    // the hands (actor 5 keeps what it is).
    restart();
    // Actor 5 is below 36, so under this numbering it matches no chicken record. Its x stays 10,
    // and no record's map byte is written.
    actor_at(5, 10, 10);
    wr8(w_carried_actor, 5);
    putting_down(ITEM_CHICK);
    run();
    EXPECT_FALSE(in_use(0));
    EXPECT_EQ(rd8(w_item_carried), 0);
    EXPECT_EQ(rd16(actor_record(5) + ACTOR_X), 10);
    for (u32 k = 0; k < 13; ++k) EXPECT_EQ(rd8(w_chickens + 8 * k + 1), 0);
}

}  // namespace
