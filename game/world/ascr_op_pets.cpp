// The two pets' behaviours: the first pet (op 54) is picked up, chooses by its state what to do
// next and comes when called; the second pet (op 53) grows up, lets the player mount it once grown,
// chooses what to do next and comes when called.
#include "game/world/actor.h"
#include "game/world/coll.h"

namespace {

constexpr u16 SITE_MOUNT_TILES = 0xC5F1, SITE_MOUNT_ACTORS = 0xC60E;

constexpr u8 CHOICE_FRAMES = 120;  // the pets choose once every 121 frames
constexpr u16 PLAYER_ITEM_UP = 0x0002, PLAYER_EXITS_BLOCK = 0x0010, PET_CARRIED = 0x0800;  // w_player_flags
constexpr u16 PLAYER_HOLD_ITEM = 4, PLAYER_MOUNT = 23;
constexpr u16 PET_A_CALLED = 0x0010;  // w_event_flags word 3 ($7F:1F60) bit 4
constexpr u16 PET_A_COMES = 63;

// w_event_flags word 1 ($7F:1F5C): the second pet's bits.
constexpr u16 PET_B_AT_PLAYER = 0x0010, PET_B_DISMOUNT = 0x0020, PET_B_TURN = 0x0040, PET_B_CALLED = 0x0400,
              PET_B_RIDDEN = 0x0800;
constexpr u8 PET_B_GROWN = 21;
constexpr u16 PET_B_TURN_SCRIPT = 40, PET_B_YOUNG_IDLE = 128, PET_B_COMES = 76, PET_B_YOUNG_COMES = 74;
constexpr u16 MOUNT_REACH = 13, MOUNT_ACTOR_REACH = 32;
constexpr u16 EXIT_TILE_FIRST = 192, EXIT_TILE_LAST = 207;

// The first pet is picked up: the contact test, A newly pressed, the hands empty, the pet not
// carried already, exit tiles not blocking, the player neither mounting nor holding up an item.
constexpr std::array<CarryCondition, 9> PET_A_PICK_UP = {
    {{0, 0}, {1, 0}, {2, 4}, {3, 0}, {4, 0}, {5, 0}, {2, PET_CARRIED | PLAYER_EXITS_BLOCK}, {6, 23}, {6, 4}}};

// The first pet's idle choices in states 1 and 2 (states 4, 8 and 16 take the lists C, B and A).
constexpr std::array<SpawnChoice, 3> PET_A_RESTING = {{{64, 61, 0x0001, 0x0002}, {153, 64, 0x0001, 0x0010},
                                                       {192, 71, 0x0001, 0x0010}}};
constexpr std::array<SpawnChoice, 4> PET_A_AWAKE = {{{42, 60, 0x0002, 0x0001}, {84, 65, 0x0002, 0x0004},
                                                     {126, 73, 0, 0}, {168, 68, 0, 0}}};

// A pet's frame counter: at 120 it restarts at 0 and the pet chooses (true); else it counts (false).
bool pet_choice_due(u8* wram, u32 timer) {
    const u8 t = wram_rd8(wram, timer);
    wram_wr8(wram, timer, t == CHOICE_FRAMES ? 0 : static_cast<u8>(t + 1));
    return t == CHOICE_FRAMES;
}

void pet_a_idle_choice(u8* wram, CpuRegs* cpu) {
    if (!pet_choice_due(wram, w_pet_a_timer)) return;
    const u16 r = dp_rd8(wram, cpu, w_frame_random);
    const u16 state = wram_rd16(wram, w_pet_state);
    if (state & 0x0001) ascr_spawn_by_threshold(wram, cpu, r, PET_A_RESTING);
    else if (state & 0x0002) ascr_spawn_by_threshold(wram, cpu, r, PET_A_AWAKE);
    else if (state & 0x0004) ascr_spawn_by_threshold(wram, cpu, r, ASCR_SPAWN_CHOICES_C);
    else if (state & 0x0008) ascr_spawn_by_threshold(wram, cpu, r, ASCR_SPAWN_CHOICES_B);
    else if (state & 0x0010) ascr_spawn_by_threshold(wram, cpu, r, ASCR_SPAWN_CHOICES_A);
}

// The grown second pet's idle script by the random byte.
u16 pet_b_idle_script(u8 r) {
    return r < 72 ? 75 : r < 108 ? 77 : r < 144 ? 78 : r < 216 ? 79 : 80;
}

// Whether the player could mount the grown pet: the tiles ahead of him free and no exit tile, and
// no actor in front.
bool pet_b_room_to_mount(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_probe_x, dp_rd16(wram, cpu, w_player_x));
    dp_wr16(wram, cpu, w_probe_y, dp_rd16(wram, cpu, w_player_y));
    dp_wr16(wram, cpu, w_probe_reach, MOUNT_REACH);
    dp_wr16(wram, cpu, w_probe_reach_x, 0);
    dp_wr16(wram, cpu, w_probe_reach_y, 0);
    const u16 dir = wram_rd16(wram, w_player_dir_saved);
    cpu->a = dir;
    rc_call_long(wram, cpu, SITE_MOUNT_TILES, COLL_BANK, coll_probe_tile_ahead);
    if (cpu->a != 0) return false;
    for (u32 code : {w_probe_code_1, w_probe_code_2}) {
        const u16 tile = dp_rd16(wram, cpu, code);
        if (tile >= EXIT_TILE_FIRST && tile <= EXIT_TILE_LAST) return false;
    }
    dp_wr16(wram, cpu, w_probe_reach, MOUNT_ACTOR_REACH);
    cpu->a = dir;
    rc_call_long(wram, cpu, SITE_MOUNT_ACTORS, COLL_BANK, coll_probe_actors_ahead);
    return cpu->a == 0;
}

