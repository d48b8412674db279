// The unit's clock: instruction phase, the timers and the DSP's sample clock.
#include "sound/dsp.h"
#include "tests/sound/apu_fixture.h"

namespace {

using ApuClockTest = ApuTest;

TEST_F(ApuClockTest, BootRomsFirstInstructionRunsOnTheEighthClock) {
    run(7);
    EXPECT_EQ(apu->spc->pc, 0xFFC0);
    run(1);
    EXPECT_EQ(apu->spc->pc, 0xFFC2);  // MOV X,#$EF
    EXPECT_EQ(apu->spc->x, 0xEF);
    EXPECT_EQ(apu->clock, 8u);
    EXPECT_EQ(apu->cycle, 8u);
}

TEST_F(ApuClockTest, DspMakesASampleOnClock1AndEvery32After) {
    const u32 before = apu->dsp->ring_write;
    run(1);
    EXPECT_EQ(apu->dsp->ring_write - before, 1u);
    run(32);
    EXPECT_EQ(apu->dsp->ring_write - before, 2u);
    apu_run(apu, 32 * 10 - 1);
    EXPECT_EQ(apu->dsp->ring_write - before, 11u);
    EXPECT_EQ(apu->cycle, 32u * 11);
}

TEST_F(ApuClockTest, AnInstructionOccupiesItsClocksAndRunsOnTheFirst) {
    spc_write(apu, 0xF1, 0);
    put(0xFFDE, {0x00, 0x04});               // TCALL 0 target $0400
    start(0x0200, {0x00, 0x01});             // NOP (2), TCALL 0 (8)
    put(0x0400, {0x00});                     // NOP
    const struct {
        u64 clocks;
        u16 pc;
    } cases[] = {{1, 0x0201}, {2, 0x0201}, {3, 0x0400}, {10, 0x0400}, {11, 0x0401}};
    u64 ran = 0;
    for (const auto& c : cases) {
        run(c.clocks - ran);
        ran = c.clocks;
        EXPECT_EQ(apu->spc->pc, c.pc) << "after clock " << c.clocks;
    }
}

TEST_F(ApuClockTest, TimersTickOnTheirDividersAndStepAtTheirTargets) {
    struct Case {
        int timer;
        u8 target;
        u64 clocks;
        u8 output;
    };
    // Timer 2 ticks every 16 clocks, timers 0 and 1 every 128, the first tick on clock 1.
    const Case cases[] = {
        {2, 1, 1, 1},        {2, 1, 16, 1},       {2, 1, 17, 2},   {2, 1, 16 * 15 + 1, 0},  // wraps
        {2, 0, 16 * 255, 0}, {2, 0, 16 * 255 + 1, 1},  // target 0: 256 ticks
        {2, 3, 16 * 2 + 1, 1}, {0, 1, 128, 1},    {0, 1, 129, 2},  {1, 2, 129, 1},
    };
    for (const Case& c : cases) {
        ApuTimer by_clock{}, in_one_run{};
        for (bool one_run : {false, true}) {
            apu_reset(apu);
            apu->spc->halted = 1;  // keep the boot ROM out of the registers
            spc_write(apu, static_cast<u16>(0xFA + c.timer), c.target);
            spc_write(apu, 0xF1, static_cast<u8>(1 << c.timer));
            if (one_run)
                apu_run(apu, c.clocks);
            else
                run(c.clocks);
            (one_run ? in_one_run : by_clock) = apu->timers[c.timer];
        }
        SCOPED_TRACE(testing::Message() << "timer " << c.timer << " target " << int(c.target)
                                        << " after " << c.clocks);
        EXPECT_EQ(by_clock.output, c.output);
        EXPECT_EQ(in_one_run.output, c.output);
        EXPECT_EQ(in_one_run.counter, by_clock.counter);
        EXPECT_EQ(in_one_run.divider, by_clock.divider);
    }
}

TEST_F(ApuClockTest, DisabledTimersDoNotCountButTheirDividersRun) {
    apu->spc->halted = 1;
    spc_write(apu, 0xFC, 1);
    run(20);
    EXPECT_EQ(apu->timers[2].output, 0);
    EXPECT_EQ(apu->timers[2].divider, 12);  // ticks on clocks 1 and 17, 3 clocks since
    spc_write(apu, 0xF1, 0x04);
    run(13);
    EXPECT_EQ(apu->timers[2].output, 1);  // next tick on clock 33
}

// Within one clock the sound CPU goes before the timers: an instruction on the clock of a tick
// reads the output from before that tick.
TEST_F(ApuClockTest, TheSoundCpuActsBeforeTheTimersOfItsClock) {
    for (bool one_run : {false, true}) {
        apu_reset(apu);
        spc_write(apu, 0xFC, 1);
        spc_write(apu, 0xF1, 0x04);          // timer 2 on (ticks on clocks 1, 17, ...), ROM off
        start(0x0200, {0xE4, 0xFF,           // clock 1: mov a,$FF
                       0xEB, 0xFF});         // clock 4: mov y,$FF
        if (one_run)
            apu_run(apu, 6);
        else
            run(6);
        EXPECT_EQ(apu->spc->a, 0) << one_run;
        EXPECT_EQ(apu->spc->y, 1) << one_run;
        EXPECT_EQ(apu->timers[2].output, 0) << one_run;
    }
}

}  // namespace
