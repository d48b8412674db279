// The maps' parameter records: one small ROM record per map number, read by the scene loader and,
// one byte at a time, by the area loader.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 MAP_PARAMS_BANK = 0x80;
constexpr u32 MAP_PARAMS_TABLE = 0x80AA7C;  // u16 record address (in bank $80) per map number
constexpr u8 MAP_PARAM_CLOCK_RUNS = 0x20;   // byte 1: the clock runs on this map

// Y = byte offset in the record of the map in w_map_id: A's low byte = that byte, read through the
// data bank (A's high byte = the record address's high byte); X = 2 x map; carry clear; DP $18/$19 =
// the record address. The map number is not checked.
void map_param_byte(u8* wram, CpuRegs* cpu);
