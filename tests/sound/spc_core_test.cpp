// The sound CPU's own rules where the public vectors do not decide: DIV outside the chip's range,
// EI/DI timing, the read before a store, code on the register page, halting and the trace.
#include <random>
#include <string>

#include "tests/sound/apu_fixture.h"

namespace {

class SpcCoreTest : public ApuTest {
protected:
    void SetUp() override {
        ApuTest::SetUp();
        spc_write(apu, 0xF1, 0);  // boot ROM off
        core = apu->spc;
    }
    // Places `program` at $0200 and runs one instruction; returns its clocks.
    u8 step_at_200(std::initializer_list<u8> program) {
        put(0x0200, program);
        core->pc = 0x0200;
        return spc_step(core);
    }
    SpcCore* core = nullptr;
};

TEST_F(SpcCoreTest, DivideIsAPlainDivision) {
    struct Case {
        u8 y, a, x;
        u8 want_a, want_y, v, n, z, h;
    };
    const Case cases[] = {
        {0x12, 0x34, 0x10, 0x23, 0x04, 1, 0, 0, 1},  // quotient $123
        {0x12, 0x56, 0x00, 0xFF, 0x56, 1, 1, 0, 1},  // by zero: A = $FF, Y = old A
        {0xFF, 0xFF, 0x02, 0xFF, 0x01, 1, 1, 0, 1},  // quotient $7FFF, wider than 9 bits
        {0x00, 0x64, 0x0A, 0x0A, 0x00, 0, 0, 0, 0},  // 100 / 10
    };
    for (const Case& c : cases) {
        core->y = c.y, core->a = c.a, core->x = c.x;
        EXPECT_EQ(step_at_200({0x9E}), 12);
        SCOPED_TRACE(testing::Message() << std::hex << "YA=" << int(c.y) << int(c.a) << " X=" << int(c.x));
        EXPECT_EQ(core->a, c.want_a);
        EXPECT_EQ(core->y, c.want_y);
        EXPECT_EQ(core->flag_v, c.v);
        EXPECT_EQ(core->flag_n, c.n);
        EXPECT_EQ(core->flag_z, c.z);
        EXPECT_EQ(core->flag_h, c.h);
    }
}

TEST_F(SpcCoreTest, EiAndDiTakeTwoClocksAndOnlyStoreTheFlag) {
    spc_set_psw(core, 0xFB);
    EXPECT_EQ(step_at_200({0xA0}), 2);  // EI
    EXPECT_EQ(spc_psw(core), 0xFF);
    EXPECT_EQ(step_at_200({0xC0}), 2);  // DI
    EXPECT_EQ(spc_psw(core), 0xFB);
}

TEST_F(SpcCoreTest, StoresReadTheirDestinationFirst) {
    // Timer 0's output at $FD is cleared by any read of it, so it shows whether a store read first.
    struct Case {
        const char* name;
        std::initializer_list<u8> program;
        bool reads;
    };
    const Case cases[] = {
        {"MOV dp,A", {0xC4, 0xFD}, true},
        {"MOV abs,A", {0xC5, 0xFD, 0x00}, true},
        {"MOV dp,X", {0xD8, 0xFD}, true},
        {"MOV dp,Y", {0xCB, 0xFD}, true},
        {"MOV dp,#imm", {0x8F, 0x33, 0xFD}, true},
        {"MOVW dp,YA", {0xDA, 0xFD}, true},
        {"MOV dp,dp", {0xFA, 0x10, 0xFD}, false},
        {"MOV (X)+,A", {0xAF}, false},
    };
    for (const Case& c : cases) {
        core->x = 0xFD;
        apu->ram[0xFD] = 0xEE;
        apu->timers[0].output = 6;
        step_at_200(c.program);
        EXPECT_EQ(apu->timers[0].output, c.reads ? 0 : 6) << c.name;
        EXPECT_NE(apu->ram[0xFD], 0xEE) << c.name;  // the store itself reached RAM
    }
}

// An instruction with a byte on the register page or under the boot ROM reads it through the bus,
// also in a run's loop, which reads other instructions' bytes straight from RAM.
TEST_F(SpcCoreTest, CodeOnTheRegisterPageIsReadThroughTheBus) {
    struct Case {
        const char* what;
        u16 pc;
        u8 want_a;
    };
    const Case cases[] = {
        {"MOV A,#imm at $00EF: the immediate is $F0, which reads 0", 0x00EF, 0x00},
        {"MOV A,#imm at $FFBF: the immediate is the boot ROM's first byte", 0xFFBF, 0xCD},
        {"the opcode from port 0, the immediate from port 1", 0x00F4, 0x77},
    };
    spc_trace.enabled = 0;  // so that spc_run_in_locals runs its loop
    for (const Case& c : cases) {
        for (const bool locals : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (locals ? " (run loop)" : " (step)"));
            put(0x00EF, {0xE8, 0x55});
            put(0xFFBF, {0xE8, 0x55});
            put(0x00F4, {0x00, 0x00});
            apu->ipl_visible = 1;
            apu_port_write(apu, 0, 0xE8);
            apu_port_write(apu, 1, 0x77);
            core->a = 0x11;
            core->pc = c.pc;
            if (locals)
                spc_run_in_locals(core, apu->clock, apu->clock + 1);
            else
                spc_step(core);
            EXPECT_EQ(core->a, c.want_a);
            EXPECT_EQ(core->pc, static_cast<u16>(c.pc + 2));
        }
    }
}

