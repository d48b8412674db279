// The animal trade, the new cows, the visitors and the paid services: interactions stepped frame by
// frame through the handler table, the message windows answered by hand.
#include <gtest/gtest.h>

#include "game/farm/animal.h"
#include "game/flow/modes.h"
#include "game/world/interact.h"
#include "tests/support/text_rom.h"
#include "tests/world/world_fixture.h"

namespace {

// Cow records are 16 bytes apart and chicken records 8, as the cow() and chicken() helpers step
// them.
constexpr u32 COWS = 0x7EC1C6, CHICKENS = 0x7EC286;

class TradeTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        text_rom_add(rom);
        // script[] is indexed by script number, so the array of 126 covers the highest number
        // loaded, 125; an entry left 0 is a script not loaded.
        for (u16 s : {30, 31, 33, 34, 35, 36, 38, 39, 45, 56, 57, 124, 125}) script[s] = wrom_script(world, 0, s, {16});
        wr8(w_mode, MODE_FIELD);
    }
    // Interaction `number` starts in free play.
    void start(u8 number) {
        // Unlike the game's begin call, this start writes the fields directly: the step and sub
        // are zeroed and the running bit is ORed in, keeping the other flag bits.
        wr8(w_mode, MODE_FIELD);
        wr8(w_interaction, number);
        wr8(w_interaction_step, 0);
        wr8(w_interaction_sub, 0);
        wr16(w_player_flags, static_cast<u16>(rd16(w_player_flags) | INTERACT_RUNNING));
    }
    void call() { interact_run_handler(wram, &cpu); }
    // Calls until the interaction opens a message or ends, at most `limit` calls; the calls made.
    u32 until_message_or_end(u32 limit = 300) {
        // The count includes the call that opened the window or ended the interaction; a return of
        // limit + 1 means neither happened. Mode is checked first, so a step that shows a message
        // and ends counts at that call.
        for (u32 n = 1; n <= limit; ++n) {
            call();
            if (rd8(w_mode) == MODE_MESSAGE || !running()) return n;
        }
        return limit + 1;
    }
    // The open window is answered (0 yes) and closed.
    void answer(u8 a) {
        // The answer is written before the mode so the handler sees it as the window closes.
        wr8(w_msg_answer, a);
        wr8(w_mode, MODE_FIELD);
    }
    bool running() const { return (rd16(w_player_flags) & INTERACT_RUNNING) != 0; }
    u16 msg() const { return rd16(w_msg_id); }
    u8 step() const { return rd8(w_interaction_step); }
    static u32 cow(u32 i) { return COWS + 16 * i; }
    static u32 chicken(u32 k) { return CHICKENS + 8 * k; }

    std::array<u32, 126> script{};
};

// ---- The dealer ----

TEST_F(TradeTest, TheDealerIsThereOnlyWhenHisBitIsSetAndNotOnClosedDays) {
    struct {
        u16 here, state;
        u16 msg;  // 0: none
        bool asks;
    } cases[] = {{0, 0, 0, false}, {1, 0x0002, 976, false}, {1, 0x0008, 976, false}, {1, 0x0004, 773, true}};
    for (const auto& c : cases) {
        wr8(w_mode, MODE_FIELD);
        wr16(w_msg_id, 0);
        wr16(w_event_word(7), c.here);
        wr16(w_state_flags, c.state);
        start(46);
        call();
        EXPECT_EQ(msg(), c.msg) << c.state;
        EXPECT_EQ(running(), c.asks) << c.state;
        EXPECT_EQ(step(), c.asks ? 1 : 0) << c.state;
    }
}

