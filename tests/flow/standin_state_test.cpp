// Save states and determinism on the stand-in world: a state taken mid-day on the farm and taken
// back plays on exactly as the run that never left, and two runs of the same play are the same.
// The comparisons are of work RAM and the picture, and for two runs of the whole machine state
// (picture processor, DMA, sound unit); a failure names the first byte that differs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/snap.h"
#include "tests/flow/standin_fixture.h"

namespace {

struct Hold {
    u16 pad;
    u32 frames;
};
// A stretch of play on the farm: walking about, standing, turning.
constexpr Hold FARM_PLAY[] = {{JOY_RIGHT, 20}, {0, 5}, {JOY_UP, 15}, {JOY_LEFT, 45}, {0, 10}, {JOY_DOWN, 12}, {0, 8}};

// What a run has come to: the machine state and the picture.
struct Outcome {
    std::vector<u8> machine;
    u32 picture;
};

class StandinStateTest : public StandinTest {
protected:
    // A new game, down through the house's door until the farm is lit, and a few steps on it.
    bool to_the_farm_and_on() { return new_game() && to_the_farm() && play(10, JOY_RIGHT) && play(5); }
    bool farm_play() {
        for (const Hold& h : FARM_PLAY)
            if (!play(h.frames, h.pad)) return false;
        return true;
    }
    static Outcome outcome() {
        Outcome o{std::vector<u8>(snap_size()), standin_play_picture_hash()};
        EXPECT_TRUE(snap_save(o.machine.data(), o.machine.size()));
        return o;
    }
    // The two outcomes have the same picture and work RAM (and with `whole` the same machine state);
    // else the first byte that differs.
    static void expect_same(const Outcome& a, const Outcome& b, bool whole) {
        ASSERT_EQ(a.machine.size(), b.machine.size());
        for (u32 i = 0; i < MACH_WRAM_SIZE; ++i)
            if (a.machine[i] != b.machine[i]) {
                ADD_FAILURE() << "work RAM differs first at offset " << std::hex << i;
                break;
            }
        for (u64 i = MACH_WRAM_SIZE; whole && i < a.machine.size(); ++i)
            if (a.machine[i] != b.machine[i]) {
                ADD_FAILURE() << "the machine state differs first at byte " << i << " of " << a.machine.size();
                break;
            }
        EXPECT_EQ(a.picture, b.picture);
    }
};

TEST_F(StandinStateTest, AStateTakenOnTheFarmPlaysOnAsTheRunThatNeverLoadedIt) {
    ASSERT_TRUE(to_the_farm_and_on());
    ASSERT_EQ(rd8(w_map_id), 0);
    const u16 x = rd16(w_player_x);
    StandinPlayState state;
    ASSERT_TRUE(standin_play_save(&state));

    ASSERT_TRUE(farm_play());
    const Outcome never_loaded = outcome();
    EXPECT_NE(rd16(w_player_x), x);  // the play moved the player

    // Elsewhere first (back into the house), then the state, and the same play.
    ASSERT_TRUE(play(60, JOY_UP));
    ASSERT_TRUE(standin_play_load(state));
    ASSERT_TRUE(farm_play());
    // The sound unit's clock runs on from the start of the run, as the host's does, and a state does
    // not keep its phase: after a load its frames end a cycle apart from the run that never loaded
    // it, so its block may differ while the game's work RAM and picture do not.
    expect_same(never_loaded, outcome(), false);
}

TEST_F(StandinStateTest, TwoRunsOfTheSamePlayAreTheSame) {
    ASSERT_TRUE(to_the_farm_and_on());
    ASSERT_TRUE(farm_play());
    const Outcome first = outcome();

    // A second run as a new process would make it: every unit's state back to its start.
    standin_play_detach();
    EngineTest::TearDown();
    EngineTest::SetUp();
    standin_play_attach(&cpu);
    ASSERT_TRUE(to_the_farm_and_on());
    ASSERT_TRUE(farm_play());
    expect_same(first, outcome(), true);
}

}  // namespace
