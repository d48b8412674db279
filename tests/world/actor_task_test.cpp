// The actor task and movement: frozen modes, the frame's random byte, waits, the sprite an actor
// drives, motion ticks, the wanderers' runs, ranges and what stops them.
#include <gtest/gtest.h>

#include <vector>

#include "game/world/coll.h"
#include "tests/world/world_fixture.h"

namespace {

constexpr u8 OP_END = 16, OP_WAIT = 19;
constexpr u8 OP_SHOW = 5;     // test instruction: show the actor (its standing animation), yield
constexpr u8 OP_RANDOM = 6;   // test instruction: Actor.var = the frame's random byte, yield

void test_op_show(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_anim_reselect_yield(wram, cpu);
}

void test_op_random(u8* wram, CpuRegs* cpu) {
    actor_wr8(wram, cpu, ACTOR_VAR, dp_rd8(wram, cpu, w_frame_random));
    ascr_yield(wram, cpu);
}

class ActorTaskTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ops = ASCR_OP_TABLE;
        ops[OP_SHOW] = test_op_show;
        ops[OP_RANDOM] = test_op_random;
        frame_ops = &ops;
        standing = wrom_anim_table(world, {{{12, 0}, {13, 0}, {14, 0}, {15, 1}}});
        walking = wrom_anim_table(world, {{{20, 0}, {21, 0}, {22, 0}, {23, 1}}});
        for (u16 a : {12, 13, 14, 15, 20, 21, 22, 23}) wrom_sprite_anim(world, a);
    }
    void task() { actor_task_with_ops(wram, &cpu, ops); }
    void update(u32 slot) {
        select(static_cast<u16>(slot));
        actor_update(wram, &cpu);
    }
    // A wanderer in `slot` at (x, y) that has just finished a run, with its home there.
    void wanderer(u32 slot, u16 x, u16 y, u8 flags, u8 period = 4, u8 run = 2, u8 range = 50) {
        set8(slot, ACTOR_IN_USE_FIELD, 1);
        set8(slot, ACTOR_SLOT, static_cast<u8>(slot));
        set8(slot, ACTOR_FLAGS, flags);
        set16(slot, ACTOR_X, x);
        set16(slot, ACTOR_Y, y);
        set16(slot, ACTOR_HOME_X, x);
        set16(slot, ACTOR_HOME_Y, y);
        set8(slot, ACTOR_RANGE_X, range);
        set8(slot, ACTOR_RANGE_Y, range);
        set8(slot, ACTOR_WALK_PERIOD, period);
        set8(slot, ACTOR_STEP_PERIOD, period);
        set8(slot, ACTOR_STEP_TIMER, period);
        set8(slot, ACTOR_RUN_STEPS, run);
        set8(slot, ACTOR_STEPS_LEFT, 0);
        set16(slot, ACTOR_ANIM_TABLE, standing);
        set16(slot, ACTOR_WALK_ANIM, walking);
        wr16(w_player_x, 0x8000);  // far away
    }
    // One movement decision of `slot` with the frame's random byte `r`.
    void decide(u32 slot, u8 r) {
        wr8(w_frame_random, r);
        select(static_cast<u16>(slot));
        actor_move(wram, &cpu);
    }

    AscrOpTable ops{};
    u16 standing = 0, walking = 0;
};

TEST_F(ActorTaskTest, MessagesAndRestFreezeTheActorsButNotTheSignalEnd) {
    const u32 script = wrom_script(world, 0, 1, {OP_SHOW, OP_END});
    struct {
        u8 mode;
        u16 action;
    } freezes[] = {{2, 0}, {6, 0}, {1, 3}};
    for (const auto& f : freezes) {
        run_at(4, script);
        set8(4, ACTOR_FLAGS, 0);
        wr8(w_mode, f.mode);
        wr16(w_player_action, f.action);
        wr8(w_frame_random, 0x77);
        for (u32 k = 0; k < 4; ++k) wr16(w_event_word(k), 0xFFFF);
        task();
        EXPECT_EQ(script_of(4), script);
        EXPECT_EQ(a8(4, ACTOR_FLAGS), 0);
        EXPECT_EQ(rd8(w_frame_random), 0x77);
        EXPECT_EQ(rd16(w_event_word(0)), 0xFE2F);
        EXPECT_EQ(rd16(w_event_word(1)), 0xFBFF);
        EXPECT_EQ(rd16(w_event_word(2)), 0xFFBF);
        EXPECT_EQ(rd16(w_event_word(3)), 0xFFEF);
    }
    wr8(w_mode, 1);
    wr16(w_player_action, 0);
    task();
    EXPECT_EQ(script_of(4), script + 1);
}

