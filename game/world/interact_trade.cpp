// The animal trade: the dealer who sells cows and chickens and takes requests to buy one back, the
// naming of a new cow, and the sale of a cow or a chicken brought to the sale spot.
#include "game/farm/animal.h"
#include "game/farm/stock.h"
#include "game/world/actor.h"
#include "game/world/interact.h"
#include "game/world/interact_trade.h"

namespace {

constexpr u16 SITE_HAPPINESS = 0xF3A2, SITE_CHICKEN_ADD = 0xF398, SITE_CHICKEN_COUNT = 0xF34E,
              SITE_SALE_MONEY = 0xF46B, SITE_SALE_RECORD = 0xF44A, SITE_GUEST_SPAWN = 0xF431,
              SITE_GUEST_SPOT = 0xF4D3;

constexpr u16 DEALER_HERE = 0x0001;                // w_event_flags word 7 ($7F:1F68) bit 0
constexpr u16 DEALER_CLOSED_DAYS = 0x000A;         // w_state_flags bits 1 and 3
constexpr u16 COW_TO_DELIVER = 0x0002, COW_SALE_ASKED = 0x0004, CHICKEN_SALE_ASKED = 0x0008,
              BOUGHT_TODAY = 0x0020;               // w_event_flags word 0
constexpr u16 COW_PRICE = 500, CHICKEN_PRICE = 100;

constexpr u16 NAME_ENTRY_ASKED = 0x2000;           // w_state_flags bit 13
constexpr u8 COW_NAMED_BEFORE = 0x04;              // $7F:1F01 bit 2
constexpr u8 TOOL_BELL = 11;

// The negative 16-bit form of a price (interact_pay).
constexpr u16 price_of(u16 p) {
    return static_cast<u16>(0x10000 - p);
}

void show_and_end(u8* wram, CpuRegs* cpu, u16 msg) {
    interact_show_message(wram, cpu, msg);
    interact_end(wram, cpu);
}

// Every chicken record in use (the incubator's egg among them): a bought chicken would have none.
bool chicken_records_full(u8* wram, CpuRegs* cpu) {
    rc_call_long(wram, cpu, SITE_CHICKEN_COUNT, ANIMAL_BANK, animal_count_chickens);
    return cpu->a >= CHICKEN_RECORDS;
}

// The dealer's answer: a cow or a chicken to buy (its question next), or a sale asked for.
void dealer_answer(u8* wram, CpuRegs* cpu, u8 answer) {
    const bool bought_today = (wram_rd16(wram, w_event_word(0)) & BOUGHT_TODAY) != 0;
    switch (answer) {
    case 1:
        if (bought_today) show_and_end(wram, cpu, 950);
        else if (wram_rd8(wram, w_chicken_count) == ANIMAL_COUNT_MAX || chicken_records_full(wram, cpu))
            show_and_end(wram, cpu, 951);
        else {
            interact_show_message(wram, cpu, 778);
            interact_trade_set_step(wram, 3);
        }
        return;
    case 2:
    case 3:
        show_and_end(wram, cpu, 779);
        interact_set_story_flag(wram, cpu, answer == 2 ? CHICKEN_SALE_ASKED : COW_SALE_ASKED);
        return;
    default:
        if (bought_today) show_and_end(wram, cpu, 950);
        else if (wram_rd8(wram, w_cow_count) == ANIMAL_COUNT_MAX) show_and_end(wram, cpu, 951);
        else {
            interact_show_message(wram, cpu, 775);
            interact_trade_set_step(wram, 2);
        }
        return;
    }
}

// The purchase after yes: pasture for one more animal, then the price. False (its message shown
// and the interaction ended) when either is short.
bool dealer_can_buy(u8* wram, CpuRegs* cpu, u16 chickens, u16 cows, u16 price) {
    if (wram_rd8(wram, w_msg_answer) != 0) {
        show_and_end(wram, cpu, 771);
        return false;
    }
    if (!interact_pasture_check(wram, cpu, chickens, cows)) {
        show_and_end(wram, cpu, 774);
        return false;
    }
    if (!interact_pay(wram, cpu, price_of(price))) {
        show_and_end(wram, cpu, 772);
        return false;
    }
    return true;
}

// ---- Selling an animal ----

// What differs between selling a cow and a chicken.
struct SaleKind {
    u32 kind;            // ANIMAL_KINDS index
    u16 guest_sold;      // w_event_flags word 3: sold to the guest today
    u16 guest_came;      // w_event_flags word 6: the guest came once
    u8 frames;           // of steps 1 and 6
    u16 guest_offer, guest_yes;
    i16 happiness;
};
constexpr SaleKind COW_SALE = {ANIMAL_KIND_COW, 0x2000, 0x8000, 64, 329, 331, -50};
constexpr SaleKind CHICKEN_SALE = {ANIMAL_KIND_CHICKEN, 0x1000, 0x4000, 66, 328, 330, -20};

constexpr u16 BUYER_SLOT = 7, BUYER_LEAVES = 35, GUEST_SLOT = 8, GUEST_SCRIPT = 124, GUEST_LEAVES = 125;
constexpr u8 SALE_FRAMES = 66;
constexpr u16 GUEST_CHICKEN_SLOT = 16, GUEST_CHICKEN_SCRIPT = 31;
constexpr u8 COW_SOLD_TO_GUEST = 0x20;  // $7F:1F02 bit 5

bool guest_sold(u8* wram, const SaleKind& k) {
    return (wram_rd16(wram, w_event_word(3)) & k.guest_sold) != 0;
}

// DP $72 at the record of the animal being sold.
void point_at_record(u8* wram, CpuRegs* cpu, const AnimalKind& kind) {
    cpu->a = static_cast<u16>(wram_rd8(wram, kind.slot_place) - kind.slot_base);
    rc_call_long(wram, cpu, SITE_SALE_RECORD, ANIMAL_BANK, kind.record);
}

// The guest buyer comes once: for a grown cow in good health from the second year on, for a
// chicken in autumn. The once-bit is set when he comes.
bool guest_comes(u8* wram, CpuRegs* cpu, const SaleKind& k) {
    const u32 word6 = w_event_word(6);
    if (wram_rd16(wram, word6) & k.guest_came) return false;
    if (k.kind == ANIMAL_KIND_COW) {
        point_at_record(wram, cpu, ANIMAL_KINDS[k.kind]);
        if (interact_record_test(wram, cpu, COW_FLAG_CALF | COW_FLAG_YOUNG) ||
            interact_record_test(wram, cpu, COW_FLAG_CRANKY | COW_FLAG_SICK | COW_FLAG_PREGNANT) ||
            wram_rd8(wram, w_year) == 0)
            return false;
    } else if (wram_rd8(wram, w_season) != 2) {
        return false;
    }
    wram_wr16(wram, word6, static_cast<u16>(wram_rd16(wram, word6) | k.guest_came));
    return true;
}

// The buyer's offer, or why there is none.
void sale_offer(u8* wram, CpuRegs* cpu, const SaleKind& k) {
    u16 msg = 782;
    u8 step = 2;
    if (guest_sold(wram, k)) {
        msg = 1159;
        step = 5;
    } else if (k.kind == ANIMAL_KIND_COW) {
        point_at_record(wram, cpu, ANIMAL_KINDS[k.kind]);
        if (interact_record_test(wram, cpu, COW_FLAG_CALF | COW_FLAG_YOUNG)) {
            msg = 784;
            step = 5;
        } else if (interact_record_test(wram, cpu, COW_FLAG_CRANKY | COW_FLAG_SICK | COW_FLAG_PREGNANT)) {
            msg = 781;
            step = 5;
        }
    }
    interact_show_message(wram, cpu, msg);
    interact_trade_set_step(wram, step);
}

// The guest's extra: the cow sold to him is noted; a chicken's place gets the guest's chicken actor.
void guest_extra(u8* wram, CpuRegs* cpu, const SaleKind& k) {
    if (k.kind == ANIMAL_KIND_COW) {
        wram_wr8(wram, w_tools_owned + 2, static_cast<u8>(wram_rd8(wram, w_tools_owned + 2) | COW_SOLD_TO_GUEST));
        return;
    }
    const u32 record = dp_rd24(wram, cpu, w_src_ptr);
    wram_wr16(wram, w_front_x, rc_read16(wram, (record + CHICKEN_X) & 0xFFFFFF));
    wram_wr16(wram, w_front_y, rc_read16(wram, (record + CHICKEN_Y) & 0xFFFFFF));
    actor_spawn_call(wram, cpu, actor_spawn_at, SITE_GUEST_SPOT, GUEST_CHICKEN_SLOT, 0, GUEST_CHICKEN_SCRIPT);
}

void interact_sale(u8* wram, CpuRegs* cpu, const SaleKind& k) {
    const AnimalKind& kind = ANIMAL_KINDS[k.kind];
    const bool yes = wram_rd8(wram, w_msg_answer) == 0;
    switch (wram_rd8(wram, w_interaction_step)) {
    case 0:
        if (guest_comes(wram, cpu, k)) {
            actor_spawn_call(wram, cpu, actor_spawn, SITE_GUEST_SPAWN, GUEST_SLOT, 0, GUEST_SCRIPT);
            interact_trade_set_step(wram, 7);
        } else {
            interact_sale_start(wram, cpu);
        }
        return;
    case 1:
        if (interact_count_to(wram, cpu, k.frames)) sale_offer(wram, cpu, k);
        return;
    case 2:
        if (interact_message_open(wram, cpu)) return;
        interact_show_message(wram, cpu, yes ? 783 : 777);
        interact_trade_set_step(wram, yes ? 3 : 5);
        return;
    case 3:
        if (interact_message_open(wram, cpu)) return;
        dp_wr24(wram, cpu, w_src_ptr, wram_rd24(wram, w_sale_price));
        rc_call_long(wram, cpu, SITE_SALE_MONEY, STOCK_BANK, item_add_money);
        interact_actor_restart(wram, cpu, BUYER_SLOT, BUYER_LEAVES);
        interact_remove_animal(wram, cpu, kind);
        interact_trade_happiness(wram, cpu, k.happiness);
        return;
    case 4:
        if (!interact_count_to(wram, cpu, SALE_FRAMES)) return;
        wram_wr8(wram, w_interaction_sub, 0);
        if (guest_sold(wram, k)) interact_sale_start(wram, cpu);
        else interact_end(wram, cpu);
        return;
    case 5:
        if (interact_message_open(wram, cpu)) return;
        interact_actor_restart(wram, cpu, BUYER_SLOT, BUYER_LEAVES);
        interact_trade_set_step(wram, 6);
        wram_wr8(wram, w_interaction_sub, 0);
        return;
    case 6:
        if (!interact_count_to(wram, cpu, k.frames)) return;
        interact_end(wram, cpu);
        if (!guest_sold(wram, k)) interact_actor_wander(wram, cpu, kind.slot_place);
        return;
    case 7:
        if (!interact_count_to(wram, cpu, SALE_FRAMES)) return;
        interact_show_message(wram, cpu, k.guest_offer);
        interact_trade_set_step(wram, 8);
        return;
    case 8:
        if (interact_message_open(wram, cpu)) return;
        interact_show_message(wram, cpu, yes ? k.guest_yes : 332);
        interact_trade_set_step(wram, yes ? 9 : 10);
        return;
    case 9:
        if (interact_message_open(wram, cpu)) return;
        interact_actor_restart(wram, cpu, GUEST_SLOT, GUEST_LEAVES);
        interact_remove_animal(wram, cpu, kind);
        guest_extra(wram, cpu, k);
        interact_trade_happiness(wram, cpu, k.happiness);
        wram_wr16(wram, w_event_word(3), static_cast<u16>(wram_rd16(wram, w_event_word(3)) | k.guest_sold));
        return;
    case 10:
        if (interact_message_open(wram, cpu)) return;
        interact_actor_restart(wram, cpu, GUEST_SLOT, GUEST_LEAVES);
        interact_trade_set_step(wram, 11);
        wram_wr8(wram, w_interaction_sub, 0);
        return;
    case 11:
        if (!interact_count_to(wram, cpu, SALE_FRAMES)) return;
        wram_wr8(wram, w_interaction_sub, 0);
        interact_sale_start(wram, cpu);
        return;
    default:
        return;
    }
}

// Asks the frame loop for the name-entry screen for `target`.
void ask_for_name(u8* wram, u8 target) {
    wram_wr8(wram, w_name_target, target);
    wram_wr16(wram, w_state_flags, static_cast<u16>(wram_rd16(wram, w_state_flags) | NAME_ENTRY_ASKED));
}

// The player walks right for 32 frames while the new cow is brought.
bool walk_to_the_cow(u8* wram, CpuRegs* cpu) {
    interact_set_action(wram, cpu, 1, 2);
    return interact_count_to(wram, cpu, 32);
}

}  // namespace

