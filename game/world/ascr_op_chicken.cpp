// The chickens' behaviour (op 48): a hen brought to the sale spot is offered for sale, the player
// picks a chicken up, and a hen now and then goes off to lay.
#include "game/farm/animal.h"
#include "game/world/actor.h"

namespace {

constexpr u8 SALE_SPOT = 224;
constexpr u16 SALE_ASKED = 0x0008;        // w_event_flags word 0 bit 3: a chicken may be sold
constexpr u32 CHICKEN_PRICE = 50;
constexpr u16 CHICKEN_SALE = 68;          // the interaction, stored with step 0 as one word
constexpr u16 INTERACTION_RUNS = 0x0040;  // w_player_flags bit 6
constexpr u8 STOPPED = 0x57;              // Actor.flags without wandering, motion and tile probe

constexpr u16 PET_CARRIED = 0x0800;       // w_player_flags bit 11
constexpr u8 ITEM_HEN = 37, ITEM_CHICK = 38;
constexpr u8 REFUSES_PICK_UP = CHICKEN_FLAG_NEW_EGG;  // flags bit 6
constexpr u16 LAY_EVERY = 512;
constexpr u8 LAY_SCRIPT_BOUND = 85;
constexpr u16 LAY_SCRIPT_A = 92, LAY_SCRIPT_B = 93;

// The contact test, A newly pressed, the first pet not carried, the player neither mounting nor
// holding up an item, and the hands empty.
constexpr std::array<CarryCondition, 10> CHICKEN_PICK_UP = {
    {{0, 0}, {1, 0}, {2, 4}, {3, 0}, {2, 0x0040}, {4, 0}, {2, PET_CARRIED}, {6, 23}, {6, 4}, {5, 0}}};

// The hen at the sale spot with a sale asked for: interaction 68 starts and the hen stops.
bool chicken_offer_for_sale(u8* wram, CpuRegs* cpu, u8 flags) {
    const u32 word0 = w_event_word(0);
    if (actor_rd8(wram, cpu, ACTOR_TILE_AHEAD) != SALE_SPOT || !(flags & CHICKEN_FLAG_HEN) ||
        !(wram_rd16(wram, word0) & SALE_ASKED))
        return false;
    wram_wr16(wram, word0, static_cast<u16>(wram_rd16(wram, word0) & ~SALE_ASKED));
    wram_wr24(wram, w_sale_price, CHICKEN_PRICE);
    wram_wr8(wram, w_sale_chicken_slot, actor_rd8(wram, cpu, ACTOR_SLOT));
    wram_wr16(wram, w_interaction, CHICKEN_SALE);
    wram_wr8(wram, w_interaction_sub, 0);
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) | INTERACTION_RUNS));
    dp_wr16(wram, cpu, w_player_action, 0);
    actor_wr8(wram, cpu, ACTOR_TILE_AHEAD, 0);
    actor_wr8(wram, cpu, ACTOR_FLAGS, static_cast<u8>(actor_rd8(wram, cpu, ACTOR_FLAGS) & STOPPED));
    return true;
}

// Every 513th run a hen restarts with one of the two laying scripts.
void chicken_lay(u8* wram, CpuRegs* cpu, u16 k) {
    const u32 timer = w_hen_timers + 2u * k;
    const u16 t = wram_rd16(wram, timer);
    if (t != LAY_EVERY) {
        wram_wr16(wram, timer, static_cast<u16>(t + 1));
        return;
    }
    wram_wr16(wram, timer, 0);
    ascr_respawn_self(wram, cpu, dp_rd8(wram, cpu, w_frame_random) < LAY_SCRIPT_BOUND ? LAY_SCRIPT_A : LAY_SCRIPT_B);
}

}  // namespace

void ascr_op_chicken_logic(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    const u16 k = ascr_animal_record(wram, cpu, ACTOR_SLOT_FIRST_CHICKEN, animal_chicken_ptr, CHICKEN_X);
    const u8 flags = ascr_ptr72_byte(wram, cpu, CHICKEN_FLAGS);

    if (chicken_offer_for_sale(wram, cpu, flags)) {
        ascr_yield(wram, cpu);
        return;
    }
    if (ascr_carry_conds_hold(wram, cpu, CHICKEN_PICK_UP)) {
        // Only a chick or a hen is taken: a record holding nothing but the incubator's egg has no
        // animal to put in the hands, and one that refuses the pick-up stays.
        if ((flags & REFUSES_PICK_UP) || !(flags & (CHICKEN_FLAG_CHICK | CHICKEN_FLAG_HEN))) {
            ascr_yield(wram, cpu);
            return;
        }
        ascr_ptr72_set_byte(wram, cpu, CHICKEN_FLAGS, static_cast<u8>(flags | CHICKEN_FLAG_CARRIED));
        ascr_carry_actor(wram, cpu, flags & CHICKEN_FLAG_CHICK ? ITEM_CHICK : ITEM_HEN, true);
        return;
    }
    if (flags & CHICKEN_FLAG_HEN) chicken_lay(wram, cpu, k);
    ascr_yield(wram, cpu);
}