TEST_F(ActorTaskTest, EachInUseActorSeesTheRandomByte51Higher) {
    const u32 script = wrom_script(world, 0, 1, {OP_RANDOM});
    run_at(2, script);
    run_at(9, script);
    set8(5, ACTOR_IN_USE_FIELD, 0);  // a free slot between them does not count
    task();
    EXPECT_EQ(static_cast<u8>(a8(9, ACTOR_VAR) - a8(2, ACTOR_VAR)), 51);
    EXPECT_EQ(static_cast<u8>(rd8(w_frame_random) - a8(9, ACTOR_VAR)), 51);
}

TEST_F(ActorTaskTest, WaitRunsTheScriptAgainInTheNthFrame) {
    const u32 script = wrom_script(world, 0, 1, {OP_WAIT, 3, 0, 18, 0, 0});
    romb_put16(rom, script + 4, static_cast<u16>(script));  // jump back to the wait
    run_at(0, script);
    const std::vector<u16> waits = {3, 2, 1, 3, 2, 1, 3};
    for (u16 w : waits) {
        task();
        EXPECT_EQ(a16(0, ACTOR_WAIT), w);
        EXPECT_EQ(script_of(0), script + 3);
    }
}

TEST_F(ActorTaskTest, ASpawnedActorIsShownOnlyWhenItsScriptSaysSo) {
    wrom_script(world, 0, 2, {OP_WAIT, 2, 0, OP_SHOW, OP_WAIT, 0xFF, 0});
    spawn(actor_spawn, 6, 0, 2);
    set16(6, ACTOR_ANIM_TABLE, standing);
    set8(6, ACTOR_DIR, 3);
    set16(6, ACTOR_X, 300);
    set16(6, ACTOR_Y, 200);
    frame();
    frame();
    EXPECT_EQ(a8(6, ACTOR_FLAGS), 0);
    EXPECT_EQ(rd16(w_spr_count), 0);  // no sprite call at all

    frame();  // the script shows it: the same frame's update creates the sprite
    const u16 record = a16(6, ACTOR_SPRITE);
    ASSERT_TRUE(spr_live(record));
    EXPECT_EQ(rd16(spr(record) + 2), 15);       // the standing animation facing left
    EXPECT_EQ(rd16(spr(record) + 4), 0x0040);   // its flag code 1, mirrored
    EXPECT_EQ(rd16(spr(record) + 8), 300);
    EXPECT_EQ(a8(6, ACTOR_FLAGS), ACTOR_SHOWN);
    EXPECT_EQ(a16(6, ACTOR_ANIM_SHOWN), 15);

    // Later updates follow the position.
    set16(6, ACTOR_X, 310);
    frame();
    EXPECT_EQ(rd16(spr(record) + 8), 310);
}

TEST_F(ActorTaskTest, SpriteUpdateCases) {
    wrom_sprite_anim(world, 40);
    set8(1, ACTOR_IN_USE_FIELD, 1);
    set16(1, ACTOR_ANIM, 12);
    set8(1, ACTOR_FLAGS, ACTOR_SHOWN | ACTOR_SPRITE_NEW);
    update(1);
    frame();
    const u16 record = a16(1, ACTOR_SPRITE);
    ASSERT_TRUE(spr_live(record));

    // An animation change to the same number sends nothing, not even the position.
    set16(1, ACTOR_X, 90);
    set8(1, ACTOR_FLAGS, ACTOR_SHOWN | ACTOR_ANIM_CHANGED);
    update(1);
    EXPECT_EQ(rd16(spr(record) + 8), 0);
    EXPECT_EQ(a8(1, ACTOR_FLAGS), ACTOR_SHOWN);
    // A different number restarts the sprite with it, at the position.
    set16(1, ACTOR_ANIM, 40);
    set8(1, ACTOR_FLAGS, ACTOR_SHOWN | ACTOR_ANIM_CHANGED);
    update(1);
    EXPECT_EQ(rd16(spr(record) + 2), 40);
    EXPECT_EQ(rd16(spr(record) + 8), 90);
    frame();

    // Dropping wins over creating; the drop bit stays.
    set8(1, ACTOR_FLAGS, ACTOR_SHOWN | ACTOR_SPRITE_NEW | ACTOR_SPRITE_DROP | ACTOR_HOLD);
    update(1);
    EXPECT_FALSE(spr_live(record));
    EXPECT_EQ(rd16(w_spr_count), 1);  // nothing was created
    EXPECT_EQ(a8(1, ACTOR_FLAGS), ACTOR_SHOWN | ACTOR_SPRITE_DROP);
}

