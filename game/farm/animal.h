// Cows and chickens (bank $83).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 ANIMAL_BANK = 0x83;

// The animals' night: ageing, moods, births, feeding and eggs. Does nothing yet.
void animal_daily_update(u8* wram, CpuRegs* cpu);

// Entering an area (long call from the area loader, w_map_id set, every actor slot free): places an
// actor for each chicken, cow and pet whose record puts it on this map. Does nothing yet.
void animal_spawn_on_area_entry(u8* wram, CpuRegs* cpu);
// A = record index; DP $72-$74 = the address of that cow or chicken record.
void animal_cow_ptr(u8* wram, CpuRegs* cpu);
void animal_chicken_ptr(u8* wram, CpuRegs* cpu);
// Bank $84: A = signed amount added to the happiness byte (+4) of the animal record at DP $72-$74,
// held within 0-255.
void animal_add_happiness(u8* wram, CpuRegs* cpu);
