// Hearts, marriage and children: the best candidate and her label, heart levels, the children's
// arrival and their days.
#include <gtest/gtest.h>

#include "game/engine/wram_map.h"
#include "game/farm/heart.h"
#include "tests/farm/farm_fixture.h"

namespace {

// Thresholds for levels 1 to 10 are 100, 200, ... 1000, each followed by a word 0xA000 + j, which
// gives a 4-byte stride. hearts() writes the five candidates' affection words in order.
class HeartTest : public FarmTest {
protected:
    void SetUp() override {
        FarmTest::SetUp();
        cpu.pb = HEART_BANK;
        for (u16 j = 0; j < 10; ++j) {
            romb_put16(rom, HEART_THRESHOLDS + 4u * j, static_cast<u16>(100 * (j + 1)));
            romb_put16(rom, HEART_THRESHOLDS + 4u * j + 2, static_cast<u16>(0xA000 + j));
        }
    }
    void hearts(u16 a, u16 b, u16 c, u16 d, u16 e) {
        const u16 v[5] = {a, b, c, d, e};
        for (u32 k = 0; k < 5; ++k) wr16(w_hearts + 2 * k, v[k]);
    }
    void day() {
        heart_daily_marriage_step(wram, &cpu);
        EXPECT_EQ(cpu.s, 0x1F00);
    }
};

// A later candidate wins ties (equal words or all zero). A strictly higher earlier value wins (900
// over 899). X ends at 10, just past the five words, and w_scratch keeps the winning affection.
TEST_F(HeartTest, TheBestCandidateTiesToTheLaterOne) {
    struct Case {
        u16 h[5];
        u16 want;
    };
    const Case cases[] = {
        {{10, 300, 20, 300, 5}, 3},
        {{0, 0, 0, 0, 0}, 4},
        {{900, 899, 0, 0, 0}, 0},
        {{1, 2, 3, 4, 65535}, 4},
    };
    for (const Case& c : cases) {
        hearts(c.h[0], c.h[1], c.h[2], c.h[3], c.h[4]);
        heart_pick_best_candidate(wram, &cpu);
        EXPECT_EQ(cpu.y, c.want);
        EXPECT_EQ(cpu.x, 10);
        EXPECT_EQ(rd16(w_scratch), c.h[c.want]);
        for (u32 j = 0; j < 5; ++j) EXPECT_EQ(rd16(w_best_candidate_label + 2 * j), heart_candidate_labels[c.want][j]);
    }
}

// The labels are in the game font's letter codes: 'a'-'z' 0-25, 'A'-'Z' 26-51, 177 the blank.
TEST_F(HeartTest, LabelsAreTheNamesInTheFontsCodes) {
    // 'C' is 26 + 2 = 28, 'o' is 14, 'r' is 17 and 'a' is 0. A four-letter name pads its fifth
    // code with the blank 177.
    EXPECT_EQ(heart_candidate_labels[0], (HeartLabel{28, 14, 17, 17, 0}));   // Corra
    EXPECT_EQ(heart_candidate_labels[1], (HeartLabel{27, 4, 23, 0, 177}));   // Bexa and a blank
}

// The level is the count of thresholds strictly below the affection, so 100 gives 0 and 101 gives
// 1. X comes back as 2 + 4 × level, stopping at 38 (the last threshold's word) once all ten are
// passed.
TEST_F(HeartTest, HeartLevelCountsTheThresholdsBelow) {
    struct Case {
        u16 affection, level, x;
    };
    const Case cases[] = {{0, 0, 2}, {100, 0, 2}, {101, 1, 6}, {550, 5, 22}, {1000, 9, 38}, {1001, 10, 38},
                          {65535, 10, 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.affection);
        cpu.a = c.affection;
        heart_level_of(wram, &cpu);
        EXPECT_EQ(cpu.a, c.level);
        EXPECT_EQ(cpu.y, c.level);
        EXPECT_EQ(cpu.x, c.x);
        EXPECT_EQ(rd16(w_scratch), c.affection);
    }
    // The count stops at the first threshold not below: a lower one later does not count.
    romb_put16(rom, HEART_THRESHOLDS + 4 * 3, 50000);
    cpu.a = 700;
    heart_level_of(wram, &cpu);
    EXPECT_EQ(cpu.a, 3);
}

// Word 6 holds the married bits, 0x80 of word 5 is the story flag, and word 10 gets 0x04 for the
// first child and 0x08 for the second. The first child needs affection of at least 450 and a
// married count that reaches 20 after this day's increment. The second needs 650 and a first child
// of at least 90 days.
TEST_F(HeartTest, ChildrenArriveByAffectionDaysAndTheStory) {
    struct Case {
        const char* what;
        u16 word6, word5, word10;
        u16 married_days, child1_days;
        u16 affection;
        u16 want_word10;
    };
    const Case cases[] = {
        {"not married", 0, 0x80, 0, 30, 0, 900, 0},
        {"449 affection", 0x04, 0x80, 0, 30, 0, 449, 0},
        {"450 after day 20", 0x04, 0x80, 0, 19, 0, 450, 0x0004},
        {"450 on day 19", 0x04, 0x80, 0, 18, 0, 450, 0},
        {"no story flag", 0x04, 0, 0, 30, 0, 900, 0},
        {"second: 649", 0x04, 0x80, 0x04, 30, 95, 649, 0x0004},
        {"second: 650, first child 89 days", 0x04, 0x80, 0x04, 30, 89, 650, 0x0004},
        {"second: 650, first child 90 days", 0x04, 0x80, 0x04, 30, 90, 650, 0x000C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hearts(0, 0, c.affection, 0, 0);
        set_event(6, c.word6);
        set_event(5, c.word5);
        set_event(10, c.word10);
        wr16(w_married_days, c.married_days);
        wr16(w_child_days, c.child1_days);
        wr16(w_child_days + 2, 0);
        day();
        EXPECT_EQ(event(10), c.want_word10);
        EXPECT_EQ(rd16(w_married_days), c.word6 ? c.married_days + 1 : c.married_days);
    }
    // The wife is the lowest married bit: candidate 1's affection counts, not candidate 3's.
    hearts(0, 450, 0, 900, 0);
    set_event(6, 0x0A);
    set_event(10, 0);
    wr16(w_married_days, 30);
    day();
    EXPECT_EQ(event(10), 0x0004);
}

// Both child bits are set in word 10, so both counts run. On the first child's day 60 the second
// child's count is held, bit 0x10 is set and happiness gains 50. On the second child's day 60
// happiness gains 100. Days 180, 300 and 120 married set 0x0100, 0x0200 and 0x0080 in word 9 for
// one day only.
TEST_F(HeartTest, TheChildrensDaysAndMilestones) {
    set_event(6, 0x01);
    set_event(10, 0x000C);
    wr16(w_happiness, 100);
    struct Case {
        const char* what;
        u16 married, child1, child2;
        u16 want_child1, want_child2, want_word9, want_happiness, want_word10;
    };
    const Case cases[] = {
        {"ordinary day", 10, 30, 5, 31, 6, 0, 100, 0x000C},
        {"the first child's 60th day holds the second", 10, 59, 5, 60, 5, 0, 150, 0x001C},
        {"the second child's 60th day", 10, 100, 59, 101, 60, 0, 250, 0x001C},
        {"the first child's milestone", 10, 179, 5, 180, 6, 0x0100, 250, 0x001C},
        {"the second child's milestone", 10, 30, 299, 31, 300, 0x0200, 250, 0x001C},
        {"120 days married", 119, 30, 5, 31, 6, 0x0080, 250, 0x001C},
        {"the day after clears the milestones", 10, 30, 5, 31, 6, 0, 250, 0x001C},
    };
    // The 0x1000 bit of word 9 must survive every case, including the day that clears the
    // milestones.
    set_event(9, 0x1000);  // other bits of word 9 stay
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wr16(w_married_days, c.married);
        wr16(w_child_days, c.child1);
        wr16(w_child_days + 2, c.child2);
        day();
        EXPECT_EQ(rd16(w_child_days), c.want_child1);
        EXPECT_EQ(rd16(w_child_days + 2), c.want_child2);
        EXPECT_EQ(event(9), 0x1000 | c.want_word9);
        EXPECT_EQ(rd16(w_happiness), c.want_happiness);
        EXPECT_EQ(event(10), c.want_word10);
    }
}

}  // namespace
