// The actor task: a frame of 49 actors wandering over a synthetic map, within ranges or until the
// tiles stop them, each with its sprite.
#include <benchmark/benchmark.h>

#include <cstring>

#include "game/engine/sprite.h"
#include "game/engine/wram_map.h"
#include "game/world/actor.h"
#include "game/world/coll.h"
#include "machine/cpu.h"
#include "machine/machine.h"
#include "machine/wram.h"
#include "tests/support/machine_start.h"
#include "tests/support/tile_rom.h"
#include "tests/support/world_rom.h"

namespace {

constexpr u8 OP_WAIT = 19, OP_JUMP = 18, OP_WANDER = 34, OP_WANDER_SOLID = 46;

void bench_world_setup(CpuRegs& cpu) {
    static RomBuilder rom = romb_new();
    static u8 sram[8192];
    static WorldRom world = wrom_new(rom);
    static u16 standing = 0;
    if (standing == 0) {
        const u16 walking = wrom_anim_table(world, {{{20, 0}, {21, 0}, {22, 0}, {23, 1}}});
        standing = wrom_anim_table(world, {{{12, 0}, {13, 0}, {14, 0}, {15, 1}}});
        for (u16 a : {12, 13, 14, 15, 20, 21, 22, 23}) wrom_sprite_anim(world, a);
        // Wander, then wait a second at a time for ever.
        const u32 ranged = wrom_script(world, 0, 0, {OP_WANDER, 48, 48, 3, wrom_lo(walking), wrom_hi(walking), 4,
                                                     OP_WAIT, 60, 0, OP_JUMP, 0, 0});
        romb_put16(rom, ranged + 11, static_cast<u16>(ranged + 7));
        const u32 solid = wrom_script(world, 0, 1, {OP_WANDER_SOLID, 2, wrom_lo(walking), wrom_hi(walking), 6,
                                                    OP_WAIT, 60, 0, OP_JUMP, 0, 0});
        romb_put16(rom, solid + 9, static_cast<u16>(solid + 5));
        trom_default(rom);
        wrom_tile_props(world, TROM_INFO, 1, COLL_SOLID);
        wrom_tile_props(world, TROM_INFO, 2, COLL_LEFT_HALF);
    }
    test_machine_start(rom, sram, sizeof sram);
    u8* wram = mach_wram;
    std::memset(wram, 0, MACH_WRAM_SIZE);
    cpu = CpuRegs{};
    cpu.s = 0x1F00;
    cpu.p = 0x30;
    spr_tiles_reset(wram, &cpu);
    spr_records_reset(wram, &cpu);
    wram_wr24(wram, w_tile_table_ptr, TROM_INFO);
    wram_wr8(wram, w_map_width_class, 4);
    wram_wr8(wram, w_mode, 1);
    dp_wr16(wram, &cpu, w_player_x, 512);
    dp_wr16(wram, &cpu, w_player_y, 512);
    // A 64 x 64 map with walls round it and scattered solid and half cells.
    for (u32 r = 0; r < 64; ++r)
        for (u32 c = 0; c < 64; ++c) {
            const bool edge = r == 0 || c == 0 || r == 63 || c == 63;
            const u32 h = (r * 131 + c * 71) % 23;
            wram_wr8(wram, w_map_tiles + 64 * r + c, edge || h == 0 ? 1 : h == 1 ? 2 : 0);
        }
    for (u16 slot = 0; slot < ACTOR_SLOT_COUNT; ++slot) {
        cpu.a = slot;
        cpu.x = 0;
        cpu.y = slot % 2;
        actor_spawn(wram, &cpu);
        actor_wr16(wram, &cpu, ACTOR_X, static_cast<u16>(64 + (slot % 7) * 128));
        actor_wr16(wram, &cpu, ACTOR_Y, static_cast<u16>(64 + (slot / 7) * 128));
        actor_wr16(wram, &cpu, ACTOR_ANIM_TABLE, standing);
        actor_wr8(wram, &cpu, ACTOR_FLAGS, ACTOR_SHOWN | ACTOR_SPRITE_NEW);
    }
}

void BM_actor_task(benchmark::State& state) {
    CpuRegs cpu{};
    bench_world_setup(cpu);
    // Let the scripts set the actors wandering, then measure settled frames.
    for (u32 f = 0; f < 120; ++f) actor_task(mach_wram, &cpu);
    for (auto _ : state) actor_task(mach_wram, &cpu);
    state.SetItemsProcessed(state.iterations() * ACTOR_SLOT_COUNT);
    // How many actors have left their starting cell (a check that they do wander).
    u32 moved = 0;
    for (u16 slot = 0; slot < ACTOR_SLOT_COUNT; ++slot) {
        const u32 rec = actor_record(slot);
        moved += wram_rd16(mach_wram, rec + ACTOR_X) / 16 != (64 + (slot % 7) * 128) / 16 ||
                 wram_rd16(mach_wram, rec + ACTOR_Y) / 16 != (64 + (slot / 7) * 128) / 16;
    }
    state.counters["moved"] = moved;
}

BENCHMARK(BM_actor_task)->Unit(benchmark::kMicrosecond);

}  // namespace
