// The front end's fixed pictures: block runs of the diary-selection and name-entry frames.
#include <gtest/gtest.h>

#include "game/engine/vdma.h"
#include "game/flow/front_draw.h"
#include "ppu/ppu.h"
#include "tests/game/engine_fixture.h"

namespace {

class FrontDrawTest : public EngineTest {
protected:
    void SetUp() override {
        for (u8 n = 0; n < 8; ++n) romb_put8(rom, VDMA_CHANNEL_BITS + n, static_cast<u8>(1 << n));
        EngineTest::SetUp();
        for (u16& w : machine->ppu->vram) w = 0xFFFF;
    }
    const u16* vram() const { return machine->ppu->vram; }
    // Whether the run at `at` holds exactly `count` blocks from the tile-map word `first` on.
    ::testing::AssertionResult run_drawn(u16 at, u16 first, u16 count) const {
        for (u16 k = 0; k <= count; ++k) {
            const u16 x = static_cast<u16>(at + 2 * k);
            const u16 a = static_cast<u16>(first + 2 * k);
            const u16 want[4] = {a, static_cast<u16>(a + 1), static_cast<u16>(a + 16), static_cast<u16>(a + 17)};
            const u16 got[4] = {vram()[x], vram()[x + 1], vram()[x + 32], vram()[x + 33]};
            for (u32 i = 0; i < 4; ++i) {
                const u16 w = k < count ? want[i] : 0xFFFF;  // nothing beyond the run
                if (got[i] != w)
                    return ::testing::AssertionFailure() << "block " << k << " word " << i << ": " << std::hex << got[i];
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(FrontDrawTest, BlockRunsDrawTheirCountOfBlocksSideBySide) {
    // The eight runs of the diary frame; a count of 0 draws nothing (not 65,536 blocks).
    const u16 counts[8] = {1, 0, 3, 2, 0, 5, 1, 2};
    for (u16 i = 0; i < 8; ++i) {
        romb_put16(rom, FRONT_DIARY_RUN_VRAM + 2 * i, static_cast<u16>(0x1000 + 0x100 * i));
        romb_put16(rom, FRONT_DIARY_RUN_TILE + 2 * i, static_cast<u16>(0x2400 + 0x40 * i));
        romb_put16(rom, FRONT_DIARY_RUN_COUNT + 2 * i, counts[i]);
    }
    // The name-entry screen's run.
    romb_put16(rom, FRONT_NAME_RUN_VRAM, 0x3040);
    romb_put16(rom, FRONT_NAME_RUN_TILE, 0x0120);
    romb_put16(rom, FRONT_NAME_RUN_COUNT, 4);
    start_machine();
    for (u16& w : machine->ppu->vram) w = 0xFFFF;
    const u16 stack = cpu.s;

    scene_diary_frame_draw(wram, &cpu);
    for (u16 i = 0; i < 8; ++i)
        EXPECT_TRUE(run_drawn(static_cast<u16>(0x1000 + 0x100 * i), static_cast<u16>(0x2400 + 0x40 * i), counts[i])) << i;
    scene_blocks_draw(wram, &cpu);
    EXPECT_TRUE(run_drawn(0x3040, 0x0120, 4));
    EXPECT_EQ(rd8(w_dmaq_pending), 0);  // everything went to VRAM at once
    EXPECT_EQ(cpu.s, stack);
}

}  // namespace
