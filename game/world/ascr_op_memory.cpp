// Script instructions that write the game's memory: the script flag word, bits of any word, stores
// of each width, the counters held within their limits, the money, and the script's variable.
#include "game/engine/rng.h"
#include "game/farm/stock.h"
#include "game/world/actor.h"

namespace {

constexpr u16 SITE_RANDOM = 0xC0B2, SITE_ADD_MONEY = 0xC4E1;
constexpr u16 COUNTER_MAX = 999;

// A store instruction's `a` operand: into DP $72-$74, past it.
void ascr_take_target(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_take_addr(wram, cpu);
}

}  // namespace

void ascr_op_flag_set(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    const u16 mask = ascr_take_mask(wram, cpu, ASCR_MASKS_SET);
    wram_wr16(wram, w_script_flags, static_cast<u16>(wram_rd16(wram, w_script_flags) | mask));
}

void ascr_op_bit_set(u8* wram, CpuRegs* cpu) {
    ascr_take_target(wram, cpu);
    const u16 mask = ascr_take_mask(wram, cpu, ASCR_MASKS_SET);
    ascr_at72_write16(wram, cpu, static_cast<u16>(ascr_at72_read16(wram, cpu) | mask));
}

void ascr_op_bit_clear(u8* wram, CpuRegs* cpu) {
    ascr_take_target(wram, cpu);
    const u16 mask = ascr_take_mask(wram, cpu, ASCR_MASKS_CLEAR);
    ascr_at72_write16(wram, cpu, static_cast<u16>(ascr_at72_read16(wram, cpu) & mask));
}

void ascr_op_store_byte(u8* wram, CpuRegs* cpu) {
    ascr_take_target(wram, cpu);
    ascr_at72_write8(wram, cpu, ascr_take_byte(wram, cpu));
}

void ascr_op_store_word(u8* wram, CpuRegs* cpu) {
    ascr_take_target(wram, cpu);
    ascr_at72_write16(wram, cpu, ascr_take_word(wram, cpu));
}

void ascr_op_store_long(u8* wram, CpuRegs* cpu) {
    ascr_take_target(wram, cpu);
    ascr_at72_write24(wram, cpu, ascr_take_long(wram, cpu));
}

// The sum is formed in 16 bits: below 0 stores 0, above 254 stores 255.
void ascr_op_add_byte(u8* wram, CpuRegs* cpu) {
    ascr_take_target(wram, cpu);
    const i8 delta = static_cast<i8>(ascr_take_byte(wram, cpu));
    const u16 sum = static_cast<u16>(ascr_at72_read8(wram, cpu) + delta);
    ascr_at72_write8(wram, cpu, sum & 0x8000 ? 0 : sum > 254 ? 255 : static_cast<u8>(sum));
}

// The wrapped 16-bit sum is stored, then replaced by 0 when it has bit 15 set and by 999 when it is
// above 998: a word that already holds 32,768 or more becomes 0.
void ascr_op_add_word(u8* wram, CpuRegs* cpu) {
    ascr_take_target(wram, cpu);
    const u16 sum = static_cast<u16>(ascr_at72_read16(wram, cpu) + ascr_take_word(wram, cpu));
    ascr_at72_write16(wram, cpu, sum);
    if (sum & 0x8000) ascr_at72_write16(wram, cpu, 0);
    else if (sum > COUNTER_MAX - 1) ascr_at72_write16(wram, cpu, COUNTER_MAX);
}

// item_add_money with the 24-bit amount; a sum below 0 empties the purse.
void ascr_op_add_money(u8* wram, CpuRegs* cpu) {
    ascr_skip(wram, cpu, 4);
    ascr_fetch_addr24(wram, cpu);
    rc_call_long(wram, cpu, SITE_ADD_MONEY, STOCK_BANK, item_add_money);
    if (cpu->a != 0) wram_wr24(wram, w_money, 0);
}

void ascr_op_random(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    cpu->a = ascr_take_byte(wram, cpu);
    rc_call_long(wram, cpu, SITE_RANDOM, RNG_RANGE_BANK, rng_range);
    actor_wr8(wram, cpu, ACTOR_VAR, static_cast<u8>(cpu->a));
}
