// Farm-life tests: the engine's machine conventions, and the game's own random generator seeded in
// work RAM so that the draws a routine makes come out as a test scripts them.
#pragma once

#include <initializer_list>

#include "tests/game/engine_fixture.h"

// One draw of the generator as a routine makes it: rng_range(n) for n > 0, hit when it gives 0;
// rng_next for n = 0, hit when the byte is 0.
struct RngDraw {
    u8 n;
    bool hit;
};

// A state of w_rng_state from which the next draws come out as listed (searched with the game's
// own routines on a scratch work RAM).
u32 rng_state_for(std::initializer_list<RngDraw> draws);
// A state of w_rng_state whose next rng_next gives `byte`.
u32 rng_state_for_byte(u8 byte);

class FarmTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        wr16(w_spr_tile_uploads, 0xFFFF);  // an empty sprite-tile list, as reset leaves it
    }
    void seed(std::initializer_list<RngDraw> draws) { wr24(w_rng_state, rng_state_for(draws)); }
    void seed_byte(u8 byte) { wr24(w_rng_state, rng_state_for_byte(byte)); }
    u16 event(u32 k) const { return rd16(w_event_word(k)); }
    void set_event(u32 k, u16 v) { wr16(w_event_word(k), v); }
};
