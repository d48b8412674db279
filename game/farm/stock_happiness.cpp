// The farm's happiness counter.
#include "game/engine/wram_map.h"
#include "game/farm/stock.h"

void item_add_happiness(u8* wram, CpuRegs* cpu) {
    const u16 amount = cpu->a;
    dp_wr16(wram, cpu, w_scratch, amount);
    const u32 wide = static_cast<u32>(wram_rd16(wram, w_happiness)) + amount;
    const u16 sum = static_cast<u16>(wide);
    if (sum & 0x8000) {
        cpu->a = 1;
        cpu->flag_c = wide > 0xFFFF;
        return;
    }
    // The carry is set to the cap test before the write, so a sum of 1000 stores 999 with carry
    // set.
    cpu->flag_c = sum >= STOCK_CAP;
    wram_wr16(wram, w_happiness, cpu->flag_c ? STOCK_CAP : sum);
    cpu->a = 0;
}
