// The animals' actors on entering an area: every chicken, cow and pet whose record puts it on the
// map being entered gets its fixed actor slot, a behaviour script of group 0 by its state, and its
// start position in w_front_x/w_front_y for actor_spawn_at (the last one stays there).
#include <array>

#include "game/farm/animal_access.h"
#include "game/farm/events.h"
#include "game/farm/weather.h"
#include "game/world/actor.h"

namespace {

// Call sites in bank $83.
constexpr u16 SITE_CHICKENS = 0xCE8B, SITE_CHICKEN_PTR = 0xCEB2, SITE_CHICKEN_SPAWN = 0xCEF1;
constexpr u16 SITE_COW_PTR = 0xCF3C, SITE_COW_SPAWN = 0xCFD6, SITE_PET1_SPAWN = 0xD02A;
constexpr u16 SITE_PET2_SPAWN = 0xD07E;

constexpr u16 SCRIPT_GROUP = 0;
constexpr u16 NOT_PLACED = 0xFFFF;

// Scripts of group 0.
constexpr u16 SCRIPT_EGG = 0, SCRIPT_CHICK = 1, SCRIPT_HEN = 2, SCRIPT_TAKEN_HEN = 95;
constexpr u16 SCRIPT_CALF = 3, SCRIPT_CALF_RAIN = 23, SCRIPT_YOUNG = 4, SCRIPT_YOUNG_RAIN = 47;
constexpr u16 SCRIPT_ADULT = 5, SCRIPT_CRANKY = 6, SCRIPT_SICK = 7, SCRIPT_PREGNANT = 8;
constexpr u16 SCRIPT_ADULT_RAIN = 9;
constexpr u16 SCRIPT_PET1 = 17, SCRIPT_PET2_GROWN = 16, SCRIPT_PET2_YOUNG = 19;

constexpr u8 EGG_ACTOR_IN_USE = 3;  // an egg's actor: in use, and not solid
constexpr u16 PET2_X = 272, PET2_Y = 320;
constexpr u8 PET2_FULL_GROWN = 21;
constexpr u16 PET1_STATE_PLACED = 1;

constexpr u16 PLAYER_MOUNTED = 0x0010;    // w_player_flags bit 4: riding the second pet
constexpr u16 PLAYER_CARRY_PET = 0x0800;  // w_player_flags bit 11: carrying the first pet
constexpr u16 WORD7_PET1_OWNED = 0x0080, WORD7_PET2_OWNED = 0x0100;

// Where an animal whose map byte is below `location_limit` is shown: on the maps from `first_map`
// up to below `map_limit` (the seasons of one outdoor map, and the three sizes of the house).
struct LocationClass {
    u8 location_limit, first_map, map_limit;
};
constexpr std::array<LocationClass, 5> ANIMAL_LOCATION_CLASSES = {{
    {4, 0, 4}, {8, 4, 8}, {16, 12, 16}, {20, 16, 20}, {24, 21, 24},
}};
constexpr u16 CLASSES_ALL = 5, CLASSES_OUTDOORS = 4;  // the second pet is matched by the first four
constexpr u8 MAP_FAR = 49;  // from here on every map is one place for cows and pets, none for hens

// True when an animal whose map byte is `location` is on map `map`, by the first `classes` rows;
// past them a map byte names its own map, and one of 49 or more every such map (chickens never
// reach this: none is placed on those maps).
bool location_matches(u8 location, u8 map, u16 classes) {
    for (u16 r = 0; r < classes; ++r) {
        const LocationClass& c = ANIMAL_LOCATION_CLASSES[r];
        if (location < c.location_limit) return map >= c.first_map && map < c.map_limit;
    }
    if (location >= MAP_FAR) return map >= MAP_FAR;
    return location == map;
}

void spawn_at(u8* wram, CpuRegs* cpu, u16 site, u16 slot, u16 script) {
    actor_spawn_call(wram, cpu, actor_spawn_at, site, slot, SCRIPT_GROUP, script);
}

void front_at(u8* wram, u16 x, u16 y) {
    wram_wr16(wram, w_front_x, x);
    wram_wr16(wram, w_front_y, y);
}

// The script of the cow at DP $72 (flags `flags`, `rain_outside` when it rains and she is not in the
// barn), NOT_PLACED without a stage; a new mother's mark is used up here.
u16 cow_script(u8* wram, CpuRegs* cpu, u8 flags, bool rain_outside) {
    if (flags & COW_FLAG_CALF) return rain_outside ? SCRIPT_CALF_RAIN : SCRIPT_CALF;
    if (flags & COW_FLAG_YOUNG) return rain_outside ? SCRIPT_YOUNG_RAIN : SCRIPT_YOUNG;
    if (!(flags & COW_FLAG_ADULT)) return NOT_PLACED;
    if (flags & COW_FLAG_NEW_MOTHER) {
        animal_wr8(wram, cpu, COW_FLAGS, flags & ~COW_FLAG_NEW_MOTHER);
        return SCRIPT_ADULT;
    }
    if (flags & COW_FLAG_PREGNANT) return SCRIPT_PREGNANT;
    if (flags & COW_FLAG_SICK) return SCRIPT_SICK;
    if (flags & COW_FLAG_CRANKY) return SCRIPT_CRANKY;
    return rain_outside ? SCRIPT_ADULT_RAIN : SCRIPT_ADULT;
}

// Cow i, at DP $72, placed at w_front_x/w_front_y (a cow without a stage is skipped).
void place_cow(u8* wram, CpuRegs* cpu, u16 i, u8 flags) {
    const bool rain_outside =
        (wram_rd16(wram, w_state_flags) & DAY_RAIN) && animal_rd8(wram, cpu, COW_MAP) != MAP_BARN;
    const u16 script = cow_script(wram, cpu, flags, rain_outside);
    if (script == NOT_PLACED) return;
    spawn_at(wram, cpu, SITE_COW_SPAWN, static_cast<u16>(COW_ACTOR_FIRST + i), script);
    wram_wr16(wram, w_cow_timers + 2u * i, 0);
}

void spawn_cows(u8* wram, CpuRegs* cpu, u8 map) {
    for (u16 i = 0; i < COW_RECORDS; ++i) {
        cpu->a = i;
        rc_call_long(wram, cpu, SITE_COW_PTR, ANIMAL_BANK, animal_cow_ptr);
        const u8 flags = animal_rd8(wram, cpu, COW_FLAGS);
        if (!(flags & COW_FLAG_PRESENT)) continue;
        const u8 location = animal_rd8(wram, cpu, COW_MAP);
        if (map == MAP_BARN) {
            if (location != MAP_BARN) continue;
            const u16 stall = (flags & (COW_FLAG_PREGNANT | COW_FLAG_NEW_MOTHER)) ? COW_BIRTH_STALL : i;
            const u32 entry = COW_STALL_POS + 4u * stall;
            front_at(wram, rc_read16(wram, entry), rc_read16(wram, entry + 2));
        } else {
            if (!location_matches(location, map, CLASSES_ALL)) continue;
            front_at(wram, animal_rd16(wram, cpu, COW_X), animal_rd16(wram, cpu, COW_Y));
        }
        place_cow(wram, cpu, i, flags);
    }
}

void spawn_pets(u8* wram, CpuRegs* cpu, u8 map) {
    const u16 player = dp_rd16(wram, cpu, w_player_flags);
    if (event_has(wram, 7, WORD7_PET1_OWNED) && !(player & PLAYER_CARRY_PET) &&
        location_matches(wram_rd8(wram, w_pet_maps), map, CLASSES_ALL)) {
        front_at(wram, wram_rd16(wram, w_pet_x), wram_rd16(wram, w_pet_y));
        spawn_at(wram, cpu, SITE_PET1_SPAWN, PET1_ACTOR_SLOT, SCRIPT_PET1);
        wram_wr16(wram, w_pet_state, PET1_STATE_PLACED);
        wram_wr8(wram, w_pet_a_timer, 0);
    }
    if (event_has(wram, 7, WORD7_PET2_OWNED) && !(player & PLAYER_MOUNTED) &&
        location_matches(wram_rd8(wram, w_pet_maps + 1), map, CLASSES_OUTDOORS)) {
        front_at(wram, PET2_X, PET2_Y);
        const bool grown = wram_rd8(wram, w_pet_stage) == PET2_FULL_GROWN;
        spawn_at(wram, cpu, SITE_PET2_SPAWN, PET2_ACTOR_SLOT, grown ? SCRIPT_PET2_GROWN : SCRIPT_PET2_YOUNG);
        wram_wr8(wram, w_pet_b_timer, 0);
    }
}

}  // namespace