// With every sprite record taken the actor drives none (not the record its stale number names) and
// gets one at the first update after a record is free.
TEST_F(ActorTaskTest, AnActorWithoutAFreeSpriteRecordWaitsForOne) {
    for (u32 k = 0; k < SPR_RECORD_COUNT; ++k) {
        wr16(w_spr_anim, 12);
        wr16(w_spr_x, 7);
        spr_create(wram, &cpu);
    }
    frame();
    frame();
    set8(3, ACTOR_IN_USE_FIELD, 1);
    set16(3, ACTOR_ANIM, 13);
    set16(3, ACTOR_X, 55);
    set8(3, ACTOR_FLAGS, ACTOR_SHOWN | ACTOR_SPRITE_NEW);
    update(3);
    update(3);
    EXPECT_EQ(a16(3, ACTOR_SPRITE), 0);
    EXPECT_EQ(rd16(spr(0) + 8), 7);
    EXPECT_EQ(a8(3, ACTOR_FLAGS), ACTOR_SHOWN | ACTOR_SPRITE_NEW);

    wr16(w_spr_record, 17);
    spr_release(wram, &cpu);
    update(3);
    EXPECT_EQ(a16(3, ACTOR_SPRITE), 17);
    EXPECT_EQ(rd16(spr(17) + 2), 13);
    EXPECT_EQ(rd16(spr(17) + 8), 55);
    EXPECT_EQ(a8(3, ACTOR_FLAGS), ACTOR_SHOWN);
}

TEST_F(ActorTaskTest, AWanderersRunIsRunStepsPlusOneTicksThenANewDecision) {
    wanderer(8, 100, 100, ACTOR_WANDERS | ACTOR_MOTION);
    wr8(w_frame_random, 2);  // right
    const std::vector<u16> xs = {100, 100, 100, 101, 101, 101, 101, 102, 102, 102, 102, 103};
    for (u32 f = 0; f < xs.size(); ++f) {
        update(8);
        EXPECT_EQ(a16(8, ACTOR_X), xs[f]) << "frame " << f + 1;
        wr8(w_frame_random, 200);  // no further run may start before the 13th frame
    }
    EXPECT_EQ(a8(8, ACTOR_DIR), 2);
    EXPECT_EQ(a16(8, ACTOR_ANIM), 22);  // walking right
    update(8);                          // the new decision: 200 keeps it standing
    EXPECT_EQ(a16(8, ACTOR_ANIM), 14);
    EXPECT_EQ(a8(8, ACTOR_DX), 0);
    EXPECT_EQ(rd8(COLL_CELL_PROPS), 4);  // DP $92 took the step timer
}

TEST_F(ActorTaskTest, RangeBoundsAreInclusiveBelowAndRightExclusiveAboveAndLeft) {
    struct Case {
        u8 axis, side;
        u16 pos, home;
        u8 range;
        bool result;
    } cases[] = {
        {0, 1, 130, 100, 30, true},   // down at home + range still steps
        {0, 1, 131, 100, 30, false},
        {0, 0, 70, 100, 30, false},   // up at home - range stops
        {0, 0, 71, 100, 30, true},
        {1, 1, 130, 100, 30, true},
        {1, 0, 70, 100, 30, false},
        {0, 1, 0xFFF0, 0xFFF0, 0x20, false},  // home + range wraps past $FFFF
        {1, 0, 5, 10, 20, false},             // home - range wraps below 0
    };
    for (const Case& c : cases) {
        set8(0, c.axis ? ACTOR_RANGE_X : ACTOR_RANGE_Y, c.range);
        set16(0, c.axis ? ACTOR_X : ACTOR_Y, c.pos);
        set16(0, c.axis ? ACTOR_HOME_X : ACTOR_HOME_Y, c.home);
        select(0);
        EXPECT_EQ(actor_range_check(wram, &cpu, c.axis, c.side), c.result) << c.pos;
        const u16 bound = static_cast<u16>(c.side ? c.home + c.range : c.home - c.range);
        EXPECT_EQ(cpu.a, bound);
        EXPECT_EQ(cpu.flag_c, bound >= c.pos ? 1 : 0);
        EXPECT_EQ(rd16(w_scratch), c.range);
        EXPECT_EQ(rd16(w_scratch + 2), c.pos);
    }
}

