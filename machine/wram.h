// Work RAM: the console's banks $7E and $7F as one array.
//
// $7E:xxxx is element xxxx, $7F:xxxx is element 0x10000 + xxxx. Its first 8 KB is also what banks
// $00-$3F and $80-$BF show at $0000-$1FFF; the game's direct page and stack live there.
#pragma once

#include "base/types.h"

constexpr u32 MACH_WRAM_SIZE = 131072;
// Direct-page and stack addresses stay in the first 8 KB of work RAM.
constexpr u32 RC_STACK_MASK = 0x1FFF;

// The process-wide work RAM, the first argument of every translated routine.
extern u8 mach_wram[MACH_WRAM_SIZE];
