// The S-DD1: decompression (streams worked out by hand), the memory controller's pages, the
// registers, and DMA from its banks. Without a cartridge chip the machine shows none of it.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "machine/bus.h"
#include "machine/cart.h"
#include "machine/rc.h"
#include "machine/sdd1.h"
#include "tests/support/fixtures.h"

namespace {

class Sdd1Test : public MachineTest {
protected:
    void TearDown() override {
        if (machine != nullptr) machine->cart = nullptr;
        sdd1_free(chip);
        MachineTest::TearDown();
    }
    // A chip over the test ROM with `stream` at image offset 0 (bank $C0 through page 0).
    Sdd1State* make_chip(const std::vector<u8>& stream) {
        for (size_t i = 0; i < stream.size(); ++i) rom.image[i] = stream[i];
        start_machine();
        chip = sdd1_create(rom.image.data(), static_cast<u32>(rom.image.size()));
        return chip;
    }
    std::vector<u8> decompress(const std::vector<u8>& stream, u32 length) {
        make_chip(stream);
        std::vector<u8> out(length == 0 ? SDD1_MAX_STREAM : length);
        sdd1_decompress(chip, 0xC00000, length, out.data());
        return out;
    }
    Sdd1State* chip = nullptr;
};

std::vector<u8> ones_after(u8 header) {
    std::vector<u8> s(64, 0xFF);
    s[0] = header;
    return s;
}

TEST_F(Sdd1Test, DecompressesHandWorkedStreams) {
    struct Case {
        const char* what;
        std::vector<u8> stream;
        std::vector<u8> out;
    };
    // All-one input: every codeword ends its run at once with a less probable symbol, so each
    // context gives 1, 0, then alternates 0, 1 as its more probable symbol flips.
    const Case cases[] = {
        {"mode-7 layout", ones_after(0xCF), {0xC3, 0x33, 0xF0}},
        {"two bitplanes", ones_after(0x0F), {0xC5, 0xC5, 0xFE, 0xFE}},
        {"odd length ends on the first byte of a pair", ones_after(0x0F), {0xC5, 0xC5, 0xFE}},
        {"zero input, two bitplanes", {0x00}, std::vector<u8>(40, 0)},
        {"zero input, eight bitplanes", {0x40}, std::vector<u8>(300, 0)},
        {"zero input, four bitplanes", {0x80}, std::vector<u8>(300, 0)},
        {"zero input, mode-7 layout", {0xF0}, std::vector<u8>(40, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sdd1_free(chip);
        rom = romb_new();
        EXPECT_EQ(decompress(c.stream, static_cast<u32>(c.out.size())), c.out);
    }
}

TEST_F(Sdd1Test, LengthZeroIsAWholeBank) {
    std::vector<u8> out(SDD1_MAX_STREAM + 16, 0xEE);
    make_chip(ones_after(0xCF));
    sdd1_decompress(chip, 0xC00000, 0, out.data());
    EXPECT_EQ(out[0], 0xC3);
    EXPECT_EQ(out[SDD1_MAX_STREAM], 0xEE) << "nothing written past 65,536 bytes";
}

TEST_F(Sdd1Test, MemoryControllerPages) {
    rom = romb_new(4 * 1024 * 1024);
    rom.image[0x012345] = 0x11;
    rom.image[0x112345] = 0x22;
    rom.image[0x212345] = 0x33;
    make_chip({});
    u32 off = 0;
    struct Case {
        u32 addr;
        bool mapped;
        u32 offset;
    };
    // Power-on pages 0-3: banks $C0-$FF are the first 4 MiB in order.
    const Case power_on[] = {
        {0xC12345, true, 0x012345}, {0xD12345, true, 0x112345}, {0xFFFFFF, true, 0x3FFFFF}, {0x812345, false, 0},
    };
    for (const Case& c : power_on) {
        EXPECT_EQ(sdd1_mmc_map(chip, c.addr, &off), c.mapped) << std::hex << c.addr;
        if (c.mapped) {
            EXPECT_EQ(off, c.offset) << std::hex << c.addr;
        }
    }
    EXPECT_EQ(sdd1_mmc_read(chip, 0xD12345), 0x22);

    sdd1_reg_write(chip, 0x4804, 0xF2);  // stored AND $8F
    EXPECT_EQ(sdd1_reg_read(chip, 0x4804), 0x82);
    EXPECT_EQ(sdd1_mmc_read(chip, 0xC12345), 0x33);
    sdd1_reg_write(chip, 0x4807, 0x05);  // window 3 at 5 MiB: beyond the image
    EXPECT_FALSE(sdd1_mmc_map(chip, 0xF00000, &off));
    EXPECT_EQ(sdd1_mmc_read(chip, 0xF00000), 0);
    EXPECT_EQ(sdd1_lorom_map(0x818000), 0x8000u);
    EXPECT_EQ(sdd1_reg_read(chip, 0x4802), 0);
}

TEST_F(Sdd1Test, DmaFromItsBanksGetsDecompressedBytes) {
    make_chip(ones_after(0xCF));
    CartChip cart{SDD1_CHIP_TYPE, chip};
    machine->cart = &cart;
    // Registers through the bus once the chip is there.
    bus_write24(machine, 0x004800, 0x01);
    bus_write24(machine, 0x004801, 0x01);
    EXPECT_EQ(bus_read24(machine, 0x004801), 0x01);

    rc_write8(wram, 0x2181, 0x00);
    rc_write8(wram, 0x2182, 0x00);
    rc_write8(wram, 0x2183, 0x01);
    const u8 regs[] = {0x00, 0x80, 0x00, 0x00, 0xC0, 0x03, 0x00};
    for (u32 i = 0; i < sizeof regs; ++i) rc_write8(wram, 0x4300 + i, regs[i]);
    rc_write8(wram, 0x420B, 0x01);
    EXPECT_EQ(std::vector<u8>(wram + 0x10000, wram + 0x10003), (std::vector<u8>{0xC3, 0x33, 0xF0}));
    EXPECT_EQ(bus_read24(machine, 0x004801), 0x00) << "the stream ended and cleared its arm bit";
    EXPECT_FALSE(sdd1_channel_armed(chip, 0));

    // A channel that is not allowed gets plain ROM bytes; a $4801 write drops a stream.
    sdd1_reg_write(chip, 0x4801, 0x03);
    sdd1_dma_arm(chip, 1, 0xC00000, 4);
    EXPECT_FALSE(sdd1_channel_armed(chip, 1));
    sdd1_dma_arm(chip, 0, 0xC00000, 4);
    EXPECT_TRUE(sdd1_channel_armed(chip, 0));
    sdd1_reg_write(chip, 0x4801, 0x02);
    EXPECT_FALSE(sdd1_channel_armed(chip, 0));
}

TEST_F(Sdd1Test, AbsentWithoutACartridgeChip) {
    romb_put8(rom, 0x808000, 0x9C);
    start_machine();
    ASSERT_EQ(machine->cart, nullptr);
    for (u32 addr = 0x4800; addr <= 0x480F; ++addr) {
        bus_write24(machine, addr, 0x55);
        rc_write8(wram, addr, 0x55);
        EXPECT_EQ(bus_read24(machine, addr), 0);
        EXPECT_EQ(bus_io_read(static_cast<u16>(addr)), 0);
    }
    EXPECT_EQ(bus_read24(machine, 0xC08000), 0x9C) << "bank $C0 is a plain ROM mirror";
}

}  // namespace
