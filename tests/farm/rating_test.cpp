// The ending's facts (the happiest cow, the cultivated share) and the farm's evaluation score.
#include <gtest/gtest.h>

#include "game/engine/wram_map.h"
#include "game/farm/rating.h"
#include "tests/farm/animal_fixture.h"

namespace {

class RatingTest : public AnimalTest {
protected:
    void SetUp() override {
        AnimalTest::SetUp();
        // Runs the rating code in its own program bank.
        cpu.pb = RATING_BANK;
        wr8(w_stamina_max, 100);  // 0 points
    }
    // Fills the 4096-byte store with 30 in the first `cells` bytes and 0 in the rest; the share
    // test shows that 30 counts as cultivated.
    void planted(u32 cells) {
        for (u32 i = 0; i < 4096; ++i) wr8(w_farm_store + i, i < cells ? 30 : 0);
    }
    // Computes the score and checks that the emulated stack is back at 0x1F00.
    u16 score() {
        rating_compute_farm_score(wram, &cpu);
        EXPECT_EQ(cpu.s, 0x1F00);
        return rd16(w_rating_score);
    }
    // Makes an adult cow with the given happiness and flags and a name of one repeated letter;
    // flags 0 make it absent.
    CowRecord named(u8 happiness, u8 letter, u8 flags = COW_FLAG_PRESENT | COW_FLAG_ADULT) {
        CowRecord r = adult(happiness);
        r.flags = flags;
        for (u8& b : r.name) b = letter;
        return r;
    }
};

TEST_F(RatingTest, TheHappiestCowAmongEqualsTheLater) {
    // Nonzero values the gather must reset: it clears the state flags, adds 0x0002 to event word 2
    // and sets the ending step to 0.
    wr16(w_state_flags, 0x1234);
    set_event(2, 0x0100);
    wr8(w_ending_step, 9);
    planted(0);
    rating_gather_ending_facts(wram, &cpu);
    // With no cows the best happiness is 0 and all four name glyphs are 177.
    EXPECT_EQ(rd8(w_best_cow_happiness), 0);
    for (u32 j = 0; j < 4; ++j) EXPECT_EQ(rd16(w_animal_name_glyphs + 2 * j), 177);
    EXPECT_EQ(rd16(w_state_flags), 0);
    EXPECT_EQ(event(2), 0x0102);
    EXPECT_EQ(rd8(w_ending_step), 0);

    // Slots 4 and 9 tie at 200, and the later slot 9 ('d') wins. Slot 6's 255 does not count
    // because that cow is not present.
    put_cow(1, named(150, 'a'));
    put_cow(4, named(200, 'b'));
    put_cow(6, named(255, 'c', 0));  // not present
    put_cow(9, named(200, 'd'));
    put_cow(11, named(199, 'e'));
    rating_gather_ending_facts(wram, &cpu);
    EXPECT_EQ(rd8(w_best_cow_happiness), 200);
    for (u32 j = 0; j < 4; ++j) EXPECT_EQ(rd16(w_animal_name_glyphs + 2 * j), 'd');
}

TEST_F(RatingTest, TheCultivatedShareInPercent) {
    // Cultivated cells to percent: 29 cells still give 0, 30 give 1, 2000 give 67, 2921 give 99,
    // and both 2950 and 4096 give 100.
    const u32 cases[][2] = {{0, 0}, {29, 0}, {30, 1}, {2000, 67}, {2921, 99}, {2950, 100}, {4096, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        planted(c[0]);
        rating_gather_ending_facts(wram, &cpu);
        EXPECT_EQ(rd16(w_planted_count), c[1]);
    }
}

// Each term alone over a game that scores 0, then all of them, capped at 999.
TEST_F(RatingTest, TheScoresTerms) {
    struct Case {
        const char* what;
        u32 place;
        u32 value;
        u32 width;
        u16 want;
    };
    // Money of 5000 scores 39, and 20000 reaches the cap of 78. 65536 has its low 16 bits at 0 and
    // scores 0. A stamina maximum of 99 scores 127, while SetUp's 100 scores 0.
    const Case cases[] = {
        {"money", w_money, 5000, 3, 39},
        {"money caps at 78", w_money, 20000, 3, 78},
        {"money counts its low 16 bits", w_money, 65536, 3, 0},
        {"cows", w_cow_count, 5, 1, 15},
        {"chickens", w_chicken_count, 12, 1, 36},
        {"stamina maximum", w_stamina_max, 150, 1, 25},
        {"a stamina maximum below 100 wraps", w_stamina_max, 99, 1, 127},
        {"affection", w_hearts + 4, 200, 2, 12},
        {"affection at most 31", w_hearts + 8, 0x0FFF, 2, 31},
        {"affection wraps by 512", w_hearts, 512, 2, 0},
        {"crops shipped", w_kind_counts + 6, 100, 2, 6},
        {"farm happiness", w_happiness, 999, 2, 31},
        {"word 5 bits 7 and 6", w_event_word(5), 0x00C0, 2, 32},
        {"word 10 children", w_event_word(10), 0x000C, 2, 32},
        {"married", w_event_word(6), 0x0010, 2, 32},
        {"word 10 bit 14", w_event_word(10), 0x4000, 2, 22},
        {"word 9 bit 12", w_event_word(9), 0x1000, 2, 21},
        {"cultivated", w_planted_count, 100, 2, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case saves the old value and restores it after scoring, so every term is measured
        // alone over the zero-score game.
        const u32 old = c.width == 1 ? rd8(c.place) : c.width == 2 ? rd16(c.place) : rd24(c.place);
        if (c.width == 1) wr8(c.place, static_cast<u8>(c.value));
        if (c.width == 2) wr16(c.place, static_cast<u16>(c.value));
        if (c.width == 3) wr24(c.place, c.value);
        EXPECT_EQ(score(), c.want);
        if (c.width == 1) wr8(c.place, static_cast<u8>(old));
        if (c.width == 2) wr16(c.place, static_cast<u16>(old));
        if (c.width == 3) wr24(c.place, old);
    }
    // After scoring, event word 2 holds 0x8000 and the ending step is 37.
    EXPECT_EQ(event(2), 0x8000);
    EXPECT_EQ(rd8(w_ending_step), 37);
}

TEST_F(RatingTest, TheCowsHappinessAndTheCap) {
    // One present cow at happiness 200 or more scores 25, 199 scores 24 and 7 scores 0.
    const u8 cases[][2] = {{255, 25}, {208, 25}, {207, 25}, {200, 25}, {199, 24}, {7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c[0]));
        put_cow(3, named(c[0], 1));
        EXPECT_EQ(score(), c[1]);
    }
    put_cow(3, named(255, 1, 0));  // not present
    EXPECT_EQ(score(), 0);

    // Everything at its most: 78 + 72 + 127 + 155 + 124 + 31 + 64 + 32 + 43 + 50 + 300 = 1,076.
    wr24(w_money, 20000);
    wr8(w_cow_count, 12);
    wr8(w_chicken_count, 12);
    wr8(w_stamina_max, 99);
    for (u32 k = 0; k < 5; ++k) wr16(w_hearts + 2 * k, 0x01F0);
    for (u32 k = 0; k < 4; ++k) wr16(w_kind_counts + 2 * k, 0x01F0);
    wr16(w_happiness, 999);
    set_event(5, 0x00C0);
    set_event(6, 0x0001);
    set_event(9, 0x1000);
    set_event(10, 0x400C);
    wr16(w_planted_count, 100);
    // Twelve present cows at 250 push the total past the cap of 999.
    for (u32 i = 0; i < 12; ++i) put_cow(i, named(250, 1));
    EXPECT_EQ(score(), 999);
    // Removing three cows and setting one to happiness 14 brings the total below the cap.
    put_cow(0, named(250, 1, 0));
    put_cow(1, named(250, 1, 0));
    put_cow(2, named(250, 1, 0));
    put_cow(3, named(14, 1));  // 1,076 - 75 - 25 + 1 = 977
    EXPECT_EQ(score(), 977);
}

}  // namespace
