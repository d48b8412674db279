// A machine with the game's register conventions for the engine's routines: direct page 0, the stack
// at $1F00, data bank 0, and ROM tables placed with the ROM builder.
#pragma once

#include "game/engine/wram_map.h"
#include "tests/support/fixtures.h"

class EngineTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        cpu.s = 0x1F00;
        cpu.p = 0x30;
    }
    u8 rd8(u32 place) const { return wram_rd8(wram, place); }
    u16 rd16(u32 place) const { return wram_rd16(wram, place); }
    u32 rd24(u32 place) const { return wram_rd24(wram, place); }
    void wr8(u32 place, u8 v) { wram_wr8(wram, place, v); }
    void wr16(u32 place, u16 v) { wram_wr16(wram, place, v); }
    void wr24(u32 place, u32 v) { wram_wr24(wram, place, v); }
};
