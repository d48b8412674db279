// Stock counters: money, lumber, fodder and the farm's happiness (bank $83).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 STOCK_BANK = 0x83;

// Adds the signed 24-bit amount at DP $72-$74 to w_money, capped at 999,999; a sum below 0 leaves
// the money as it was and returns A = 1, else A = 0. The sum is left in DP $75-$77.
void item_add_money(u8* wram, CpuRegs* cpu);
constexpr u32 ITEM_MONEY_MAX = 999999;
