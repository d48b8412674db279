// The farm's visitors (the shipping visitor, the builder's order and its end, the visitor of the
// grown pet) and the paid services.
#include "game/farm/stock.h"
#include "game/world/actor.h"
#include "game/world/interact.h"
#include "game/world/interact_trade.h"

namespace {

// These are only the site arguments given to the spawn and rc_call_long helpers.
constexpr u16 SITE_VISIT_SPAWN = 0xF5B1, SITE_BUILD_LUMBER = 0xF63C;

// Frame counts for interact_count_to: the visit's wait, the builder's arrival, and the leaving
// that ends each visit.
constexpr u8 VISIT_FRAMES = 66, ARRIVAL_FRAMES = 32, LEAVING_FRAMES = 198;

// A w_build_lumber of exactly 250 marks the first order. Any other value is a later order, which
// needs 500 lumber and 1000 money instead of 250 and 500.
constexpr u16 FIRST_ORDER_LUMBER = 250, LATER_ORDER_LUMBER = 500;
// Set by an order made in the first year's first two seasons. interact_build_done reads it to
// decide whether to show message 604.
constexpr u16 EARLY_ORDER = 0x0004;         // w_event_flags word 11 ($7F:1F70) bit 2
constexpr u16 BUILDING_UNDER_WAY = 0x0080;  // w_event_flags word 6 ($7F:1F66) bit 7
constexpr u16 BUILT_WELL = 0x0080;          // w_event_flags word 5 ($7F:1F64) bit 7
constexpr u16 EARLY_BUILDING_SEEN = 0x4000; // w_event_flags word 10 ($7F:1F6E) bit 14
constexpr u16 BUILDER_SLOT = 9, HELPER_SLOT = 10;

// Every visitor spawned here uses actor_spawn_from_script with the same site and a 0 third
// argument; only the slot and script differ.
void spawn_here(u8* wram, CpuRegs* cpu, u16 slot, u16 script) {
    actor_spawn_call(wram, cpu, actor_spawn_from_script, SITE_VISIT_SPAWN, slot, 0, script);
}

// Only ORs bits in; nothing in this file clears an event bit.
void set_event(u8* wram, u32 word, u16 bits) {
    wram_wr16(wram, w_event_word(word), static_cast<u16>(wram_rd16(wram, w_event_word(word)) | bits));
}

// True if any one of `bits` is set, not only when all of them are.
bool event_set(const u8* wram, u32 word, u16 bits) {
    return (wram_rd16(wram, w_event_word(word)) & bits) != 0;
}

// Once the window has closed, the visitor in `slot` leaves by `script`; step 2 then waits.
void visitor_leaves(u8* wram, CpuRegs* cpu, u16 slot, u16 script) {
    // Called on each frame of step 1. The spawn runs only once, because the step moves to 2 in the
    // same call.
    if (interact_message_open(wram, cpu)) return;
    spawn_here(wram, cpu, slot, script);
    interact_trade_set_step(wram, 2);
}

// The visitor's leaving takes 198 frames before the interaction ends.
void end_after_leaving(u8* wram, CpuRegs* cpu) {
    if (interact_count_to(wram, cpu, LEAVING_FRAMES)) interact_end(wram, cpu);
}

// The builder and the helper get their own leave scripts, 56 and 57, and both start in the same
// frame.
void builders_leave(u8* wram, CpuRegs* cpu) {
    spawn_here(wram, cpu, BUILDER_SLOT, 56);
    spawn_here(wram, cpu, HELPER_SLOT, 57);
}

// A paid service: {offer message, price, pose, farm happiness}.
struct PaidService {
    // price is positive here; it is paid as 0x10000 - price, so a price of 20 is passed as 0xFFEC.
    u16 offer, price, pose;
    i16 happiness;
};

// Step 0 shows the offer, and step 1 reads the answer. A no shows 589; a failed payment shows 531;
// either goes to step 3, which ends once the window closes. A yes with the money paid shows 588,
// and step 2 then sets the pose and happiness. Step 4 holds the pose for 100 counted frames before
// ending.
void interact_paid_service_body(u8* wram, CpuRegs* cpu, const PaidService& s) {
    switch (wram_rd8(wram, w_interaction_step)) {
    case 0:
        interact_show_message(wram, cpu, s.offer);
        interact_trade_set_step(wram, 1);
        return;
    case 1:
        if (interact_message_open(wram, cpu)) return;
        if (wram_rd8(wram, w_msg_answer) != 0) {
            interact_show_message(wram, cpu, 589);
            interact_trade_set_step(wram, 3);
        } else if (interact_pay(wram, cpu, static_cast<u16>(0x10000 - s.price))) {
            interact_show_message(wram, cpu, 588);
            interact_trade_set_step(wram, 2);
        } else {
            interact_show_message(wram, cpu, 531);
            interact_trade_set_step(wram, 3);
        }
        return;
    case 2:
        if (interact_message_open(wram, cpu)) return;
        interact_set_pose(wram, cpu, s.pose);
        interact_trade_happiness(wram, cpu, s.happiness);
        // Cleared so that step 4's count starts from zero.
        wram_wr8(wram, w_interaction_sub, 0);
        interact_trade_set_step(wram, 4);
        return;
    case 3:
        if (interact_message_open(wram, cpu)) return;
        interact_end(wram, cpu);
        return;
    case 4:
        if (!interact_count_to(wram, cpu, 100)) return;
        interact_end(wram, cpu);
        // The player action is zeroed after the interaction ends, releasing the pose set in step
        // 2.
        dp_wr16(wram, cpu, w_player_action, 0);
        return;
    default:
        return;
    }
}

}  // namespace

