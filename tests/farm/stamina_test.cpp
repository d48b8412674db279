// Stamina: clamping, the collapse, the tired poses and the tiredness level.
#include <gtest/gtest.h>

#include "game/engine/wram_map.h"
#include "game/farm/stamina.h"
#include "tests/farm/farm_fixture.h"

namespace {

// Every test calls the routines with `pb` at `0x82`. The last test checks that this bank comes
// back after the call.
class StaminaTest : public FarmTest {
protected:
    // The markers `0xAAAA` and `0x00BB` let a test tell an untouched pose and action from ones the
    // routine wrote.
    void SetUp() override {
        FarmTest::SetUp();
        cpu.pb = 0x82;
        wr16(w_player_anim, 0xAAAA);
        wr16(w_player_action, 0x00BB);
    }
    // Its `0x1234` reappears on the stack as `0x1237`, as the last test checks.
    void change(i8 amount) { stamina_change_by(wram, &cpu, 0x1234, amount); }
};

// The tiredness level rises by one each time stamina falls to or below a further halving of the
// maximum, and the pose is 73 plus the new level. For example, with max 100, 51 - 1 = 50 = 100 >>
// 1 gives level 1 and pose 74, and 13 - 1 = 12 = 100 >> 3 gives level 3 and pose 76.
TEST_F(StaminaTest, ChangesByTheTable) {
    constexpr u16 KEEP_ANIM = 0xAAAA, KEEP_ACTION = 0x00BB;
    struct Case {
        const char* what;
        u8 max, stamina, level;
        i8 amount;
        u8 want_stamina, want_level;
        u16 want_anim, want_action;
        bool collapse;
    };
    const Case cases[] = {
        {"loss to exactly 0 collapses, then a tired pose over it", 100, 5, 0, -5, 0, 1, 74, 11, true},
        {"loss to 0 at level 3 keeps the collapse pose", 100, 5, 3, -5, 0, 3, 77, 11, true},
        {"loss far below 0", 100, 5, 3, -128, 0, 3, 77, 11, true},
        {"first halving", 100, 51, 0, -1, 50, 1, 74, 11, false},
        {"above the first halving", 100, 52, 0, -1, 51, 0, KEEP_ANIM, KEEP_ACTION, false},
        {"second halving", 100, 26, 1, -1, 25, 2, 75, 11, false},
        {"third halving", 100, 13, 2, -1, 12, 3, 76, 11, false},
        {"level 3 shows no more poses", 100, 7, 3, -1, 6, 3, KEEP_ANIM, KEEP_ACTION, false},
        {"two halvings at once: one pose, one level", 100, 60, 0, -40, 20, 1, 74, 11, false},
        {"a gain back to half resets the level", 100, 20, 2, 30, 50, 0, KEEP_ANIM, KEEP_ACTION, false},
        {"a gain recomputes without the cap", 100, 1, 0, 1, 2, 5, KEEP_ANIM, KEEP_ACTION, false},
        {"a loss after it compares with max >> 6", 100, 2, 5, -1, 1, 6, 79, 11, false},
        {"gains stop at the maximum", 100, 95, 0, 20, 100, 0, KEEP_ANIM, KEEP_ACTION, false},
        {"a gain of the whole range", 200, 150, 0, 127, 200, 0, KEEP_ANIM, KEEP_ACTION, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wr8(w_stamina_max, c.max);
        wr8(w_stamina, c.stamina);
        wr8(w_tiredness, c.level);
        wr16(w_player_anim, KEEP_ANIM);
        wr16(w_player_action, KEEP_ACTION);
        // Each case starts with the collapse bit `0x0008` opposite to its outcome, so setting and
        // clearing it are both proven.
        wr16(w_player_flags, c.collapse ? 0x0001 : 0x0009);
        change(c.amount);
        EXPECT_EQ(rd8(w_stamina), c.want_stamina);
        EXPECT_EQ(rd8(w_tiredness), c.want_level);
        EXPECT_EQ(rd16(w_player_anim), c.want_anim);
        EXPECT_EQ(rd16(w_player_action), c.want_action);
        // The collapse bit is set at 0 and cleared by any change that leaves stamina above it.
        EXPECT_EQ(rd16(w_player_flags), c.collapse ? 0x0009 : 0x0001);
        // The collapse pose 77 is left out here. Only the tired poses are checked for `A`.
        if (c.want_anim != KEEP_ANIM && c.want_anim != 77) {
            EXPECT_EQ(cpu.a & 0xFF, 11);  // a tired pose
        }
        // Whatever the outcome, the signed amount is also written to `$92` as one byte.
        EXPECT_EQ(rd8(0x92), static_cast<u8>(c.amount));
    }
}

// With bit `0x0008` of event 3 set, neither a loss nor a gain changes the stamina, level or pose.
// The first call also leaves 8 in `A`.
TEST_F(StaminaTest, FrozenStaminaChangesNothing) {
    set_event(3, 0x0008);
    wr8(w_stamina_max, 100);
    wr8(w_stamina, 2);
    wr8(w_tiredness, 0);
    change(-10);
    EXPECT_EQ(cpu.a & 0xFF, 8);
    change(40);
    EXPECT_EQ(rd8(w_stamina), 2);
    EXPECT_EQ(rd8(w_tiredness), 0);
    EXPECT_EQ(rd16(w_player_anim), 0xAAAA);
}

TEST_F(StaminaTest, TheSignComesFromTheNegativeFlagAndTheCallIsLong) {
    wr8(w_stamina_max, 200);
    wr8(w_stamina, 100);
    // $EC with flag_n clear widens to +236: a sum above the maximum, so stamina is full, but the
    // amount's bit 7 still counts as a loss for the tiredness rule (no pose: 200 >> 1 < 200).
    cpu.a = 0xEC;
    cpu.flag_n = 0;
    stamina_change(wram, &cpu);
    EXPECT_EQ(rd8(w_stamina), 200);
    // The widened amount is kept at `$82`, with a zero high byte because `flag_n` was clear.
    EXPECT_EQ(rd16(0x82), 0x00EC);

    change(-20);
    EXPECT_EQ(rd8(w_stamina), 180);
    // For -20 the negative flag is set and the amount widens to `$FFEC`. The new stamina (180) and
    // the maximum (200) are kept at `$80` and `$7E`.
    EXPECT_EQ(cpu.flag_n, 1);
    EXPECT_EQ(rd16(0x82), 0xFFEC);
    EXPECT_EQ(rd16(0x80), 180);
    EXPECT_EQ(rd16(0x7E), 200);
    // The bank and stack pointer are restored after the call. The caller's bank sits at `0x1F00`
    // and the return address `0x1237` (from the `0x1234` passed by `change`) sits below it.
    EXPECT_EQ(cpu.pb, 0x82);
    EXPECT_EQ(cpu.s, 0x1F00);
    EXPECT_EQ(wram[0x1F00], 0x82);  // the caller's bank and return address were pushed
    EXPECT_EQ(rd16(0x1EFE), 0x1237);
}

}  // namespace
