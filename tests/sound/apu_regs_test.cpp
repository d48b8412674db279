// The sound CPU's register page and the boot ROM overlay.
#include "sound/dsp.h"
#include "tests/sound/apu_fixture.h"

namespace {

using ApuRegsTest = ApuTest;

TEST_F(ApuRegsTest, BootRomOverlaysReadsOnlyAndWritesAlwaysReachRam) {
    EXPECT_EQ(apu->spc->pc, 0xFFC0);
    EXPECT_EQ(spc_read(apu, 0xFFFE), 0xC0);
    EXPECT_EQ(spc_read(apu, 0xFFFF), 0xFF);
    EXPECT_EQ(spc_read(apu, 0xFFC0), 0xCD);

    spc_write(apu, 0xFFFE, 0x34);
    spc_write(apu, 0xFFFF, 0x12);
    EXPECT_EQ(apu->ram[0xFFFE], 0x34);
    EXPECT_EQ(spc_read(apu, 0xFFFE), 0xC0);  // still the ROM

    spc_write(apu, 0xF1, 0x00);  // overlay off
    EXPECT_EQ(apu->ipl_visible, 0);
    EXPECT_EQ(spc_read(apu, 0xFFFE), 0x34);
    EXPECT_EQ(spc_read(apu, 0xFFFF), 0x12);
    spc_write(apu, 0xF1, 0x80);
    EXPECT_EQ(spc_read(apu, 0xFFFF), 0xFF);

    // Every register write is also stored in the RAM beneath.
    for (int reg = 0xF0; reg <= 0xFF; ++reg) {
        if (reg == 0xF1) continue;
        spc_write(apu, static_cast<u16>(reg), static_cast<u8>(reg ^ 0x5A));
        EXPECT_EQ(apu->ram[reg], reg ^ 0x5A) << std::hex << reg;
    }
    EXPECT_EQ(apu->ram[0xF1], 0x80);
}

TEST_F(ApuRegsTest, RegisterReadsNeverSeeRam) {
    spc_write(apu, 0xF0, 0x0A);
    spc_write(apu, 0xF1, 0x87);
    spc_write(apu, 0xFA, 0x11);
    spc_write(apu, 0xFB, 0x22);
    spc_write(apu, 0xFC, 0x33);
    for (u16 reg : {0xF0, 0xF1, 0xFA, 0xFB, 0xFC}) EXPECT_EQ(spc_read(apu, reg), 0) << reg;
    EXPECT_EQ(apu->timers[0].target, 0x11);
    EXPECT_EQ(apu->timers[2].target, 0x33);

    spc_write(apu, 0xF8, 0x5C);
    spc_write(apu, 0xF9, 0xC5);
    EXPECT_EQ(spc_read(apu, 0xF8), 0x5C);
    EXPECT_EQ(spc_read(apu, 0xF9), 0xC5);

    // The ports: the sound CPU reads what the main CPU wrote and writes what the main CPU reads.
    apu->ram[0xF5] = 0x99;
    apu_port_write(apu, 1, 0x42);
    apu_port_write(apu, 6, 0x43);  // port & 3
    EXPECT_EQ(spc_read(apu, 0xF5), 0x42);
    EXPECT_EQ(spc_read(apu, 0xF6), 0x43);
    spc_write(apu, 0xF7, 0x77);
    EXPECT_EQ(apu->out_ports[3], 0x77);
    EXPECT_EQ(spc_read(apu, 0xF7), 0);  // in_ports[3], not the answer
}

TEST_F(ApuRegsTest, ControlClearsPortPairs) {
    for (u8 p = 0; p < 4; ++p) apu_port_write(apu, p, static_cast<u8>(0x10 + p));
    spc_write(apu, 0xF1, 0x10);
    EXPECT_EQ(apu->in_ports[0], 0);
    EXPECT_EQ(apu->in_ports[1], 0);
    EXPECT_EQ(apu->in_ports[2], 0x12);
    EXPECT_EQ(apu->in_ports[3], 0x13);
    apu_port_write(apu, 0, 0x10);  // the CPU's value comes back with its next write
    EXPECT_EQ(spc_read(apu, 0xF4), 0x10);
    spc_write(apu, 0xF1, 0x20);
    EXPECT_EQ(apu->in_ports[0], 0x10);
    EXPECT_EQ(apu->in_ports[2], 0);
    EXPECT_EQ(apu->in_ports[3], 0);
}

TEST_F(ApuRegsTest, DspAddressesFromHex80UpAreReadOnlyMirrors) {
    spc_write(apu, 0xF2, 0x0C);
    spc_write(apu, 0xF3, 0x55);
    EXPECT_EQ(dsp_reg_read(apu->dsp, 0x0C), 0x55);
    spc_write(apu, 0xF2, 0x8C);
    spc_write(apu, 0xF3, 0x77);
    EXPECT_EQ(dsp_reg_read(apu->dsp, 0x0C), 0x55);
    EXPECT_EQ(spc_read(apu, 0xF2), 0x8C);
    EXPECT_EQ(spc_read(apu, 0xF3), 0x55);
}

TEST_F(ApuRegsTest, TimerOutputIsReadAndCleared) {
    apu->timers[1].output = 9;
    EXPECT_EQ(spc_read(apu, 0xFE), 9);
    EXPECT_EQ(spc_read(apu, 0xFE), 0);
}

TEST_F(ApuRegsTest, EnablingATimerClearsItOnlyFromOff) {
    ApuTimer& t = apu->timers[0];
    t.counter = 5;
    t.output = 3;
    t.divider = 40;
    spc_write(apu, 0xF1, 0x01);  // off -> on: cleared
    EXPECT_EQ(t.counter, 0);
    EXPECT_EQ(t.output, 0);
    EXPECT_EQ(t.enabled, 1);
    EXPECT_EQ(t.divider, 40);  // the divider runs on untouched

    t.counter = 5;
    t.output = 3;
    spc_write(apu, 0xF1, 0x01);  // on -> on: kept
    EXPECT_EQ(t.counter, 5);
    EXPECT_EQ(t.output, 3);
    spc_write(apu, 0xF1, 0x00);  // off: kept as well
    EXPECT_EQ(t.enabled, 0);
    EXPECT_EQ(t.counter, 5);
}

}  // namespace
