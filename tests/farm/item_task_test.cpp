// The item task and the states that do not depend on where an item goes: which slots run, the
// graphics of an id (none beyond the table), lifting, the eat question, carrying through a jump,
// handing over, and selling at the sale spot.
#include <algorithm>

#include <gtest/gtest.h>

#include "enhance/link.h"
#include "game/flow/modes.h"
#include "tests/farm/item_fixture.h"

namespace {

// PLAIN is the ordinary item used throughout these cases, and EDIBLE is the one given an eat
// record. SHIPPED_MARK is a WRAM word whose bit 0 the task clears after each dispatch, so 3 reads
// back as 2.
constexpr u8 PLAIN = 9, EDIBLE = 3;
constexpr u32 SHIPPED_MARK = 0x7F1F5E;

TEST_F(ItemTest, TaskRunsRestingObjectsAndWritesThemBack) {
    restart();
    struct Case {
        const char* what;
        u8 flags, aux, item, step;
        bool dispatched, ran, written_back, stays_in_use, released;
    };
    // Flag bit 2 (value 4) lets an object run while its step byte shows its animation playing. Aux
    // 0 blocks both running and write-back even with flags 3. Aux 2 only writes back. Step 0xFD
    // releases the sprite, and the slot is freed only when flag bit 1 (value 2) is set.
    const Case cases[] = {
        {"resting: run and written back", 1, 1, PLAIN, 0xFF, true, true, true, true, false},
        {"playing without bit 2: skipped", 1, 1, PLAIN, 5, false, false, false, true, false},
        {"playing with bit 2: run", 5, 1, PLAIN, 5, true, true, true, true, false},
        {"an effect object: never run nor written back", 3, 0, PLAIN, 0xFF, false, false, false, true, false},
        {"aux 2: written back without a run", 1, 2, PLAIN, 0xFF, false, false, true, true, false},
        {"ended with bit 1: released, run once, slot freed", 3, 1, PLAIN, 0xFD, true, true, true, false, true},
        {"ended without bit 1: released, run, slot kept", 1, 1, PLAIN, 0xFD, true, true, true, true, true},
        {"an id beyond 90 runs nothing", 1, 1, 91, 0xFF, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object(3, c.flags, c.aux, ITEM_STATE_NEW, c.item, c.step);
        // The word at slot offset 12 is copied to sprite offset 8 on write-back. Seeding 123 and 0
        // shows whether that copy happened.
        wr16(slot(3) + 12, 123);
        wr16(sprite(3) + 8, 0);
        wr16(SHIPPED_MARK, 0x0003);
        item_task(wram, &cpu);
        // An id above 90 is still dispatched and clears the mark, but no state code runs. The
        // object stays NEW and keeps animation 7.
        EXPECT_EQ(state_of(3), c.ran ? ITEM_STATE_CARRY : ITEM_STATE_NEW);
        // A run changes the wanted animation, and the sprite is given it on the same frame.
        EXPECT_EQ(anim_of(3), c.ran ? item_test_anim(c.item, ITEM_GFX_CARRIED) : 7);
        EXPECT_EQ(rd16(slot(3) + 8), anim_of(3));
        EXPECT_EQ(rd16(sprite(3) + 8), c.written_back ? 123 : 0);
        EXPECT_EQ(in_use(3), c.stays_in_use);
        EXPECT_EQ(rd16(sprite(3)) == 0, c.released);
        EXPECT_EQ(rd8(slot(3) + 1), c.aux);
        // The shipped mark is cleared after every dispatch, and only then.
        EXPECT_EQ(rd16(SHIPPED_MARK), c.dispatched ? 0x0002 : 0x0003);
    }
}

TEST_F(ItemTest, GraphicsComeFromTheItemsListAndNeverFromBeyondIt) {
    // A pointer lies right after the table, where id 91 would read it.
    romb_put24(rom, ITEM_GFX_LISTS + 3 * 91, ITEM_TEST_LISTS);
    restart();
    struct Case {
        u8 item;
        u16 variant, anim, attr;
    };
    const Case cases[] = {
        {5, 3, item_test_anim(5, 3), 3 << 6},
        {90, 11, item_test_anim(90, 11), 11 << 6},
        {0, 1, 0x1234, 0x5678},
        {91, 1, 0x1234, 0x5678},
        {255, 1, 0x1234, 0x5678},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Seeding 0x1234 and 0x5678 shows that ids 0, 91 and 255 leave both words untouched.
        wr16(HELD_ANIM, 0x1234);
        wr16(HELD_SPRITE_FLAGS, 0x5678);
        wr8(HELD_ITEM, c.item);
        // The variant is passed in Y. The sprite attribute is the variant shifted left by 6, so 3
        // gives 0xC0 and 11 gives 0x2C0.
        cpu.y = c.variant;
        item_load_graphics(wram, &cpu);
        EXPECT_EQ(rd16(HELD_ANIM), c.anim);
        EXPECT_EQ(rd16(HELD_SPRITE_FLAGS), c.attr);
    }
}

TEST_F(ItemTest, LiftingStartsAnObjectAndRedrawsWhereTheItemLay) {
    // The lift table gives PLAIN tile code 60, and entry 60 draws metatile 5, which is 77. The 77
    // found in a cell is what shows the redraw and where it happened.
    romb_put8(rom, ITEM_LIFT_TILE + PLAIN, 60);
    romb_put8(rom, ITEM_LIFT_SOUND + PLAIN, 1);
    entry(60, 5);
    metatile(5, 77);
    restart();
    struct Case {
        const char* what;
        bool crops, bag;
        u16 drawn_at;  // pixels ahead, 0 = nothing drawn
    };
    const Case cases[] = {
        {"16 pixels ahead", false, false, 16},
        {"walking through crops: 7 pixels ahead", true, false, 7},
        {"out of the crop bag: nothing drawn, no sound", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        enh_link.walk_through_crops_on = c.crops;
        enh_link.bag_item_handed = c.bag;
        wr8(w_item_carried, PLAIN);
        place(ITEM_TEST_X, ITEM_TEST_Y, 0);
        item_lift_carried(wram, &cpu);
        EXPECT_EQ(rd8(slot(0)), HELD_IN_USE);
        EXPECT_EQ(rd8(slot(0) + 1), 1);
        EXPECT_EQ(state_of(0), ITEM_STATE_NEW);
        EXPECT_EQ(rd8(slot(0) + 3), PLAIN);
        EXPECT_EQ(anim_of(0), item_test_anim(PLAIN, ITEM_GFX_LIFT));
        EXPECT_EQ(rd16(slot(0) + 14), ITEM_TEST_Y + 2);
        // Lifting clears bag_item_handed in every case, including the bag case that skips the
        // redraw and the sound.
        EXPECT_EQ(enh_link.bag_item_handed, 0u);
        EXPECT_EQ(cell(ITEM_TEST_X, ITEM_TEST_Y + 16), c.drawn_at == 16 ? 77 : 0);
        EXPECT_EQ(cell(ITEM_TEST_X, ITEM_TEST_Y + 7), c.drawn_at == 7 ? 77 : 0);
        EXPECT_EQ(rd8(w_sfx_request), c.drawn_at ? 8 : 0);
    }
    // All ten slots taken: no object, the hands still hold the id.
    restart();
    // With all ten slots holding id 20, a lift must touch none of them, and the hands keep PLAIN.
    for (u32 k = 0; k < 10; ++k) object(k, HELD_IN_USE, 1, ITEM_STATE_CARRY, 20);
    wr8(w_item_carried, PLAIN);
    item_lift_carried(wram, &cpu);
    for (u32 k = 0; k < 10; ++k) EXPECT_EQ(rd8(slot(k) + 3), 20);
    EXPECT_EQ(rd8(w_item_carried), PLAIN);
}

TEST_F(ItemTest, TheEatQuestionEatsOrKeepsTheItem) {
    // Eat records are 3 bytes, indexed by item id minus 1: a message word, then a signed stamina
    // byte at offset 2.
    romb_put16(rom, ITEM_EAT_RECORDS + 3 * (EDIBLE - 1), 500);
    struct Case {
        const char* what;
        u8 answer;
        i8 stamina;
        u8 want_stamina;
    };
    const Case cases[] = {
        {"eaten: a gain", 0, 10, 90},
        {"eaten: a loss", 0, -5, 75},
        {"kept", 1, 10, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stamina byte is written as a signed value. Eating adds it to 80, giving 90 for +10
        // and 75 for -5, and declining leaves 80.
        romb_put8(rom, ITEM_EAT_RECORDS + 3 * (EDIBLE - 1) + 2, static_cast<u8>(c.stamina));
        restart();
        wr8(w_stamina_max, 100);
        wr8(w_stamina, 80);
        holding(EDIBLE, ITEM_STATE_NEW, PLAYER_ACT_STAND);
        run();
        EXPECT_EQ(state_of(0), ITEM_STATE_EAT);
        EXPECT_EQ(rd8(w_mode), MODE_MESSAGE);
        EXPECT_EQ(rd16(w_msg_id), 500);
        // While w_mode still reads MODE_MESSAGE, the object keeps waiting in the eat state.
        run();  // the question is still open
        EXPECT_EQ(state_of(0), ITEM_STATE_EAT);
        // Mode 1 together with an answer byte ends the question. Answer 0 eats, and any other
        // answer here keeps the item.
        wr8(w_mode, 1);
        wr8(w_msg_answer, c.answer);
        run();
        EXPECT_EQ(rd8(w_stamina), c.want_stamina);
        if (c.answer == 0) {
            EXPECT_FALSE(in_use(0));
            EXPECT_EQ(rd8(w_item_carried), 0);
            EXPECT_EQ(rd16(w_player_action), PLAYER_ACT_EAT);
            EXPECT_EQ(rd16(w_player_flags) & PLAYER_FLAG_HOLDING, 0);
        } else {
            EXPECT_EQ(state_of(0), ITEM_STATE_CARRY);
            EXPECT_EQ(rd8(w_item_carried), EDIBLE);
            EXPECT_EQ(rd16(w_player_action), PLAYER_ACT_STAND);
            EXPECT_NE(rd16(w_player_flags) & PLAYER_FLAG_HOLDING, 0);
        }
    }
}

TEST_F(ItemTest, AJumpShowsItsOwnAnimationUntilItRests) {
    restart();
    holding(PLAIN, ITEM_STATE_CARRY, PLAYER_ACT_JUMP);
    run();
    EXPECT_EQ(anim_of(0), item_test_anim(PLAIN, ITEM_GFX_JUMP));
    // HELD_RUN_ALWAYS lets the task run the object while its sprite animation plays, so the jump
    // can be watched until it ends.
    EXPECT_NE(rd8(slot(0)) & HELD_RUN_ALWAYS, 0);
    // A non-zero byte at sprite offset 18 marks the animation as still playing. The object keeps
    // the jump graphic until it comes to rest.
    wr8(sprite(0) + 18, 4);  // still playing: the object runs, and waits
    item_task(wram, &cpu);
    EXPECT_EQ(anim_of(0), item_test_anim(PLAIN, ITEM_GFX_JUMP));
    run();
    EXPECT_EQ(anim_of(0), item_test_anim(PLAIN, ITEM_GFX_CARRIED));
    EXPECT_EQ(rd8(slot(0)) & HELD_RUN_ALWAYS, 0);
}

TEST_F(ItemTest, AHandOverShipsOnlyBeforeFiveOnShippingDays) {
    ship_value(PLAIN, 30);
    ship_value(10, 0);
    struct Case {
        const char* what;
        u8 item;
        u16 event1;
        u8 hour;
        u32 shipped;
    };
    const Case cases[] = {
        {"shipped at 16", PLAIN, EVENT1_HANDOVER_SHIPS, 16, 30},
        {"not at 17", PLAIN, EVENT1_HANDOVER_SHIPS, 17, 0},
        {"not without the day's bit", PLAIN, 0, 10, 0},
        {"not an item worth nothing", 10, EVENT1_HANDOVER_SHIPS, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        wr16(w_event_word(1), c.event1);
        wr8(w_hour, c.hour);
        // A person standing 16 pixels ahead turns the put-down into a hand-over, which drops the
        // item at that y.
        actor_at(5, ITEM_TEST_X, ITEM_TEST_Y + 16);
        holding(c.item, ITEM_STATE_CARRY, PLAYER_ACT_PUT_DOWN);
        run();
        EXPECT_EQ(state_of(0), ITEM_STATE_DROP);
        EXPECT_EQ(anim_of(0), item_test_anim(c.item, ITEM_GFX_SHOWN));
        EXPECT_EQ(rd16(slot(0) + 14), ITEM_TEST_Y + 16);
        EXPECT_EQ(rd24(w_shipped_today), c.shipped);
        // EVENT1_HANDOVER_SHIPPED is set exactly when something was shipped. It takes the day's
        // bit, an hour before 17 and a non-zero value.
        EXPECT_EQ((rd16(w_event_word(1)) & EVENT1_HANDOVER_SHIPPED) != 0, c.shipped != 0);
        run();
        EXPECT_FALSE(in_use(0));
        EXPECT_EQ(rd8(w_item_carried), 0);
        EXPECT_EQ(rd16(w_player_flags) & PLAYER_FLAG_HOLDING, 0);
    }
}

TEST_F(ItemTest, TheSaleSpotOffersOnlyOnMarketMornings) {
    // Sale records are 3 bytes indexed by the item id itself, not id minus 1. A zero message word
    // (item 10) means the item is not for sale.
    romb_put16(rom, ITEM_SALE_RECORDS + 3 * PLAIN, 800);
    romb_put16(rom, ITEM_SALE_RECORDS + 3 * 10, 0);
    entry(240);
    entry(241);
    struct Case {
        const char* what;
        u8 map, weekday, hour, item, tile;
        u16 state_flags;
        bool offered;
    };
    // An offer needs map 4 or 7, weekday count 0, an hour before 17, no state-flag bit 0x0002,
    // tile 240 and a sale message. A failing case falls back to an ordinary put-down.
    const Case cases[] = {
        {"offered", 4, 0, 16, PLAIN, 240, 0, true},
        {"map 7", 7, 0, 10, PLAIN, 240, 0, true},
        {"map 8", 8, 0, 10, PLAIN, 240, 0, false},
        {"map 3", 3, 0, 10, PLAIN, 240, 0, false},
        {"another weekday", 4, 1, 10, PLAIN, 240, 0, false},
        {"at 17", 4, 0, 17, PLAIN, 240, 0, false},
        {"rain", 4, 0, 10, PLAIN, 240, 0x0002, false},
        {"another tile", 4, 0, 10, PLAIN, 241, 0, false},
        {"not for sale", 4, 0, 10, 10, 240, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        wr8(w_map_id, c.map);
        wr8(w_weekday_count, c.weekday);
        wr8(w_hour, c.hour);
        wr16(w_state_flags, c.state_flags);
        put_ahead(1, 0, c.tile);
        holding(c.item, ITEM_STATE_CARRY, PLAYER_ACT_PUT_DOWN);
        run();
        EXPECT_EQ(state_of(0), c.offered ? ITEM_STATE_MESSAGE : ITEM_STATE_PUT_DOWN);
        EXPECT_EQ(anim_of(0), item_test_anim(c.item, c.offered ? ITEM_GFX_SHOWN : ITEM_GFX_PUT));
        EXPECT_EQ(rd16(w_player_action), c.offered ? PLAYER_ACT_STAND : PLAYER_ACT_PUT_DOWN);
    }
}

TEST_F(ItemTest, TheSaleAnswerSellsOrGivesTheItemBack) {
    romb_put16(rom, ITEM_SALE_RECORDS + 3 * PLAIN, 800);
    // The byte at record offset 2 is the price, 150 for both items. Item 10's message is 787, and
    // 787 is also the message it ends with.
    romb_put8(rom, ITEM_SALE_RECORDS + 3 * PLAIN + 2, 150);
    romb_put16(rom, ITEM_SALE_RECORDS + 3 * 10, 787);
    romb_put8(rom, ITEM_SALE_RECORDS + 3 * 10 + 2, 150);
    struct Case {
        const char* what;
        u8 item, answer;
        u32 money_before;
        bool sold;
        u16 message;
    };
    const Case cases[] = {
        {"sold", PLAIN, 0, 1000, true, 762},
        {"sold up to the cap", PLAIN, 0, 999990, true, 762},
        {"declined", PLAIN, 1, 1000, false, 771},
        {"the item that always comes back", 10, 0, 1000, false, 787},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        wr24(w_money, c.money_before);
        wr16(w_player_screen_x, 128);
        wr16(w_player_screen_y, 112);
        holding(c.item, ITEM_STATE_MESSAGE);
        run();
        EXPECT_EQ(state_of(0), ITEM_STATE_ANSWER);
        EXPECT_EQ(rd16(w_msg_id), c.item == PLAIN ? 800 : 787);
        wr8(w_mode, 1);
        wr8(w_msg_answer, c.answer);
        run();
        EXPECT_EQ(rd16(w_msg_id), c.message);
        // The money is capped at 999999. 999990 + 150 = 1000140, so it stops at 999999.
        EXPECT_EQ(rd24(w_money), c.sold ? std::min<u32>(c.money_before + 150, 999999) : c.money_before);
        EXPECT_EQ(in_use(0), !c.sold);
        EXPECT_EQ(rd8(w_item_carried), c.sold ? 0 : c.item);
        if (!c.sold) {
            EXPECT_EQ(state_of(0), ITEM_STATE_CARRY);
            // A returned item is carried again at the player's screen x (128), and the holding
            // flag is set.
            EXPECT_EQ(rd16(slot(0) + 12), 128);
            EXPECT_NE(rd16(w_player_flags) & PLAYER_FLAG_HOLDING, 0);
        }
    }
}

}  // namespace
