// The cartridge-coprocessor record that Machine::cart points to. This game's cartridge has no
// coprocessor, so nothing in the program creates one; DMA and the bus test for it and reach the
// chip's component only through it.
#pragma once

#include "base/types.h"

struct Sdd1State;

// Chip types that DMA and the bus know about.
constexpr u8 CART_CHIP_TYPE_1 = 1;   // maps no ROM below $8000 in banks $80-$FF
constexpr u8 CART_CHIP_TYPE_5 = 5;   // the same
constexpr u8 SDD1_CHIP_TYPE = 8;     // the S-DD1 decompressor and MMC mapper

struct CartChip {
    u8 chip_type;
    Sdd1State* sdd1;  // set when chip_type is SDD1_CHIP_TYPE
};

// The S-DD1 of the machine's cartridge, or null when the cartridge has none.
Sdd1State* cart_sdd1(const CartChip* cart);
