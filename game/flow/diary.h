// The two diaries (saved games) in battery RAM: the layout of one 4,096-byte slot, the table that
// ties its bytes to game variables, the magic word and checksum, the routines that check, format and
// peek into a slot, and the ones that save a game into a slot, load it back and start a new game
// (all bank $83).
//
// Slot 0 lies at $70:0000, slot 1 at $70:1000. The routines reach a slot through the slot pointer
// DP $72-$74 and the ordinary bus rules. Checksum: the 16-bit sum of the slot's 2,048 little-endian
// words with bytes 46-48 read as zero, stored at 47-48; byte 46 (`last_saved`) is outside it. A slot
// is never prepared (magic missing), formatted ("FARM" present, day 0, checksum bytes 0, so it fails
// the check) or holds a diary (checksum valid, day 1-30).
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 DIARY_BANK = 0x83;
constexpr u32 DIARY_SLOT_SIZE = 4096;
constexpr u32 DIARY_SLOT0 = 0x700000;
constexpr u32 DIARY_SLOT1 = 0x701000;
constexpr std::array<u8, 4> DIARY_MAGIC = {'F', 'A', 'R', 'M'};
constexpr u8 ENH_DIARY_SEEDS_MARK = 0x5E;  // bytes 33-37 hold the host's seed counters
constexpr u8 ENH_DIARY_BAG_MARK = 0xBA;    // bytes 82-90 hold the host's crop bag
constexpr u8 ENH_DIARY_HELP_MARK = 0xA7;   // bytes 92-93 hold the host's help-until day
constexpr u8 DIARY_GLYPH_BLANK = 177;      // the blank glyph a new game's names are made of

// One slot, byte by byte (multi-byte values little-endian).
struct DiarySlot {
    u8 year;                   // w_year, 0-based
    u8 season;                 // w_season
    u8 weekday_count;          // w_weekday_count
    u8 day;                    // w_day, 1-30; 0 marks an empty slot
    u8 seed_bags[5];           // w_seed_bags
    u8 cow_feed;
    u8 chicken_feed;
    u8 cow_count;
    u8 chicken_count;
    u8 weather_tomorrow;
    u8 stamina_max;
    u8 tool_hand;
    u8 can_water;              // water left in the watering can
    u8 calf_days;              // days until a pregnant cow calves
    u8 calf_happiness;         // happiness the next calf starts with
    u8 pet_maps[2];
    u8 pet_stage;
    u8 story_step_days;
    u8 stamina_meals;
    u8 story_days;
    u8 dead_cow;
    u8 tool_bag;
    u8 free_27[5];             // never written by the game
    u8 enh_seeds_mark;         // host block: ENH_DIARY_SEEDS_MARK when enh_seeds_used is valid
    u8 enh_seeds_used[5];
    u8 free_38[8];
    u8 last_saved;             // 1 in the slot written last, 0 in the other; outside the checksum
    u8 checksum[2];
    u8 kind_counts[8];         // w_kind_counts
    u8 money[3];               // w_money
    u8 magic[4];               // DIARY_MAGIC
    u8 lumber[2];
    u8 fodder[2];
    u8 state_flags[2];
    u8 grass_sown[2];
    u8 hearts[10];
    u8 enh_crop_bag[9];        // host block
    u8 enh_bag_mark;
    u8 enh_help_until_day[2];  // host block
    u8 enh_help_mark;
    u8 free_95;
    u8 event_flags_a[8];       // w_event_flags words 5-8
    u8 pet_x[2];
    u8 pet_y[2];
    u8 happiness[2];
    u8 animal_flags[2];
    u8 event_flags_b[8];       // w_event_flags words 9-12
    u8 married_days[2];
    u8 child_days[4];
    u8 dog_hugs[2];
    u8 player_name[4];
    u8 tools_owned[4];
    u8 name_1[4];
    u8 name_2[4];
    u8 name_3[4];
    u8 name_4[4];
    u8 chickens[104];          // w_chickens, copied whole
    u8 cows[192];              // w_cows, copied whole
    u8 farm_rows[3648];        // rows 3-59 of w_farm_store, 64 bytes each
};
static_assert(sizeof(DiarySlot) == DIARY_SLOT_SIZE);
static_assert(offsetof(DiarySlot, enh_seeds_mark) == 32 && offsetof(DiarySlot, last_saved) == 46);
static_assert(offsetof(DiarySlot, checksum) == 47 && offsetof(DiarySlot, kind_counts) == 49);
static_assert(offsetof(DiarySlot, money) == 57 && offsetof(DiarySlot, magic) == 60);
static_assert(offsetof(DiarySlot, hearts) == 72 && offsetof(DiarySlot, enh_crop_bag) == 82);
static_assert(offsetof(DiarySlot, enh_help_mark) == 94 && offsetof(DiarySlot, event_flags_a) == 96);
static_assert(offsetof(DiarySlot, event_flags_b) == 112 && offsetof(DiarySlot, player_name) == 128);
static_assert(offsetof(DiarySlot, name_4) == 148 && offsetof(DiarySlot, chickens) == 152);
static_assert(offsetof(DiarySlot, cows) == 256 && offsetof(DiarySlot, farm_rows) == 448);

