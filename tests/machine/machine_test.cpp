// The machine's lifecycle and the host's access to the sound unit's clock and output.
#include <gtest/gtest.h>

#include "machine/bus.h"
#include "machine/machine.h"
#include "machine/rc.h"
#include "sound/apu.h"
#include "sound/dsp.h"
#include "tests/support/fixtures.h"

namespace {

using MachineLifecycleTest = MachineTest;

// Reset keeps battery RAM, the H/V timer values and the total sound clock, but zeroes all of work
// RAM, the port address, NMI enable, the quotient, the bus flags, the frame sound count, the
// joypads and the DMA registers.
TEST_F(MachineLifecycleTest, ResetKeepsBatteryRamAndTimers) {
    sram[10] = 0x42;
    wram[0x1234] = 1;
    // The last byte of work RAM, so the zero loop below covers both ends.
    wram[0x1FFFF] = 1;
    machine->htime = 0x123;
    machine->vtime = 0x045;
    machine->wram_port_addr = 0x1FFFF;
    machine->nmi_enable = 1;
    machine->quotient = 7;
    bus_nmi_flag = 1;
    bus_hdmaen = 3;
    apu_frame_cycles = 99;
    apu_total_cycles = 1000;
    bus_set_joypads(JOY_A, JOY_B);
    mach_reset(rom.image.data(), static_cast<i32>(rom.image.size()));

    EXPECT_EQ(sram[10], 0x42);
    for (u32 i = 0; i < MACH_WRAM_SIZE; ++i) ASSERT_EQ(wram[i], 0) << i;
    EXPECT_EQ(machine->htime, 0x123);
    EXPECT_EQ(machine->vtime, 0x045);
    EXPECT_EQ(machine->wram_port_addr, 0u);
    EXPECT_EQ(machine->nmi_enable, 0);
    EXPECT_EQ(machine->quotient, 0);
    EXPECT_EQ(bus_nmi_flag, 0);
    EXPECT_EQ(bus_hdmaen, 0);
    EXPECT_EQ(apu_frame_cycles, 0);
    EXPECT_EQ(apu_total_cycles, 1000u);
    EXPECT_EQ(bus_joypads[0], 0);
    EXPECT_EQ(rc_read8(wram, 0x4300), 0xFF) << "DMA back at its power-on values";
}

TEST_F(MachineLifecycleTest, SoundClockCatchUp) {
    ApuState* apu = machine->apu;
    const u64 clock0 = apu->clock;
    bus_apu_run_to(17039);
    EXPECT_EQ(bus_apu_total_cycles(), 17039u);
    EXPECT_EQ(apu->clock - clock0, 17039u);

    // Clocks already run by port polling count toward the target.
    for (int i = 0; i < 10; ++i) rc_read8(wram, 0x2140);
    // Each read of $2140 runs the sound unit 4 clocks: ten reads add 40, both to the total and to
    // apu_frame_cycles.
    EXPECT_EQ(bus_apu_total_cycles(), 17079u);
    EXPECT_EQ(apu_frame_cycles, 40);
    // 17078 is below the total of 17079, so nothing runs and the clock stays put.
    bus_apu_run_to(17078);
    EXPECT_EQ(bus_apu_total_cycles(), 17079u) << "a target already passed runs nothing";
    EXPECT_EQ(apu->clock - clock0, 17079u);
    // The target is an absolute total, not a step: the clock reaches clock0 + 34078, which is
    // 16999 more.
    bus_apu_run_to(34078);
    EXPECT_EQ(apu->clock - clock0, 34078u);
    EXPECT_EQ(apu_frame_cycles, 40) << "the catch-up leaves the polling count alone";
}

TEST_F(MachineLifecycleTest, SamplesComeFromTheOutputRing) {
    StereoFrame out[4096];
    // Drains whatever the ring already holds, so the counts below come only from the clocks run
    // next.
    while (bus_apu_fetch_samples(out, 4096) > 0) {
    }
    bus_apu_run_to(bus_apu_total_cycles() + 32 * 100);  // one frame of sound every 32 clocks
    // 3200 clocks give 100 frames: 60 are fetched, then the remaining 40, then none, and a request
    // for 0 also returns 0.
    EXPECT_EQ(bus_apu_fetch_samples(out, 60), 60);
    EXPECT_EQ(bus_apu_fetch_samples(out, 4096), 40);
    EXPECT_EQ(bus_apu_fetch_samples(out, 4096), 0);
    EXPECT_EQ(bus_apu_fetch_samples(out, 0), 0);
    mach_audio_lock();
    mach_audio_unlock();
}

}  // namespace
