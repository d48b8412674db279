// The engine's test machine over the synthetic map tables (tests/support/tile_rom.h), data bank 0
// (which shows the low-RAM mirror and the I/O registers, as the game's drawing code needs).
#pragma once

#include "tests/game/engine_fixture.h"
#include "tests/support/tile_rom.h"

class MapTest : public EngineTest {
protected:
    void SetUp() override {
        trom_default(rom);
        EngineTest::SetUp();
    }
    // Runs a routine with A, X, Y set.
    void run(RcRoutine routine, u16 a, u16 x, u16 y) {
        cpu.a = a;
        cpu.x = x;
        cpu.y = y;
        routine(wram, &cpu);
    }
    // The cell of a 64-wide map at pixel (x, y).
    u8 cell(u16 x, u16 y) const { return rd8(w_map_tiles + 64u * (y / 16) + x / 16); }
};
