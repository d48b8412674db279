// Game-world tests: the machine with the world's synthetic ROM data, the real sprite engine under
// the actors, and short forms of the actor operations.
#pragma once

#include "game/engine/sprite.h"
#include "game/world/actor.h"
#include "game/world/world.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/tile_rom.h"
#include "tests/support/world_rom.h"

class WorldTest : public EngineTest {
protected:
    void SetUp() override {
        trom_default(rom);
        EngineTest::SetUp();
        world = wrom_new(rom);
        spr_tiles_reset(wram, &cpu);
        spr_records_reset(wram, &cpu);
        wr24(w_tile_table_ptr, TROM_INFO);
        wr8(w_map_width_class, 4);
    }

    // ---- Actors ----

    static u32 rec(u32 slot) { return actor_record(slot); }
    u8 a8(u32 slot, u16 field) const { return rd8(rec(slot) + field); }
    u16 a16(u32 slot, u16 field) const { return rd16(rec(slot) + field); }
    u32 script_of(u32 slot) const { return rd24(rec(slot) + ACTOR_SCRIPT); }
    void set8(u32 slot, u16 field, u8 v) { wr8(rec(slot) + field, v); }
    void set16(u32 slot, u16 field, u16 v) { wr16(rec(slot) + field, v); }
    u32 current() const { return rd24(w_actor_ptr); }

    // A = slot, X = group, Y = script, then `entry`.
    void spawn(RcRoutine entry, u16 slot, u16 group, u16 script) {
        cpu.a = slot;
        cpu.x = group;
        cpu.y = script;
        entry(wram, &cpu);
    }
    void select(u16 slot) {
        cpu.a = slot;
        actor_select_slot(wram, &cpu);
    }
    // Slot `slot` in use and running `script` (24-bit address) from this frame on.
    void run_at(u32 slot, u32 script) {
        set8(slot, ACTOR_IN_USE_FIELD, ACTOR_IN_USE);
        wr24(rec(slot) + ACTOR_SCRIPT, script);
        set16(slot, ACTOR_WAIT, 0);
        set8(slot, ACTOR_SLOT, static_cast<u8>(slot));
    }

    // One frame of the tasks the actors meet: the actor task (with the instructions of frame_ops),
    // then the sprite animation and tile streaming.
    void frame() {
        actor_task_with_ops(wram, &cpu, *frame_ops);
        spr_anim_tick(wram, &cpu);
        wr16(w_dma_budget, 0x1800);
        spr_tiles_stream(wram, &cpu);
    }

    // Collision property bits of tile code `code` in the current tile table.
    void tile_props(u8 code, u8 props) { wrom_tile_props(world, TROM_INFO, code, props); }

    // ---- Sprites ----

    static u32 spr(u32 record) { return w_sprite_records + SPR_RECORD_SIZE * record; }
    bool spr_live(u32 record) const { return rd16(spr(record)) == SPR_IN_USE; }

    WorldRom world;
    const AscrOpTable* frame_ops = &ASCR_OP_TABLE;
};
