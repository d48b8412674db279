// One frame of the player's task while walking across a map with walls, half walls and actors: the
// walk record, the actor and tile probes, corner slides, the move, the camera and the scroll step.
#include <benchmark/benchmark.h>

#include <cstring>

#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/sprite.h"
#include "game/engine/wram_map.h"
#include "game/farm/player.h"
#include "game/world/actor.h"
#include "game/world/coll.h"
#include "machine/cpu.h"
#include "machine/machine.h"
#include "machine/wram.h"
#include "sound/apu.h"
#include "sound/spc.h"
#include "tests/support/machine_start.h"
#include "tests/support/tile_rom.h"

namespace {

void bench_player_setup(CpuRegs& cpu) {
    static RomBuilder rom = romb_new();
    static u8 sram[8192];
    static bool built = false;
    if (!built) {
        trom_default(rom);
        trom_info(rom, TROM_INFO, 1, {0, 0, COLL_SOLID, 0xFF});
        trom_info(rom, TROM_INFO, 2, {0, 0, COLL_LEFT_HALF, 0xFF});
        built = true;
    }
    test_machine_start(rom, sram, sizeof sram);
    // A sound program that shows ready with an effect playing: the footsteps are dropped.
    mach_current->apu->spc->halted = 1;
    mach_current->apu->out_ports[3] = SND_READY;
    mach_current->apu->out_ports[0] = SND_STATUS_EFFECT;
    u8* wram = mach_wram;
    std::memset(wram, 0, MACH_WRAM_SIZE);
    cpu = CpuRegs{};
    cpu.s = 0x1F00;
    cpu.p = 0x30;
    cpu.pb = PLAYER_BANK;
    spr_tiles_reset(wram, &cpu);
    spr_records_reset(wram, &cpu);
    wram_wr24(wram, w_tile_table_ptr, TROM_INFO);
    wram_wr8(wram, w_map_width_class, 4);
    wram_wr16(wram, w_camera_max_x, 768);
    wram_wr16(wram, w_camera_max_y, 768);
    for (u32 r = 0; r < 64; ++r)
        for (u32 c = 0; c < 64; ++c) {
            const u32 h = (r * 131 + c * 71) % 23;
            wram_wr8(wram, w_map_tiles + 64 * r + c, h == 0 ? 1 : h == 1 ? 2 : 0);
        }
    // Actors in use far from the player's rows, so that every probe scans the whole table.
    for (u16 slot = 0; slot < ACTOR_SLOT_COUNT; ++slot) {
        wram_wr8(wram, actor_record(slot) + ACTOR_IN_USE_FIELD, 1);
        wram_wr16(wram, actor_record(slot) + ACTOR_X, static_cast<u16>(64 + (slot % 7) * 128));
        wram_wr16(wram, actor_record(slot) + ACTOR_Y, 40);
    }
}

void BM_player_walk_frame(benchmark::State& state) {
    CpuRegs cpu{};
    bench_player_setup(cpu);
    u8* wram = mach_wram;
    u16 row = 0, last_x = 0;
    for (auto _ : state) {
        // A new row once the player leaves the map's middle or stands at a wall.
        const u16 x = dp_rd16(wram, &cpu, w_player_x);
        const bool stuck = x == last_x;
        last_x = x;
        if (stuck || x < 40 || x > 960) {
            row = static_cast<u16>((row + 1) % 50);
            dp_wr16(wram, &cpu, w_player_x, 40);
            dp_wr16(wram, &cpu, w_player_y, static_cast<u16>(120 + 16 * row + row % 5));
        }
        dp_wr16(wram, &cpu, w_player_flags, PLAYER_FLAG_ACTIVE | PLAYER_FLAG_PAD_CONTROL);
        dp_wr16(wram, &cpu, w_player_action, PLAYER_ACT_RUN);
        wram_wr16(wram, w_player_dir, 2);
        player_update(wram, &cpu);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_player_walk_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
