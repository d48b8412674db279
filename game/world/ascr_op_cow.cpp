// The cows' behaviour (op 49): the barn doors and the sale spot, the player's talk, potion,
// medicine and tools, the cow's idle choices, and walking to the bell or being pushed.
#include "game/farm/animal.h"
#include "game/world/actor.h"
#include "game/world/interact.h"

namespace {

constexpr u8 TILE_BARN_EXIT = 194, TILE_SALE_SPOT = 224, TILE_BARN_DOOR = 225;
constexpr u16 YARD_X = 328, YARD_Y = 376;  // where a cow leaving the barn stands on the farm
constexpr u32 COW_PLACES = 0x83CA44;       // ROM: each cow's place in the barn, {u16 x, u16 y}

// w_event_flags word 0: the sale request and the one-frame signals.
constexpr u16 SALE_ASKED = 0x0004, SIGNAL_BELL = 0x0010, SIGNAL_TOOL = 0x0040, SIGNAL_MEDICINE = 0x0080,
              SIGNAL_POTION = 0x0100;
constexpr u16 POTION_USED = 0x0004;  // w_event_flags word 5 ($7F:1F64) bit 2
constexpr u16 COW_SALE = 67;
constexpr u16 INTERACTION_RUNS = 0x0040;
constexpr u8 STOPPED = 0x57;

constexpr u8 HAPPY_MID = 96, HAPPY_HIGH = 192;  // the price and milk steps
constexpr u8 COW_TROUBLE = COW_FLAG_CRANKY | COW_FLAG_SICK | COW_FLAG_PREGNANT;
constexpr u8 PREGNANCY_DAYS = 21;
constexpr u8 HITS_MAX = 10;
constexpr u8 TOOL_MILKER = 14, TOOL_BRUSH = 15;
constexpr u8 ITEM_MILK_S = 21, ITEM_MILK_M = 22, ITEM_MILK_L = 23;
constexpr u16 PLAYER_HOLD_ITEM = 4;
constexpr u16 REACT_SCRIPT_BASE = 12;

// The idle scripts of a grown cow by the random byte's fifth of 0..255, for a sick, a cranky and
// any other cow; row 0 is a rest.
struct CowIdleRow {
    u8 sick, cranky, normal;
};
constexpr std::array<CowIdleRow, 5> GROWN_IDLE = {{{108, 112, 94}, {109, 113, 81}, {110, 114, 83},
                                                   {111, 115, 84}, {109, 113, 85}}};
// A young cow's and a calf's idle scripts by the random byte's quarter; quarter 0 is a rest.
constexpr std::array<u8, 4> YOUNG_IDLE = {116, 118, 119, 117};
constexpr std::array<u8, 4> CALF_IDLE = {120, 121, 122, 123};

// What the rest of the run does after the doors and the player's dealings.
enum class CowNext { idle, approach };

u8 cow_flags(u8* wram, CpuRegs* cpu) {
    return ascr_ptr72_byte(wram, cpu, COW_FLAGS);
}

u32 cow_price(u8 happiness) {
    return happiness < HAPPY_MID ? 500 : happiness < HAPPY_HIGH ? 800 : 1000;
}

// The actor leaves this map; its record is on `map` at (x, y) for the next visit.
void cow_move_record(u8* wram, CpuRegs* cpu, u8 map, u16 x, u16 y) {
    actor_wr8(wram, cpu, ACTOR_IN_USE_FIELD, 0);
    actor_or8(wram, cpu, ACTOR_FLAGS, ACTOR_SPRITE_DROP);
    ascr_ptr72_set_byte(wram, cpu, COW_MAP, map);
    ascr_ptr72_set_word(wram, cpu, COW_X, x);
    ascr_ptr72_set_word(wram, cpu, COW_Y, y);
}

void cow_offer_for_sale(u8* wram, CpuRegs* cpu) {
    const u32 word0 = w_event_word(0);
    wram_wr16(wram, word0, static_cast<u16>(wram_rd16(wram, word0) & ~SALE_ASKED));
    wram_wr24(wram, w_sale_price, cow_price(ascr_ptr72_byte(wram, cpu, COW_HAPPINESS)));
    wram_wr8(wram, w_interaction_sub, 0);
    wram_wr8(wram, w_sale_cow_slot, actor_rd8(wram, cpu, ACTOR_SLOT));
    wram_wr16(wram, w_interaction, COW_SALE);
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) | INTERACTION_RUNS));
    dp_wr16(wram, cpu, w_player_action, 0);
    actor_wr8(wram, cpu, ACTOR_TILE_AHEAD, 0);
    actor_wr8(wram, cpu, ACTOR_FLAGS, static_cast<u8>(actor_rd8(wram, cpu, ACTOR_FLAGS) & STOPPED));
}

