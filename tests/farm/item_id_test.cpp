// Items by id: things that belong to a numbered place, tools picked up from their places, and shop
// offers (declined, unaffordable, bought: seeds, feed, gold tools, goods that stay in the hands).
#include <gtest/gtest.h>

#include "game/flow/modes.h"
#include "tests/farm/item_fixture.h"

namespace {

// The place-thing code reads these fixed WRAM cells: a kind byte, then the X and Y words.
constexpr u32 PLACE_KIND = 0x7E09AC, PLACE_X = 0x7E09AD, PLACE_Y = 0x7E09AF;

class ItemIdTest : public ItemTest {
protected:
    // Writes an 8-byte shed record: x, y, metatile, then the byte and bit of the tool in
    // w_tools_owned. For tool 9 that is byte 1, bit 0x01, the same split owned() reads back.
    void shed(u16 tool, u16 x, u16 y, u16 metatile) {
        const u32 at = TOOL_SHED_RECORDS + 8 * tool;
        romb_put16(rom, at, x);
        romb_put16(rom, at + 2, y);
        romb_put16(rom, at + 4, metatile);
        romb_put8(rom, at + 6, static_cast<u8>((tool - 1) / 8));
        romb_put8(rom, at + 7, static_cast<u8>(1 << ((tool - 1) % 8)));
    }
    bool owned(u16 tool) const { return rd8(w_tools_owned + (tool - 1) / 8) & (1 << ((tool - 1) % 8)); }
    // Offer record n: messages 600 + 10n + 0/2/4/6, shelf metatile 6, amount added `amount`.
    void offer(u16 n, u32 amount) {
        // A 12-byte record: four message ids, the shelf metatile at byte 8, then a 24-bit amount
        // at byte 9. A negative amount is stored as its 24-bit two's complement, so -300 becomes
        // 0xFFFED4 and money 1000 becomes 700.
        const u32 at = ITEM_OFFER_RECORDS + 12 * n;
        for (u16 m = 0; m < 4; ++m) romb_put16(rom, at + 2 * m, static_cast<u16>(600 + 10 * n + 2 * m));
        romb_put8(rom, at + 8, 6);
        romb_put24(rom, at + 9, amount & 0xFFFFFF);
    }
    // Runs the offer object until its question is answered with `answer` and the message after it
    // is closed.
    void answer_offer(u8 answer) {
        // Each run that opens a message leaves the mode at MODE_MESSAGE, so the mode goes back to
        // 1 before the next frame. Answer 0 accepts.
        run();  // the question
        wr8(w_mode, 1);
        wr8(w_msg_answer, answer);
        run();  // the answer and its message
        wr8(w_mode, 1);
        run();  // after the message
    }
};

// Item 32 in place kind 3 lays code 161 at (64, 80) and stays carried. In kind 4 it is refused
// with message 909, and metatile 252 redraws code 99 there. With the vanish bit, item 30 frees its
// slot and sets the done bit.
TEST_F(ItemIdTest, PlaceThingsGoBackOnlyToTheirOwnPlace) {
    metatile(252, 99);
    struct Case {
        const char* what;
        u8 item, place_kind;
        u16 event13;
        bool refused, vanished;
    };
    const Case cases[] = {
        {"its own place", 32, 3, 0, false, false},
        {"a place of another kind", 32, 4, 0, true, false},
        {"the vanishing bit", 30, 1, EVENT13_PLACE_VANISH, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        wr8(PLACE_KIND, c.place_kind);
        wr16(PLACE_X, 64);
        wr16(PLACE_Y, 80);
        wr16(w_event_word(13), c.event13);
        holding(c.item, ITEM_STATE_NEW, PLAYER_ACT_STAND);
        run();
        if (c.refused) {
            EXPECT_EQ(cell(64, 80), 99);
            EXPECT_EQ(rd16(w_msg_id), 909);
            EXPECT_EQ(rd8(w_mode), MODE_MESSAGE);
        } else if (!c.vanished) {
            EXPECT_EQ(cell(64, 80), 161);
            EXPECT_EQ(state_of(0), ITEM_STATE_CARRY);
            EXPECT_EQ(rd8(w_item_carried), c.item);
        }
        EXPECT_EQ(in_use(0), !c.refused && !c.vanished);
        EXPECT_EQ((rd16(w_event_word(13)) & EVENT13_PLACE_DONE) != 0, c.vanished);
    }
    // Put down from the hands: the place-thing marks it.
    restart();
    wr8(PLACE_KIND, 2);
    holding(31, ITEM_STATE_CARRY, PLAYER_ACT_PUT_DOWN);
    run();
    EXPECT_EQ(state_of(0), ITEM_STATE_PUT_DOWN);
    EXPECT_NE(rd16(w_event_word(13)) & EVENT13_PLACE_DONE, 0);
}

// Tool 5's owned bit (0x10 of byte 0) marks it lying in its place. Picking it up puts it in the
// hand and clears that bit. With a full backpack the hand's tool goes back to its place, which
// sets its owned bit. It is redrawn (metatile 40 to code 66) only on map 38, and never for tool
// 25. An empty backpack takes the hand's tool instead.
TEST_F(ItemIdTest, PickingUpAToolSwapsItWithTheHandOrTheBackpack) {
    metatile(40, 66);
    shed(2, 32, 48, 40);
    shed(5, 64, 48, 40);
    shed(9, 96, 48, 40);
    shed(25, 128, 48, 40);
    struct Case {
        const char* what;
        u8 map, hand, bag;
        u8 want_bag;
        bool hand_tool_back, drawn;
    };
    const Case cases[] = {
        {"a full backpack: the hand's tool goes back and is drawn", 38, 2, 9, 9, true, true},
        {"a full backpack elsewhere: back, not drawn", 5, 2, 9, 9, true, false},
        {"the coop's tool is not drawn in the shed", 38, 25, 9, 9, true, false},
        {"an empty backpack takes the hand's tool", 38, 2, 0, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        wr8(w_map_id, c.map);
        wr8(w_tool_hand, c.hand);
        wr8(w_tool_bag, c.bag);
        wr8(w_tools_owned, 0x10);  // tool 5 lies in its place
        holding(ITEM_TOOL_BASE + 5, ITEM_STATE_NEW, PLAYER_ACT_STAND);
        run();
        EXPECT_EQ(rd8(w_tool_hand), 5);
        EXPECT_EQ(rd8(w_tool_bag), c.want_bag);
        EXPECT_FALSE(owned(5));
        EXPECT_EQ(owned(c.hand), c.hand_tool_back);
        // Tool 25's shed record is at x = 128 and tool 2's is at x = 32.
        EXPECT_EQ(cell(c.hand == 25 ? 128 : 32, 48), c.drawn ? 66 : 0);
        EXPECT_FALSE(in_use(0));
        EXPECT_EQ(rd8(w_item_carried), 0);
        EXPECT_EQ(rd16(w_player_flags) & PLAYER_FLAG_HOLDING, 0);
    }
}

// Item 69 uses offer 1, so the question is 610, declining gives 614 and a short purse gives 616.
// Money stays the same. When money is short the goods keep their slot until the message is closed
// with mode 1. The shelf metatile then draws code 55 at the cell 22 pixels below the player.
TEST_F(ItemIdTest, DeclinedOrUnaffordableGoodsGoBackOnTheShelf) {
    metatile(6, 55);
    offer(1, static_cast<u32>(-300));
    struct Case {
        const char* what;
        u8 answer;
        u32 money;
        u16 message;
    };
    const Case cases[] = {
        {"declined", 1, 1000, 610 + 4},
        {"not enough money", 0, 100, 610 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        wr24(w_money, c.money);
        holding(69, ITEM_STATE_NEW, PLAYER_ACT_STAND);
        run();
        EXPECT_EQ(rd16(w_msg_id), 610);
        EXPECT_EQ(rd8(w_mode), MODE_MESSAGE);
        wr8(w_mode, 1);
        wr8(w_msg_answer, c.answer);
        run();
        EXPECT_EQ(rd16(w_msg_id), c.message);
        EXPECT_EQ(rd24(w_money), c.money);
        if (c.answer == 0) {
            // The goods go back once the message closes.
            EXPECT_TRUE(in_use(0));
            run();
            EXPECT_TRUE(in_use(0));
            wr8(w_mode, 1);
            run();
        }
        EXPECT_FALSE(in_use(0));
        EXPECT_EQ(rd8(w_item_carried), 0);
        EXPECT_EQ(cell(ITEM_TEST_X, ITEM_TEST_Y + 22), 55);
        EXPECT_EQ(rd8(w_seed_bags + 1), 0);
        EXPECT_FALSE(owned(5));
    }
}

TEST_F(ItemIdTest, BoughtGoodsAreGiven) {
    // Offers 0 to 21 each cost 100. Item n uses offer n - 68, and its bought message is the
    // record's second id.
    for (u16 n = 0; n < 22; ++n) offer(n, static_cast<u32>(-100));
    struct Case {
        const char* what;
        u8 item, hand, bag, bags_before;
        u8 want_hand, want_bag, want_bags;
        u16 set, cleared;
    };
    // Seed bags gain 1 and stop at 255. Gold tools 77 and 78 take over from tool 1 or 2 in the
    // hand or backpack, setting 17 or 18 and clearing the plain tool's bit. The sprinkler replaces
    // tool 16 with 21.
    const Case cases[] = {
        {"corn seeds", 69, 5, 3, 4, 0, 3, 5, 5, 0},
        {"seeds with a full bag count", 69, 3, 5, 255, 3, 0, 255, 5, 0},
        {"a gold tool takes the plain one out of the hand", 77, 1, 3, 0, 0, 3, 0, 17, 1},
        {"a gold tool takes it out of the backpack", 78, 3, 2, 0, 3, 0, 0, 18, 2},
        {"the sprinkler", 81, 16, 0, 0, 0, 0, 0, 21, 16},
        {"a tool for its place", 82, 3, 0, 0, 3, 0, 0, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        wr24(w_money, 1000);
        wr8(w_tool_hand, c.hand);
        wr8(w_tool_bag, c.bag);
        wr8(w_seed_bags + 1, c.bags_before);
        // Only tools 1 to 16 are set here, so the bits for 17 and above start clear.
        wr24(w_tools_owned, 0x00FFFF);  // tools 1..16 in their places
        holding(c.item, ITEM_STATE_NEW, PLAYER_ACT_STAND);
        answer_offer(0);
        EXPECT_EQ(rd24(w_money), 900u);
        EXPECT_EQ(rd16(w_msg_id), 600 + 10 * (c.item - 68) + 2);
        EXPECT_FALSE(in_use(0));
        EXPECT_EQ(rd8(w_item_carried), 0);
        EXPECT_EQ(rd8(w_tool_hand), c.want_hand);
        EXPECT_EQ(rd8(w_tool_bag), c.want_bag);
        EXPECT_EQ(rd8(w_seed_bags + 1), c.want_bags);
        EXPECT_TRUE(owned(c.set));
        if (c.cleared) {
            EXPECT_FALSE(owned(c.cleared));
        }
    }
    // Feed is set to 12 whatever it was.
    restart();
    wr24(w_money, 1000);
    wr8(w_cow_feed, 40);
    holding(85, ITEM_STATE_NEW, PLAYER_ACT_STAND);
    answer_offer(0);
    EXPECT_EQ(rd8(w_cow_feed), 12);
    EXPECT_TRUE(owned(26));
}

TEST_F(ItemIdTest, SomeBoughtGoodsStayInTheHandsAsAnotherItem) {
    for (u16 n = 0; n < 22; ++n) offer(n, static_cast<u32>(-100));
    struct Case {
        u8 offer, item;
        u16 record;
    };
    // Each offer id maps to the item left in the hands and the offer record whose message appears:
    // for example, offer 73 leaves item 25 and shows record 5's message 652. The object returns to
    // the new state carrying the new item, and money still drops by 100.
    const Case cases[] = {{27, 88, 19}, {28, 89, 20}, {29, 90, 21}, {73, 25, 5}, {86, 6, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        restart();
        wr24(w_money, 1000);
        holding(c.offer, ITEM_STATE_NEW, PLAYER_ACT_STAND);
        answer_offer(0);
        EXPECT_EQ(rd16(w_msg_id), 600 + 10 * c.record + 2);
        EXPECT_TRUE(in_use(0));
        EXPECT_EQ(state_of(0), ITEM_STATE_NEW);
        EXPECT_EQ(rd8(slot(0) + 3), c.item);
        EXPECT_EQ(rd8(w_item_carried), c.item);
        EXPECT_EQ(rd24(w_money), 900u);
    }
}

}  // namespace
