// The random-number generator and the random range.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "game/engine/rng.h"
#include "tests/game/engine_fixture.h"

namespace {

class RngTest : public EngineTest {
protected:
    // A generator state whose next step yields each byte value.
    std::array<u32, 256> state_for{};
    // Tries the 65536 states whose low byte is 0 and keeps, for each byte value, the first state
    // whose next draw yields it; every value must turn up.
    void find_states() {
        std::array<bool, 256> found{};
        for (u32 s = 0; s < 0x10000; ++s) {
            wr24(w_rng_state, s << 8);
            rng_next(wram, &cpu);
            const u8 r = static_cast<u8>(cpu.a);
            if (!found[r]) {
                found[r] = true;
                state_for[r] = s << 8;
            }
        }
        for (u32 r = 0; r < 256; ++r) ASSERT_TRUE(found[r]) << r;
    }
};

TEST_F(RngTest, GoldenSequenceFromTheResetState) {
    const u8 golden[] = {146, 249, 94, 215, 79, 189, 217, 192, 211, 233, 30, 17};
    // From the reset state, each draw also becomes the low byte of the state.
    for (u8 want : golden) {
        rng_next(wram, &cpu);
        EXPECT_EQ(cpu.a, want);
        EXPECT_EQ(rd8(w_rng_state), want);
    }
}

TEST_F(RngTest, RangeBucketsFollowTheStepOf255OverTheBound) {
    find_states();
    struct Case {
        u16 a;                      // the bound in the low byte
        std::map<u16, u32> sizes;   // result -> number of byte values giving it
    };
    // Counts come from a step of 255 / n: for bound 10 the step is 25, bytes 0-25 give 0, each
    // next 25 bytes give the next result, and 226-255 all give 9.
    std::map<u16, u32> ten, hundred;
    ten[0] = 26;
    for (u16 k = 1; k <= 8; ++k) ten[k] = 25;
    ten[9] = 30;
    hundred[0] = 3;
    for (u16 k = 1; k <= 98; ++k) hundred[k] = 2;
    hundred[99] = 57;
    const Case cases[] = {
        {0, {{0, 256}}}, {1, {{0, 256}}}, {2, {{0, 128}, {1, 128}}}, {3, {{0, 86}, {1, 85}, {2, 85}}},
        {10, ten}, {100, hundred}, {0x0105, {{0, 52}, {1, 51}, {2, 51}, {3, 51}, {4, 51}}},
    };
    for (const Case& c : cases) {
        std::map<u16, u32> sizes;
        for (u32 r = 0; r < 256; ++r) {
            wr24(w_rng_state, state_for[r]);
            cpu.a = c.a;
            // Carry is cleared first, so the 1 read afterwards comes from rng_range.
            cpu.flag_c = 0;
            rng_range(wram, &cpu);
            ++sizes[cpu.a];
            ASSERT_EQ(cpu.x, cpu.a);
            ASSERT_EQ(cpu.flag_c, 1);
            ASSERT_EQ(rd8(w_fade_to), r);  // the random byte it drew
        }
        EXPECT_EQ(sizes, c.sizes) << "bound " << c.a;
        // Only the low byte is the bound, so 0x0105 acts as 5; the routine leaves n - 1 and 255 /
        // n, or $FF for 0, in the fade cells.
        const u8 n = static_cast<u8>(c.a);
        EXPECT_EQ(rd8(w_fade_from), static_cast<u8>(n - 1));
        EXPECT_EQ(rd8(w_fade_frames), static_cast<u8>(n == 0 ? 0xFF : 255 / n));
    }
}

}  // namespace