TEST_F(TradeTest, TheDealersAnswers) {
    struct {
        const char* name;
        u8 answer;
        u16 word0;
        u8 cows, chickens;
        u8 records;  // chicken records in use
        u16 msg;
        u8 step;     // 0: ended
        u16 word0_after;
    } cases[] = {
        {"a cow", 0, 0, 3, 3, 3, 775, 2, 0},
        {"answer 4 is a cow", 4, 0, 3, 3, 3, 775, 2, 0},
        {"answer 9 is a cow", 9, 0, 3, 3, 3, 775, 2, 0},
        {"a cow, bought today", 0, 0x0020, 3, 3, 3, 950, 0, 0x0020},
        {"a cow, 12 cows", 0, 0, 12, 3, 3, 951, 0, 0},
        {"a chicken", 1, 0, 3, 3, 4, 778, 3, 0},
        {"a chicken, bought today", 1, 0x0020, 3, 3, 3, 950, 0, 0x0020},
        {"a chicken, 12 chickens", 1, 0, 3, 12, 12, 951, 0, 0},
        // Every record in use (the incubator's egg among them) though fewer than 12 are counted:
        // refused before any money changes hands.
        {"a chicken, no free record", 1, 0, 3, 11, 13, 951, 0, 0},
        {"sell a chicken", 2, 0, 3, 3, 3, 779, 0, 0x0008},
        {"sell a cow", 3, 0, 3, 3, 3, 779, 0, 0x0004},
    };
    for (const auto& c : cases) {
        wr16(w_event_word(7), 1);
        wr16(w_state_flags, 0);
        wr16(w_event_word(0), c.word0);
        wr8(w_cow_count, c.cows);
        wr8(w_chicken_count, c.chickens);
        // A record whose first byte is 0x09 counts as in use; a record at 0 is free.
        for (u32 k = 0; k < CHICKEN_RECORDS; ++k) wr8(chicken(k), k < c.records ? 0x09 : 0);
        start(46);
        call();
        // A second call while the question stays open leaves the step at 1.
        call();  // the question stays open
        EXPECT_EQ(step(), 1) << c.name;
        answer(c.answer);
        call();
        EXPECT_EQ(msg(), c.msg) << c.name;
        EXPECT_EQ(rd8(w_mode), MODE_MESSAGE) << c.name;
        EXPECT_EQ(running(), c.step != 0) << c.name;
        if (c.step != 0) {
            EXPECT_EQ(step(), c.step) << c.name;
        }
        EXPECT_EQ(rd16(w_event_word(0)) & ~0x4000, c.word0_after) << c.name;  // (bit 14: a window open)
    }
}

TEST_F(TradeTest, BHeldCancelsTheDealersQuestion) {
    wr16(w_event_word(7), 1);
    start(46);
    call();
    ASSERT_EQ(rd8(w_mode), MODE_MESSAGE);
    // With B held the question closes and the interaction ends at step 1; the pressed word keeps
    // only its 0x0001 bit of the 0x0081 written.
    wr16(w_joy1_held, 0x8000);
    wr16(w_joy1_pressed, 0x0081);
    call();
    EXPECT_EQ(rd8(w_mode), MODE_FIELD);
    EXPECT_EQ(rd16(w_joy1_pressed), 0x0001);
    EXPECT_FALSE(running());
    EXPECT_EQ(step(), 1);
}

TEST_F(TradeTest, BuyingACowOrAChicken) {
    struct {
        const char* name;
        u8 answer;       // the animal: 0 cow, 1 chicken
        u8 yes;          // the second answer
        u16 grass;
        u32 money;
        u16 msg;
        u32 money_after;
        u8 cows_after, chickens_after;
        u16 word0_after, happiness_after;
    } cases[] = {
        // 2 chickens and 3 cows: one more animal needs 16 x 6 = 96 tiles of grass.
        {"a cow", 0, 0, 96, 600, 776, 100, 4, 2, 0x0022, 120},
        {"a cow, no", 0, 1, 96, 600, 771, 600, 3, 2, 0, 100},
        {"a cow, grass short", 0, 0, 95, 600, 774, 600, 3, 2, 0, 100},
        {"a cow, money short", 0, 0, 96, 499, 772, 499, 3, 2, 0, 100},
        {"a chicken", 1, 0, 96, 100, 785, 0, 3, 3, 0x0020, 110},
        {"a chicken, money short", 1, 0, 96, 99, 772, 99, 3, 2, 0, 100},
    };
    for (const auto& c : cases) {
        wr16(w_event_word(7), 1);
        wr16(w_event_word(0), 0);
        wr8(w_cow_count, 3);
        wr8(w_chicken_count, 2);
        // Records 0 and 1 are in use, so a bought chicken fills record 2, placed at 568, 792.
        for (u32 k = 0; k < CHICKEN_RECORDS; ++k) wr8(chicken(k), k < 2 ? 0x09 : 0);
        wr16(w_grass_sown, c.grass);
        wr24(w_money, c.money);
        wr16(w_happiness, 100);
        start(46);
        call();
        answer(c.answer);
        call();
        answer(c.yes);
        call();
        EXPECT_EQ(msg(), c.msg) << c.name;
        EXPECT_FALSE(running()) << c.name;
        EXPECT_EQ(rd24(w_money), c.money_after) << c.name;
        // The bought cow is counted once paid for, before it is delivered and its record made.
        EXPECT_EQ(rd8(w_cow_count), c.cows_after) << c.name;
        EXPECT_EQ(rd8(w_chicken_count), c.chickens_after) << c.name;
        EXPECT_EQ(rd16(w_event_word(0)) & ~0x4000, c.word0_after) << c.name;  // (bit 14: a window open)
        EXPECT_EQ(rd16(w_happiness), c.happiness_after) << c.name;
        const bool chicken_made = c.chickens_after == 3;
        EXPECT_EQ(rd8(chicken(2)), chicken_made ? 0x09 : 0) << c.name;
        if (chicken_made) {
            EXPECT_EQ(rd16(chicken(2) + 4), 568);
            EXPECT_EQ(rd16(chicken(2) + 6), 792);
        }
    }
}

