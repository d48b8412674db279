// Synthetic ROM data of the game world, built with the ROM builder: the actor script directory with
// its groups and scripts, the scripts' mask tables, animation tables in bank $B3, and the sprite
// tables and one-step animations for the actors' sprites. The map tables come from tile_rom.h.
#pragma once

#include <array>
#include <initializer_list>
#include <map>
#include <utility>

#include "base/types.h"
#include "tests/support/rom_builder.h"

constexpr u32 WROM_GROUP_TABLE = 0x84F000;  // where the directory points: 3 bytes per group

struct WorldRom {
    RomBuilder* rom;
    std::array<u32, 85> group_tables{};  // each group's script table, 0 until it has one (the
                                         // directory's 85 entries end where the tables begin)
    std::map<u8, u32> code_next;          // next free byte of script code, by bank
    u32 table_next = 0x84F100;            // next free group script table in bank $84
    u32 b3_next = 0xB38000;               // next free animation table
    u32 sprite_next = 0x869000;           // next free sprite frame and step data in bank $86
};

// The directory and the sprite tables of the sprite engine. `rom` must outlive the record.
WorldRom wrom_new(RomBuilder& rom);
// The sprite engine's tables alone: the record offsets, the OAM high-table masks and the cell table
// (slot s at the 8 x 8 tile wrom_sprite_cell(s) of a 16-tile-wide grid).
void wrom_sprite_tables(RomBuilder& rom);
constexpr u16 wrom_sprite_cell(u16 s) { return static_cast<u16>(2 * (s % 8) + 32 * (s / 8)); }
// Group `group`'s script table at `table` (its bank is the bank of the group's scripts).
void wrom_group(WorldRom& w, u8 group, u32 table);
// `code` as script `script` of `group` (a table in bank $84 is made for a group without one); its
// address.
u32 wrom_script(WorldRom& w, u8 group, u16 script, std::initializer_list<u8> code);
// The same with the code placed at `addr` (in the group's bank).
void wrom_script_at(WorldRom& w, u8 group, u16 script, u32 addr, std::initializer_list<u8> code);
// Bytes at a bus address of ROM.
void wrom_bytes(WorldRom& w, u32 addr, std::initializer_list<u8> bytes);
// 16-bit words from `table` on (a mask table).
void wrom_words(WorldRom& w, u32 table, std::initializer_list<u16> words);
// An animation table in bank $B3: (animation, flag code) for down, up, right, left; its address.
u16 wrom_anim_table(WorldRom& w, const std::array<std::pair<u16, u8>, 4>& entries);
// Sprite animation `anim` (below 610): one step of one piece, held.
void wrom_sprite_anim(WorldRom& w, u16 anim);
// The property bits that tile code `code` has for the collision probes in the tile table at `info`
// (byte 2 of its entry, the low byte of what the probe reads), with every mask bit matching.
void wrom_tile_props(WorldRom& w, u32 info, u8 code, u8 props);

// Low and high byte of a word operand.
constexpr u8 wrom_lo(u32 v) { return static_cast<u8>(v); }
constexpr u8 wrom_hi(u32 v) { return static_cast<u8>(v >> 8); }