TEST_F(SpcCoreTest, SleepHaltsUntilReset) {
    apu_port_write(apu, 0, 0x12);
    EXPECT_EQ(step_at_200({0xEF, 0xE4, 0xF4}), 3);  // SLEEP, then MOV A,$F4 never runs
    EXPECT_EQ(core->halted, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(spc_step(core), 1);
    EXPECT_EQ(core->pc, 0x0201);
    EXPECT_EQ(core->a, 0);

    put(0xFFFE, {0x00, 0x02});
    spc_reset(core);  // the boot ROM is off: the vector comes from RAM
    EXPECT_EQ(core->halted, 0);
    EXPECT_EQ(core->pc, 0x0200);
    EXPECT_EQ(spc_step(core), 3);  // SLEEP again
}

TEST_F(SpcCoreTest, TraceIsPrintedWhenTheCoreStops) {
    spc_trace.enabled = 1;  // as if KORVAL_SPC_TRACE were set
    put(0x0200, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF});
    core->pc = 0x0200;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 10; ++i) spc_step(core);
    const std::string out = testing::internal::GetCapturedStderr();
    std::string want = "[spc] HALT at pc=0209 opcode=ff (STOP) after 10 traced insns\n";
    for (int i = 0; i < 9; ++i) want += "[spc] 020" + std::to_string(i) + ": 00\n";
    want += "[spc] 0209: ff\n";
    EXPECT_EQ(out, want);
    EXPECT_EQ(spc_trace.count, 0u);
}

TEST_F(SpcCoreTest, TraceRingKeepsTheLastEntries) {
    spc_trace.enabled = 1;
    for (u32 i = 0; i < SPC_TRACE_LEN + 5; ++i) spc_trace_record(static_cast<u16>(i), 0);
    EXPECT_EQ(spc_trace.count, SPC_TRACE_LEN);
    EXPECT_EQ(spc_trace.pos, 5);
    testing::internal::CaptureStderr();
    spc_trace_dump(0x1234, 0xEF);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.rfind("[spc] HALT at pc=1234 opcode=ef (SLEEP) after 65536 traced insns\n[spc] 0005: 00\n", 0), 0u);
    EXPECT_NE(out.find("[spc] 0004: 00\n", out.size() - 20), std::string::npos);  // the newest last
}

// A program of random bytes keeps running inside its 64 KiB until it happens on SLEEP or STOP.
TEST_F(SpcCoreTest, RunawayProgramStaysInsideItsMemory) {
    std::mt19937 rng(12345);
    for (int seed = 0; seed < 4; ++seed) {
        apu_reset(apu);
        for (u8& b : apu->ram) b = static_cast<u8>(rng());
        apu->spc->pc = static_cast<u16>(rng());
        apu->cycles_left = 0;
        run(50000);
        if (apu->spc->halted) {
            const u16 pc = apu->spc->pc;
            run(100);
            EXPECT_EQ(apu->spc->pc, pc);
        }
    }
}

}  // namespace
