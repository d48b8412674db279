// Script instruction tests: actor 7 runs one instruction placed at CODE, with the mask tables of
// the ROM filled.
#pragma once

#include <vector>

#include "tests/world/world_fixture.h"

constexpr u32 CODE = 0x84D000;    // where the instruction under test lies
constexpr u32 TARGET = 0x84A000;  // the jump target every branch below names
constexpr u8 T_LO = 0x00, T_HI = 0xA0;
constexpr u32 MEM = 0x7F9000;     // the `a` operand of the memory cases
constexpr u8 M0 = 0x00, M1 = 0x90, M2 = 0x7F;
constexpr u16 MASKS_SET[] = {0x0001, 0x0100, 0x8000};
constexpr u16 MASKS_CLEAR[] = {0xFFFE, 0xFEFF, 0x7FFF};
constexpr u16 MASKS_TEST[] = {0x0002, 0x4000};

class AscrOpTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (u16 n = 0; n < 3; ++n) {
            romb_put16(rom, ASCR_MASKS_SET + 2u * n, MASKS_SET[n]);
            romb_put16(rom, ASCR_MASKS_CLEAR + 2u * n, MASKS_CLEAR[n]);
        }
        for (u16 n = 0; n < 2; ++n) romb_put16(rom, ASCR_MASKS_TEST + 2u * n, MASKS_TEST[n]);
        set8(7, ACTOR_IN_USE_FIELD, 1);
        set8(7, ACTOR_SLOT, 7);
    }
    // One step of actor 7 with `code` at CODE; the pointer afterwards.
    u32 step(const std::vector<u8>& code) {
        for (u32 i = 0; i < code.size(); ++i) romb_put8(rom, CODE + i, code[i]);
        wr24(rec(7) + ACTOR_SCRIPT, CODE);
        set16(7, ACTOR_WAIT, 0);
        select(7);
        ascr_step(wram, &cpu);
        return script_of(7);
    }
};
