// What the S-DD1's files share among themselves.
#pragma once

struct Sdd1State;

void sdd1_decode_globals_reset();
void sdd1_mmc_globals_reset();
// Prints where three fixed 4 KB pages of banks $C2 and $CA land in the ROM.
void sdd1_mmc_print_map(const Sdd1State* s);
