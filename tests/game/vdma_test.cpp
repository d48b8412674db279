// The V-blank DMA queue, the INIDISP shadow and the PPU set-up shadows.
#include <gtest/gtest.h>

#include "game/engine/vdma.h"
#include "machine/dma.h"
#include "ppu/ppu.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/rom_builder.h"

namespace {

// The fixture's queue() loads vdma_queue's inputs: the channel and B-bus bytes in work RAM, the
// source in w_src_ptr, the count in Y, the VRAM destination in X and the VMAIN value in A.
class VdmaTest : public EngineTest {
protected:
    void SetUp() override {
        // The channel bit table holds 1 << n for channel n, so the pending byte shows channel 5 as
        // 0x20 and channels 6 and 7 as 0xC0.
        for (u8 n = 0; n < 8; ++n) romb_put8(rom, VDMA_CHANNEL_BITS + n, static_cast<u8>(1 << n));
        EngineTest::SetUp();
    }
    u8 dma(u16 reg) { return dma_reg_read(machine->dma, reg); }
    u16 dma16(u16 reg) { return static_cast<u16>(dma(reg) | (dma(reg + 1) << 8)); }
    // Builds the source address from the channel's A1T word at 0x43n2 and its bank byte at 0x43n4.
    u32 dma_source(u8 n) {
        const u16 base = static_cast<u16>(0x4300 + 16 * n);
        return dma16(base + 2) | (static_cast<u32>(dma(base + 4)) << 16);
    }
    void queue(u8 channel, u8 bbus, u32 source, u16 count, u16 dest, u8 vmain) {
        wr8(w_dmaq_channel, channel);
        wr8(w_dmaq_bbus, bbus);
        wr24(w_src_ptr, source);
        cpu.y = count;
        cpu.x = dest;
        cpu.a = vmain;
        vdma_queue(wram, &cpu);
    }
};

TEST_F(VdmaTest, QueueProgramsTheChannelAndChargesTheBudget) {
    wr16(w_dma_budget, 0x1800);
    queue(5, VDMA_BBUS_CGRAM, 0x7F0900, 0x0100, 0x0000, 0x00);
    // Registers 0x4350 to 0x4356 hold mode 0, B-bus 0x22, source 0x7F0900 from low byte to bank,
    // and byte count 0x0100.
    const u8 want[] = {0x00, 0x22, 0x00, 0x09, 0x7F, 0x00, 0x01};
    for (u16 i = 0; i < 7; ++i) EXPECT_EQ(dma(static_cast<u16>(0x4350 + i)), want[i]) << i;
    EXPECT_EQ(rd8(w_dmaq_pending), 0x20);
    // The budget drops by the byte count, from 0x1800 to 0x1700. A returns the pending byte, X
    // returns the channel and carry is clear.
    EXPECT_EQ(rd16(w_dma_budget), 0x1700);
    EXPECT_EQ(cpu.a & 0xFF, 0x20);
    EXPECT_EQ(cpu.x, 5);
    EXPECT_EQ(cpu.flag_c, 0);

    // VRAM data uses mode 1; a second transfer on a pending channel replaces the first and both
    // are charged; a budget below the count stops at 0.
    queue(2, VDMA_BBUS_VRAM, 0x7E2000, 0x1000, 0x4000, 0x80);
    queue(2, VDMA_BBUS_VRAM, 0x7E3000, 0x0800, 0x5000, 0x81);
    EXPECT_EQ(dma(0x4320), 1);
    EXPECT_EQ(dma_source(2), 0x7E3000u);
    EXPECT_EQ(dma16(0x4325), 0x0800);
    EXPECT_EQ(rd16(w_dmaq_dest + 4), 0x5000);
    EXPECT_EQ(rd8(w_dmaq_vmain + 2), 0x81);
    EXPECT_EQ(rd8(w_dmaq_pending), 0x24);
    EXPECT_EQ(rd16(w_dma_budget), 0);

    wr8(w_dmaq_channel, 3);
    vdma_unqueue(wram, &cpu);  // not pending: nothing changes
    EXPECT_EQ(rd8(w_dmaq_pending), 0x24);
    // Unqueueing channel 2 clears bit 0x04 from 0x24 and returns what is left, 0x20, in A.
    wr8(w_dmaq_channel, 2);
    vdma_unqueue(wram, &cpu);
    EXPECT_EQ(rd8(w_dmaq_pending), 0x20);
    EXPECT_EQ(cpu.a & 0xFF, 0x20);
}

// Both routines split one transfer over channels 6 and 7 and move the source pointer on to the
// second half.
TEST_F(VdmaTest, BlockAndGlyphQueueTwoHalvesOnChannelsSixAndSeven) {
    wr16(w_dma_budget, 0x1800);
    wr24(w_src_ptr, 0x7E2FFE);
    cpu.x = 0x5000;
    vdma_queue_block(wram, &cpu);
    EXPECT_EQ(dma_source(6), 0x7E2FFEu);
    // The block call writes two 4-byte halves, from 0x7E2FFE and 0x7E3002, to VRAM 0x5000 and
    // 0x5020 with VMAIN 0x80.
    EXPECT_EQ(dma_source(7), 0x7E3002u);
    EXPECT_EQ(dma16(0x4365), 4);
    EXPECT_EQ(dma16(0x4375), 4);
    EXPECT_EQ(rd16(w_dmaq_dest + 12), 0x5000);
    EXPECT_EQ(rd16(w_dmaq_dest + 14), 0x5020);
    EXPECT_EQ(rd8(w_dmaq_vmain + 6), 0x80);
    EXPECT_EQ(rd24(w_src_ptr), 0x7E3002u);

    wr24(w_src_ptr, 0x9AFF40);
    cpu.a = 0;
    cpu.x = 0x6000;
    // The glyph call writes two 16-byte halves to 0x6000 and 0x6080. The second source is 0xFF40 +
    // 0x100, which overflows the 16-bit offset to 0x0040 while the bank byte stays 0x9A.
    vdma_queue_glyph(wram, &cpu);
    EXPECT_EQ(dma_source(6), 0x9AFF40u);
    EXPECT_EQ(dma_source(7), 0x9A0040u);  // 256 further on, within the bank
    EXPECT_EQ(dma16(0x4365), 16);
    EXPECT_EQ(dma16(0x4375), 16);
    EXPECT_EQ(rd16(w_dmaq_dest + 12), 0x6000);
    EXPECT_EQ(rd16(w_dmaq_dest + 14), 0x6080);
    // Both calls charge their bytes: 8 for the block and 32 for the glyph.
    EXPECT_EQ(rd16(w_dma_budget), 0x1800 - 8 - 32);
    EXPECT_EQ(rd8(w_dmaq_pending), 0xC0);
}

// Each pending channel runs with its own VRAM address set just before it. The two VRAM transfers
// land at 0x1000 and 0x0800, and the colour transfer lands at CGRAM entry 0x10.
TEST_F(VdmaTest, FlushStartsEachChannelAloneAfterItsOwnAddress) {
    PpuState* ppu = machine->ppu;
    for (u32 i = 0; i < 16; ++i) wr8(0x7E2000 + i, static_cast<u8>(0x10 + i));
    for (u32 i = 0; i < 4; ++i) wr8(0x7F0900 + i, static_cast<u8>(0xA0 + i));
    queue(1, VDMA_BBUS_VRAM, 0x7E2000, 8, 0x1000, 0x80);
    queue(3, VDMA_BBUS_VRAM, 0x7E2008, 8, 0x0800, 0x80);
    queue(5, VDMA_BBUS_CGRAM, 0x7F0900, 4, 0x0010, 0x00);
    vdma_flush(wram, &cpu);
    for (u16 k = 0; k < 4; ++k) {
        // VRAM word k takes bytes 2k and 2k + 1 of its source: 0x10 + 2k and 0x11 + 2k give 0x1110
        // + 0x0202 * k. Channel 3 starts 8 bytes on, at 0x18.
        EXPECT_EQ(ppu->vram[0x1000 + k], 0x1110 + 0x0202 * k) << k;
        EXPECT_EQ(ppu->vram[0x0800 + k], 0x1918 + 0x0202 * k) << k;
    }
    EXPECT_EQ(ppu->cgram[0x10], 0xA1A0);
    EXPECT_EQ(ppu->cgram[0x11], 0xA3A2);
    EXPECT_EQ(rd8(w_dmaq_pending), 0);
    EXPECT_EQ(cpu.x, 8);

    // A colour transfer alone sets no VRAM address; an empty queue still ends the flush.
    ppu->vram_addr = 0x1234;
    ppu->vram_step = 32;
    queue(5, VDMA_BBUS_CGRAM, 0x7F0902, 2, 0x0040, 0x00);
    vdma_flush(wram, &cpu);
    EXPECT_EQ(ppu->vram_addr, 0x1234);
    EXPECT_EQ(ppu->vram_step, 32);
    EXPECT_EQ(ppu->cgram[0x40], 0xA3A2);
    vdma_flush(wram, &cpu);
    EXPECT_EQ(rd8(w_dmaq_pending), 0);
}

TEST_F(VdmaTest, ChannelRunStartsOneChannelAndDropsEveryPendingTransfer) {
    PpuState* ppu = machine->ppu;
    for (u32 i = 0; i < 8; ++i) wr8(0x7E2000 + i, static_cast<u8>(0x40 + i));
    queue(0, VDMA_BBUS_VRAM, 0x7E2000, 4, 0x1000, 0x80);
    queue(5, VDMA_BBUS_CGRAM, 0x7F0900, 32, 0x10, 0);
    queue(2, VDMA_BBUS_VRAM, 0x7E2004, 4, 0x2000, 0x80);
    // vdma_queue left X at 2, so only channel 2 runs: words 0x4544 and 0x4746 reach 0x2000, while
    // channel 0's data never reaches 0x1000. The whole pending byte is still cleared.
    vdma_channel_run(wram, &cpu);
    EXPECT_EQ(ppu->vram[0x2000], 0x4544);
    EXPECT_EQ(ppu->vram[0x2001], 0x4746);
    EXPECT_EQ(ppu->vram[0x1000], 0);
    EXPECT_EQ(rd8(w_dmaq_pending), 0);
    EXPECT_EQ(cpu.x, 2);
    EXPECT_EQ(cpu.flag_c, 0);
}

TEST_F(VdmaTest, VramSendTakesItsSourceFromTheMapImageWrappingInTheBank) {
    // Offset $E100 + $2000 wraps to $7E:0100.
    for (u32 i = 0; i < 64; ++i) wr8(0x7E0100 + i, static_cast<u8>(i * 3));
    wr16(w_scratch, 0xE100);
    cpu.x = 0x3000;
    cpu.y = 64;
    vdma_vram_send(wram, &cpu);
    // Word k is built from bytes 2k and 2k + 1, that is 6k in the low half and 6k + 3 in the high
    // half. X and Y come back unchanged, and nothing is left pending.
    for (u16 k = 0; k < 32; ++k)
        EXPECT_EQ(machine->ppu->vram[0x3000 + k], (k * 6) | ((k * 6 + 3) << 8)) << k;
    EXPECT_EQ(cpu.x, 0x3000);
    EXPECT_EQ(cpu.y, 64);
    EXPECT_EQ(rd8(w_dmaq_pending), 0);
}

// Each six-byte upload entry sends two 64-byte halves: one from its source to its VRAM address,
// then one from source + 512 to VRAM address + 256.
TEST_F(VdmaTest, SpriteTilesGoUpAsTwoHalvesPerRecord) {
    // Tile data: the byte at bank b, offset o is (o + b) & $FF.
    for (u32 bank : {0x88u, 0x89u})
        for (u32 o = 0x8000; o < 0x8400; ++o) romb_put8(rom, (bank << 16) | o, static_cast<u8>(o + bank));
    start_machine();
    cpu.s = 0x1F00;
    const struct {
        u16 source;
        u8 bank;
        u16 vram;
    } records[] = {{0x8000, 0x88, 0x4000}, {0x8040, 0x88, 0x4020}, {0x8080, 0x89, 0x4040}};
    u32 at = w_spr_tile_uploads;
    for (const auto& r : records) {
        wr16(at, r.source);
        wr8(at + 2, r.bank);
        // Only the low byte of the bank word is read as the bank, so the 0xEE in the high byte
        // must not change the source.
        wr8(at + 3, 0xEE);
        wr16(at + 4, r.vram);
        at += 6;
    }
    wr16(at, 0xFFFF);
    vdma_sprite_tiles_upload(wram, &cpu);
    const u16* vram = machine->ppu->vram;
    for (const auto& r : records) {
        for (u16 half = 0; half < 2; ++half) {
            for (u16 w = 0; w < 32; ++w) {
                // Byte o of bank b holds (o + b) & 0xFF, so a VRAM word is that value for o in its
                // low half and for o + 1 in its high half.
                const u32 o = r.source + 512u * half + 2u * w;
                const u16 want = static_cast<u16>(((o + r.bank) & 0xFF) | (((o + 1 + r.bank) & 0xFF) << 8));
                ASSERT_EQ(vram[r.vram + 256 * half + w], want) << std::hex << r.vram << " " << half;
            }
        }
    }
    // The index stops at 18, just past three six-byte entries. The entries themselves stay in
    // place, and carry is set.
    EXPECT_EQ(rd16(w_spr_upload_index), 18);
    EXPECT_EQ(rd16(w_spr_tile_uploads), 0x8000);  // the list stays
    EXPECT_EQ(cpu.flag_c, 1);

    // An empty list sends nothing but still sets up channel 0.
    wr16(w_spr_tile_uploads, 0xFFFF);
    vdma_sprite_tiles_upload(wram, &cpu);
    EXPECT_EQ(rd16(w_spr_upload_index), 0);
    EXPECT_EQ(dma(0x4301), VDMA_BBUS_VRAM);
}

TEST_F(VdmaTest, FillsCoverTheirMemoryAndLeaveTheShadowAlone) {
    PpuState* ppu = machine->ppu;
    wr8(w_inidisp, 0x0F);
    for (u32 i = 0; i < 32768; ++i) ppu->vram[i] = 0xFFFF;
    for (u32 i = 0; i < 256; ++i) ppu->cgram[i] = 0x7FFF, ppu->oam[i] = 0xFFFF;
    for (u32 i = 0; i < 32; ++i) ppu->oam_hi[i] = 0xFF;

    // The range fill clears 4,095 bytes from word 0x7000, so word 0x77FF keeps 0xFF in its high
    // half. The fill also forces blank on the PPU and turns NMI off, while the shadow keeps 0x0F.
    cpu.a = 0x7000;
    vdma_vram_fill_range(wram, &cpu);
    EXPECT_EQ(ppu->vram[0x6FFF], 0xFFFF);
    EXPECT_EQ(ppu->vram[0x7000], 0x0000);
    EXPECT_EQ(ppu->vram[0x77FE], 0x0000);
    EXPECT_EQ(ppu->vram[0x77FF], 0xFF00);  // the 4,095th byte is its low half
    EXPECT_EQ(ppu->vram[0x7800], 0xFFFF);
    EXPECT_EQ(ppu->regs.inidisp, 0x80);
    EXPECT_EQ(machine->nmi_enable, 0);

    vdma_vram_clear(wram, &cpu);
    vdma_cgram_clear(wram, &cpu);
    vdma_oam_clear(wram, &cpu);
    for (u32 i = 0; i < 32768; ++i) ASSERT_EQ(ppu->vram[i], 0) << i;
    // Bit 15 of each CGRAM entry is masked out before the comparison.
    for (u32 i = 0; i < 256; ++i) ASSERT_EQ(ppu->cgram[i] & 0x7FFF, 0) << i;
    for (u32 i = 0; i < 256; ++i) ASSERT_EQ(ppu->oam[i], 0) << i;
    for (u32 i = 0; i < 32; ++i) ASSERT_EQ(ppu->oam_hi[i], 0) << i;
    EXPECT_EQ(rd8(w_inidisp), 0x0F);
}

TEST_F(VdmaTest, InidispShadowKeepsForcedBlankAcrossBrightness) {
    struct Case {
        void (*routine)(u8*, CpuRegs*);
        u8 before;
        u16 a;
        u8 after;
    };
    // brightness_set keeps the blank bit and takes the low four bits of A, so 0x80 with 0x27 gives
    // 0x87 and 0x03 with 5 gives 5. Brightness 0 from a lit 0x0F gives 0x80. blank_off and
    // blank_on change bit 7 only, and display_off gives 0x80.
    const Case cases[] = {
        {vdma_brightness_set, 0x0F, 0x00, 0x80}, {vdma_brightness_set, 0x80, 0x27, 0x87},
        {vdma_brightness_set, 0x03, 0x05, 0x05}, {vdma_blank_off, 0x8C, 0, 0x0C},
        {vdma_blank_on, 0x0C, 0, 0x8C},          {vdma_display_off, 0x0F, 0, 0x80},
    };
    for (const Case& c : cases) {
        wr8(w_inidisp, c.before);
        cpu.a = c.a;
        cpu.p = 0x20;
        c.routine(wram, &cpu);
        // Each routine writes the same value to the shadow, the PPU register and A, and leaves P
        // at 0x20.
        EXPECT_EQ(rd8(w_inidisp), c.after) << std::hex << int(c.before) << " " << c.a;
        EXPECT_EQ(machine->ppu->regs.inidisp, c.after);
        EXPECT_EQ(cpu.a & 0xFF, c.after);
        EXPECT_EQ(cpu.p, 0x20);
    }
}

TEST_F(VdmaTest, PpuSetupKeepsEveryValueInItsShadow) {
    // Column c, set-up s holds c * 16 + s, except the values the test looks at.
    constexpr u8 S = 2;
    // The table has 24 columns of 11 set-up bytes each, with column c starting at VDMA_SETUP_TABLE
    // + 11 * c.
    for (u16 c = 0; c < 24; ++c)
        for (u16 s = 0; s < 11; ++s)
            romb_put8(rom, VDMA_SETUP_TABLE + 11 * c + s, static_cast<u8>(c * 16 + s));
    romb_put8(rom, 0x808B44 + S, 0x63);  // OBSEL
    romb_put8(rom, 0x808B70 + S, 0x5D);  // BG3SC
    start_machine();
    // The shadow block is set to 0xEE so that any byte the set-up leaves alone stays visible.
    for (u32 a = 0x7E19B6; a <= 0x7E19EB; ++a) wr8(a, 0xEE);
    PpuState* ppu = machine->ppu;
    ppu->regs.bg_hofs[1] = 0x0123;
    wr8(w_inidisp, 0x0F);  // lit: the scroll registers stay
    cpu.a = S;
    cpu.p = 0x20;
    vdma_ppu_mode_setup(wram, &cpu);
    // Scroll registers are written only during forced blank, so while the display is lit
    // bg_hofs[1] keeps 0x0123.
    EXPECT_EQ(ppu->regs.bg_hofs[1], 0x0123);
    EXPECT_EQ(ppu->regs.obsel, 0x63);
    EXPECT_EQ(ppu->regs.bgsc[2], 0x5D);
    EXPECT_EQ(ppu->regs.coldata, 0);
    wr8(w_inidisp, 0x8F);  // forced blank: all eight are written with 0
    cpu.a = S;
    vdma_ppu_mode_setup(wram, &cpu);
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ppu->regs.bg_hofs[k] | ppu->regs.bg_vofs[k], 0) << k;
    EXPECT_EQ(cpu.p, 0x20);
    EXPECT_EQ(rd8(0x7E19B6), S);
    EXPECT_EQ(rd8(0x7E19B7), 0x63);
    // OBSEL 0x63 has 3 in its low three bits, and 3 * 0x2000 = 0x6000. BG3SC 0x5D with its low two
    // bits cleared is 0x5C, and shifted left by 8 it gives 0x5C00.
    EXPECT_EQ(rd16(0x7E19EA), 0x6000);
    EXPECT_EQ(rd8(0x7E19BC), 0x5D);
    EXPECT_EQ(rd16(0x7E19E6), 0x5C00);
    // (column - 0x8B44) / 11 is the column index, which matches the values c * 16 + S written
    // above.
    auto column_value = [](u16 column) { return static_cast<u8>((column - 0x8B44) / 11 * 16 + S); };
    EXPECT_EQ(rd8(0x7E19B8), column_value(0x8B4F));  // BGMODE
    EXPECT_EQ(rd8(0x7E19D8), column_value(0x8C36));  // WBGLOG
    EXPECT_EQ(rd8(0x7E19E1), column_value(0x8BDE));  // SETINI
    // These shadows hold 0 whatever the table contains.
    for (u32 a = 0x7E19C0; a <= 0x7E19D0; ++a) EXPECT_EQ(rd8(a), 0) << std::hex << a;
    EXPECT_EQ(rd8(0x7E19E0), 0xE0);
    EXPECT_EQ(rd8(0x7E19B9), 0xEE);  // not a shadow of the set-up
}

}  // namespace
