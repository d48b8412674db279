// A synthetic set of the music tables for tests, beside the stand-in cartridge's sound program:
// tracks by map and season, the block and track records that a music change uploads.
//
// Maps 0, 30, 91 and 90 have tracks 1-4, 5-8, 9-12 and 13-16 by season, map 2 none ($FFFF).
// Tracks MROM_TRACK_A and MROM_TRACK_B have 3 data bytes and blocks 4 and 5 (two block slots); the
// others one slot and no data. Blocks 1-11 have 4 bytes. Effect MROM_EFFECT_WITH_BLOCK needs block
// MROM_EFFECT_BLOCK.
#pragma once

#include "base/types.h"
#include "tests/support/rom_builder.h"

constexpr u8 MROM_TRACK_A = 3, MROM_TRACK_B = 4;
constexpr u8 MROM_EFFECT_WITH_BLOCK = 7, MROM_EFFECT_BLOCK = 8;

void mrom_add(RomBuilder& rom);
// Track `track` gets the data and blocks of MROM_TRACK_A.
void mrom_track_like_a(RomBuilder& rom, u8 track);
// Map `map` plays `track` in every season.
void mrom_map_track(RomBuilder& rom, u8 map, u8 track);
// mrom_add, and every map plays silence in every season (SND_TRACK_SILENCE).
void mrom_silence_everywhere(RomBuilder& rom);
