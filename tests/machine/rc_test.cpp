// The translated code's view of the bus: read and write routing, the direct page, the stack and
// long calls.
#include <gtest/gtest.h>

#include "machine/bus.h"
#include "machine/rc.h"
#include "sound/apu.h"
#include "tests/support/fixtures.h"

namespace {

// Checks the rc_ bus helpers that translated code calls, against a 1 MiB fixture ROM whose bytes
// can be worked out from their offsets, so an expected ROM value is computed rather than listed.
// Each test sets up work RAM, battery RAM, the ROM or CPU registers through the fixture, calls a
// helper, then checks both the result and the arrays underneath. Several tests repeat an access
// through bus_read24 or bus_write24 so that both paths are held to the same map. Tests that
// replace or patch the ROM call start_machine afterwards.
class RcTest : public MachineTest {
protected:
    void SetUp() override {
        // ROM offset n holds n's low byte XOR the bank number, so every offset is recognisable.
        rom = romb_new(1024 * 1024);
        // For example, offset $1_0005 gives $05 ^ $02 = $07.
        for (u32 i = 0; i < rom.image.size(); ++i) rom.image[i] = static_cast<u8>(i ^ (i >> 15));
        // Runs after rom is filled, so the base fixture sets up over the patterned image.
        MachineTest::SetUp();
    }
    // Wraps by the image size, so an expected offset past 1 MiB reads the byte the bus would reach
    // by modulo.
    u8 rom_at(u32 offset) const { return rom.image[offset % rom.image.size()]; }
};

TEST_F(RcTest, ReadRulesRouteEachBankAndOffset) {
    wram[0x0123] = 0x11;
    wram[0x10123] = 0x22;
    wram[0x1FFF] = 0x33;
    wram[0x2000] = 0x44;  // $7E:2000 is not mirrored into bank $00
    sram[0x0005] = 0x55;
    struct Case {
        u32 addr;
        int expect;  // -1: the ROM byte at `rom_offset`
        u32 rom_offset;
    };
    // Banks $00-$3F and $80-$BF show the first 8 KB of work RAM, bank $70 battery RAM, and $8000
    // and up ROM. Through rom_at, $BF:FFFF's offset $1FFFFF reads image byte $F_FFFF. Zero cases
    // are unmapped or empty space.
    const Case cases[] = {
        {0x7E0123, 0x11, 0},  {0x7F0123, 0x22, 0},   {0x000123, 0x11, 0},  {0x3F1FFF, 0x33, 0},
        {0x801FFF, 0x33, 0},  {0xBF0123, 0x11, 0},   {0x002000, 0, 0},     {0x7E2000, 0x44, 0},
        {0x700005, 0x55, 0},
        {0x808000, -1, 0},    {0x008000, -1, 0},     {0xC08000, -1, 0},    {0x408000, -1, 0},
        {0x81FFFF, -1, 0xFFFF}, {0xBFFFFF, -1, 0x1FFFFF}, {0x7D8000, -1, 0x3D << 15},
        {0xFE8000, 0, 0},     {0xFFFFFF, 0, 0},      {0x401000, 0, 0},     {0xC00000, 0, 0},
        {0x005000, 0, 0},     {0x002184, 0, 0},
    };
    for (const Case& c : cases) {
        // For example, $80:8000 expects rom_at(0), which is image byte 0, so 0.
        const int want = c.expect >= 0 ? c.expect : rom_at(c.rom_offset);
        EXPECT_EQ(rc_read8(wram, c.addr), want) << std::hex << "addr $" << c.addr;
    }
}

// The high byte comes from the address plus one, carried into the next bank. $7F:FFFF + 1 =
// $80:0000 lands in the low-RAM mirror.
TEST_F(RcTest, SixteenBitReadsCrossBankEdges) {
    wram[0xFFFF] = 0xAA;   // $7E:FFFF
    wram[0x10000] = 0xBB;  // $7F:0000
    wram[0x1FFFF] = 0xCC;  // $7F:FFFF
    wram[0x00000] = 0xDD;  // $80:0000 is the low-RAM mirror of element 0
    EXPECT_EQ(rc_read16(wram, 0x7EFFFF), 0xBBAA);
    EXPECT_EQ(rc_read16(wram, 0x7FFFFF), 0xDDCC);
    rc_write16(wram, 0x7FFFFF, 0x1234);
    EXPECT_EQ(wram[0x1FFFF], 0x34);
    EXPECT_EQ(wram[0x00000], 0x12);
    rc_write16(wram, 0xFFFFFF, 0x5678);  // bank $FF ignores the low byte; $00:0000 is RAM
    EXPECT_EQ(wram[0x00000], 0x56);
}

TEST_F(RcTest, WritesToRomAndEmptySpaceChangeNothing) {
    const u8 before = rc_read8(wram, 0x008000);
    for (u32 addr : {0x008000u, 0x808000u, 0xC08000u, 0xFE8000u, 0xFFFFFFu, 0x401000u, 0xC00000u}) {
        // Writes the complement of what is there, so any write that got through would change the
        // byte.
        rc_write8(wram, addr, static_cast<u8>(~rc_read8(wram, addr)));
    }
    EXPECT_EQ(rc_read8(wram, 0x008000), before);
    EXPECT_EQ(rc_read8(wram, 0xFE8000), 0);
    EXPECT_EQ(rc_read8(wram, 0x401000), 0);
}

// Battery RAM repeats every 8 KB in bank $70, in $71 and in the $F0 banks. $7D:7FFF reaches its
// last byte, $1FFF.
TEST_F(RcTest, BatteryRamMirrorsAndMayBeAbsent) {
    rc_write8(wram, 0x700000, 0x5A);
    EXPECT_EQ(sram[0], 0x5A);
    EXPECT_EQ(rc_read8(wram, 0x702000), 0x5A);
    EXPECT_EQ(rc_read8(wram, 0x710000), 0x5A);
    EXPECT_EQ(rc_read8(wram, 0xF00000), 0x5A);
    EXPECT_EQ(rc_read8(wram, 0x7D7FFF), sram[0x1FFF]);
    rc_write8(wram, 0xFD1234, 0x77);
    EXPECT_EQ(sram[0x1234], 0x77);
    // $70:8000 is past the battery window (ROM's half of the bank): neither path writes there.
    const auto kept = sram;
    rc_write8(wram, 0x708000, 0xEE);
    bus_write24(machine, 0x708000, 0xEE);
    EXPECT_EQ(sram, kept);

    // Once battery RAM is absent, reads give 0 and writes are dropped. The fixture's array keeps
    // the $5A written earlier.
    bus_sram = nullptr;
    EXPECT_EQ(rc_read8(wram, 0x700000), 0);
    rc_write8(wram, 0x700000, 0x99);  // nowhere to go
    EXPECT_EQ(sram[0], 0x5A);
    wram[0x74] = 0x70;  // DP $72 points at $70:0000
    // A pointer into absent battery RAM is handed the scratch byte, not a null.
    EXPECT_EQ(rc_dp72_ptr(wram, &cpu), &rc_scratch_byte);
}

TEST_F(RcTest, EmptyRomReadsZero) {
    bus_rom_size = 0;
    EXPECT_EQ(rc_read8(wram, 0x808000), 0);
    EXPECT_EQ(bus_read24(machine, 0x808000), 0);
}

TEST_F(RcTest, OddSizedRomWrapsByModulo) {
    // Six banks keep the bank-to-offset product larger than the image, so the modulo is exercised.
    rom = romb_new(0x30000);  // six 32 KB banks
    rom.image[0x10005] = 0xE1;
    start_machine();
    EXPECT_EQ(rc_read8(wram, 0x828005), 0xE1);  // offset $1_0005
    // Bank 8's offset $4_0005 minus $3_0000 is $1_0005.
    EXPECT_EQ(rc_read8(wram, 0x888005), 0xE1);  // offset $4_0005 modulo $3_0000
    EXPECT_EQ(bus_read24(machine, 0x088005), 0xE1);
}

TEST_F(RcTest, DirectPageAndStackWrapInLowRam) {
    // Direct page addresses are masked to low RAM: $1FFF + 2 = $2001 wraps to element 1.
    cpu.d = 0x1FFF;
    rc_dp_write8(wram, &cpu, 2, 0x42);
    EXPECT_EQ(wram[1], 0x42);
    rc_dp_write16(wram, &cpu, 0, 0xBEEF);  // second byte wraps to element 0
    EXPECT_EQ(wram[0x1FFF], 0xEF);
    EXPECT_EQ(wram[0x0000], 0xBE);
    EXPECT_EQ(rc_dp_read16(wram, &cpu, 0), 0xBEEF);

    // The high byte goes to s and the low byte to s - 1, both masked into low RAM. The register
    // itself stays 16 bits, so it reads $FFFE.
    cpu.s = 0x0000;
    rc_push16(wram, &cpu, 0x1234);
    EXPECT_EQ(wram[0x0000], 0x12);
    EXPECT_EQ(wram[0x1FFF], 0x34);
    EXPECT_EQ(cpu.s, 0xFFFE);
    EXPECT_EQ(rc_pull16(wram, &cpu), 0x1234);
    EXPECT_EQ(cpu.s, 0x0000);
}

u8 g_seen_pb;
u16 g_seen_s;
// Records pb and s as the callee sees them during a long call.
void record_bank(u8* wram, CpuRegs* cpu) {
    g_seen_pb = cpu->pb;
    g_seen_s = cpu->s;
    (void)wram;
    cpu->p = 0x01;  // the callee's change to p stays
}

// The bank goes at $1F00, then the address plus three, $9003, high byte first. The callee runs
// with s at $1EFD and the new bank. On return, s and pb are restored, while p keeps the callee's
// value.
TEST_F(RcTest, LongCallPushesTheConsoleLayout) {
    cpu.s = 0x1F00;
    cpu.pb = 0x80;
    rc_call_long(wram, &cpu, 0x9000, 0x83, record_bank);
    EXPECT_EQ(g_seen_pb, 0x83);
    EXPECT_EQ(g_seen_s, 0x1EFD);
    EXPECT_EQ(wram[0x1F00], 0x80);
    EXPECT_EQ(wram[0x1EFF], 0x90);
    EXPECT_EQ(wram[0x1EFE], 0x03);
    EXPECT_EQ(cpu.s, 0x1F00);
    EXPECT_EQ(cpu.pb, 0x80);
    EXPECT_EQ(cpu.p, 0x01);
}

void change_pushed_bank(u8* wram, CpuRegs* cpu) {
    wram[(cpu->s + 3) & RC_STACK_MASK] = 0x99;  // pb comes back from the stack, not a saved copy
}

TEST_F(RcTest, LongCallTakesTheBankBackFromTheStack) {
    cpu.s = 0x1F00;
    cpu.pb = 0x80;
    rc_call_long(wram, &cpu, 0x9000, 0x83, change_pushed_bank);
    EXPECT_EQ(cpu.pb, 0x99);
}

u8 g_seen_p;
void record_p(u8*, CpuRegs* cpu) {
    g_seen_p = cpu->p;
    g_seen_pb = cpu->pb;
    cpu->p = 0xFF;
}

// rc_call_long_fixed pushes the address as given, and the other forms push address + 3 truncated
// to 16 bits: $FFFE + 3 gives $0001.
TEST_F(RcTest, LongCallFormsPushTheSameBytes) {
    struct Case {
        void (*call)(u8*, CpuRegs*, u16, RcRoutine);
        u16 address;
        u8 bank;
        u16 pushed;
    };
    const Case cases[] = {
        {rc_call_long_fixed, 0x9003, 0x83, 0x9003},
        {rc_call_long_fixed83, 0x9000, 0x83, 0x9003},
        {rc_call_long_fixed81, 0x9000, 0x81, 0x9003},
        {rc_call_long_fixed80, 0xFFFE, 0x80, 0x0001},
    };
    for (const Case& c : cases) {
        cpu.s = 0x1F00;
        cpu.pb = 0x82;
        c.call(wram, &cpu, c.address, record_p);
        EXPECT_EQ(g_seen_pb, c.bank);
        EXPECT_EQ(wram[0x1F00], 0x82);
        EXPECT_EQ(wram[0x1EFF] << 8 | wram[0x1EFE], c.pushed);
        EXPECT_EQ(cpu.s, 0x1F00);
        EXPECT_EQ(cpu.pb, 0x82);
    }

    cpu.s = 0x1F00;
    cpu.p = 0x1C;  // X, D, I
    cpu.flag_c = 1;
    rc_call_long_m8(wram, &cpu, 0x9000, 0x84, record_p);
    EXPECT_EQ(g_seen_p, 0x20 | 0x0C | 0x01);
    EXPECT_EQ(cpu.p, 0x1C);
    EXPECT_EQ(wram[0x1EFF] << 8 | wram[0x1EFE], 0x9003);
}

// The word at $7F:FFFF takes its high byte from $7F:0000, not from bank $80. $F00F | $0101 = $F10F
// lands in a; then $F10F & ~$F00F = $0100.
TEST_F(RcTest, WordHelpersInBank7F) {
    wram[0x1FFFF] = 0x0F;
    wram[0x10000] = 0xF0;
    rc_word7f_set_bits(wram, &cpu, 0xFFFF, 0x0101);
    EXPECT_EQ(cpu.a, 0xF10F);
    EXPECT_EQ(wram[0x1FFFF], 0x0F);
    EXPECT_EQ(wram[0x10000], 0xF1);
    rc_word7f_clear_bits(wram, &cpu, 0xFFFF, 0xF00F);
    EXPECT_EQ(cpu.a, 0x0100);
}

TEST_F(RcTest, PointerHelpersFollowTheLongPointerAtDp72) {
    // With D at $0100, the long pointer sits at elements $172-$174.
    cpu.d = 0x0100;
    auto set_ptr = [&](u32 p) {
        wram[0x172] = static_cast<u8>(p);
        wram[0x173] = static_cast<u8>(p >> 8);
        wram[0x174] = static_cast<u8>(p >> 16);
    };
    set_ptr(0x7F00FF);
    *rc_dp72_ptr_y(wram, &cpu, 0x0101) = 0x66;  // y = index & $FF = 1
    EXPECT_EQ(cpu.y, 1);
    EXPECT_EQ(wram[0x10100], 0x66);
    // Pointer $7F:00FF + 2 reaches $7F:0101, element $10101.
    rc_dp72_write8_y(wram, &cpu, 0x0002, 0x67);
    EXPECT_EQ(wram[0x10101], 0x67);
    rc_dp72_write16_y(wram, &cpu, 0x0003, 0xA1B2);
    EXPECT_EQ(wram[0x10102], 0xB2);
    EXPECT_EQ(wram[0x10103], 0xA1);
    rc_dp72_zero8_y(wram, &cpu, 0x0003);
    EXPECT_EQ(wram[0x10102], 0x00);
    EXPECT_EQ(rc_dp72_read8(wram, 0x0100), wram[0x100FF]);

    set_ptr(0x708000);  // ROM: pointer helpers hand out the scratch byte
    rc_scratch_byte = 0x3C;
    EXPECT_EQ(*rc_dp72_ptr(wram, &cpu), 0x3C);
    set_ptr(0x700010);
    EXPECT_EQ(rc_dp72_ptr(wram, &cpu), &sram[0x10]);
    set_ptr(0x7EFFFF);  // pointer + y carries into the next bank
    EXPECT_EQ(rc_dp72_ptr_y(wram, &cpu, 1), &wram[0x10000]);

    wram[0x118] = 0xFE;
    wram[0x119] = 0xFF;
    rom.image[(1u << 15) | 0x0001] = 0x5D;  // $81:8001
    // The ROM patch is made before start_machine, and the direct-page pointer is written again
    // after it.
    start_machine();
    wram[0x118] = 0xFE;
    wram[0x119] = 0xFF;
    EXPECT_EQ(rc_read8_dp18_y(wram, 0x8003, 0x80, 0x0100), 0x5D);  // $80:FFFE + $8003 = $81:8001
}

// $7E:FFFF stays in place because its second byte, element $10000, is still inside work RAM.
TEST_F(RcTest, PointersLeaveRoomForASecondByte) {
    // A 16-bit field read through the pointer must stay in its array: the last byte of work RAM and
    // of battery RAM become the scratch bytes.
    struct Case {
        u32 addr;
        u8* want;
    };
    const Case cases[] = {
        {0x7FFFFE, &wram[0x1FFFE]},
        {0x7FFFFF, rc_scratch},
        {0x7EFFFF, &wram[0xFFFF]},
        {0x701FFE, &sram[0x1FFE]},
        {0x701FFF, rc_scratch},
        {0x7D7FFF, rc_scratch},  // a mirror of the last byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.addr);
        wram[0x72] = static_cast<u8>(c.addr);
        wram[0x73] = static_cast<u8>(c.addr >> 8);
        wram[0x74] = static_cast<u8>(c.addr >> 16);
        EXPECT_EQ(rc_dp72_ptr(wram, &cpu), c.want);
    }
}

// Each port read steps the sound unit 4 cycles, and a 16-bit read counts as two reads: 4 + 8 = 12,
// then 16 after one more. $217D & 3 selects port 1.
TEST_F(RcTest, SoundPortReadsStepTheSoundClock) {
    machine->apu->out_ports[0] = 0x12;
    machine->apu->out_ports[1] = 0x34;
    const u64 before = apu_total_cycles;
    EXPECT_EQ(rc_read8(wram, 0x002140), 0x12);
    EXPECT_EQ(apu_total_cycles - before, 4u);
    EXPECT_EQ(rc_read16(wram, 0x802140), 0x3412);
    EXPECT_EQ(apu_total_cycles - before, 12u);
    EXPECT_EQ(rc_read8(wram, 0x00217D), 0x34);  // mirrors every 4 bytes
    EXPECT_EQ(machine->apu->clock, 16u);
    rc_write8(wram, 0x002143, 0x9A);
    EXPECT_EQ(machine->apu->in_ports[3], 0x9A);
    EXPECT_EQ(apu_total_cycles - before, 16u);  // writes do not step the unit
}

// The word read gives $82 while the flag is set, and the read clears it, so the next byte read
// gives $02.
TEST_F(RcTest, NmiFlagReadAsAWord) {
    bus_nmi_flag = 1;
    EXPECT_EQ(rc_read16(wram, 0x004210), 0x0082);
    EXPECT_EQ(bus_nmi_flag, 0);
    EXPECT_EQ(rc_read8(wram, 0x004210), 0x02);
}

}  // namespace
