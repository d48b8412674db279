// Builds synthetic ROM images in the LoROM layout for tests: bytes, words and long pointers are put
// at 24-bit bus addresses ($80:8000 and so on), as the game's code would address them.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "base/types.h"

struct RomBuilder {
    std::vector<u8> image;
};

constexpr u32 ROMB_DEFAULT_SIZE = 2 * 1024 * 1024;

// A zero-filled image of `size` bytes.
RomBuilder romb_new(u32 size = ROMB_DEFAULT_SIZE);
// Image offset of a bus address in ROM ($8000-$FFFF of a bank): ((bank & $3F) << 15) | (off & $7FFF).
// Aborts the test program for an address outside ROM space.
u32 romb_offset(u32 addr);
void romb_put8(RomBuilder& rom, u32 addr, u8 value);
void romb_put16(RomBuilder& rom, u32 addr, u16 value);
void romb_put24(RomBuilder& rom, u32 addr, u32 value);
void romb_put_bytes(RomBuilder& rom, u32 addr, std::span<const u8> bytes);
// The 21-byte internal title at image offset $7FC0 (bus $00:FFC0), padded with blanks.
void romb_set_title(RomBuilder& rom, std::string_view title);
u8 romb_get8(const RomBuilder& rom, u32 addr);
// Little-endian words of 16 and 24 bits, each byte at the next bus address.
u16 romb_get16(const RomBuilder& rom, u32 addr);
u32 romb_get24(const RomBuilder& rom, u32 addr);
