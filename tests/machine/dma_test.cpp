// General DMA: transfer modes, address stepping, the work-RAM port in both directions, channel
// order, the channel registers and the debug lines.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/debug_line.h"
#include "machine/bus.h"
#include "machine/dma.h"
#include "machine/rc.h"
#include "tests/support/fixtures.h"

namespace {

// Every helper writes the channel and port registers through rc_write8 on work RAM, the same
// register path the tests then check with rc_read8, so what a test sees is the controller's
// decoding of those bytes.
class DmaTest : public MachineTest {
protected:
    // Programs channel n through its registers, as the game does.
    void program(u32 n, u8 dmap, u8 b_addr, u32 a, u16 size) {
        // Each channel owns a 16-byte block from $4300, so channel 2 starts at $4320; offsets 0-6
        // take DMAP, the B register, the A address low/middle/bank and the size low/high, as
        // ChannelRegisters confirms field by field.
        const u32 base = 0x4300 + n * 0x10;
        rc_write8(wram, base + 0, dmap);
        rc_write8(wram, base + 1, b_addr);
        rc_write8(wram, base + 2, static_cast<u8>(a));
        rc_write8(wram, base + 3, static_cast<u8>(a >> 8));
        rc_write8(wram, base + 4, static_cast<u8>(a >> 16));
        rc_write8(wram, base + 5, static_cast<u8>(size));
        rc_write8(wram, base + 6, static_cast<u8>(size >> 8));
    }
    // Points the work-RAM port at a 17-bit address.
    void port_at(u32 addr) {
        // port_at(0x10000) writes $00, $00, $01, so the port points at work-RAM offset $10000,
        // which is where every transfer test looks for landed bytes.
        rc_write8(wram, 0x2181, static_cast<u8>(addr));
        rc_write8(wram, 0x2182, static_cast<u8>(addr >> 8));
        rc_write8(wram, 0x2183, static_cast<u8>(addr >> 16));
    }
    std::vector<u8> wram_bytes(u32 at, u32 n) const { return {wram + at, wram + at + n}; }
};

TEST_F(DmaTest, EveryModeThroughTheWorkRamPort) {
    // Eight source bytes $10-$17 at $7E:1000. The B register is chosen so that the unit byte with
    // the highest offset of the mode lands on $2180 (the lower ones hit sound ports), so the bytes
    // that arrive in work RAM show the mode's pattern and the A-address stepping.
    constexpr u8 INC = 0x00, DEC = 0x10, FIX = 0x08;
    struct Case {
        u8 mode;
        u8 step;
        u8 b_addr;
        std::vector<u8> landed;
    };
    const Case cases[] = {
        {0, INC, 0x80, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}},
        {1, INC, 0x7F, {0x11, 0x13, 0x15, 0x17}},
        {2, INC, 0x80, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}},
        {3, INC, 0x7F, {0x12, 0x13, 0x16, 0x17}},
        {4, INC, 0x7D, {0x13, 0x17}},
        {5, INC, 0x7F, {0x11, 0x13, 0x15, 0x17}},
        {6, INC, 0x80, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}},
        {7, INC, 0x7F, {0x12, 0x13, 0x16, 0x17}},
        {0, DEC, 0x80, {0x17, 0x16, 0x15, 0x14, 0x13, 0x12, 0x11, 0x10}},
        {1, DEC, 0x7F, {0x16, 0x14, 0x12, 0x10}},
        {3, DEC, 0x7F, {0x15, 0x14, 0x11, 0x10}},
        {4, DEC, 0x7D, {0x14, 0x10}},
        {0, FIX, 0x80, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10}},
        {1, FIX, 0x7F, {0x10, 0x10, 0x10, 0x10}},
        {4, FIX, 0x7D, {0x10, 0x10}},
        // Fixed wins over decrement.
        {0, FIX | DEC, 0x80, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " step " << int(c.step));
        // Each case restarts the machine and reseeds the source, so bytes landed by an earlier
        // case cannot satisfy the zero check below.
        start_machine();
        for (u32 i = 0; i < 8; ++i) wram[0x1000 + i] = static_cast<u8>(0x10 + i);
        port_at(0x10000);
        // A decrementing case starts on the last source byte, $7E:1007, so it walks down through
        // the same eight bytes; FIX|DEC is not equal to DEC and so starts at $7E:1000.
        const u32 first = c.step == DEC ? 0x7E1007 : 0x7E1000;
        program(0, static_cast<u8>(c.mode | c.step), c.b_addr, first, 8);
        // Bit n of $420B starts channel n; the whole transfer is finished when this write returns,
        // since the checks read its results straight away.
        rc_write8(wram, 0x420B, 0x01);

        // Trace of mode 1 with B = $7F: units alternate $217F, $2180, so only the odd-offset bytes
        // $11, $13, $15, $17 reach work RAM, and the port ends at $10004.
        EXPECT_EQ(wram_bytes(0x10000, static_cast<u32>(c.landed.size())), c.landed);
        EXPECT_EQ(wram[0x10000 + c.landed.size()], 0) << "nothing beyond the landed bytes";
        EXPECT_EQ(machine->wram_port_addr, 0x10000 + c.landed.size());
        const DmaChannel& ch = machine->dma->channels[0];
        EXPECT_EQ(ch.size, 0);
        EXPECT_EQ(ch.dma_armed, 0);
        EXPECT_EQ(ch.a_bank, 0x7E);
        // Fixed wins here too, since the FIX bit is tested first: $1000; decrementing eight from
        // $1007 ends at $0FFF; incrementing ends one past the last byte, at $1008.
        const u16 last = c.step & FIX ? 0x1000 : c.step == DEC ? 0x0FFF : 0x1008;
        EXPECT_EQ(ch.a_addr, last);
        EXPECT_EQ(machine->dma->busy, 0);
        EXPECT_EQ(bus_source_tag, BUS_SOURCE_CPU);
    }
}

