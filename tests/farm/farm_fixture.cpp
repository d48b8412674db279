/*
 * Finds generator seeds for tests by brute force: each function tries every 24-bit value of
 * w_rng_state in ascending order on a static scratch work RAM, runs the game's own routines from
 * it, and returns the first state whose draws match, or records a test failure and returns 0.
 */
#include "tests/farm/farm_fixture.h"

#include <vector>

#include <gtest/gtest.h>

#include "game/engine/rng.h"
#include "game/engine/wram_map.h"
#include "machine/wram.h"

u32 rng_state_for(std::initializer_list<RngDraw> draws) {
    static std::vector<u8> scratch(MACH_WRAM_SIZE);
    for (u32 state = 0; state < 0x1000000; ++state) {
        wram_wr24(scratch.data(), w_rng_state, state);
        CpuRegs cpu{};
        cpu.s = 0x1F00;
        bool all = true;
        for (const RngDraw& d : draws) {
            cpu.a = d.n;
            if (d.n == 0)
                rng_next(scratch.data(), &cpu);
            else
                rng_range(scratch.data(), &cpu);
            // A draw is a hit when the low byte of a is 0; one mismatch drops this state and moves
            // on to the next.
            if ((static_cast<u8>(cpu.a) == 0) != d.hit) {
                all = false;
                break;
            }
        }
        if (all) return state;
    }
    ADD_FAILURE() << "no generator state gives these draws";
    return 0;
}

u32 rng_state_for_byte(u8 byte) {
    static std::vector<u8> scratch(MACH_WRAM_SIZE);
    for (u32 state = 0; state < 0x1000000; ++state) {
        wram_wr24(scratch.data(), w_rng_state, state);
        CpuRegs cpu{};
        rng_next(scratch.data(), &cpu);
        if (static_cast<u8>(cpu.a) == byte) return state;
    }
    ADD_FAILURE() << "no generator state gives " << int(byte);
    return 0;
}
