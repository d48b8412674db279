// Stock counters: the three 16-bit counters with their cap of 999, and money with its cap of
// 999,999.
#include "game/farm/stock.h"

#include "game/engine/wram_map.h"

namespace {

constexpr u32 DP_AMOUNT = w_scratch;  // DP $7E-$7F: the amount given to a 16-bit counter

// A is read as a signed 16-bit amount. For a counter at 5, an amount of -10 (0xFFF6) gives 0xFFFB:
// bit 15 is set, so it is refused with carry 0. For a counter at 20, the same amount gives 65546:
// carry out, sum 10, stored.
void stock_add16(u8* wram, CpuRegs* cpu, u32 counter) {
    const u16 amount = cpu->a;
    dp_wr16(wram, cpu, DP_AMOUNT, amount);
    const u32 wide = static_cast<u32>(wram_rd16(wram, counter)) + amount;
    const u16 sum = static_cast<u16>(wide);
    if (sum & 0x8000) {
        cpu->a = 1;
        cpu->flag_c = wide > 0xFFFF;
        return;
    }
    // 990 + 20 = 1010 is stored as 999 with carry set. On this path the carry reports the cap and
    // no longer the addition's carry.
    const bool capped = sum >= STOCK_CAP;
    wram_wr16(wram, counter, capped ? STOCK_CAP : sum);
    cpu->a = 0;
    cpu->flag_c = capped;
}

}  // namespace

void item_add_lumber(u8* wram, CpuRegs* cpu) {
    stock_add16(wram, cpu, w_lumber);
}

void item_add_fodder(u8* wram, CpuRegs* cpu) {
    stock_add16(wram, cpu, w_fodder);
}

void item_add_happiness(u8* wram, CpuRegs* cpu) {
    stock_add16(wram, cpu, w_happiness);
}

void item_add_money(u8* wram, CpuRegs* cpu) {
    // The amount comes from DP w_src_ptr. The sum is written to w_dst_ptr before the check, so
    // even a refused sum is left there.
    const u32 wide = wram_rd24(wram, w_money) + dp_rd24(wram, cpu, w_src_ptr);
    const u32 sum = wide & 0xFFFFFF;
    dp_wr24(wram, cpu, w_dst_ptr, sum);
    if (sum & 0x800000) {
        cpu->a = 1;
        cpu->flag_c = wide > 0xFFFFFF;
        return;
    }
    const bool capped = sum >= ITEM_MONEY_MAX;
    wram_wr24(wram, w_money, capped ? ITEM_MONEY_MAX : sum);
    cpu->a = 0;
    cpu->flag_c = capped;
}
