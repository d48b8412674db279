// The machine's full bus, the B bus with the work-RAM port, the CPU registers and the sound ports.
#include <gtest/gtest.h>

#include "machine/bus.h"
#include "machine/rc.h"
#include "sound/apu.h"
#include "tests/support/fixtures.h"

namespace {

using BusTest = MachineTest;

// Each case restarts the machine so no earlier result carries over. 0x1234 divided by 0 gives
// quotient 0xFFFF and leaves the dividend 0x1234 as the remainder. 0x1234 / 0x10 gives 0x0123
// remainder 4, and 0xFFFF / 0xFF gives 0x0101 remainder 0. The last two cases multiply: 0xFF ×
// 0xFF = 0xFE01, and 0x10 × 0 = 0 with the quotient read as 0.
TEST_F(BusTest, MultiplyAndDivide) {
    struct Case {
        std::vector<std::pair<u16, u8>> writes;
        u16 quotient;
        u16 result;
    };
    const Case cases[] = {
        {{{0x4204, 0x34}, {0x4205, 0x12}, {0x4206, 0x00}}, 0xFFFF, 0x1234},
        {{{0x4204, 0x34}, {0x4205, 0x12}, {0x4206, 0x10}}, 0x0123, 0x0004},
        {{{0x4204, 0xFF}, {0x4205, 0xFF}, {0x4206, 0xFF}}, 0x0101, 0x0000},
        {{{0x4202, 0xFF}, {0x4203, 0xFF}}, 0x0000, 0xFE01},
        {{{0x4202, 0x10}, {0x4203, 0x00}}, 0x0000, 0x0000},
    };
    for (const Case& c : cases) {
        start_machine();
        for (auto [addr, v] : c.writes) rc_write8(wram, addr, v);
        EXPECT_EQ(rc_read16(wram, 0x4214), c.quotient);
        EXPECT_EQ(rc_read16(wram, 0x4216), c.result);
    }
}

TEST_F(BusTest, InterruptEnablesTimersAndStatus) {
    // 0xB1 sets bits 7, 5, 4 and 0, and each of the four enables reads back as 1.
    rc_write8(wram, 0x4200, 0xB1);
    EXPECT_EQ(machine->nmi_enable, 1);
    EXPECT_EQ(machine->virq_enable, 1);
    EXPECT_EQ(machine->hirq_enable, 1);
    EXPECT_EQ(machine->autojoy_enable, 1);
    EXPECT_EQ(bus_nmi_enabled(), 1);
    rc_write8(wram, 0x4200, 0x00);
    EXPECT_EQ(bus_nmi_enabled(), 0);

    // The high time register keeps only bit 0, so 0xFF gives 0x100. The later low write replaces
    // 0x34 with 0x56, giving 0x156.
    rc_write8(wram, 0x4207, 0x34);
    rc_write8(wram, 0x4208, 0xFF);
    rc_write8(wram, 0x4207, 0x56);
    EXPECT_EQ(machine->htime, 0x156);
    rc_write8(wram, 0x420A, 0x01);
    rc_write8(wram, 0x4209, 0x02);
    EXPECT_EQ(machine->vtime, 0x102);

    // The first read of 0x4210 returns the flag in bit 7 and clears it, so the second read differs
    // only in that bit.
    bus_nmi_flag = 1;
    EXPECT_EQ(rc_read8(wram, 0x4210), 0x82);
    EXPECT_EQ(rc_read8(wram, 0x4210), 0x02);
    EXPECT_EQ(rc_read8(wram, 0x4212), 0x80);
    EXPECT_EQ(rc_read8(wram, 0x4211), 0x00);
    EXPECT_EQ(rc_read8(wram, 0x421F), 0x00);

    rc_write8(wram, 0x420C, 0x05);
    EXPECT_EQ(bus_hdmaen, 0x05);
}

TEST_F(BusTest, JoypadRegistersReturnTheLatchedWords) {
    // Byte 0x4219 holds B and Start (0x90) and byte 0x4218 holds A (0x80).
    bus_set_joypads(JOY_B | JOY_START | JOY_A, JOY_R);
    EXPECT_EQ(rc_read8(wram, 0x4218), 0x80);
    EXPECT_EQ(rc_read8(wram, 0x4219), 0x90);
    EXPECT_EQ(rc_read16(wram, 0x421A), JOY_R);
    EXPECT_EQ(machine->autojoy_enable, 0);  // readable whether or not auto-read is on
}

// The port address has 17 bits. Starting at 0x1FFFF, one write lands at the top of work RAM and
// the next wraps to 0, leaving the address at 1.
TEST_F(BusTest, WorkRamPortWalksAllOfWorkRamAndWraps) {
    rc_write8(wram, 0x2181, 0xFF);
    rc_write8(wram, 0x2182, 0xFF);
    rc_write8(wram, 0x2183, 0x01);
    EXPECT_EQ(machine->wram_port_addr, 0x1FFFFu);
    rc_write8(wram, 0x2180, 0xA1);
    rc_write8(wram, 0x2180, 0xA2);
    EXPECT_EQ(wram[0x1FFFF], 0xA1);
    EXPECT_EQ(wram[0x00000], 0xA2);
    EXPECT_EQ(machine->wram_port_addr, 1u);

    // With the low bytes at 0x0001 after the wrap, setting bit 16 gives 0x10001. Reading through
    // 0x2180 on the full bus also advances it, to 0x10002.
    rc_write8(wram, 0x2183, 0xFF);  // only bit 0 counts
    EXPECT_EQ(machine->wram_port_addr, 0x10001u);
    wram[0x10001] = 0x5E;
    EXPECT_EQ(bus_read24(machine, 0x002180), 0x5E);
    EXPECT_EQ(machine->wram_port_addr, 0x10002u);
    EXPECT_EQ(bus_read24(machine, 0x002181), 0);  // address registers read 0
}

TEST_F(BusTest, FullBusMap) {
    rom = romb_new(1024 * 1024);
    // The fill mixes each offset with its 4 KiB block, so a read from a wrong offset is unlikely
    // to match by chance.
    for (u32 i = 0; i < rom.image.size(); ++i) rom.image[i] = static_cast<u8>(i * 7 + (i >> 12));
    start_machine();
    wram[0x1ABCD] = 0x61;
    wram[0x00042] = 0x62;
    sram[0x1FFF] = 0x63;
    struct Case {
        u32 addr;
        int expect;  // -1: ROM at `rom_offset`
        u32 rom_offset;
    };
    // Bank 0x7F reaches work RAM 0x1ABCD, and banks 0x00 and 0xBF both reach 0x00042. 0xBFFFFF
    // wraps into the 1 MiB image at 0xFFFFF. Both 0x701FFF and 0xFD7FFF read battery RAM 0x1FFF.
    // The entries with 0 expect 0 from addresses outside these regions.
    const Case cases[] = {
        {0x7FABCD, 0x61, 0},      {0x000042, 0x62, 0},   {0xBF0042, 0x62, 0},
        {0x80FFFF, -1, 0x7FFF},   {0xBFFFFF, -1, 0x1FFFFF % (1024 * 1024)},
        {0xC18000, -1, 0x8000},   {0x701FFF, 0x63, 0},   {0xFD7FFF, 0x63, 0},
        {0xFE0000, 0, 0},         {0xFFFFFF, 0, 0},      {0x400000, 0, 0},
        {0x005000, 0, 0},         {0x004220, 0, 0},
    };
    for (const Case& c : cases) {
        const int want = c.expect >= 0 ? c.expect : rom.image[c.rom_offset];
        EXPECT_EQ(bus_read24(machine, c.addr), want) << std::hex << "addr $" << c.addr;
    }

    bus_write24(machine, 0x7E1234, 0x71);
    // Bank 0x80 mirrors low work RAM, so this write reaches wram[0x1235].
    bus_write24(machine, 0x801235, 0x72);
    bus_write24(machine, 0x700100, 0x73);
    bus_write24(machine, 0x808000, 0x74);  // ROM ignores writes
    EXPECT_EQ(wram[0x1234], 0x71);
    EXPECT_EQ(wram[0x1235], 0x72);
    EXPECT_EQ(sram[0x100], 0x73);
    EXPECT_EQ(bus_read24(machine, 0x808000), rom.image[0]);
}

TEST_F(BusTest, FullBusReadsTheSoundPortWithoutSteppingIt) {
    machine->apu->out_ports[2] = 0xAA;
    const u64 before = apu_total_cycles;
    // 0x217E reads the same port as 0x2142. Neither read adds sound cycles or moves the sound
    // chip's clock.
    EXPECT_EQ(bus_read24(machine, 0x002142), 0xAA);
    EXPECT_EQ(bus_read24(machine, 0x00217E), 0xAA);
    EXPECT_EQ(apu_total_cycles, before);
    EXPECT_EQ(machine->apu->clock, 0u);
    bus_write24(machine, 0x002141, 0x3C);
    EXPECT_EQ(machine->apu->in_ports[1], 0x3C);
}

int g_hook_calls;
void count_hook() {
    ++g_hook_calls;
}

TEST_F(BusTest, PollingAFrameOfSoundClocksRunsTheWaitHook) {
    g_hook_calls = 0;
    bus_apu_wait_hook = count_hook;
    // Each port read adds 4 cycles: 4259 reads give 17036, still short of a frame. The 4260th
    // reaches 17040, runs the hook once and sets the frame count back to 0, while the total keeps
    // 17040.
    for (int i = 0; i < 4259; ++i) bus_apu_port_read(0x2140);
    EXPECT_EQ(g_hook_calls, 0);
    EXPECT_EQ(apu_frame_cycles, 17036);
    bus_apu_port_read(0x2140);
    EXPECT_EQ(g_hook_calls, 1);
    EXPECT_EQ(apu_frame_cycles, 0);
    EXPECT_EQ(apu_total_cycles, 17040u);

    bus_apu_wait_hook = nullptr;  // without a hook the count keeps growing
    // 4300 reads at 4 cycles give 17200, so with no hook the frame count is never reset.
    for (int i = 0; i < 4300; ++i) bus_apu_port_read(0x2140);
    EXPECT_EQ(apu_frame_cycles, 17200);
}

void answer_in_hook() {
    mach_current->apu->out_ports[0] = 0x77;
}

TEST_F(BusTest, PortValueIsReadAfterTheHookRuns) {
    bus_apu_wait_hook = answer_in_hook;
    // With a full frame already counted, this read runs the hook first, and the value it stores in
    // port 0 is the one returned.
    apu_frame_cycles = APU_FRAME_CYCLES;
    EXPECT_EQ(bus_apu_port_read(0x2140), 0x77);
}

TEST_F(BusTest, ResetClearsCpuSideRegistersButKeepsTimersAndBatteryRam) {
    rc_write8(wram, 0x4200, 0x81);
    rc_write8(wram, 0x4207, 0x20);
    rc_write8(wram, 0x2181, 0x10);
    rc_write8(wram, 0x4202, 3);
    rc_write8(wram, 0x4203, 5);
    bus_set_joypads(1, 2);
    bus_nmi_flag = 1;
    bus_hdmaen = 3;
    apu_frame_cycles = 100;
    apu_total_cycles = 1000;
    sram[7] = 0x42;
    wram[0x1FFFF] = 9;
    // The reset clears the enables, the port address, the multiply result, the joypads, the NMI
    // flag, the HDMA enables and the frame count. It keeps the total cycle count, the H timer and
    // battery RAM, and it clears work RAM.
    mach_reset(rom.image.data(), static_cast<i32>(rom.image.size()));
    EXPECT_EQ(machine->nmi_enable | machine->autojoy_enable, 0);
    EXPECT_EQ(machine->wram_port_addr, 0u);
    EXPECT_EQ(machine->mul_div_result, 0);
    EXPECT_EQ(bus_joypads[0] | bus_joypads[1], 0);
    EXPECT_EQ(bus_nmi_flag | bus_hdmaen, 0);
    EXPECT_EQ(apu_frame_cycles, 0);
    EXPECT_EQ(apu_total_cycles, 1000u);
    EXPECT_EQ(machine->htime, 0x20);
    EXPECT_EQ(sram[7], 0x42);
    EXPECT_EQ(wram[0x1FFFF], 0);
}

}  // namespace
