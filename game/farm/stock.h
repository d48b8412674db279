// Stock counters: money, lumber, fodder and the farm's happiness (bank $83).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 STOCK_BANK = 0x83;

// Adds the signed 24-bit amount in DP $72-$74 to w_money. Does nothing yet.
void item_add_money(u8* wram, CpuRegs* cpu);