// ---- Naming a new cow ----

TEST_F(TradeTest, NamingANewCow) {
    struct {
        u8 number;
        u8 named_before, tool;
        u32 calls;  // until the message
        u16 msg;
        u8 target;
    } cases[] = {{66, 0, 0, 33, 270, 1}, {66, 0x04, 0, 33, 780, 1}, {66, 0, 11, 33, 780, 1}, {69, 0, 0, 41, 791, 2}};
    for (const auto& c : cases) {
        wr8(w_tools_owned + 1, c.named_before);
        wr8(w_tool_hand, c.tool);
        wr16(w_state_flags, 0);
        // The flags are cleared so that start's OR leaves only the running bit.
        wr16(w_player_flags, 0);
        wr8(w_mode, MODE_FIELD);
        start(c.number);
        EXPECT_EQ(until_message_or_end(), c.calls) << int(c.number);
        EXPECT_EQ(msg(), c.msg) << int(c.number);
        EXPECT_EQ(rd16(w_player_action), 1);  // walking right toward the cow
        EXPECT_EQ(rd16(w_player_facing), 2);
        call();
        EXPECT_EQ(rd16(w_state_flags), 0) << int(c.number);  // not while the window is open
        answer(0);
        call();
        EXPECT_EQ(rd8(w_name_target), c.target);
        EXPECT_EQ(rd16(w_state_flags), 0x2000);
        if (c.number == 66) {
            // Naming through 66 sets bit 0x04 in the second owned-tools byte.
            EXPECT_EQ(rd8(w_tools_owned + 1), 0x04);
        }
        EXPECT_TRUE(running());
        // After the naming the interaction stays running for exactly one more call.
        call();
        EXPECT_FALSE(running());
    }
}

// ---- Selling ----

TEST_F(TradeTest, ACowThatCannotBeSoldWandersOffAgain) {
    struct {
        u8 flags;
        u16 msg;
    } cases[] = {{0x29, 781}, {0x19, 781}, {0x49, 781}, {0x05, 784}, {0x03, 784}};
    for (const auto& c : cases) {
        wr8(cow(2), c.flags);
        wr8(w_cow_count, 4);
        wr8(w_sale_cow_slot, 26);
        wr8(w_year, 1);
        wr16(w_event_word(6), 0);
        set8(26, ACTOR_IN_USE_FIELD, ACTOR_IN_USE);
        set8(26, ACTOR_FLAGS, ACTOR_SHOWN);
        wr8(w_mode, MODE_FIELD);
        start(67);
        call();
        EXPECT_EQ(script_of(7), script[33]) << int(c.flags);  // the buyer comes, not the guest
        EXPECT_EQ(until_message_or_end(), 64u) << int(c.flags);
        EXPECT_EQ(msg(), c.msg) << int(c.flags);
        // The buyer's message leaves the interaction at step 5; the yes sends him away on script
        // 35.
        EXPECT_EQ(step(), 5);
        answer(0);
        call();
        EXPECT_EQ(script_of(7), script[35]);
        EXPECT_EQ(until_message_or_end(), 64u);
        EXPECT_EQ(a8(26, ACTOR_FLAGS), ACTOR_SHOWN | ACTOR_WANDERS | ACTOR_MOTION | ACTOR_TILE_PROBE);
        EXPECT_EQ(rd8(cow(2)), c.flags);
        EXPECT_EQ(rd8(w_cow_count), 4);
        EXPECT_EQ(rd16(w_event_word(6)), 0);  // no guest for a cow that is not fit
    }
}

