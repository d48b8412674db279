// A sound unit of its own for each test, with helpers to place and run small sound-CPU programs.
#pragma once

#include <initializer_list>

#include <gtest/gtest.h>

#include "sound/apu.h"
#include "sound/spc.h"
#include "tests/support/process_state.h"

class ApuTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_process_state();
        apu = apu_create();
        ASSERT_NE(apu, nullptr);
        apu_reset(apu);
    }
    void TearDown() override {
        apu_free(apu);
        test_reset_process_state();
    }

    void put(u16 address, std::initializer_list<u8> bytes) {
        for (u8 b : bytes) apu->ram[address++] = b;
    }
    // The sound CPU starts `program` at `address` on the next clock.
    void start(u16 address, std::initializer_list<u8> program) {
        put(address, program);
        apu->spc->pc = address;
        apu->cycles_left = 0;
    }
    void run(u64 clocks) {
        for (u64 i = 0; i < clocks; ++i) apu_cycle(apu);
    }
    // Runs clocks until `done` holds; false after `max_clocks`.
    template <typename F>
    bool run_until(F done, u64 max_clocks) {
        for (u64 i = 0; i < max_clocks; ++i) {
            if (done()) return true;
            apu_cycle(apu);
        }
        return done();
    }

    ApuState* apu = nullptr;
};
