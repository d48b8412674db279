// The scene loader: a full-header field scene with four packed graphics blocks and a packed 32 KB
// tile map, built whole into VRAM and the map image (the scroll-in to the map's corner); and the
// unpacker alone on the tile map, in bytes written per second.
#include <benchmark/benchmark.h>

#include <cstring>

#include "game/engine/lz.h"
#include "game/engine/wram_map.h"
#include "game/flow/scene.h"
#include "machine/cpu.h"
#include "machine/machine.h"
#include "machine/wram.h"
#include "tests/support/machine_start.h"
#include "tests/support/scene_rom.h"
#include "tests/support/tile_rom.h"

namespace {

constexpr u8 BENCH_SCENE = 5;

// The packed tile map's address, once the ROM is laid down.
u32 bench_scene_setup(CpuRegs& cpu) {
    static RomBuilder rom = romb_new();
    static u8 sram[8192];
    static u32 map_at = 0;
    if (map_at == 0) {
        trom_default(rom);
        srom_default(rom);
        u32 cursor = SROM_DATA;
        SromScene s;
        s.class_b = 2;
        for (u32 k = 0; k < 4; ++k)
            s.gfx.push_back({static_cast<u16>(0x1000 * k), srom_put(rom, cursor, srom_pack(srom_pattern(0x2000, 10 + k)))});
        map_at = srom_put(rom, cursor, srom_pack(srom_pattern(SCENE_IMAGE_BYTES, 20)));
        s.maps = {{0x6000, map_at}};
        srom_scene(rom, BENCH_SCENE, s);
    }
    test_machine_start(rom, sram, sizeof sram);
    std::memset(mach_wram, 0, MACH_WRAM_SIZE);
    cpu = CpuRegs{};
    cpu.s = 0x1F00;
    cpu.p = 0x30;
    return map_at;
}

void BM_SceneLoadFieldScene(benchmark::State& state) {
    CpuRegs cpu{};
    bench_scene_setup(cpu);
    for (auto _ : state) {
        wram_wr8(mach_wram, w_map_id, BENCH_SCENE);
        cpu.s = 0x1F00;
        scene_load(mach_wram, &cpu);
        benchmark::DoNotOptimize(mach_wram[wram_elem(w_bg_map_image)]);
    }
}
BENCHMARK(BM_SceneLoadFieldScene);

void BM_SceneUnpackTileMap(benchmark::State& state) {
    CpuRegs cpu{};
    const u32 map_at = bench_scene_setup(cpu);
    for (auto _ : state) {
        dp_wr24(mach_wram, &cpu, w_src_ptr, map_at);
        dp_wr24(mach_wram, &cpu, w_dst_ptr, w_bg_map_image);
        scene_unpack(mach_wram, &cpu);
        benchmark::DoNotOptimize(mach_wram[wram_elem(w_bg_map_image)]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * SCENE_IMAGE_BYTES);
}
BENCHMARK(BM_SceneUnpackTileMap);

}  // namespace