TEST_F(TradeTest, SellingAGrownCowToTheBuyer) {
    wr8(cow(2), 0x09);
    wr8(w_cow_count, 4);
    wr8(w_sale_cow_slot, 26);
    wr24(w_sale_price, 800);
    wr24(w_money, 1000);
    wr16(w_happiness, 100);
    // In year 0 no guest comes, so the buyer makes the offer 782.
    wr8(w_year, 0);  // the guest comes from the second year on
    set8(26, ACTOR_IN_USE_FIELD, ACTOR_IN_USE);
    set8(26, ACTOR_SLOT, 26);
    start(67);
    call();
    EXPECT_EQ(until_message_or_end(), 64u);
    EXPECT_EQ(msg(), 782);
    // Turning the offer down gives 777 and leaves the cow unsold at step 5.
    answer(1);
    call();
    EXPECT_EQ(msg(), 777);
    EXPECT_EQ(step(), 5);

    // Starting again resets the step and sub counter for a second try at the same cow.
    start(67);
    call();
    until_message_or_end();
    answer(0);
    call();
    EXPECT_EQ(msg(), 783);
    call();
    EXPECT_EQ(rd24(w_money), 1000u);  // paid when the window closes
    answer(0);
    // Closing the window pays 1000 + 800 and starts both leaving scripts. The record and one from
    // the count are removed, the happiness falls from 100 to 50 and the step becomes 4.
    call();
    EXPECT_EQ(rd24(w_money), 1800u);
    EXPECT_EQ(script_of(7), script[35]);
    EXPECT_EQ(script_of(26), script[34]);
    EXPECT_EQ(rd8(cow(2)), 0);
    EXPECT_EQ(rd8(w_cow_count), 3);
    EXPECT_EQ(rd16(w_happiness), 50);
    EXPECT_EQ(step(), 4);
    // The walk-off takes 66 calls before the interaction ends.
    EXPECT_EQ(until_message_or_end(), 66u);
    EXPECT_FALSE(running());
}

TEST_F(TradeTest, AChickenSoldToTheGuestThenTheSameDaysNextSaleIsRefused) {
    wr8(w_season, 2);
    wr16(w_event_word(6), 0);
    wr16(w_event_word(3), 0);
    wr8(chicken(3), 0x09);
    wr16(chicken(3) + 4, 200);
    wr16(chicken(3) + 6, 240);
    wr8(w_chicken_count, 5);
    wr8(w_sale_chicken_slot, 39);
    wr24(w_money, 10);
    wr16(w_happiness, 100);
    set8(39, ACTOR_IN_USE_FIELD, ACTOR_IN_USE);
    set8(39, ACTOR_SLOT, 39);
    // With year 0 the guest still comes for a chicken: season 2 and word 6 at 0 put script 124 on
    // actor 8, and word 6 gets 0x4000.
    start(68);
    call();
    EXPECT_EQ(script_of(8), script[124]);
    EXPECT_EQ(rd16(w_event_word(6)), 0x4000);
    EXPECT_EQ(until_message_or_end(), 66u);
    EXPECT_EQ(msg(), 328);
    answer(0);
    call();
    EXPECT_EQ(msg(), 330);
    answer(0);
    // The second yes completes the gift. The guest leaves on 125 and the hen on 36, and her record
    // and one from the count are removed. Actor 16 appears at the hen's record position (bytes 4
    // and 6). The happiness drops by 20, word 3 gets 0x1000 and no money is paid.
    call();
    EXPECT_EQ(script_of(8), script[125]);
    EXPECT_EQ(script_of(39), script[36]);
    EXPECT_EQ(rd8(chicken(3)), 0);
    EXPECT_EQ(rd8(w_chicken_count), 4);
    EXPECT_EQ(script_of(16), script[31]);  // the guest's chicken where the hen stood
    EXPECT_EQ(a16(16, ACTOR_X), 200);
    EXPECT_EQ(a16(16, ACTOR_Y), 240);
    EXPECT_EQ(rd16(w_happiness), 80);
    EXPECT_EQ(rd16(w_event_word(3)), 0x1000);
    EXPECT_EQ(rd24(w_money), 10u);

    // Then the buyer comes and says no more today; the chicken's slot is not set wandering.
    EXPECT_EQ(until_message_or_end(), 66u + 66u);
    EXPECT_EQ(script_of(7), script[33]);
    EXPECT_EQ(msg(), 1159);
    answer(0);
    call();
    set8(39, ACTOR_FLAGS, ACTOR_SHOWN);
    EXPECT_EQ(until_message_or_end(), 66u);
    EXPECT_EQ(a8(39, ACTOR_FLAGS), ACTOR_SHOWN);

    // The guest comes once: the next sale is the buyer's, and refused.
    wr8(chicken(4), 0x09);
    wr8(w_sale_chicken_slot, 40);
    // Word 6 already has 0x4000, so the buyer comes instead of the guest and refuses again,
    // leaving record 4 in use.
    start(68);
    call();
    EXPECT_EQ(script_of(7), script[33]);
    until_message_or_end();
    EXPECT_EQ(msg(), 1159);
    EXPECT_EQ(rd8(chicken(4)), 0x09);
}