// One row of DIARY_FIELD_TABLE: slot bytes [offset, offset + width) and the work-RAM bytes at
// `address` (a 24-bit address; for data-bank rows only its low 16 bits count).
struct DiaryField {
    u32 slot_offset;
    u32 wram_address;
    u8 width;      // 1 or 2
    u8 data_bank;  // 1: the address is used with the current data bank; 0: a long address
};
// The 82 rows the save, load and new-game routines walk, in their order.
extern const std::array<DiaryField, 82> DIARY_FIELD_TABLE;

struct DiaryHeaderField {
    u32 slot_offset;
    u32 wram_address;
};
// Year, season and day, in the order diary_header_read copies them.
extern const std::array<DiaryHeaderField, 3> DIARY_HEADER_FIELDS;

struct DiaryNameField {
    u16 slot_offset;
    u16 glyph_address;
};
// The five stored names and the first of each one's glyph words in w_name_glyphs.
extern const std::array<DiaryNameField, 5> DIARY_NAME_FIELDS;

// The checksum of a slot image.
u16 diary_checksum(std::span<const u8, DIARY_SLOT_SIZE> slot);

// Writes one byte at [slot pointer] + offset.
void diary_sram_write(u8* wram, CpuRegs* cpu, u16 offset, u8 value);
// Bytes 0-2,047 of the slot become 0, then "FARM" at 60-63; bytes 2,048-4,095 are kept.
void diary_slot_format(u8* wram, CpuRegs* cpu);
// Carry set when the slot's magic and checksum hold; a's low byte = its last_saved byte then. A slot
// that fails the checksum is left with bytes 46-48 zero.
void diary_slot_verify(u8* wram, CpuRegs* cpu);
// a = slot (0 selects slot 0, anything else slot 1): w_year, w_season and w_day from the slot; when it
// holds a diary (day not 0, magic present) also w_player_name, and x = 1; otherwise x = 0.
void diary_header_read(u8* wram, CpuRegs* cpu);
// Checks both slots at start: formats a bad one, presets w_diary_slot (1 only when slot 1 is valid
// and was saved last), and sets bit 11 of w_event_flags word 3 when both failed.
void diary_boot_check(u8* wram, CpuRegs* cpu);

// a = slot number (16 bits; 0 slot 0, anything else slot 1). Writes the running game into the
// slot: the table rows, the link's seed, bag and help blocks behind their marks (each only while
// its feature is on; a block of a switched-off feature keeps what the slot held), the chickens, the
// cows, rows 3-59 of the farm store and the checksum; then byte 46 of both slots (1 in the slot
// written, 0 in the other). The free bytes are never written. The new day calls it at bedtime.
void diary_save(u8* wram, CpuRegs* cpu);
// a = slot number, as diary_save. Reads a slot holding a diary back: every table variable, the five
// names also as glyph words, the link's blocks of the features that are on (a missing mark zeroes
// the block), the chickens, the cows and the whole farm store (rows 0-2 and 60-63 from map 0's
// initial field). The link's values are read with care: a seed count above 8 reads as 0, a crop-bag
// cell that cannot be in the bag is dropped and the rest packed, and a help day later than a week
// after the diary's day reads as 0.
void diary_load(u8* wram, CpuRegs* cpu);
// The variables of a fresh game: the table rows, the glyph words of the first three names, the
// link's three blocks zeroed and the farm store from map 0's initial field. Battery RAM is left
// alone.
void diary_new_game(u8* wram, CpuRegs* cpu);