void animal_spawn_chickens(u8* wram, CpuRegs* cpu) {
    const u8 map = static_cast<u8>(cpu->a);
    if (map >= MAP_FAR) return;
    for (u16 k = 0; k < CHICKEN_RECORDS; ++k) {
        cpu->a = k;
        rc_call_long(wram, cpu, SITE_CHICKEN_PTR, ANIMAL_BANK, animal_chicken_ptr);
        const u8 flags = animal_rd8(wram, cpu, CHICKEN_FLAGS);
        if (!(flags & CHICKEN_FLAG_PRESENT) || (flags & CHICKEN_FLAG_CARRIED)) continue;
        if (!location_matches(animal_rd8(wram, cpu, CHICKEN_LOCATION), map, CLASSES_ALL)) continue;
        front_at(wram, animal_rd16(wram, cpu, CHICKEN_X), animal_rd16(wram, cpu, CHICKEN_Y));
        const u16 slot = static_cast<u16>(CHICKEN_ACTOR_FIRST + k);
        if (flags & CHICKEN_FLAG_EGG) {
            spawn_at(wram, cpu, SITE_CHICKEN_SPAWN, slot, SCRIPT_EGG);
            actor_wr8(wram, cpu, ACTOR_IN_USE_FIELD, EGG_ACTOR_IN_USE);
        } else if (flags & CHICKEN_FLAG_CHICK) {
            spawn_at(wram, cpu, SITE_CHICKEN_SPAWN, slot, SCRIPT_CHICK);
        } else if (flags & CHICKEN_FLAG_HEN) {
            spawn_at(wram, cpu, SITE_CHICKEN_SPAWN, slot, SCRIPT_HEN);
            wram_wr16(wram, w_hen_timers + 2u * k, 0);
        } else {
            spawn_at(wram, cpu, SITE_CHICKEN_SPAWN, slot, SCRIPT_TAKEN_HEN);
        }
    }
}

void animal_spawn_on_area_entry(u8* wram, CpuRegs* cpu) {
    const u8 map = dp_rd8(wram, cpu, w_map_id);
    cpu->a = map;
    rc_call_short(wram, cpu, SITE_CHICKENS, animal_spawn_chickens);
    spawn_cows(wram, cpu, map);
    spawn_pets(wram, cpu, map);
}