TEST_F(DmaTest, SizeZeroMovesWholeBank) {
    // The fill mixes in the high byte so no two 256-byte blocks match, and a copy shifted by any
    // multiple of 256 would fail the memcmp.
    for (u32 i = 0; i < 0x10000; ++i) wram[i] = static_cast<u8>(i * 7 + (i >> 8));
    port_at(0x10000);
    program(0, 0x00, 0x80, 0x7E0000, 0);
    rc_write8(wram, 0x420B, 0x01);
    // Size 0 moves $10000 bytes, the whole of bank $7E, into the port's range $10000-$1FFFF.
    EXPECT_EQ(0, std::memcmp(wram, wram + 0x10000, 0x10000));
    EXPECT_EQ(machine->wram_port_addr, 0u) << "the port wraps from $7F:FFFF to $7E:0000";
    // The A address wraps from $FFFF to $0000 without carrying into the bank byte.
    EXPECT_EQ(machine->dma->channels[0].a_addr, 0x0000);
    EXPECT_EQ(machine->dma->channels[0].a_bank, 0x7E);
}

TEST_F(DmaTest, DecrementStaysInItsBank) {
    // The source starts at $00:0000, which reads work RAM (0x5A), then steps down to $00:FFFF and
    // $00:FFFE, which read these ROM bytes; the bank stays $00 and the address ends at $FFFD.
    romb_put8(rom, 0x00FFFF, 0xA1);
    romb_put8(rom, 0x00FFFE, 0xA2);
    start_machine();
    wram[0] = 0x5A;
    port_at(0x10000);
    program(0, 0x10, 0x80, 0x000000, 3);
    rc_write8(wram, 0x420B, 0x01);
    EXPECT_EQ(wram_bytes(0x10000, 3), (std::vector<u8>{0x5A, 0xA1, 0xA2}));
    EXPECT_EQ(machine->dma->channels[0].a_bank, 0x00);
    EXPECT_EQ(machine->dma->channels[0].a_addr, 0xFFFD);
}

// DMAP bit 7 reverses the direction: channel 2 (bit 2 of $420B) reads the port at $2180 and writes
// to $7E:2000, and the port still advances once per byte.
TEST_F(DmaTest, FromBReadsTheWorkRamPort) {
    for (u32 i = 0; i < 4; ++i) wram[0x10100 + i] = static_cast<u8>(0xC0 + i);
    port_at(0x10100);
    program(2, 0x80, 0x80, 0x7E2000, 4);
    rc_write8(wram, 0x420B, 0x04);
    EXPECT_EQ(wram_bytes(0x2000, 4), (std::vector<u8>{0xC0, 0xC1, 0xC2, 0xC3}));
    EXPECT_EQ(machine->wram_port_addr, 0x10104u);
}

TEST_F(DmaTest, ChannelsRunInNumberOrderEachToItsEnd) {
    for (u32 i = 0; i < 4; ++i) {
        wram[0x1000 + i] = static_cast<u8>(0xA0 + i);
        wram[0x1100 + i] = static_cast<u8>(0xB0 + i);
    }
    port_at(0x10000);
    program(1, 0x00, 0x80, 0x7E1100, 4);
    program(0, 0x00, 0x80, 0x7E1000, 4);
    // Channel 1 was programmed first, yet all four bytes of channel 0 land before any byte of
    // channel 1.
    rc_write8(wram, 0x420B, 0x03);
    EXPECT_EQ(wram_bytes(0x10000, 8), (std::vector<u8>{0xA0, 0xA1, 0xA2, 0xA3, 0xB0, 0xB1, 0xB2, 0xB3}));
    EXPECT_EQ(machine->dma->channels[1].dma_armed, 0);
}