enum class PetB { idle, skip_idle, stop };

// The grown pet: turning, being dismounted, the player at it and mounting.
PetB pet_b_grown(u8* wram, CpuRegs* cpu) {
    const u32 word1 = w_event_word(1);
    if (wram_rd16(wram, word1) & PET_B_TURN) {
        const u8 dir = actor_rd8(wram, cpu, ACTOR_DIR);
        ascr_spawn_slot23(wram, cpu, static_cast<u16>(PET_B_TURN_SCRIPT + (dir <= 3 ? dir : 0)));
        wram_wr16(wram, word1, static_cast<u16>(wram_rd16(wram, word1) & ~PET_B_TURN));
    }
    const u16 bits = wram_rd16(wram, word1);
    if (bits & PET_B_RIDDEN) return PetB::idle;
    if (bits & PET_B_DISMOUNT) {
        dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) | PLAYER_EXITS_BLOCK));
        wram_wr16(wram, word1, static_cast<u16>(bits & ~PET_B_DISMOUNT));
        actor_wr8(wram, cpu, ACTOR_IN_USE_FIELD, 0);
        actor_or8(wram, cpu, ACTOR_FLAGS, ACTOR_SPRITE_DROP);
        actor_wr8(wram, cpu, ACTOR_CONTACT, 0);
        return PetB::stop;
    }
    if (!ascr_carry_conds_hold(wram, cpu, ASCR_PET_CONTACT)) return PetB::idle;
    wram_wr16(wram, word1, static_cast<u16>(bits | PET_B_AT_PLAYER));
    if (!(wram_rd16(wram, w_joy1_pressed) & 0x0080) || !pet_b_room_to_mount(wram, cpu)) return PetB::idle;
    const u16 flags = dp_rd16(wram, cpu, w_player_flags);
    if (!(flags & (PLAYER_ITEM_UP | PET_CARRIED)) && dp_rd16(wram, cpu, w_player_action) != PLAYER_HOLD_ITEM)
        dp_wr16(wram, cpu, w_player_action, PLAYER_MOUNT);
    return PetB::skip_idle;
}

}  // namespace

void ascr_op_animal_near_player(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    wram_wr16(wram, w_pet_x, actor_rd16(wram, cpu, ACTOR_X));
    wram_wr16(wram, w_pet_y, actor_rd16(wram, cpu, ACTOR_Y));
    if (ascr_carry_conds_hold(wram, cpu, PET_A_PICK_UP)) {
        actor_wr8(wram, cpu, ACTOR_IN_USE_FIELD, 0);
        actor_or8(wram, cpu, ACTOR_FLAGS, ACTOR_SPRITE_DROP);
        dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) | PET_CARRIED));
        wram_wr16(wram, w_dog_hugs, static_cast<u16>(wram_rd16(wram, w_dog_hugs) + 1));
    } else {
        pet_a_idle_choice(wram, cpu);
    }
    if (wram_rd16(wram, w_event_word(3)) & PET_A_CALLED) {
        wram_wr8(wram, w_pet_a_timer, 0);
        actor_or8(wram, cpu, ACTOR_FLAGS, ACTOR_WANDERS | ACTOR_MOTION);
        ascr_respawn_self(wram, cpu, PET_A_COMES);
        ascr_head_for_player(wram, cpu, false);
    }
    ascr_yield(wram, cpu);
}

void ascr_op_pet_logic(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    const u32 word1 = w_event_word(1);
    wram_wr16(wram, word1, static_cast<u16>(wram_rd16(wram, word1) & ~PET_B_AT_PLAYER));
    const bool grown = wram_rd8(wram, w_pet_stage) == PET_B_GROWN;
    if (grown) {
        const PetB next = pet_b_grown(wram, cpu);
        if (next == PetB::stop) {
            ascr_yield(wram, cpu);
            return;
        }
        if (next == PetB::idle) {
            wram_wr16(wram, word1, static_cast<u16>(wram_rd16(wram, word1) & ~PET_B_RIDDEN));
            if (pet_choice_due(wram, w_pet_b_timer))
                ascr_spawn_slot23(wram, cpu, pet_b_idle_script(dp_rd8(wram, cpu, w_frame_random)));
        }
    } else if (pet_choice_due(wram, w_pet_b_timer)) {
        ascr_spawn_slot23(wram, cpu, PET_B_YOUNG_IDLE);
    }
    if (wram_rd16(wram, word1) & PET_B_CALLED)
        ascr_respawn_toward_player(wram, cpu, grown ? PET_B_COMES : PET_B_YOUNG_COMES);
    ascr_yield(wram, cpu);
}
