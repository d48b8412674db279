// The walk every field pass makes over the farm store: w_map_width_class = 4 (left so), then the
// cells row by row (y outer, x inner), each found through the map's index rule from its pixel
// position.
#pragma once

#include "game/engine/wram_map.h"
#include "game/world/map_tiles.h"
#include "machine/rc.h"

constexpr u8 FIELD_WIDTH_CLASS = 4;
constexpr u32 FIELD_CELLS_PER_ROW = 64;

constexpr int FIELD_STOP = 0x100;  // added to a step's new code: the walk ends after this cell

// step(code) returns the cell's new code (plus FIELD_STOP to end the walk there). `site` is the
// pass's call of map_tile_index.
template <typename Step>
void field_walk(u8* wram, CpuRegs* cpu, u16 site, Step step) {
    wram_wr8(wram, w_map_width_class, FIELD_WIDTH_CLASS);
    for (u32 y = 0; y < FIELD_CELLS_PER_ROW; ++y) {
        for (u32 x = 0; x < FIELD_CELLS_PER_ROW; ++x) {
            cpu->x = static_cast<u16>(16 * x);
            cpu->y = static_cast<u16>(16 * y);
            rc_call_short(wram, cpu, site, map_tile_index);
            const u32 cell = w_farm_store + cpu->x;
            const u8 code = wram_rd8(wram, cell);
            const int next = step(code);
            if ((next & 0xFF) != code) wram_wr8(wram, cell, static_cast<u8>(next));
            if (next & FIELD_STOP) return;
        }
    }
}

// A 1-in-n draw of the game's generator (rng_range(n) gives 0), from `site` in bank $82.
bool field_draw_hits(u8* wram, CpuRegs* cpu, u16 site, u8 n);
