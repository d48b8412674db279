// The script interpreter: one step and its write-back, waits and yields, restarting the running actor
// and spawning into other slots, the pointer at the end of a bank, and the turns it cuts short.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/world/world_fixture.h"

namespace {

constexpr u8 OP_END = 16, OP_JUMP = 18, OP_WAIT = 19;
// Test instructions, in slots of the table the tests run with.
constexpr u8 T_COUNT = 4;    // Actor.var += 1, next
constexpr u8 T_RESTART = 5;  // restarts the running actor with script 9 of group 0, next
constexpr u8 T_SPAWN = 6;    // script 9 of group 0 into slot 22, yield
constexpr u16 SCRIPT_NEW = 9;

void test_op_count(u8* wram, CpuRegs* cpu) {
    actor_wr8(wram, cpu, ACTOR_VAR, static_cast<u8>(actor_rd8(wram, cpu, ACTOR_VAR) + 1));
    ascr_skip1(wram, cpu);
}

void test_op_restart(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_respawn_self(wram, cpu, SCRIPT_NEW);
}

void test_op_spawn(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_spawn_slot22(wram, cpu, SCRIPT_NEW);
    ascr_yield(wram, cpu);
}

class AscrTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ops = ASCR_OP_TABLE;
        ops[T_COUNT] = test_op_count;
        ops[T_RESTART] = test_op_restart;
        ops[T_SPAWN] = test_op_spawn;
        frame_ops = &ops;
        new_script = wrom_script(world, 0, SCRIPT_NEW, {T_COUNT, OP_END});
    }
    AscrOpTable ops{};
    u32 new_script = 0;
};

TEST_F(AscrTest, WaitZeroGoesOnOneYieldsNWaits) {
    struct Case {
        u8 n;
        u32 frame_of_second_count;
    } cases[] = {{0, 1}, {1, 2}, {5, 6}};
    for (const Case& c : cases) {
        const u32 script = wrom_script(world, 1, c.n, {T_COUNT, OP_WAIT, c.n, 0, T_COUNT, OP_END});
        run_at(3, script);
        set8(3, ACTOR_VAR, 0);
        u32 f = 0;
        while (a8(3, ACTOR_VAR) < 2 && f < 10) {
            frame();
            ++f;
        }
        EXPECT_EQ(f, c.frame_of_second_count) << int(c.n);
        EXPECT_EQ(a8(3, ACTOR_IN_USE_FIELD), 0);  // op 16 ended it in the same turn
        EXPECT_EQ(script_of(3), script + 5);      // its pointer stays at the end
    }
}

TEST_F(AscrTest, RestartingTheOwnSlotRunsTheNewScriptInTheSameTurn) {
    const u32 script = wrom_script(world, 1, 0, {T_RESTART, T_COUNT, T_COUNT});
    run_at(3, script);
    set8(3, ACTOR_FLAGS, ACTOR_SHOWN | ACTOR_WANDERS | ACTOR_MOTION);
    set16(3, ACTOR_X, 44);
    frame();
    EXPECT_EQ(a8(3, ACTOR_VAR), 1);  // one count of the new script, none of the old
    EXPECT_EQ(script_of(3), new_script + 1);
    EXPECT_EQ(a8(3, ACTOR_IN_USE_FIELD), 0);
    EXPECT_EQ(a8(3, ACTOR_FLAGS), ACTOR_SHOWN);
    EXPECT_EQ(a16(3, ACTOR_X), 44);
}

TEST_F(AscrTest, SpawningIntoAnotherSlotHandsItTheRestOfTheTurn) {
    const u32 script = wrom_script(world, 1, 0, {T_SPAWN});
    const u32 counting = wrom_script(world, 1, 1, {T_COUNT, OP_WAIT, 1, 0, OP_JUMP, 0, 0});
    romb_put16(rom, counting + 5, static_cast<u16>(counting));
    run_at(3, script);
    run_at(10, counting);  // between the spawner and slot 22: skipped in the frame of the spawn
    run_at(30, counting);  // after slot 22: runs
    frame();
    EXPECT_EQ(script_of(3), script);  // the spawner runs its instruction again next turn
    EXPECT_EQ(a16(3, ACTOR_WAIT), 0);
    EXPECT_EQ(script_of(22), new_script);  // the write-back and the yield went to the spawned actor
    EXPECT_EQ(a16(22, ACTOR_WAIT), 1);
    EXPECT_EQ(a8(10, ACTOR_VAR), 0);
    EXPECT_EQ(a8(30, ACTOR_VAR), 1);
    set8(3, ACTOR_IN_USE_FIELD, 0);  // the spawner would restart slot 22 again
    frame();
    EXPECT_EQ(a8(10, ACTOR_VAR), 1);
    EXPECT_EQ(a8(22, ACTOR_VAR), 1);
}

