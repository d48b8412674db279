// Stock counters: money, lumber, fodder and the farm's happiness (bank $83).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 STOCK_BANK = 0x83;

constexpr u16 STOCK_CAP = 999;  // lumber, fodder and the farm's happiness

// A = signed amount added to w_happiness within 0..999: a = 0 (carry set when it ended at 999); a
// sum below 0 is refused with a = 1 and the counter as it was. DP $7E = the amount.
void item_add_happiness(u8* wram, CpuRegs* cpu);

// Adds the signed 24-bit amount at DP $72-$74 to w_money, capped at 999,999; a sum below 0 leaves
// the money as it was and returns A = 1, else A = 0. The sum is left in DP $75-$77.
void item_add_money(u8* wram, CpuRegs* cpu);
constexpr u32 ITEM_MONEY_MAX = 999999;
