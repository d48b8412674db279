// What the player may do with an actor: the conditions of picking up, talking and taking away, and
// carrying an actor or an animal off and putting it back.
#include "game/farm/animal.h"
#include "game/world/actor.h"

namespace {

constexpr u16 SITE_COOP_RECORD = 0xB6E4;

constexpr u16 PLAYER_HOLD_ITEM = 4;
constexpr u16 PLAYER_PET_CARRIED = 0x0800;  // w_player_flags bit 11
constexpr u8 ITEM_NONE = 0;
constexpr u8 COOP_MAP = 40;
constexpr u8 CHICKEN_CARRIED = 0x20;
// The position where the pet is put back on the farm.
constexpr u16 PET_FARM_X = 120, PET_FARM_Y = 424;

// The low byte of kind selects the test. param is a flag mask for kind 2 and an action number for
// kind 6, and any other kind passes. Kind 1 fails during actions 10, 12, 13 and 27. Kind 4 needs
// bit 7 of the pressed-buttons word.
bool ascr_condition_holds(u8* wram, CpuRegs* cpu, const CarryCondition& c) {
    const u16 action = dp_rd16(wram, cpu, w_player_action);
    switch (c.kind & 0xFF) {
    case 0: return actor_rd8(wram, cpu, ACTOR_CONTACT) != 0;
    case 1: return action != 10 && action != 12 && action != 13 && action != 27;
    case 2: return (dp_rd16(wram, cpu, w_player_flags) & c.param) == 0;
    case 3: return (wram_rd16(wram, w_event_word(3)) & 6) == 0;
    case 4: return (wram_rd16(wram, w_joy1_pressed) & 0x0080) != 0;
    case 5: return wram_rd8(wram, w_item_carried) == ITEM_NONE;
    case 6: return action != c.param;
    default: return true;
    }
}

}  // namespace

// {2, 4} needs player-flag bit 2 clear, {2, PLAYER_PET_CARRIED} needs no pet carried, and {6, 23}
// needs the action to differ from 23.
constexpr std::array<CarryCondition, 8> ASCR_CARRY_CONDS = {
    {{0, 0}, {1, 0}, {2, 4}, {3, 0}, {4, 0}, {2, PLAYER_PET_CARRIED}, {6, 23}, {5, 0}}};
constexpr std::array<CarryCondition, 6> ASCR_CARRY_CONDS_SHORT = {{{0, 0}, {1, 0}, {2, 4}, {3, 0}, {4, 0}, {5, 0}}};
constexpr std::array<CarryCondition, 4> ASCR_PET_CONTACT = {{{0, 0}, {1, 0}, {2, 4}, {3, 0}}};
constexpr std::array<CarryCondition, 5> ASCR_FARM_ANIMAL_CONTACT = {{{0, 0}, {1, 0}, {2, 4}, {3, 0}, {2, 0x0040}}};

// Checking stops at the first failing condition. An empty span always holds.
bool ascr_carry_conds_hold(u8* wram, CpuRegs* cpu, std::span<const CarryCondition> conds) {
    for (const CarryCondition& c : conds)
        if (!ascr_condition_holds(wram, cpu, c)) return false;
    return true;
}

bool ascr_can_carry(u8* wram, CpuRegs* cpu) {
    return ascr_carry_conds_hold(wram, cpu, ASCR_CARRY_CONDS);
}

// With keep_slot, the actor's slot is saved in w_carried_actor, which ascr_chicken_to_coop later
// reads. The actor is taken out of use and its sprite dropped, and it yields before the carried
// item and the holding action are set.
void ascr_carry_actor(u8* wram, CpuRegs* cpu, u8 item, bool keep_slot) {
    if (keep_slot) wram_wr8(wram, w_carried_actor, actor_rd8(wram, cpu, ACTOR_SLOT));
    actor_wr8(wram, cpu, ACTOR_IN_USE_FIELD, 0);
    actor_or8(wram, cpu, ACTOR_FLAGS, ACTOR_SPRITE_DROP);
    ascr_yield(wram, cpu);
    wram_wr8(wram, w_item_carried, item);
    dp_wr16(wram, cpu, w_player_action, PLAYER_HOLD_ITEM);
}

// ASCR_CHICKEN_HOMES holds four bytes per chicken, X then Y. For example, k = 2 reads home + 8 and
// home + 10. The record gets X + 16, the coop map and its carried bit cleared.
void ascr_chicken_to_coop(u8* wram, CpuRegs* cpu) {
    const u16 k = static_cast<u16>(wram_rd8(wram, w_carried_actor) - ACTOR_SLOT_FIRST_CHICKEN);
    cpu->a = k;
    rc_call_long(wram, cpu, SITE_COOP_RECORD, ANIMAL_BANK, animal_chicken_ptr);
    ascr_ptr72_set_byte(wram, cpu, 1, COOP_MAP);
    ascr_ptr72_and_byte(wram, cpu, 0, static_cast<u8>(~CHICKEN_CARRIED));
    const u32 home = ASCR_CHICKEN_HOMES + 4u * k;
    ascr_ptr72_set_word(wram, cpu, 4, static_cast<u16>(rc_read16(wram, home & 0xFFFFFF) + 16));
    ascr_ptr72_set_word(wram, cpu, 6, rc_read16(wram, (home + 2) & 0xFFFFFF));
    wram_wr8(wram, w_item_carried, ITEM_NONE);
}

// If no pet is carried, this returns false and changes nothing. Otherwise the pet's map byte is
// set from the season byte.
bool ascr_pet_to_farm(u8* wram, CpuRegs* cpu) {
    const u16 flags = dp_rd16(wram, cpu, w_player_flags);
    if (!(flags & PLAYER_PET_CARRIED)) return false;
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(flags & ~PLAYER_PET_CARRIED));
    wram_wr8(wram, w_pet_maps, wram_rd8(wram, w_season));
    wram_wr16(wram, w_pet_x, PET_FARM_X);
    wram_wr16(wram, w_pet_y, PET_FARM_Y);
    return true;
}