TEST_F(ActorTaskTest, WhatStopsAStep) {
    tile_props(9, COLL_SOLID);
    struct Case {
        const char* name;
        u32 slot;
        u8 flags;
        u8 dir_random;
        u16 code_2;      // what the latest tile probe left in DP $EB
        u16 player_x;
        bool blocked;
    } cases[] = {
        {"free", 5, ACTOR_WANDERS | ACTOR_MOTION, 0, 0, 0x8000, false},
        {"player's probe left an exit", 5, ACTOR_WANDERS | ACTOR_MOTION, 0, 200, 0x8000, true},
        {"wall code", 5, ACTOR_WANDERS | ACTOR_MOTION, 0, 255, 0x8000, true},
        {"cow gate, villager", 5, ACTOR_WANDERS | ACTOR_MOTION, 0, 225, 0x8000, true},
        {"cow gate, cow", 30, ACTOR_WANDERS | ACTOR_MOTION, 0, 225, 0x8000, false},
        {"player one step ahead", 5, ACTOR_WANDERS | ACTOR_MOTION, 2, 0, 112, true},
        {"solid cell ahead", 5, ACTOR_WANDERS | ACTOR_MOTION | ACTOR_TILE_PROBE, 3, 0, 0x8000, true},
    };
    wr8(w_map_tiles + 5 * 64 + 5, 9);  // the cells left of (100, 100), under both front corners
    wr8(w_map_tiles + 6 * 64 + 5, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wanderer(c.slot, 100, 100, c.flags);
        set8(c.slot, ACTOR_DIR_MASK, 0x10);  // no request: chance decides
        wr16(w_probe_code_2, c.code_2);
        wr16(w_player_x, c.player_x);
        wr16(w_player_y, 100);
        decide(c.slot, c.dir_random);
        EXPECT_EQ(a8(c.slot, ACTOR_DIR), c.dir_random);
        EXPECT_EQ(a8(c.slot, ACTOR_DX) | a8(c.slot, ACTOR_DY), c.blocked ? 0 : 1);
        EXPECT_EQ(a8(c.slot, ACTOR_DIR_MASK), c.blocked ? 0 : 0x10);
        EXPECT_EQ(a8(c.slot, ACTOR_STEPS_LEFT), 2);  // the run goes on standing in its walking pose
        EXPECT_EQ(a16(c.slot, ACTOR_ANIM), 20 + c.dir_random);
        EXPECT_EQ(rd16(w_probe_reach_x) + rd16(w_probe_reach_y), 1);
        if (c.flags & ACTOR_TILE_PROBE) {
            EXPECT_EQ(a8(c.slot, ACTOR_TILE_AHEAD), 9);
        }
    }
}

TEST_F(ActorTaskTest, ARequestedDirectionOutsideTheRangeStands) {
    wanderer(2, 100, 100, ACTOR_WANDERS | ACTOR_MOTION, 4, 2, 0);
    set8(2, ACTOR_DIR_MASK, 2);  // up, which a range of 0 does not allow
    decide(2, 0);
    EXPECT_EQ(a8(2, ACTOR_DX) | a8(2, ACTOR_DY), 0);
    EXPECT_EQ(a8(2, ACTOR_STEPS_LEFT), 0);
    EXPECT_EQ(a16(2, ACTOR_ANIM), 12);  // standing, facing as before
    EXPECT_EQ(a8(2, ACTOR_DIR_MASK), 2);
    set8(2, ACTOR_DIR_MASK, 1);         // down: home + 0 is inclusive
    decide(2, 0);
    EXPECT_EQ(a8(2, ACTOR_DY), 1);
    EXPECT_EQ(a8(2, ACTOR_DIR), 0);
}

}  // namespace