// The barn's exit, the farm's sale spot and the barn door: true when one of them dealt with the cow.
bool cow_doors_and_sale(u8* wram, CpuRegs* cpu, u16 k) {
    const u8 map = wram_rd8(wram, w_map_id);
    const u8 tile = actor_rd8(wram, cpu, ACTOR_TILE_AHEAD);
    if (map == MAP_BARN && tile == TILE_BARN_EXIT) {
        cow_move_record(wram, cpu, wram_rd8(wram, w_season), YARD_X, YARD_Y);
        return true;
    }
    if (map > MAP_FARM_LAST_SEASON) return false;
    if (tile == TILE_SALE_SPOT && (wram_rd16(wram, w_event_word(0)) & SALE_ASKED)) {
        cow_offer_for_sale(wram, cpu);
        return true;
    }
    if (tile == TILE_BARN_DOOR) {
        const u32 place = COW_PLACES + 4u * k;
        cow_move_record(wram, cpu, MAP_BARN, rc_read16(wram, place), rc_read16(wram, place + 2));
        return true;
    }
    return false;
}

// The first talk or brushing of the day (its day bit) pleases the cow by `amount`, and she reacts.
CowNext cow_please_once(u8* wram, CpuRegs* cpu, u8 day_bit, u16 amount) {
    const u8 day = ascr_ptr72_byte(wram, cpu, COW_DAY_FLAGS);
    if (day & day_bit) return CowNext::idle;
    ascr_ptr72_set_byte(wram, cpu, COW_DAY_FLAGS, static_cast<u8>(day | day_bit));
    ascr_animal_update_call(wram, cpu, amount);
    return ascr_cow_pick_script(wram, cpu) ? CowNext::idle : CowNext::approach;
}

// The talk: the cow's name and a message by its state; the first talk of the day pleases it.
CowNext cow_talk(u8* wram, CpuRegs* cpu) {
    for (u16 i = 0; i < 4; ++i)
        wram_wr16(wram, w_animal_name_glyphs + 2u * i, ascr_ptr72_byte(wram, cpu, static_cast<u16>(COW_NAME + i)));
    const u8 flags = cow_flags(wram, cpu);
    u16 msg = 47;
    if (flags & COW_FLAG_PREGNANT) msg = ascr_ptr72_byte(wram, cpu, COW_DAYS) != 0 ? 50 : 325;
    else if (flags & COW_FLAG_SICK) msg = 49;
    else if (flags & COW_FLAG_CRANKY) msg = 48;
    interact_show_message(wram, cpu, msg);
    return cow_please_once(wram, cpu, COW_DAY_TALKED, 1);
}

// The miracle potion on a grown cow: she is bred and the calf counted at once, unless the potion
// was used already or 12 cows are counted.
void cow_potion(u8* wram, CpuRegs* cpu) {
    const u32 word5 = w_event_word(5);
    if ((wram_rd16(wram, word5) & POTION_USED) || wram_rd8(wram, w_cow_count) == ANIMAL_COUNT_MAX) return;
    wram_wr16(wram, word5, static_cast<u16>(wram_rd16(wram, word5) | POTION_USED));
    ascr_ptr72_and_byte(wram, cpu, COW_FLAGS, static_cast<u8>(~(COW_FLAG_CRANKY | COW_FLAG_SICK)));
    ascr_ptr72_or_byte1(wram, cpu, COW_DAY_BRED);
    ascr_animal_update_call(wram, cpu, 10);
    ascr_ptr72_set_byte(wram, cpu, COW_DAYS, PREGNANCY_DAYS);
    wram_wr8(wram, w_cow_count, static_cast<u8>(wram_rd8(wram, w_cow_count) + 1));
    wram_wr8(wram, w_calf_days, PREGNANCY_DAYS);
    ascr_respawn_self_dir(wram, cpu, REACT_SCRIPT_BASE);
}

void cow_medicine(u8* wram, CpuRegs* cpu) {
    ascr_ptr72_and_byte(wram, cpu, COW_FLAGS, static_cast<u8>(~COW_FLAG_SICK));
    ascr_ptr72_set_byte(wram, cpu, COW_DAYS, 0);
    ascr_respawn_self_dir(wram, cpu, REACT_SCRIPT_BASE);
}

// A hit with a tool: the cow reacts to the side or the front and counts the hit, unless it is
// cranky, sick or pregnant.
void cow_hit(u8* wram, CpuRegs* cpu) {
    const u8 flags = cow_flags(wram, cpu);
    u16 base = 10;
    if (!(flags & COW_FLAG_ADULT)) {
        if (flags & COW_FLAG_YOUNG) base = 104;
        else if (flags & COW_FLAG_CALF) base = 106;
    }
    const u8 dir = actor_rd8(wram, cpu, ACTOR_DIR);
    if (flags & COW_TROUBLE) return;
    ascr_respawn_self(wram, cpu, static_cast<u16>(dir != 0 && dir != 2 ? base + 1 : base));
    const u8 hits = ascr_ptr72_byte(wram, cpu, COW_CRANKY_COUNT);
    if (hits < HITS_MAX) ascr_ptr72_set_byte(wram, cpu, COW_CRANKY_COUNT, static_cast<u8>(hits + 1));
}

