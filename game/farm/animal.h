// Cows and chickens (bank $83): their two record tables, the routines that point at a record and
// add an animal, the happiness and moods of the cows, the animals' night and their actors on
// entering an area.
//
// Between visits an animal is only its record: twelve cow records at w_cows and thirteen chicken
// records at w_chickens (twelve hens and one egg in the incubator). Every routine reaches a record
// through the long pointer at DP $72-$74 and addresses its fields as offsets from it. The index of a
// record is the animal's identity: cow i is actor slot 24 + i, chicken k actor slot 36 + k, and
// entry i or k of the ROM tables of stalls, troughs, home positions and egg bits is theirs.
#pragma once

#include <cstddef>

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 ANIMAL_BANK = 0x83;
constexpr u8 ANIMAL_HAPPINESS_BANK = 0x84;  // animal_add_happiness

constexpr u16 COW_RECORDS = 12;
constexpr u16 CHICKEN_RECORDS = 13;
constexpr u8 ANIMAL_COUNT_MAX = 12;  // the dealer's limit for w_cow_count and w_chicken_count

constexpr u8 MAP_BARN = 39;
constexpr u8 MAP_COOP = 40;
constexpr u8 MAP_FARM_LAST_SEASON = 3;  // maps 0-3: the farm, one per season

constexpr u16 COW_ACTOR_FIRST = 24;      // cow i: actor slot 24 + i
constexpr u16 CHICKEN_ACTOR_FIRST = 36;  // chicken k: actor slot 36 + k
constexpr u16 PET1_ACTOR_SLOT = 22;
constexpr u16 PET2_ACTOR_SLOT = 23;

// ROM tables of 4-byte {x, y} entries: a chicken's home in the coop, a cow's stall in the barn
// (entry 12 the birth stall); 16-bit masks: trough i's bit in w_cows_fed (12 the pregnant cow's),
// hen k's bit in the eggs laid.
constexpr u32 CHICKEN_HOME_POS = 0x83CA10;
constexpr u32 COW_STALL_POS = 0x83CA44;
constexpr u16 COW_BIRTH_STALL = 12;
constexpr u32 FEED_SLOT_BITS = 0x82A571;
constexpr u16 FEED_SLOT_PREGNANT = 12;
constexpr u32 HEN_EGG_MASKS = 0x83CA78;

struct CowRecord {
    u8 flags;         // COW_FLAG_*
    u8 day_flags;     // COW_DAY_*
    u8 map;           // MAP_BARN, or the outdoor map the cow was let out on
    u8 days;          // age while calf or young cow; days left while cranky, sick or pregnant
    u8 happiness;     // 0-255, changed only through animal_add_happiness
    u8 cranky_count;  // 0-10: at 10 the next night makes the cow cranky
    u8 reserved[2];
    u16 x, y;         // position on its map in pixels
    u8 name[4];       // font codes, 177 a blank
};
static_assert(sizeof(CowRecord) == 16);
static_assert(offsetof(CowRecord, happiness) == 4 && offsetof(CowRecord, x) == 8 &&
              offsetof(CowRecord, y) == 10 && offsetof(CowRecord, name) == 12);

struct ChickenRecord {
    u8 flags;     // CHICKEN_FLAG_*
    u8 location;  // MAP_COOP, or the map the chicken is on
    u8 days;      // days in the incubator (egg), age (chick), hungry days left (hen)
    u8 reserved;
    u16 x, y;     // position on its map in pixels
};
static_assert(sizeof(ChickenRecord) == 8);
static_assert(offsetof(ChickenRecord, x) == 4 && offsetof(ChickenRecord, y) == 6);

// Field offsets from DP $72 (the index y of the game's [DP $72],y accesses).
constexpr u16 COW_FLAGS = offsetof(CowRecord, flags);
constexpr u16 COW_DAY_FLAGS = offsetof(CowRecord, day_flags);
constexpr u16 COW_MAP = offsetof(CowRecord, map);
constexpr u16 COW_DAYS = offsetof(CowRecord, days);
constexpr u16 COW_HAPPINESS = offsetof(CowRecord, happiness);
constexpr u16 COW_CRANKY_COUNT = offsetof(CowRecord, cranky_count);
constexpr u16 COW_X = offsetof(CowRecord, x);
constexpr u16 COW_Y = offsetof(CowRecord, y);
constexpr u16 COW_NAME = offsetof(CowRecord, name);
constexpr u16 CHICKEN_FLAGS = offsetof(ChickenRecord, flags);
constexpr u16 CHICKEN_LOCATION = offsetof(ChickenRecord, location);
constexpr u16 CHICKEN_DAYS = offsetof(ChickenRecord, days);
constexpr u16 CHICKEN_X = offsetof(ChickenRecord, x);
constexpr u16 CHICKEN_Y = offsetof(ChickenRecord, y);

// A cow's flags. At most one of calf, young and adult is set.
constexpr u8 COW_FLAG_PRESENT = 0x01;
constexpr u8 COW_FLAG_CALF = 0x02;
constexpr u8 COW_FLAG_YOUNG = 0x04;
constexpr u8 COW_FLAG_ADULT = 0x08;
constexpr u8 COW_FLAG_CRANKY = 0x10;
constexpr u8 COW_FLAG_SICK = 0x20;
constexpr u8 COW_FLAG_PREGNANT = 0x40;
constexpr u8 COW_FLAG_NEW_MOTHER = 0x80;  // until her actor is next placed
// A cow's day_flags. The night clears the first three; the mark belongs to the cow's behaviour.
constexpr u8 COW_DAY_BRUSHED = 0x01;
constexpr u8 COW_DAY_MILKED = 0x02;
constexpr u8 COW_DAY_TALKED = 0x04;
constexpr u8 COW_DAY_MARK = 0x08;
constexpr u8 COW_DAY_BRED = 0x80;  // the next night turns it into a pregnancy