// The pass goes on from the spawned slot but never past slot 48: the cow and chicken records that
// follow the table are never run as actors.
TEST_F(AscrTest, ThePassNeverRunsPastTheLastSlot) {
    const u32 counting = wrom_script(world, 1, 1, {T_COUNT, OP_WAIT, 1, 0, OP_JUMP, 0, 0});
    romb_put16(rom, counting + 5, static_cast<u16>(counting));
    run_at(0, wrom_script(world, 1, 0, {T_SPAWN}));
    run_at(48, counting);
    // Bytes after the table that would look like actors in use with a script to run.
    std::vector<u8> after(24 * ACTOR_RECORD_SIZE);
    for (u32 i = 0; i < after.size(); ++i) {
        after[i] = i % ACTOR_RECORD_SIZE == 0 ? 1 : i % ACTOR_RECORD_SIZE == ACTOR_FLAGS ? ACTOR_SHOWN : 0;
        wr8(actor_record(ACTOR_SLOT_COUNT) + i, after[i]);
    }
    for (u32 f = 0; f < 3; ++f) frame();
    for (u32 i = 0; i < after.size(); ++i) ASSERT_EQ(rd8(actor_record(ACTOR_SLOT_COUNT) + i), after[i]) << i;
    EXPECT_EQ(a8(48, ACTOR_VAR), 3);
}

TEST_F(AscrTest, TheScriptPointerWrapsInsideItsBankButOperandsCarry) {
    wrom_group(world, 2, 0x84F800);
    // Op 19 at $84:FFFD: the pointer moves past its operand to $84:0000 (the low-RAM mirror), where
    // op 16 waits in work RAM.
    wrom_script_at(world, 2, 0, 0x84FFFD, {OP_WAIT, 0, 0});
    wr8(0x7E0000, OP_END);
    spawn(actor_spawn, 1, 2, 0);
    frame();
    EXPECT_EQ(script_of(1), 0x840000u);
    EXPECT_EQ(a8(1, ACTOR_IN_USE_FIELD), 0);

    // Op 18 at $84:FFFE: its target's high byte comes from $85:0000.
    wrom_script_at(world, 2, 1, 0x84FFFE, {OP_JUMP, 0x34});
    wrom_bytes(world, 0x84C234, {OP_END});
    wr8(0x7E0000, 0xC2);
    spawn(actor_spawn, 1, 2, 1);
    frame();
    EXPECT_EQ(script_of(1), 0x84C234u);
}

// A script can never hang the frame: an opcode above 89 or a loop that never yields ends the actor's
// turn, and the rest of the pass runs.
TEST_F(AscrTest, BadOpcodesAndEndlessLoopsEndOnlyTheTurn) {
    const u32 bad = wrom_script(world, 1, 0, {90});
    const u32 loop = wrom_script(world, 1, 1, {OP_JUMP, 0, 0});
    romb_put16(rom, loop + 1, static_cast<u16>(loop));
    const u32 counting = wrom_script(world, 1, 2, {T_COUNT, OP_WAIT, 1, 0, OP_JUMP, 0, 0});
    romb_put16(rom, counting + 5, static_cast<u16>(counting));
    run_at(2, bad);
    set8(2, ACTOR_FLAGS, 0);
    run_at(4, loop);
    run_at(6, counting);
    setenv("TL_SCRIPT_DEBUG", "1", 1);
    testing::internal::CaptureStderr();
    frame();
    frame();
    const std::string lines = testing::internal::GetCapturedStderr();
    unsetenv("TL_SCRIPT_DEBUG");
    // One line for each of the two actors, however often its turn is cut short.
    EXPECT_EQ(lines, "script: the actor in slot 2 met an opcode above 89; its turn ends there\n"
                     "script: the actor in slot 4 ran too many instructions in one frame; its turn ends there\n");
    EXPECT_EQ(script_of(2), bad);
    EXPECT_EQ(a16(2, ACTOR_WAIT), 1);
    EXPECT_EQ(a8(2, ACTOR_IN_USE_FIELD), 1);
    EXPECT_EQ(script_of(4), loop);
    EXPECT_EQ(a16(4, ACTOR_WAIT), 1);
    EXPECT_EQ(a8(6, ACTOR_VAR), 2);

    // One step with no handler writes the pointer back unchanged.
    select(2);
    set16(2, ACTOR_WAIT, 0);
    ascr_step(wram, &cpu);
    EXPECT_EQ(script_of(2), bad);
}

}  // namespace
