// Stock counters (bank $83): lumber, fodder, the farm's happiness and money change only through
// these four routines. Each adds a signed amount, stops the counter at its cap and refuses a change
// that would leave it negative; callers read A (0 changed, 1 refused) to know whether a purchase or
// a withdrawal went through, and the carry to know whether the counter stands at its cap.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 STOCK_BANK = 0x83;

constexpr u16 STOCK_CAP = 999;  // lumber, fodder and the farm's happiness
constexpr u32 ITEM_MONEY_MAX = 999999;

// A = signed 16-bit amount (DP $7E-$7F keeps it). A sum with bit 15 set is refused: A = 1, the
// counter unchanged, carry = the carry out of the 16-bit addition. Otherwise the counter = the sum,
// stopped at 999, A = 0, carry set when the counter ended at 999.
void item_add_lumber(u8* wram, CpuRegs* cpu);
void item_add_fodder(u8* wram, CpuRegs* cpu);
void item_add_happiness(u8* wram, CpuRegs* cpu);
// DP $72-$74 = signed 24-bit amount; DP $75-$77 = the 24-bit sum with w_money in every case. A sum
// with bit 23 set is refused: A = 1, the money unchanged, carry = the carry out of bit 23. Otherwise
// w_money = the sum, stopped at 999,999, A = 0, carry set when the money ended at the cap.
void item_add_money(u8* wram, CpuRegs* cpu);