TEST_F(DmaTest, ChannelRegisters) {
    // Power-on values.
    EXPECT_EQ(rc_read8(wram, 0x4300), 0xFF);
    // $4375 is channel 7, offset 5, the size low byte; $430C is one of offsets $C-$E, which read 0
    // whatever is written.
    EXPECT_EQ(rc_read8(wram, 0x4375), 0xFF);
    EXPECT_EQ(rc_read8(wram, 0x430C), 0x00);

    struct Case {
        u16 addr;
        u8 written;
        u8 read;
    };
    const Case cases[] = {
        {0x4310, 0xE9, 0xE9}, {0x4311, 0x18, 0x18}, {0x4312, 0x34, 0x34}, {0x4313, 0x12, 0x12},
        {0x4314, 0x7E, 0x7E}, {0x4315, 0x00, 0x00}, {0x4316, 0x08, 0x08}, {0x4317, 0x9A, 0x9A},
        {0x4318, 0x21, 0x21}, {0x4319, 0x43, 0x43}, {0x431A, 0x85, 0x85}, {0x431B, 0x66, 0x66},
        {0x431C, 0x55, 0x00}, {0x431D, 0x55, 0x00}, {0x431E, 0x55, 0x00},
    };
    for (const Case& c : cases) {
        rc_write8(wram, c.addr, c.written);
        EXPECT_EQ(rc_read8(wram, c.addr), c.read) << std::hex << c.addr;
    }
    const DmaChannel& ch = machine->dma->channels[1];
    // $E9 is 1110 1001: bit 7 from_b, bit 6 indirect, bit 5 dmap_bit5, bit 4 decrement clear, bit
    // 3 fixed, bits 0-2 mode 1.
    EXPECT_EQ(ch.mode, 1);
    EXPECT_EQ(ch.fixed, 1);
    EXPECT_EQ(ch.decrement, 0);
    EXPECT_EQ(ch.dmap_bit5, 1);
    EXPECT_EQ(ch.indirect, 1);
    EXPECT_EQ(ch.from_b, 1);
    EXPECT_EQ(ch.a_addr, 0x1234);
    // Size $0800 comes from $4315 = $00 and $4316 = $08; the table address $4321 comes from $4318
    // and $4319.
    EXPECT_EQ(ch.size, 0x0800);
    EXPECT_EQ(ch.table_addr, 0x4321);
    // $43nB and $43nF are one register.
    rc_write8(wram, 0x431F, 0x77);
    EXPECT_EQ(rc_read8(wram, 0x431B), 0x77);
    // Other channels are untouched.
    EXPECT_EQ(rc_read8(wram, 0x4301), 0xFF);
}