TEST_F(TradeTest, TheGuestTurnedDownLeavesAndTheBuyerComes) {
    wr8(w_year, 1);
    wr8(cow(0), 0x09);
    wr8(w_sale_cow_slot, 24);
    wr16(w_event_word(6), 0);
    // Year 1 with a fit cow in slot 24, record 0, brings the guest on script 124.
    start(67);
    call();
    EXPECT_EQ(script_of(8), script[124]);
    until_message_or_end();
    EXPECT_EQ(msg(), 329);
    answer(1);
    call();
    EXPECT_EQ(msg(), 332);
    answer(1);
    call();
    EXPECT_EQ(script_of(8), script[125]);
    // After the second no the guest leaves on 125 and the buyer's offer 782 follows 66 + 64 calls
    // later. Word 6 gets 0x8000 here, where the chicken guest set 0x4000.
    EXPECT_EQ(until_message_or_end(), 66u + 64u);
    EXPECT_EQ(script_of(7), script[33]);
    EXPECT_EQ(msg(), 782);
    EXPECT_EQ(rd16(w_event_word(6)), 0x8000);
}

// ---- Visitors and services ----

TEST_F(TradeTest, TheShippingVisitorSpeaksOfTodaysShipping) {
    // Any nonzero byte of the 24-bit amount gives 794 and zero gives 795; 0x000100 and 0x010000
    // check the upper two bytes.
    for (u32 shipped : {0u, 1u, 0x000100u, 0x010000u}) {
        wr24(w_shipped_today, shipped);
        wr8(w_mode, MODE_FIELD);
        start(70);
        call();
        EXPECT_EQ(script_of(6), script[38]);
        EXPECT_EQ(until_message_or_end(), 66u);
        EXPECT_EQ(msg(), shipped ? 794 : 795) << shipped;
        answer(0);
        call();
        EXPECT_EQ(script_of(6), script[39]);
        // The visitor leaves on script 39 and the interaction ends 66 calls later.
        EXPECT_EQ(until_message_or_end(), 66u);
        EXPECT_FALSE(running());
    }
}

TEST_F(TradeTest, TheBuildingOrder) {
    struct {
        const char* name;
        u16 cost;  // w_build_lumber
        u16 lumber;
        u32 money;
        u8 yes;
        u16 offer, reply;
        u16 lumber_after;
        u32 money_after;
        bool ordered;
    } cases[] = {
        {"first order", 250, 250, 500, 0, 308, 309, 0, 0, true},
        {"later order", 500, 600, 1000, 0, 315, 309, 100, 0, true},
        // Any other cost asks for 500 lumber and 1000 money but takes the cost itself.
        {"odd cost", 300, 500, 1200, 0, 315, 309, 200, 200, true},
        {"no", 250, 250, 500, 1, 308, 310, 250, 500, false},
        {"money short", 250, 250, 499, 0, 308, 772, 250, 499, false},
        {"lumber short", 500, 499, 1000, 0, 311, 0, 499, 1000, false},
    };
    for (const auto& c : cases) {
        wr16(w_build_lumber, c.cost);
        wr16(w_lumber, c.lumber);
        wr24(w_money, c.money);
        wr16(w_event_word(6), 0);
        wr8(w_story_step_days, 9);
        wr8(w_mode, MODE_FIELD);
        start(71);
        EXPECT_EQ(until_message_or_end(), 32u) << c.name;
        EXPECT_EQ(msg(), c.offer) << c.name;
        answer(c.yes);
        call();
        if (c.reply != 0) {
            EXPECT_EQ(msg(), c.reply) << c.name;
            answer(0);
            call();
        }
        EXPECT_EQ(script_of(9), script[45]) << c.name;  // the builder leaves
        EXPECT_EQ(rd16(w_lumber), c.lumber_after) << c.name;
        EXPECT_EQ(rd24(w_money), c.money_after) << c.name;
        // An order sets word 6 bit 0x0080 and zeroes the story day counter; a refusal leaves both
        // as they were.
        EXPECT_EQ(rd16(w_event_word(6)), c.ordered ? 0x0080 : 0) << c.name;
        EXPECT_EQ(rd8(w_story_step_days), c.ordered ? 0 : 9) << c.name;
        // Every outcome waits 198 calls for the builder to leave before the interaction ends.
        EXPECT_EQ(until_message_or_end(), 198u) << c.name;
        EXPECT_FALSE(running()) << c.name;
    }
}