void interact_trade_set_step(u8* wram, u8 step) {
    wram_wr8(wram, w_interaction_step, step);
}

void interact_trade_happiness(u8* wram, CpuRegs* cpu, i16 amount) {
    cpu->a = static_cast<u16>(amount);
    rc_call_long(wram, cpu, SITE_HAPPINESS, STOCK_BANK, item_add_happiness);
}

void interact_animal_dealer(u8* wram, CpuRegs* cpu) {
    switch (wram_rd8(wram, w_interaction_step)) {
    case 0:
        if (!(wram_rd16(wram, w_event_word(7)) & DEALER_HERE)) interact_end(wram, cpu);
        else if (wram_rd16(wram, w_state_flags) & DEALER_CLOSED_DAYS) show_and_end(wram, cpu, 976);
        else {
            interact_show_message(wram, cpu, 773);
            interact_trade_set_step(wram, 1);
        }
        return;
    case 1:
        if (interact_cancel_by_b(wram, cpu) || interact_message_open(wram, cpu)) return;
        dealer_answer(wram, cpu, wram_rd8(wram, w_msg_answer));
        return;
    case 2: {
        if (interact_message_open(wram, cpu)) return;
        const u8 cows = wram_rd8(wram, w_cow_count);
        if (!dealer_can_buy(wram, cpu, wram_rd8(wram, w_chicken_count), static_cast<u16>(cows + 1), COW_PRICE))
            return;
        // Counted once paid for; the cow itself is delivered and named later (interaction 66 and
        // the name-entry exit, which makes its record).
        show_and_end(wram, cpu, 776);
        interact_set_story_flag(wram, cpu, COW_TO_DELIVER | BOUGHT_TODAY);
        wram_wr8(wram, w_cow_count, static_cast<u8>(cows + 1));
        interact_trade_happiness(wram, cpu, 20);
        return;
    }
    case 3: {
        if (interact_message_open(wram, cpu)) return;
        const u8 chickens = wram_rd8(wram, w_chicken_count);
        if (!dealer_can_buy(wram, cpu, static_cast<u16>(chickens + 1), wram_rd8(wram, w_cow_count), CHICKEN_PRICE))
            return;
        show_and_end(wram, cpu, 785);
        cpu->a = CHICKEN_KIND_BOUGHT;
        rc_call_long(wram, cpu, SITE_CHICKEN_ADD, ANIMAL_BANK, animal_add_chicken);
        interact_set_story_flag(wram, cpu, BOUGHT_TODAY);
        wram_wr8(wram, w_chicken_count, static_cast<u8>(chickens + 1));
        interact_trade_happiness(wram, cpu, 10);
        return;
    }
    default:
        return;
    }
}

