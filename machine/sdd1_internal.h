// What the S-DD1's files share among themselves.
#pragma once

#include "base/debug_line.h"

struct Sdd1State;

// KORVAL_SDD1_DEBUG, shared by the chip's debug lines: 64 of each kind.
extern DebugSwitch sdd1_debug;
constexpr DebugChannel sdd1_debug_channel() {
    return debug_channel("[sdd1] ", &sdd1_debug, 64);
}

// Prints where three fixed 4 KB pages of banks $C2 and $CA land in the ROM, when KORVAL_MMC_MAP asks.
void sdd1_mmc_print_map(const Sdd1State* s);
