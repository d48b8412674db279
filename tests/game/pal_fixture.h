// Palette tests: a machine over the stand-in cartridge with palettes of our own in bank $81, and
// helpers for colours, the palette buffers and the DMA queue.
#pragma once

#include "game/engine/palette.h"
#include "machine/dma.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/standin_rom.h"

constexpr u16 pal_rgb(u16 r, u16 g, u16 b) {
    return static_cast<u16>(r | g << 5 | b << 10);
}

class PalTest : public EngineTest {
protected:
    void SetUp() override {
        rom = standin_rom_build();
        EngineTest::SetUp();
    }
    // Palette n (below 128) at $81:8000 + 256 n, colour i = colour(i); restarts the machine.
    template <typename F>
    void put_palette(u8 n, F colour) {
        const u32 at = 0x818000 + 256u * n;
        romb_put24(rom, PAL_POINTER_TABLE + 3u * n, at);
        for (u32 i = 0; i < 128; ++i) romb_put16(rom, at + 2 * i, colour(i));
    }
    void restart() { ASSERT_NE(start_machine(), nullptr); cpu.s = 0x1F00; cpu.p = 0x30; }
    u16 colour(u32 buffer, u32 index) const { return rd16(buffer + 2 * index); }
    void fill(u32 buffer, u16 c) {
        for (u32 i = 0; i < 256; ++i) wr16(buffer + 2 * i, c);
    }
    u8 dma(u16 reg) { return dma_reg_read(machine->dma, reg); }
    u16 dma_count(u8 channel) {
        const u16 base = static_cast<u16>(0x4305 + 16 * channel);
        return static_cast<u16>(dma(base) | dma(static_cast<u16>(base + 1)) << 8);
    }
    bool pending(u8 channel) const { return (rd8(w_dmaq_pending) >> channel) & 1; }
    void call(RcRoutine r, u16 a = 0) {
        cpu.a = a;
        r(wram, &cpu);
    }
};
