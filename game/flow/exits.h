// Map exits (bank $80). The player code keeps the tile codes under its two probe points in
// w_probe_tiles; frame task 1 (exit_task) reads them every frame. Codes 192-207 are exit tiles: when
// both points stand on them, the exit's record (number = byte 0 of the first code's tile-table
// entry) gives the destination, which the season and the day may move, and opening rules by hour,
// weekday and festival; an open exit may play a tile-change sequence, then the player walks on for
// twelve frames and the area change is requested. Codes above 207 are the special tiles of maps
// 16-19: seasonal events and one player action.
#pragma once

#include <cstddef>

#include "base/types.h"
#include "machine/cpu.h"

// One exit's record in the ROM table.
struct ExitRecord {
    u8 map;       // destination before the season and day rules
    u8 unused;    // read by no routine
    u8 sequence;  // tile-change sequence played when the exit opens (0 none)
    u8 flags;     // EXIT_* below
    u16 entry_x;  // to w_entry_x
    u16 entry_y;  // to w_entry_y
};
static_assert(sizeof(ExitRecord) == 8);
constexpr u32 EXIT_RECORDS = 0x80B6F5;
constexpr u16 EXIT_REC_MAP = offsetof(ExitRecord, map), EXIT_REC_SEQUENCE = offsetof(ExitRecord, sequence);
constexpr u16 EXIT_REC_FLAGS = offsetof(ExitRecord, flags);
constexpr u16 EXIT_REC_ENTRY_X = offsetof(ExitRecord, entry_x), EXIT_REC_ENTRY_Y = offsetof(ExitRecord, entry_y);

// ExitRecord.flags.
constexpr u8 EXIT_ADD_SEASON = 0x01;     // the destination + w_season
constexpr u8 EXIT_SHUT_EVENING = 0x02;   // closed from 17:00 on
constexpr u8 EXIT_SHUT_DAYTIME = 0x04;   // closed until 16:59 (with bit 1: always)
constexpr u8 EXIT_SHUT_WEEKDAYS = 0x08;  // closed Monday to Friday
constexpr u8 EXIT_SHUT_SATURDAY = 0x10;  // closed on Saturday and on day 10 of winter
constexpr u8 EXIT_SHUT_SUNDAY = 0x20;
constexpr u8 EXIT_DAY_RULES = 0x40;      // spring 1: map 58, winter 24: map 57, days 10-12: + 4
constexpr u8 EXIT_SHUT_FESTIVAL = 0x80;  // closed while w_state_flags bit 4 is set
constexpr u8 EXIT_MAP_SPRING_DAY_1 = 58, EXIT_MAP_WINTER_DAY_24 = 57;

constexpr u16 EXIT_TILE_FIRST = 192, EXIT_TILE_LAST = 207;
constexpr u16 EXIT_TILE_ACTION = 248;  // both points on it: the player's action 15 (maps 16-19)
// w_exit_step: 0 none, 1 opened, 2-12 walking out, 13 the change is requested; 14 once requested
// (a change held back is asked for again without running step 13 twice).
constexpr u8 EXIT_STEP_LAST_WALK = 12, EXIT_STEP_REQUESTED = 14;

// A = 8 x the exit number of the tile under the first probe point: its record's offset.
void exit_record_offset(u8* wram, CpuRegs* cpu);
// A = a tile code: true when either probe point stands on it (first probe compared first).
bool exit_tile_match(const u8* wram, const CpuRegs* cpu);
// Maps 16-19: the special tiles' seasonal events and the action of tile 248.
void exit_special_check(u8* wram, CpuRegs* cpu);
