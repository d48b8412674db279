// The interaction handlers of the animal trade, the new cows, the farm's visitors and the paid
// services (entries of INTERACT_HANDLER_TABLE; each runs one step per frame, interact.h).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

// 46: buying a cow (500) or a chicken (100), or asking to sell one.
void interact_animal_dealer(u8* wram, CpuRegs* cpu);
// 66: the bought cow arrives and the player names it (name-entry target 1).
void interact_name_cow_a(u8* wram, CpuRegs* cpu);
// 69: the newborn calf is named (name-entry target 2).
void interact_name_cow_b(u8* wram, CpuRegs* cpu);
// 67, 68: the cow or chicken brought to the sale spot is sold to the buyer, or once to a guest.
void interact_cow_sale(u8* wram, CpuRegs* cpu);
void interact_chicken_sale(u8* wram, CpuRegs* cpu);
// 70: a visitor whose words depend on today's shipping.
void interact_shipping_visit(u8* wram, CpuRegs* cpu);
// 71: a building ordered for lumber and money; 72: the building is finished.
void interact_build_offer(u8* wram, CpuRegs* cpu);
void interact_build_done(u8* wram, CpuRegs* cpu);
// 73: a visitor when the second pet has grown.
void interact_pet_stage_visit(u8* wram, CpuRegs* cpu);
// 81, 82: a paid service: price, a pose for 100 frames and the farm's happiness.
void interact_paid_service(u8* wram, CpuRegs* cpu);
void interact_paid_service_alt(u8* wram, CpuRegs* cpu);

// Steps these handlers share: w_interaction_step = step; item_add_happiness with `amount`.
void interact_trade_set_step(u8* wram, u8 step);
void interact_trade_happiness(u8* wram, CpuRegs* cpu, i16 amount);