TEST_F(TradeTest, TheBuildingFinished) {
    struct {
        u16 word5, word11;
        u16 msg, happiness;
        bool early_word;
    } cases[] = {{0x0080, 0x0004, 320, 200, false}, {0, 0, 317, 150, false}, {0, 0x0004, 317, 150, true}};
    for (const auto& c : cases) {
        wr16(w_event_word(5), c.word5);
        wr16(w_event_word(11), c.word11);
        wr16(w_event_word(10), 0);
        wr16(w_happiness, 100);
        wr8(w_mode, MODE_FIELD);
        start(72);
        EXPECT_EQ(until_message_or_end(), 32u);
        EXPECT_EQ(msg(), c.msg);
        EXPECT_EQ(rd16(w_happiness), c.happiness);
        answer(0);
        call();
        if (c.early_word) {
            EXPECT_EQ(msg(), 604);
            EXPECT_EQ(rd16(w_event_word(10)), 0x4000);
            answer(0);
            call();
        }
        // Actors 9 and 10 leave on scripts 56 and 57, and the interaction ends 198 calls later.
        EXPECT_EQ(script_of(9), script[56]);
        EXPECT_EQ(script_of(10), script[57]);
        EXPECT_EQ(until_message_or_end(), 198u);
    }

    // The order of the first year's spring or summer marks the early building.
    wr8(w_year, 0);
    wr8(w_season, 1);
    wr16(w_event_word(11), 0);
    wr16(w_build_lumber, 250);
    start(71);
    until_message_or_end();
    // The mark is set as the order is offered, before any answer.
    EXPECT_EQ(rd16(w_event_word(11)), 0x0004);
}

TEST_F(TradeTest, PetVisitorAndPaidServices) {
    start(73);
    EXPECT_EQ(until_message_or_end(), 32u);
    EXPECT_EQ(msg(), 768);
    answer(0);
    call();
    // After the pet visitor's yes, actor 11 takes script 30 and the interaction ends 198 calls
    // later.
    EXPECT_EQ(script_of(11), script[30]);
    EXPECT_EQ(until_message_or_end(), 198u);

    struct {
        u8 number;
        u32 money;
        u8 yes;
        u16 offer, reply;
        u32 money_after;
        u16 pose, happiness_after;
    } cases[] = {{81, 20, 0, 587, 588, 0, 48, 101}, {82, 30, 0, 586, 588, 0, 251, 103},
                 {82, 29, 0, 586, 531, 29, 0, 100}, {81, 50, 1, 587, 589, 50, 0, 100}};
    for (const auto& c : cases) {
        wr24(w_money, c.money);
        wr16(w_happiness, 100);
        wr16(w_player_action, 0);
        wr8(w_mode, MODE_FIELD);
        start(c.number);
        call();
        EXPECT_EQ(msg(), c.offer);
        answer(c.yes);
        call();
        EXPECT_EQ(msg(), c.reply);
        EXPECT_EQ(rd24(w_money), c.money_after);
        answer(0);
        call();
        if (c.pose == 0) {
            EXPECT_FALSE(running());
            continue;
        }
        EXPECT_EQ(rd16(w_player_action), 25);
        EXPECT_EQ(rd16(w_player_anim), c.pose);
        EXPECT_EQ(rd16(w_happiness), c.happiness_after);
        EXPECT_EQ(until_message_or_end(), 100u);  // held in the pose for 100 frames
        // Once the 100 frames pass, the player's action returns to 0.
        EXPECT_EQ(rd16(w_player_action), 0);
    }
}

}  // namespace
