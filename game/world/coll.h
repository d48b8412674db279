// Collision probes: before the player or an actor steps, and when the player uses a button on what
// lies ahead, the space in front of a probe box is tested: the map cells under two points across the
// leading edge (walls, half walls, exit tiles) and the actors near one point ahead. Cell probes also
// say by how many pixels the mover would overlap the blocking part, so that it can stop flush
// against it or slide past a corner.
//
// The caller sets the probe box first: w_probe_x, w_probe_y (its centre), w_probe_reach (an extra
// distance ahead), w_probe_reach_x, w_probe_reach_y (its reach across and along). Directions are 0
// down, 1 up, 2 right, 3 left; any other direction is taken as down.
//
// Translated routines of bank $83; coll_tile_at calls field_tile_props_at in bank $82.
#pragma once

#include "base/types.h"
#include "game/engine/wram_map.h"
#include "machine/cpu.h"

constexpr u8 COLL_BANK = 0x83;

// Per-point results of coll_tile_at, for the last point probed (direct-page scratch).
constexpr u32 COLL_POINT_X = w_scratch + 8;   // DP $86: the point
constexpr u32 COLL_POINT_Y = w_scratch + 10;  // DP $88
constexpr u32 COLL_CELL_X = w_scratch + 12;   // DP $8A: the corner of its 16-pixel cell
constexpr u32 COLL_CELL_Y = w_scratch + 14;   // DP $8C
constexpr u32 COLL_EXTENT = 0x7E008E;         // DP $8E: where the blocking part ends (16 or 8)
constexpr u32 COLL_OFFSET = w_title_idle;     // DP $90: where it starts (0 or 8)
// DP $92 receives each probed cell's property bits; DP $7E the bits of the last cell probe.
constexpr u32 COLL_CELL_PROPS = w_fade_from;
constexpr u32 COLL_BITS = w_scratch;
// The actor probe's found flag (DP $8C) and the point plus 12 in DP $80, DP $82.
constexpr u32 COLL_FOUND = w_scratch + 14;
constexpr u32 COLL_NEAR_X = w_scratch + 2;
constexpr u32 COLL_NEAR_Y = w_scratch + 4;

// Cell property bits (field_tile_props_at).
constexpr u16 COLL_SOLID = 0x01;
constexpr u16 COLL_LEFT_HALF = 0x02;
constexpr u16 COLL_RIGHT_HALF = 0x04;
constexpr u16 COLL_TOP_HALF = 0x08;
constexpr u16 COLL_BOTTOM_HALF = 0x10;

// While set in w_event_flags word 3, actors are never probed.
constexpr u16 COLL_ACTORS_OFF = 0x4000;

// A = 0 for the first point, 1 for the second; X, Y = the point. A = 1 when it is blocked, else 0;
// the per-point results above, and the tile code there in w_probe_code_1 or w_probe_code_2.
void coll_tile_at(u8* wram, CpuRegs* cpu);
// Probes the first point, then the second (coll_tile_at); returns (first blocked) << 1 | (second
// blocked) and leaves in `saved` what the word at `saved_place` (COLL_EXTENT or COLL_OFFSET) held
// after the first point.
u16 coll_point_ahead(u8* wram, CpuRegs* cpu, u16 x1, u16 y1, u16 x2, u16 y2, u32 saved_place, u16* saved);
// A = direction: the cells under the two front corners. A = the block bits (bit 1 the first point,
// bit 0 the second; 0 free) and the push-back distance in Y (down, up) or X (right, left), 0 when free.
void coll_probe_tile_ahead(u8* wram, CpuRegs* cpu);
// A = direction: the actors within 12 pixels of the point ahead on both axes get Actor.contact = 1
// (every other slot 0); A = 1, X = Y = 0 when a solid one is in the way, else A = 0, X =
// w_probe_reach_x, Y = w_probe_reach_y.
void coll_probe_actors_ahead(u8* wram, CpuRegs* cpu);
// A = direction: whether the player stands within 12 pixels of the box's edge ahead (no extra
// reach); results as coll_probe_actors_ahead.
void coll_box_ahead(u8* wram, CpuRegs* cpu);
