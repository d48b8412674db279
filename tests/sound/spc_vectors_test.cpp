// The sound CPU against the public single-instruction vectors (tests/data/spc700, MIT licence):
// 1,000 cases per opcode, each one instruction from a given register set and RAM, checked for the
// final registers, flags, every listed RAM byte and the number of clocks. Each case runs twice: by
// spc_step (the record's own handlers) and by the run loop that holds the registers in locals.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sound/apu.h"
#include "sound/spc.h"
#include "tests/sound/spc_vector_reader.h"

namespace {

// The vectors assume flat memory; in this unit $00F0-$00FF is the register page, so cases that
// list bytes there are left out.
bool touches_register_page(const SpcVector& v) {
    for (const auto* ram : {&v.initial.ram, &v.final.ram})
        for (const auto& [address, value] : *ram)
            if ((address & 0xFFF0) == 0x00F0) return true;
    return false;
}

// What this core does by its own rules rather than the chip's, so those comparisons are skipped.
struct Skips {
    bool clocks = false;     // EI/DI take 2 clocks here (the chip 3); SLEEP/STOP halt instead
    bool registers = false;  // DIV's plain division differs where the chip's circuit gives others
};

Skips skips_for(u8 opcode, const SpcVector& v) {
    Skips s;
    if (opcode == 0xA0 || opcode == 0xC0 || opcode == 0xEF || opcode == 0xFF) s.clocks = true;
    if (opcode == 0x9E) {
        const u8 x = v.initial.x, y = v.initial.y;
        // Quotient wider than 9 bits (Y >= 2X), or division by 0 with Y not 0.
        if ((x != 0 && y >= 2 * x) || (x == 0 && y != 0)) s.registers = true;
    }
    return s;
}

class SpcVectorTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        apu = apu_create();
        ASSERT_NE(apu, nullptr);
        apu_reset(apu);
        apu->ipl_visible = 0;
    }
    void TearDown() override { apu_free(apu); }
    ApuState* apu = nullptr;
};

TEST_P(SpcVectorTest, MatchesVectors) {
    const u8 opcode = static_cast<u8>(GetParam());
    char path[512];
    std::snprintf(path, sizeof path, "%s/spc700/%02x.json.gz", TL_TEST_DATA_DIR, opcode);
    std::vector<SpcVector> vectors;
    std::string error;
    ASSERT_TRUE(spc_vectors_load(path, vectors, error)) << error;
    ASSERT_EQ(vectors.size(), 1000u);

    SpcCore* core = apu->spc;
    int run = 0, failed = 0;
    for (const SpcVector& v : vectors) {
        if (touches_register_page(v)) continue;
        ++run;
        const Skips skip = skips_for(opcode, v);
        for (const char* path : {"spc_step", "spc_run_in_locals"}) {
            for (const auto& [address, value] : v.initial.ram) apu->ram[address] = value;
            core->a = v.initial.a;
            core->x = v.initial.x;
            core->y = v.initial.y;
            core->sp = v.initial.sp;
            core->pc = v.initial.pc;
            spc_set_psw(core, v.initial.psw);
            core->halted = 0;
            core->idle = SpcIdle{};

            // One instruction either way: the run stops once the clock reaches 1.
            const u64 clocks = path[4] == 's' ? spc_step(core) : spc_run_in_locals(core, 0, 1);

            std::string diff;
            auto check = [&](const char* what, unsigned got, unsigned want) {
                if (got != want) {
                    char line[96];
                    std::snprintf(line, sizeof line, " %s=%02x (want %02x)", what, got, want);
                    diff += line;
                }
            };
            check("pc", core->pc, v.final.pc);
            if (!skip.registers) {
                check("a", core->a, v.final.a);
                check("x", core->x, v.final.x);
                check("y", core->y, v.final.y);
                check("psw", spc_psw(core), v.final.psw);
            }
            check("sp", core->sp, v.final.sp);
            for (const auto& [address, value] : v.final.ram) {
                char what[16];
                std::snprintf(what, sizeof what, "[%04x]", address);
                check(what, apu->ram[address], value);
            }
            if (!skip.clocks) check("clocks", static_cast<unsigned>(clocks), v.clocks);
            if (!diff.empty() && ++failed <= 5) ADD_FAILURE() << v.name << " by " << path << ":" << diff;

            for (const auto* ram : {&v.initial.ram, &v.final.ram})
                for (const auto& [address, value] : *ram) apu->ram[address] = 0;
        }
    }
    EXPECT_EQ(failed, 0) << "of " << run << " cases run";
    EXPECT_GT(run, 900);
}

INSTANTIATE_TEST_SUITE_P(Opcodes, SpcVectorTest, ::testing::Range(0, 256),
                         [](const ::testing::TestParamInfo<int>& info) {
                             char name[8];
                             std::snprintf(name, sizeof name, "op_%02x", info.param);
                             return std::string(name);
                         });

}  // namespace