// Spawns actor slot 6 with script 38 and waits 66 frames. The message depends on whether anything
// was shipped today. The same actor is then restarted with script 39, and the interaction ends
// after another 66 frames.
void interact_shipping_visit(u8* wram, CpuRegs* cpu) {
    switch (wram_rd8(wram, w_interaction_step)) {
    case 0:
        actor_spawn_call(wram, cpu, actor_spawn, SITE_VISIT_SPAWN, 6, 0, 38);
        interact_trade_set_step(wram, 1);
        return;
    case 1:
        if (!interact_count_to(wram, cpu, VISIT_FRAMES)) return;
        // w_shipped_today is read as a 24-bit value; any nonzero amount gives 794.
        interact_show_message(wram, cpu, wram_rd24(wram, w_shipped_today) != 0 ? 794 : 795);
        interact_trade_set_step(wram, 2);
        return;
    case 2:
        if (interact_message_open(wram, cpu)) return;
        interact_actor_restart(wram, cpu, 6, 39);
        interact_trade_set_step(wram, 3);
        wram_wr8(wram, w_interaction_sub, 0);
        return;
    case 3:
        if (interact_count_to(wram, cpu, VISIT_FRAMES)) interact_end(wram, cpu);
        return;
    default:
        return;
    }
}

void interact_build_offer(u8* wram, CpuRegs* cpu) {
    // Read on every call, so each step sees the order's current cost.
    const u16 lumber_cost = wram_rd16(wram, w_build_lumber);
    const bool first_order = lumber_cost == FIRST_ORDER_LUMBER;
    switch (wram_rd8(wram, w_interaction_step)) {
    case 0:
        if (!interact_count_to(wram, cpu, ARRIVAL_FRAMES)) return;
        // Only in year 0 and season 0 or 1 is the order marked early.
        if (wram_rd8(wram, w_year) == 0 && wram_rd8(wram, w_season) <= 1) set_event(wram, 11, EARLY_ORDER);
        wram_wr8(wram, w_interaction_sub, 0);
        // A later order with 400 lumber fails the 500 check: message 311 is shown, and step 1
        // sends the builder away.
        if (wram_rd16(wram, w_lumber) >= (first_order ? FIRST_ORDER_LUMBER : LATER_ORDER_LUMBER)) {
            interact_show_message(wram, cpu, first_order ? 308 : 315);
            interact_trade_set_step(wram, 3);
        } else {
            interact_show_message(wram, cpu, 311);
            interact_trade_set_step(wram, 1);
        }
        return;
    case 1:
        visitor_leaves(wram, cpu, BUILDER_SLOT, 45);
        return;
    case 2:
        end_after_leaving(wram, cpu);
        return;
    case 3:
        if (interact_message_open(wram, cpu)) return;
        interact_trade_set_step(wram, 1);
        // The step is set to 1 before the answer is tested, so a decline, a payment and a shortage
        // all end with the builder leaving.
        if (wram_rd8(wram, w_msg_answer) != 0) {
            interact_show_message(wram, cpu, 310);
        } else if (interact_pay(wram, cpu, static_cast<u16>(0x10000 - (first_order ? 500 : 1000)))) {
            // The lumber taken is the order's own cost, whatever the offer asked to have.
            cpu->a = static_cast<u16>(-lumber_cost);
            rc_call_long(wram, cpu, SITE_BUILD_LUMBER, STOCK_BANK, item_add_lumber);
            interact_show_message(wram, cpu, 309);
            // The day counter restarts at 0 when the building gets under way.
            wram_wr8(wram, w_story_step_days, 0);
            set_event(wram, 6, BUILDING_UNDER_WAY);
        } else {
            interact_show_message(wram, cpu, 772);
        }
        return;
    default:
        return;
    }
}

