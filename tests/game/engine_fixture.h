// A machine with the game's register conventions for the engine's routines: direct page 0, the stack
// at $1F00, data bank 0, and ROM tables placed with the ROM builder.
#pragma once

#include "game/engine/frame.h"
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
    // Runs the game's entries as the host's dispatch loop does, from frame_next_address on, until
    // `until` is next, an entry is unknown, or `limit` entries have run; the number run.
    u32 run_entries_until(u32 until, u32 limit) {
        u32 calls = 0;
        while (frame_next_address != until && calls < limit) {
            const EntryPoint* e = frame_entry_find(frame_next_address);
            if (e == nullptr || e->routine == nullptr) break;
            e->routine(wram, &cpu);
            ++calls;
        }
        return calls;
    }
};
