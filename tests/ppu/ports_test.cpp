// The register ports: latches, data ports with their address steps, read ports and the state block.
#include <cstddef>
#include <cstring>

#include "snap/cursor.h"
#include "tests/ppu/ppu_fixture.h"

namespace {

static_assert(offsetof(PpuRegs, setini) == 13);
static_assert(offsetof(PpuRegs, bg_hofs) == 14);
static_assert(offsetof(PpuRegs, bg_vofs) == 22);
static_assert(offsetof(PpuRegs, m7a) == 30);
static_assert(offsetof(PpuRegs, m7x) == 38);
static_assert(offsetof(PpuRegs, m7hofs) == 42);
static_assert(offsetof(PpuRegs, coldata) == 46);
static_assert(offsetof(PpuRegs, w12sel) == 48);
static_assert(offsetof(PpuRegs, wh0) == 52);
static_assert(offsetof(PpuRegs, tm) == 58);
static_assert(offsetof(PpuRegs, cgadsub) == 62);
static_assert(offsetof(PpuRegs, cgwsel) == 63);

class PpuPortTest : public PpuTest {
protected:
    void vmadd(u16 a) {
        w(0x16, static_cast<u8>(a));
        w(0x17, static_cast<u8>(a >> 8));
    }
};

TEST_F(PpuPortTest, OamPortFillsLowTableThenRepeatsTheHighTable) {
    w(0x02, 0);
    w(0x03, 0);
    for (i32 i = 0; i < 512; ++i) w(0x04, static_cast<u8>(i));
    EXPECT_EQ(ppu->oam[0], 0x0100);
    EXPECT_EQ(ppu->oam[255], 0xFFFE);
    for (i32 i = 0; i < 32; ++i) w(0x04, static_cast<u8>(0x80 + i));
    for (i32 i = 0; i < 32; ++i) EXPECT_EQ(ppu->oam_hi[i], 0x80 + i);
    // 480 more writes stay in the high table, rewriting it 15 times.
    for (i32 i = 0; i < 480; ++i) w(0x04, static_cast<u8>(i / 32));
    for (i32 i = 0; i < 32; ++i) EXPECT_EQ(ppu->oam_hi[i], 14);
    EXPECT_EQ(ppu->oam_high, 0);
    // The 1,025th write is latched for the low table again.
    w(0x04, 0xAA);
    EXPECT_EQ(ppu->oam[0], 0x0100);
    w(0x04, 0xBB);
    EXPECT_EQ(ppu->oam[0], 0xBBAA);
}

TEST_F(PpuPortTest, LoneOamLowWriteStoresNothingAndReadsStep) {
    ppu->oam[5] = 0x1234;
    w(0x02, 5);
    w(0x03, 0);
    w(0x04, 0x77);
    EXPECT_EQ(ppu->oam[5], 0x1234);
    w(0x02, 5);  // reloading the address drops the latched byte
    EXPECT_EQ(r(0x38), 0x34);
    EXPECT_EQ(r(0x38), 0x12);
    EXPECT_EQ(ppu->oam_addr, 6);
    // The high table through the read port.
    ppu->oam_hi[3] = 0x5A;
    w(0x02, 1);
    w(0x03, 1);
    EXPECT_EQ(r(0x38), 0);
    EXPECT_EQ(r(0x38), 0x5A);
}

TEST_F(PpuPortTest, CgramPortStoresAllSixteenBitsAndReadsBackSeven) {
    w(0x21, 9);
    w(0x22, 0x1F);
    w(0x22, 0xFF);
    EXPECT_EQ(ppu->cgram[9], 0xFF1F);
    EXPECT_EQ(ppu->cgram_addr, 10);
    w(0x21, 9);
    EXPECT_EQ(r(0x3B), 0x1F);
    EXPECT_EQ(r(0x3B), 0x7F);
    EXPECT_EQ(ppu->cgram_addr, 10);
    w(0x21, 255);
    w16(0x22, 0x1234);
    EXPECT_EQ(ppu->cgram[255], 0x1234);
    EXPECT_EQ(ppu->cgram_addr, 0);
}

TEST_F(PpuPortTest, ScrollLatches) {
    w(0x0D, 0x55);  // earlier bytes do not matter once both bytes are written
    w(0x0D, 0x12);
    w(0x0D, 0x03);
    EXPECT_EQ(ppu->regs.bg_hofs[0], 0x312);
    EXPECT_EQ(ppu->regs.m7hofs, 0x0312);
    EXPECT_EQ(ppu->bgofs_latch, 0x03);
    EXPECT_EQ(ppu->bghofs_latch, 0x03);
    EXPECT_EQ(ppu->m7_latch, 0x03);

    ppu_reset(ppu);
    w(0x10, 0x45);  // BG2VOFS: only the shared latch
    w(0x0D, 0x12);
    EXPECT_EQ(ppu->regs.bg_hofs[0], 0x240);
    EXPECT_EQ(ppu->regs.bg_vofs[1], 0x100);  // 0x45 as the high byte, cut to 10 bits

    // Vertical scrolls take the whole previous byte; mode-7 registers keep 13 or 16 bits.
    w16(0x12, 0x03FF);
    EXPECT_EQ(ppu->regs.bg_vofs[2], 0x3FF);
    w16(0x0E, 0x1F80);
    EXPECT_EQ(ppu->regs.m7vofs, 0x1F80);
    EXPECT_EQ(ppu->regs.bg_vofs[0], 0x380);
    w16(0x1B, 0x8001);
    EXPECT_EQ(ppu->regs.m7a, static_cast<i16>(0x8001));
    w16(0x1F, 0xFFFF);
    EXPECT_EQ(ppu->regs.m7x, 0x1FFF);
}

TEST_F(PpuPortTest, VramPortsPrefetchStepAndRemap) {
    for (u32 i = 0; i < 0x400; ++i) ppu->vram[i] = static_cast<u16>(0x1000 + i);
    w(0x15, 0x80);  // step after the high byte, by 1
    vmadd(0x0010);
    EXPECT_EQ(r(0x39), 0x10);  // the word just addressed
    EXPECT_EQ(r(0x39), 0x10);  // no step after the low byte
    EXPECT_EQ(r(0x3A), 0x10);  // high byte of the latch, then prefetch and step
    EXPECT_EQ(ppu->vram_addr, 0x0011);
    EXPECT_EQ(r(0x39), 0x10);  // the prefetch read the word before the step
    // Writes: low then high, stepping after the high byte by 32 or by 128 (for 2 and 3).
    for (u8 vmain : {0x81, 0x82, 0x83}) {
        w(0x15, vmain);
        vmadd(0x0020);
        w(0x18, 0xCD);
        w(0x19, 0xAB);
        EXPECT_EQ(ppu->vram[0x20], 0xABCD);
        EXPECT_EQ(ppu->vram_addr, vmain == 0x81 ? 0x40 : 0xA0);
    }
    // Remapping: mode 1 rotates the low 8 bits left by 3; addresses above 0x7FFF wrap.
    w(0x15, 0x84);
    vmadd(0x8021);
    w(0x19, 0x5A);
    EXPECT_EQ(ppu->vram[(0x21 << 3 & 0xF8) | (0x21 >> 5)] >> 8, 0x5A);
    // Step after the low byte.
    w(0x15, 0x00);
    vmadd(0x0100);
    w(0x18, 0x11);
    EXPECT_EQ(ppu->vram_addr, 0x0101);
    EXPECT_EQ(ppu->vram_latch, 0x1000 + 0x100);  // a write never changes the latch
}

TEST_F(PpuPortTest, ColdataMultiplyAndStatus) {
    w(0x32, 0xE0 | 0x1F);
    EXPECT_EQ(ppu->regs.coldata, 0x7FFF);
    w(0x32, 0x40 | 0x03);
    EXPECT_EQ(ppu->regs.coldata, 0x7C7F);

    w16(0x1B, static_cast<u16>(-300));
    w(0x1C, 0x00);
    w(0x1C, static_cast<u8>(-5));
    const u32 p = static_cast<u32>(1500);
    EXPECT_EQ(r(0x34), p & 0xFF);
    EXPECT_EQ(r(0x35), (p >> 8) & 0xFF);
    EXPECT_EQ(r(0x36), (p >> 16) & 0xFF);

    // Counter latch without a machine: line 0, column 0.
    EXPECT_EQ(r(0x37), 0);
    EXPECT_EQ(r(0x3C), 0);
    EXPECT_EQ(r(0x3C), 0);
    EXPECT_EQ(r(0x3F) & 0x40, 0x40);
    EXPECT_EQ(r(0x3F) & 0x40, 0);
    EXPECT_EQ(r(0x3E), 0x01);
    ppu->time_over = ppu->range_over = 1;
    EXPECT_EQ(r(0x3E), 0xC1);
    EXPECT_EQ(r(0x00), 0);  // write-only registers read 0
}

TEST_F(PpuPortTest, StateBlockLayoutAndRoundTrip) {
    w(0x33, 0x0D);
    w(0x30, 0x63);
    w(0x31, 0x81);
    w16(0x0F, 0x0123);
    ppu->cgram[1] = 0x7C1F;
    ppu->vram[0x7FFF] = 0xBEEF;
    std::vector<u8> block(PPU_STATE_BLOCK_SIZE);
    SnapCursor save = snap_cursor_save(block.data(), block.size());
    ppu_state_io(ppu, &save);
    ASSERT_EQ(save.pos, PPU_STATE_BLOCK_SIZE);
    EXPECT_EQ(std::memcmp(block.data(), "PPU0", 4), 0);
    EXPECT_EQ(block[4] | block[5] << 8 | block[6] << 16, 66656);
    EXPECT_EQ(block[8 + 13], 0x0D);
    EXPECT_EQ(block[8 + 16], 0x23);  // bg_hofs[1], little-endian
    EXPECT_EQ(block[8 + 17], 0x01);
    EXPECT_EQ(block[8 + 62], 0x81);
    EXPECT_EQ(block[8 + 63], 0x63);
    EXPECT_EQ(block[72 + 2], 0x1F);
    EXPECT_EQ(block[PPU_STATE_BLOCK_SIZE - 1], 0xBE);

    // A load replaces registers and memories only: ports and latches keep their values.
    PpuState* other = ppu_create();
    ppu_reset(other);
    ppu_write_reg(other, 0x16, 0x44);
    ppu_write_reg(other, 0x21, 7);
    ppu_write_reg(other, 0x22, 0x99);
    ppu_write_reg(other, 0x0D, 0x66);
    SnapCursor load = snap_cursor_load(block.data(), block.size());
    ppu_state_io(other, &load);
    EXPECT_EQ(other->regs.setini, 0x0D);
    EXPECT_EQ(other->regs.bg_hofs[1], 0x123);
    EXPECT_EQ(other->cgram[1], 0x7C1F);
    EXPECT_EQ(other->vram[0x7FFF], 0xBEEF);
    EXPECT_EQ(other->vram_addr, 0x44);
    EXPECT_EQ(other->cgram_flip, 1);
    EXPECT_EQ(other->cgram_latch, 0x99);
    EXPECT_EQ(other->bgofs_latch, 0x66);
    ppu_free(other);

    SnapCursor measure = snap_cursor_measure();
    ppu_state_io(ppu, &measure);
    EXPECT_EQ(measure.pos, PPU_STATE_BLOCK_SIZE);
}

TEST_F(PpuPortTest, ResetKeepsHostSettingsAndFrameEndReloadsOamPort) {
    u32 pixel = 0;
    ppu_begin_frame(ppu, &pixel, 1024, 9);
    ppu->regs.tm = 0x1F;
    ppu_reset(ppu);
    EXPECT_EQ(ppu->out_pixels, &pixel);
    EXPECT_EQ(ppu->render_flags, 9u);
    EXPECT_EQ(ppu->regs.tm, 0);
    EXPECT_EQ(ppu->vram_step, 1);
    EXPECT_EQ(ppu->track_line, -1);

    w(0x02, 0x10);
    w(0x03, 0x01);
    w(0x04, 0x55);
    ppu_end_frame(ppu);
    EXPECT_EQ(ppu->oam_addr, 0x10);
    EXPECT_EQ(ppu->oam_high, 1);
    EXPECT_EQ(ppu->oam_flip, 0);
    w(0x00, 0x80);  // forced blank keeps the port where it is
    w(0x04, 0x55);
    ppu_end_frame(ppu);
    EXPECT_EQ(ppu->oam_flip, 1);
}

}  // namespace