void interact_build_done(u8* wram, CpuRegs* cpu) {
    const bool built_well = event_set(wram, 5, BUILT_WELL);
    switch (wram_rd8(wram, w_interaction_step)) {
    case 0:
        if (!interact_count_to(wram, cpu, ARRIVAL_FRAMES)) return;
        wram_wr8(wram, w_interaction_sub, 0);
        // A well-built result gives 100 happiness and message 320; otherwise the player gets 50
        // and message 317.
        interact_trade_happiness(wram, cpu, built_well ? 100 : 50);
        interact_show_message(wram, cpu, built_well ? 320 : 317);
        interact_trade_set_step(wram, 1);
        return;
    case 1:
        if (interact_message_open(wram, cpu)) return;
        // Only a building that was not built well, from an early order, adds message 604 and sets
        // EARLY_BUILDING_SEEN before the builders leave.
        if (!built_well && event_set(wram, 11, EARLY_ORDER)) {
            set_event(wram, 10, EARLY_BUILDING_SEEN);
            interact_show_message(wram, cpu, 604);
            interact_trade_set_step(wram, 3);
        } else {
            builders_leave(wram, cpu);
            interact_trade_set_step(wram, 2);
        }
        return;
    case 2:
        end_after_leaving(wram, cpu);
        return;
    case 3:
        if (interact_message_open(wram, cpu)) return;
        builders_leave(wram, cpu);
        interact_trade_set_step(wram, 2);
        return;
    default:
        return;
    }
}

// Waits 32 frames and shows message 768. The visitor in slot 11 then leaves with script 30, and
// the interaction ends after 198 more frames.
void interact_pet_stage_visit(u8* wram, CpuRegs* cpu) {
    switch (wram_rd8(wram, w_interaction_step)) {
    case 0:
        if (!interact_count_to(wram, cpu, ARRIVAL_FRAMES)) return;
        wram_wr8(wram, w_interaction_sub, 0);
        interact_show_message(wram, cpu, 768);
        interact_trade_set_step(wram, 1);
        return;
    case 1:
        visitor_leaves(wram, cpu, 11, 30);
        return;
    case 2:
        end_after_leaving(wram, cpu);
        return;
    default:
        return;
    }
}

void interact_paid_service(u8* wram, CpuRegs* cpu) {
    // Offer 587, price 20, pose 48 and +1 happiness; the other service uses 586, 30, 251 and +3.
    interact_paid_service_body(wram, cpu, {587, 20, 48, 1});
}

void interact_paid_service_alt(u8* wram, CpuRegs* cpu) {
    interact_paid_service_body(wram, cpu, {586, 30, 251, 3});
}
