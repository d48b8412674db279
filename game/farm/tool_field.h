// What the field tools' entries share: the probes' results, the rare finds' draws and spawns, and
// a consumable's count.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 FARM_MAP_LAST = 3;   // maps 0-3: the farm, one per season
constexpr u8 SEASON_SPRING = 0, SEASON_SUMMER = 1, SEASON_WINTER = 3;
constexpr u16 FIND_BLOCKED = 0x0008;  // w_event_flags word 3: no rare finds today

// The probe `probe` (tool_can_use_ahead, _ahead_n or _area, a near call from `site`) with A = arg:
// true when the tool can work the cell (A = 1); X keeps the cell's code.
bool tool_probe_works(u8* wram, CpuRegs* cpu, u16 site, RcRoutine probe, u16 arg = 0);
// actor_spawn_at (slot, group 0, script): the find stands at w_front_x, w_front_y.
void tool_find_at(u8* wram, CpuRegs* cpu, u16 site, u16 slot, u16 script);
// One unit of the consumable counted at `count` (a seed bag or a feed sack) used up; the hand
// empties when the count reaches 0. A count that is already 0 is left at 0 (the hand empties).
void tool_use_up_one(u8* wram, u32 count);
