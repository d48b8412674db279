// Joypad reading: edges, hold repeats and the latch of V-blanks that come while tasks run.
#include <gtest/gtest.h>

#include <vector>

#include "game/engine/joy.h"
#include "machine/bus.h"
#include "tests/game/engine_fixture.h"

namespace {

struct VBlank {
    u8 flag;   // w_vblank_flag when the V-blank comes
    u16 pad1;  // pad 1 as the host latched it
};
struct Words {
    u16 held, pressed, released, repeat, latch;
    u8 hold;
};

class JoyTest : public EngineTest {
protected:
    Words run(const VBlank& v, u16 pad2 = 0) {
        bus_set_joypads(v.pad1, pad2);
        wr8(w_vblank_flag, v.flag);
        joy_read(wram, &cpu);
        return {rd16(w_joy1_held), rd16(w_joy1_pressed), rd16(w_joy1_released),
                rd16(w_joy1_repeat), rd16(w_joy1_latch), rd8(w_joy1_hold)};
    }
};

TEST_F(JoyTest, PressHoldAndReleaseOfA) {
    const u16 A = JOY_A;
    const struct {
        VBlank v;
        Words want;
    } steps[] = {
        {{0, A}, {A, A, 0, A, 0, 1}},
        {{0, A}, {A, 0, 0, 0, 0, 2}},
        {{0, A}, {A, 0, 0, 0, 0, 3}},
        {{0, 0}, {0, 0, A, 0, 0, 0}},
        {{0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    int i = 0;
    for (const auto& s : steps) {
        const Words w = run(s.v);
        SCOPED_TRACE(testing::Message() << "V-blank " << i++);
        EXPECT_EQ(w.held, s.want.held);
        EXPECT_EQ(w.pressed, s.want.pressed);
        EXPECT_EQ(w.released, s.want.released);
        EXPECT_EQ(w.repeat, s.want.repeat);
        EXPECT_EQ(w.hold, s.want.hold);
    }
}

TEST_F(JoyTest, HeldButtonRepeatsOnThe30thVBlankAndEveryFifthAfter) {
    wr8(w_inidisp, 0x8F);
    std::vector<int> repeats;
    for (int n = 1; n <= 46; ++n) {
        // Changing another button while B stays down keeps the counter running.
        const u16 pad = n == 20 ? (JOY_B | JOY_Y) : JOY_B;
        const Words w = run({0, pad});
        if (w.repeat & JOY_B) {
            repeats.push_back(n);
            if (n > 1) {
                EXPECT_EQ(w.hold, 25) << n;
            }
        }
    }
    EXPECT_EQ(repeats, (std::vector<int>{1, 30, 35, 40, 45}));
    // Counting never reaches the shadow above the counter; a V-blank with the pad idle clears both.
    EXPECT_EQ(rd8(w_inidisp), 0x8F);
    run({0, 0});
    EXPECT_EQ(rd8(w_joy1_hold), 0);
    EXPECT_EQ(rd8(w_inidisp), 0x00);
}

TEST_F(JoyTest, VBlankWhileTasksRunLatchesTheLowByteOnly) {
    run({0, JOY_UP});
    // Tasks still running: A and X (low byte) are latched, B (high byte) is not; held stays.
    Words w = run({1, JOY_A | JOY_X | JOY_B});
    EXPECT_EQ(w.latch, JOY_A | JOY_X);
    EXPECT_EQ(w.held, JOY_UP);
    // Up went up during the lag frame: pressed and repeat equal the released word.
    w = run({1, 0});
    EXPECT_EQ(w.held, JOY_UP);
    EXPECT_EQ(w.released, JOY_UP);
    EXPECT_EQ(w.pressed, JOY_UP);
    EXPECT_EQ(w.repeat, JOY_UP);
    EXPECT_EQ(w.latch, 0);  // the latch took the new low byte, which is empty
    run({1, JOY_A});
    // The next ordinary V-blank takes the latch into the held word although A is up again.
    w = run({0, 0});
    EXPECT_EQ(w.held, JOY_A);
    EXPECT_EQ(w.latch, 0);
}

TEST_F(JoyTest, PadTwoUsesItsOwnRegister) {
    run({0, JOY_L}, JOY_R | JOY_START);
    run({0, JOY_L}, JOY_R);
    EXPECT_EQ(rd16(w_joy2_held), JOY_R);
    EXPECT_EQ(rd16(w_joy2_released), JOY_START);
    EXPECT_EQ(rd16(w_joy2_pressed), 0);
    EXPECT_EQ(rd16(w_joy1_released), 0);
    run({1, 0}, JOY_SELECT | JOY_X);
    EXPECT_EQ(rd16(w_joy2_latch), JOY_X);
}

}  // namespace
