// Stock counters.
#include "game/engine/wram_map.h"
#include "game/farm/stock.h"

void item_add_money(u8* wram, CpuRegs* cpu) {
    const u32 sum = (wram_rd24(wram, w_money) + dp_rd24(wram, cpu, w_src_ptr)) & 0xFFFFFF;
    dp_wr24(wram, cpu, w_dst_ptr, sum);
    if (sum & 0x800000) {
        cpu->a = 1;
        return;
    }
    wram_wr24(wram, w_money, sum > ITEM_MONEY_MAX ? ITEM_MONEY_MAX : sum);
    cpu->a = 0;
}