// Milk once a day from a grown cow in good health, its size by her happiness.
void cow_milk(u8* wram, CpuRegs* cpu) {
    const u8 flags = cow_flags(wram, cpu);
    const u8 day = ascr_ptr72_byte(wram, cpu, COW_DAY_FLAGS);
    if (!(flags & COW_FLAG_ADULT) || (day & COW_DAY_MILKED) || (flags & COW_TROUBLE)) return;
    ascr_ptr72_set_byte(wram, cpu, COW_DAY_FLAGS, static_cast<u8>(day | COW_DAY_MILKED));
    const u8 happiness = ascr_ptr72_byte(wram, cpu, COW_HAPPINESS);
    wram_wr8(wram, w_item_carried,
             happiness < HAPPY_MID ? ITEM_MILK_S : happiness < HAPPY_HIGH ? ITEM_MILK_M : ITEM_MILK_L);
    dp_wr16(wram, cpu, w_player_action, PLAYER_HOLD_ITEM);
    ascr_respawn_self_dir(wram, cpu, REACT_SCRIPT_BASE);
}

// What the player does to the cow in front of him.
CowNext cow_dealings(u8* wram, CpuRegs* cpu) {
    if (!ascr_carry_conds_hold(wram, cpu, ASCR_FARM_ANIMAL_CONTACT)) return CowNext::idle;
    if (wram_rd16(wram, w_joy1_pressed) & 0x0080) return cow_talk(wram, cpu);
    const u16 signals = wram_rd16(wram, w_event_word(0));
    const bool grown = (cow_flags(wram, cpu) & COW_FLAG_ADULT) != 0;
    if (grown && (signals & SIGNAL_POTION)) {
        cow_potion(wram, cpu);
        return CowNext::idle;
    }
    if (grown && (signals & SIGNAL_MEDICINE)) {
        cow_medicine(wram, cpu);
        return CowNext::idle;
    }
    const u8 tool = wram_rd8(wram, w_tool_hand);
    if (!(signals & SIGNAL_TOOL) || tool == 0) return CowNext::idle;
    if ((tool >= 1 && tool <= 4) || (tool >= 17 && tool <= 20)) cow_hit(wram, cpu);
    else if (tool == TOOL_MILKER) cow_milk(wram, cpu);
    else if (tool == TOOL_BRUSH) return cow_please_once(wram, cpu, COW_DAY_BRUSHED, 3);
    return CowNext::idle;
}

// Now and then (one run in 257) the cow chooses what to do next by the frame's random byte.
void cow_idle_choice(u8* wram, CpuRegs* cpu) {
    const u8 flags = cow_flags(wram, cpu);
    if (!(flags & (COW_FLAG_ADULT | COW_FLAG_YOUNG | COW_FLAG_CALF))) return;
    if (!ascr_cow_timer_tick(wram, cpu)) return;
    const u8 r = dp_rd8(wram, cpu, w_frame_random);
    u16 script;
    bool rests;
    if (flags & COW_FLAG_ADULT) {
        if (flags & COW_FLAG_PREGNANT) return;
        const u32 row = r / 51u < GROWN_IDLE.size() ? r / 51u : GROWN_IDLE.size() - 1;
        const CowIdleRow& choice = GROWN_IDLE[row];
        script = flags & COW_FLAG_SICK ? choice.sick : flags & COW_FLAG_CRANKY ? choice.cranky : choice.normal;
        rests = row == 0;
    } else {
        script = (flags & COW_FLAG_YOUNG ? YOUNG_IDLE : CALF_IDLE)[r >> 6];
        rests = r < 64;
    }
    const u8 day = ascr_ptr72_byte(wram, cpu, COW_DAY_FLAGS);
    ascr_ptr72_set_byte(wram, cpu, COW_DAY_FLAGS,
                        static_cast<u8>(rests ? day | COW_DAY_MARK : day & ~COW_DAY_MARK));
    ascr_respawn_self(wram, cpu, script);
}

// The bell calls the cows (a cranky one walks away); a cow in contact is pushed the way the player
// faces.
void cow_approach(u8* wram, CpuRegs* cpu) {
    const bool cranky = (cow_flags(wram, cpu) & COW_FLAG_CRANKY) != 0;
    if (wram_rd16(wram, w_event_word(0)) & SIGNAL_BELL) {
        ascr_cow_settle(wram, cpu);
        ascr_head_for_player(wram, cpu, cranky);
        return;
    }
    if (!ascr_carry_conds_hold(wram, cpu, ASCR_FARM_ANIMAL_CONTACT)) return;
    ascr_cow_settle(wram, cpu);
    const u16 facing = dp_rd16(wram, cpu, w_player_facing);
    if (facing > 3) ascr_head_for_player(wram, cpu, cranky);
    else actor_wr8(wram, cpu, ACTOR_DIR_MASK, static_cast<u8>(1u << facing));
}

}  // namespace

void ascr_op_cow_logic(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    const u16 k = ascr_animal_record(wram, cpu, ACTOR_SLOT_FIRST_COW, animal_cow_ptr, COW_X);
    if (!cow_doors_and_sale(wram, cpu, k) && cow_dealings(wram, cpu) == CowNext::idle)
        cow_idle_choice(wram, cpu);
    cow_approach(wram, cpu);
    ascr_yield(wram, cpu);
}
