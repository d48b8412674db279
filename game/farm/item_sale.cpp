// Selling at the sale spot: the sale question from the item's sale record, and the answer: sold for
// the record's price, or taken back into the hands.
#include "game/farm/item.h"
#include "game/farm/player.h"
#include "game/farm/stock.h"
#include "game/flow/modes.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_SALE_MONEY = 0x9031;
constexpr u16 MSG_NOT_SOLD = 771, MSG_SOLD = 762;
constexpr u16 MSG_SALE_COMES_BACK = 787;  // the sale question of an item that always comes back

}  // namespace

void item_state_message(u8* wram, CpuRegs* cpu) {
    item_message(wram, cpu, item_sale_message(wram));
    item_set_state(wram, ITEM_STATE_ANSWER);
}

void item_state_answer(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_mode) == MODE_MESSAGE) return;
    if (wram_rd8(wram, w_msg_answer) != 0) {
        item_message(wram, cpu, MSG_NOT_SOLD);
        item_take_back(wram, cpu);
        return;
    }
    if (item_sale_message(wram) == MSG_SALE_COMES_BACK) {
        item_take_back(wram, cpu);
        return;
    }
    item_message(wram, cpu, MSG_SOLD);
    item_release_and_end(wram, cpu);
    dp_wr8(wram, cpu, w_src_ptr, rc_read8(wram, ITEM_SALE_RECORDS + 3u * item_id(wram) + 2));
    dp_wr16(wram, cpu, w_src_ptr + 1, 0);
    rc_call_long(wram, cpu, SITE_SALE_MONEY, STOCK_BANK, item_add_money);
    wram_wr8(wram, w_item_carried, 0);
}

void item_take_back(u8* wram, CpuRegs* cpu) {
    item_graphics(wram, cpu, ITEM_GFX_CARRIED);
    wram_wr16(wram, HELD_X, wram_rd16(wram, w_player_screen_x));
    wram_wr16(wram, HELD_Y, wram_rd16(wram, w_player_screen_y));
    item_set_state(wram, ITEM_STATE_CARRY);
    player_set_flags(wram, cpu, PLAYER_FLAG_HOLDING);
}