TEST_F(DmaTest, ExtrasOfTheController) {
    DmaController* dma = machine->dma;
    // Both accessors accept a null controller, and the getter then returns 0.
    EXPECT_EQ(dma_get_hdma_pending(nullptr), 0);
    dma_set_hdma_pending(nullptr, 3);
    dma_set_hdma_pending(dma, 0x81);
    EXPECT_EQ(dma_get_hdma_pending(dma), 0x81);

    // With no HDMA channel enabled, the frame cost is this base of 4160.
    EXPECT_EQ(dma_hdma_frame_cost(dma), 4160u);
    rc_write8(wram, 0x4300, 0x00);  // mode 0: 8 + 8
    rc_write8(wram, 0x4320, 0x44);  // mode 4, indirect: 32 + 8 + 16
    rc_write8(wram, 0x420C, 0x05);
    // $420C = $05 enables channels 0 and 2: 224 lines times (16 + 56) is 16128, which added to the
    // base gives 20288.
    EXPECT_EQ(dma_hdma_frame_cost(dma), 224u * (16 + 56) + 4160u);

    struct Pair {
        u8 mode;
        bool from_b;
        u16 first, second;
        bool result;
    };
    const Pair pairs[] = {
        {1, false, 0x0080, 0x7FFF, true},  {5, false, 0x00FF, 0x0000, true}, {1, true, 0x0080, 0x0000, false},
        {0, false, 0x0080, 0x0000, false}, {1, false, 0x007F, 0x0000, false}, {1, false, 0x0080, 0x8000, false},
    };
    // Each false row breaks a single condition of the first true row: B-to-A direction, mode 0, a
    // first word of $7F, or a second word of $8000.
    for (const Pair& p : pairs) EXPECT_EQ(dma_word_pair_check(p.mode, p.from_b, p.first, p.second), p.result);

    // The VRAM observer sees every armed channel that writes the VRAM data port.
    static std::vector<u32> seen;
    seen.clear();
    dma_set_vram_observer([](u8 bank, u16 addr, u16, u16 size) {
        seen.push_back((static_cast<u32>(bank) << 16 | addr));
        seen.push_back(size);
    });
    program(0, 0x01, 0x18, 0x7E1000, 4);
    program(1, 0x00, 0x80, 0x7E2000, 2);
    rc_write8(wram, 0x420B, 0x03);
    // Channel 1 writes $2180, not the VRAM port, so it is not reported; the entry packs bank $7E
    // over address $1000, then the size 4.
    EXPECT_EQ(seen, (std::vector<u32>{0x7E1000, 4}));

    // The stepping form reports the wait that is left.
    program(0, 0x00, 0x80, 0x7E1000, 1);
    port_at(0);
    // A false final argument selects the stepping form; a one-byte channel starts with 16 cycles
    // of wait.
    dma_start(dma, 0x01, false);
    EXPECT_EQ(dma->cycles, 16);
    EXPECT_EQ(dma_step_wait(dma), 14);
    for (int i = 0; i < 7; ++i) dma_step_wait(dma);
    // The first call and seven more come before this one; by this ninth call the byte has reached
    // the port.
    EXPECT_EQ(dma_step_wait(dma), 14) << "the last byte of a channel waits 7 steps";
    EXPECT_EQ(machine->wram_port_addr, 1u);
    for (int i = 0; i < 7; ++i) dma_step_wait(dma);
    EXPECT_EQ(dma_step_wait(dma), 0);
    // Once the wait has run down to 0, dma_step returns false.
    EXPECT_FALSE(dma_step(dma));
}

// Only the environment variable turns the lines on, and debug_channels_reset starts their limits
// afresh.
TEST_F(DmaTest, DebugLinesHaveTheirOwnLimits) {
    setenv("KORVAL_DMA_DEBUG", "", 1);
    debug_channels_reset();
    testing::internal::CaptureStderr();
    rc_write8(wram, 0x4304, 0x00);
    rc_write8(wram, 0x4304, 0x7E);
    // These are 47 bank writes in all, yet only 40 bank lines are counted below; the $4302 write
    // after them still prints, because the A-address line has a limit of its own.
    for (int i = 0; i < 45; ++i) rc_write8(wram, 0x4314, static_cast<u8>(i));
    rc_write8(wram, 0x4302, 0x34);
    std::string out = testing::internal::GetCapturedStderr();
    unsetenv("KORVAL_DMA_DEBUG");

    // Both A-address bytes are $FF at power-on, so the source shows $7E:FFFF after the bank write,
    // and the $34 low byte then gives $FF34.
    EXPECT_NE(out.find("[DMA_CFG] ch0 $434(bank)=$7E (was $00) src=$7E:FFFF\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[DMA_CFG] ch0 $432(aAdr_lo)=$34 -> aAdr=$FF34\n"), std::string::npos) << out;
    // A transfer to the CGRAM port: one channel line at the start, one line per byte written.
    wram[0x1000] = 0x1F;
    wram[0x1001] = 0x7C;
    testing::internal::CaptureStderr();
    program(0, 0x00, 0x22, 0x7E1000, 2);
    // program's own register writes may print configuration lines, so they are captured and thrown
    // away before the transfer is compared.
    testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    rc_write8(wram, 0x420B, 0x01);
    const std::string transfer = testing::internal::GetCapturedStderr();
    EXPECT_EQ(transfer,
              "[DMA_CH0] mode=0 bAdr=$22 src=7E:1000 size=$0002 vmadd=$0000 fixed=0 dec=0 fromB=0\n"
              "[DMA_CGRAM] ch0 bAdr=$22 val=$1F src=7E:1000 fullAddr=7E1000\n"
              "[DMA_CGRAM] ch0 bAdr=$22 val=$7C src=7E:1001 fullAddr=7E1001\n");

    size_t bank_lines = 0;
    for (size_t at = out.find("(bank)"); at != std::string::npos; at = out.find("(bank)", at + 1)) ++bank_lines;
    EXPECT_EQ(bank_lines, 40u);

    // Without the variable nothing is printed.
    debug_channels_reset();
    testing::internal::CaptureStderr();
    // After unsetenv, even a channel register write prints nothing.
    rc_write8(wram, 0x4304, 0x12);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