// A chicken's flags. Exactly 1 (present, no stage) is a hen taken in the night, removed the next.
constexpr u8 CHICKEN_FLAG_PRESENT = 0x01;
constexpr u8 CHICKEN_FLAG_EGG = 0x02;
constexpr u8 CHICKEN_FLAG_CHICK = 0x04;
constexpr u8 CHICKEN_FLAG_HEN = 0x08;
constexpr u8 CHICKEN_FLAG_HUNGRY = 0x10;
constexpr u8 CHICKEN_FLAG_CARRIED = 0x20;
constexpr u8 CHICKEN_FLAG_NEW_EGG = 0x40;

// ---- Records and pointers --------------------------------------------------------------------

// A = cow index (not checked; callers pass 0-11): DP $72-$74 = $7E:C1C6 + 16 A. A = the address's
// high byte in its high half and $7E in its low half; x and y unchanged.
void animal_cow_ptr(u8* wram, CpuRegs* cpu);
// The same for chicken A at $7E:C286 + 8 A (callers pass 0-12).
void animal_chicken_ptr(u8* wram, CpuRegs* cpu);
// x = entry of the 4-byte {x, y} ROM `table`: its first word to [DP $72] + `first`, its second to
// [DP $72] + `second`. Leaves x = 4 x + 2, a = the second word, y = `second`.
void animal_place_from_table(u8* wram, CpuRegs* cpu, u32 table, u16 first, u16 second);

// ---- Adding animals ----------------------------------------------------------------------------

constexpr u16 CHICKEN_KIND_EGG = 0;     // any kind but 1 and 2 acts as this
constexpr u16 CHICKEN_KIND_HOME = 1;    // a hen at her home in the coop
constexpr u16 CHICKEN_KIND_BOUGHT = 2;  // a hen by the dealer's, on the season's map
constexpr u16 COW_KIND_BOUGHT = 0;      // any other kind is a newborn calf

// A = kind: takes the first free chicken record, clears it and fills it for the kind; a = 0 and
// DP $72 on the new record. All 13 in use: a = 1, x = 13, carry set, nothing changed. The count
// w_chicken_count is the caller's.
void animal_add_chicken(u8* wram, CpuRegs* cpu);
// A = kind: takes the first free cow record, in the barn at its stall: a young cow, or a calf with
// w_calf_happiness that raises the farm's happiness by 70. a = 0 and DP $72 on the new record (its
// name is the caller's). All 12 in use: a = 1, x = 12, carry set, nothing changed.
void animal_add_cow(u8* wram, CpuRegs* cpu);

// ---- Counts ------------------------------------------------------------------------------------

// The records in use: a = y = the number; x = 13 (12 for cows), carry set.
void animal_count_chickens(u8* wram, CpuRegs* cpu);
void animal_count_cows(u8* wram, CpuRegs* cpu);

// ---- Happiness and moods -----------------------------------------------------------------------

// Bank $84: A = signed change added to the happiness of the cow at DP $72, held within 0-255.
// Scratch: DP $7E (the change), DP $80 (the old happiness).
void animal_add_happiness(u8* wram, CpuRegs* cpu);
// The cow at DP $72 turns cranky for 3 days (cranky_count 0, happiness -30), unless she is
// pregnant, bred or sick.
void animal_cow_make_cranky(u8* wram, CpuRegs* cpu);
// The cow at DP $72: cranky at cranky_count 10; on a day the hoe brought out the creature, a 1 in
// 16 chance outside the barn (-8 and cranky); on a night the field pass marked, cranky outside.
void animal_cow_outdoor_risk(u8* wram, CpuRegs* cpu);
// The cow at DP $72 takes the happiness change and falls ill with a chance of 1 in `chance` (7
// days, -12, the farm's happiness -30; not while pregnant, bred or sick); then the outdoor risk.
void animal_cow_mood_roll(u8* wram, CpuRegs* cpu, i16 change, u8 chance);

// ---- The night ---------------------------------------------------------------------------------

// The animals' night, a daily pass of the new day: the cows' day, the cows' states (ageing,
// crankiness, sickness and death, pregnancy and birth), the hens' day (feeding, hunger, a hen left
// outside taken), eggs and chicks, the eggs laid, the second pet's growth. Leaves x = 13, carry set.
void animal_daily_update(u8* wram, CpuRegs* cpu);

// ---- Area entry --------------------------------------------------------------------------------

// Entering an area (long call from the area loader, w_map_id set, every actor slot free): places an
// actor for each chicken, cow and pet whose record puts it on this map, in that order, each in its
// fixed slot with a script of group 0 by its state, at w_front_x/w_front_y (the last one stays):
// cows in the barn at their stalls (a pregnant cow or a new mother at the birth stall, her mark
// then cleared), everyone else at the position in the record; the animal's work value cleared.
// A map byte stands for a class of maps: 0-3, 4-7, 8-15 (shown on 12-15), 16-19 and 20-23 (shown
// on 21-23; for the second pet only 20-23 themselves), 24-48 its own map, 49 and more every map
// from 49 up (never for chickens).
void animal_spawn_on_area_entry(u8* wram, CpuRegs* cpu);
// A = map: the chickens of that map that are not being carried (none on maps from 49 up).
void animal_spawn_chickens(u8* wram, CpuRegs* cpu);