void interact_name_cow_a(u8* wram, CpuRegs* cpu) {
    switch (wram_rd8(wram, w_interaction_step)) {
    case 0:
        if (walk_to_the_cow(wram, cpu)) interact_trade_set_step(wram, 1);
        return;
    case 1: {
        const bool named_before = (wram_rd8(wram, w_tools_owned + 1) & COW_NAMED_BEFORE) != 0;
        interact_show_message(wram, cpu, named_before || wram_rd8(wram, w_tool_hand) == TOOL_BELL ? 780 : 270);
        interact_trade_set_step(wram, 2);
        return;
    }
    case 2:
        if (interact_message_open(wram, cpu)) return;
        interact_trade_set_step(wram, 3);
        ask_for_name(wram, 1);
        wram_wr8(wram, w_tools_owned + 1, static_cast<u8>(wram_rd8(wram, w_tools_owned + 1) | COW_NAMED_BEFORE));
        return;
    case 3:
        interact_end(wram, cpu);
        return;
    default:
        return;
    }
}

void interact_name_cow_b(u8* wram, CpuRegs* cpu) {
    switch (wram_rd8(wram, w_interaction_step)) {
    case 0:
        if (!interact_count_to(wram, cpu, 8)) return;
        interact_trade_set_step(wram, 1);
        wram_wr8(wram, w_interaction_sub, 0);
        return;
    case 1:
        if (walk_to_the_cow(wram, cpu)) interact_trade_set_step(wram, 2);
        return;
    case 2:
        interact_show_message(wram, cpu, 791);
        interact_trade_set_step(wram, 3);
        return;
    case 3:
        if (interact_message_open(wram, cpu)) return;
        interact_trade_set_step(wram, 4);
        ask_for_name(wram, 2);
        return;
    case 4:
        interact_end(wram, cpu);
        return;
    default:
        return;
    }
}

void interact_cow_sale(u8* wram, CpuRegs* cpu) {
    interact_sale(wram, cpu, COW_SALE);
}

void interact_chicken_sale(u8* wram, CpuRegs* cpu) {
    interact_sale(wram, cpu, CHICKEN_SALE);
}
