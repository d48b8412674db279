// Shop goods: the player lifts them from the shelf and their object asks whether to buy them.
// Declining or lacking the money puts them back on the shelf; buying takes the price and gives the
// goods: seed bags, feed, a tool that goes to its place (a gold tool replacing the plain one), or
// another item that stays in the hands.
#include "game/farm/item.h"
#include "game/farm/player.h"
#include "game/farm/stock.h"
#include "game/flow/modes.h"
#include "game/world/tile_draw.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_OFFER_MONEY = 0x9A57, SITE_OFFER_END = 0x9ABC, SITE_PUT_BACK_DRAW = 0x9AE6;
constexpr u16 SITE_CLOSE_END = 0x9B0A;

// An offer record (ITEM_OFFER_RECORDS, 12 bytes).
constexpr u32 OFFER_RECORD_SIZE = 12;
constexpr u32 OFFER_MSG_QUESTION = 0, OFFER_MSG_BOUGHT = 2, OFFER_MSG_DECLINED = 4, OFFER_MSG_NO_MONEY = 6;
constexpr u32 OFFER_SHELF_TILE = 8, OFFER_AMOUNT = 9;
constexpr u8 OFFER_RECORD_LOW = 8;  // ids 27..29 use records 19..21
constexpr u32 DP_RECORD = w_scratch;  // DP $7E: the record number while it is worked out

constexpr u8 STATE_ANSWER = 1, STATE_NO_MONEY = 2, STATE_BOUGHT = 3;
constexpr u8 BAG_FULL = 255, FEED_BOUGHT = 12;

// What a bought offer gives: the tool whose bit is set, the tool whose bit is cleared (0 none),
// the tool taken out of the hand and the backpack (0 none), and the count that grows: a seed bag
// (0..4 in w_seed_bags order) or the feed (set to 12).
enum GoodsCount : u8 { GOODS_NONE, GOODS_BAG, GOODS_CHICKEN_FEED, GOODS_COW_FEED };
struct OfferGoods {
    u8 tool_set, tool_cleared, tool_emptied;
    GoodsCount count;
    u8 bag;
};
// By id - 68 (73 and 86 turn into items instead and have no row of their own).
constexpr OfferGoods OFFER_GOODS[18] = {
    {12, 0, 12, GOODS_BAG, 0}, {5, 0, 5, GOODS_BAG, 1}, {6, 0, 6, GOODS_BAG, 2},  // 68..70
    {7, 0, 7, GOODS_BAG, 3},   {8, 0, 8, GOODS_BAG, 4}, {0, 0, 0, GOODS_NONE, 0},  // 71..73
    {13, 0, 0, GOODS_NONE, 0}, {14, 0, 0, GOODS_NONE, 0}, {15, 0, 0, GOODS_NONE, 0},  // 74..76
    {17, 1, 1, GOODS_NONE, 0}, {18, 2, 2, GOODS_NONE, 0}, {19, 3, 3, GOODS_NONE, 0},  // 77..79
    {20, 4, 4, GOODS_NONE, 0}, {21, 16, 16, GOODS_NONE, 0}, {9, 0, 0, GOODS_NONE, 0},  // 80..82
    {10, 0, 0, GOODS_NONE, 0}, {25, 0, 0, GOODS_CHICKEN_FEED, 0}, {26, 0, 0, GOODS_COW_FEED, 0},  // 83..85
};

// The items that ids 27, 28, 29, 73 and 86 become in the hands.
struct OfferTurn {
    u8 offer, item;
};
constexpr OfferTurn OFFER_TURNS[5] = {{27, 88}, {28, 89}, {29, 90}, {73, 25}, {86, 6}};

u32 offer_record(u8* wram, CpuRegs* cpu) {
    const u8 id = item_id(wram);
    const u8 n = static_cast<u8>(id >= ITEM_OFFER_FIRST ? id - ITEM_OFFER_FIRST : id - OFFER_RECORD_LOW);
    dp_wr16(wram, cpu, DP_RECORD, n);
    return ITEM_OFFER_RECORDS + OFFER_RECORD_SIZE * n;
}

u16 offer_word(u8* wram, CpuRegs* cpu, u32 field) {
    return rc_read16(wram, offer_record(wram, cpu) + field);
}

bool stays_in_hands(u8 id) {
    for (const OfferTurn& t : OFFER_TURNS)
        if (t.offer == id) return true;
    return false;
}

// Tool t's bit in w_tools_owned: bit t - 1 counted from bit 0 of $7F:1F00.
void tool_bit(u8* wram, u8 tool, bool set) {
    const u32 at = w_tools_owned + (tool - 1u) / 8;
    const u8 bit = static_cast<u8>(1u << ((tool - 1u) % 8));
    wram_wr8(wram, at, set ? static_cast<u8>(wram_rd8(wram, at) | bit) : static_cast<u8>(wram_rd8(wram, at) & ~bit));
}

void give_goods(u8* wram, const OfferGoods& g) {
    if (g.tool_set != 0) tool_bit(wram, g.tool_set, true);
    if (g.tool_cleared != 0) tool_bit(wram, g.tool_cleared, false);
    if (g.tool_emptied != 0) {
        if (wram_rd8(wram, w_tool_hand) == g.tool_emptied) wram_wr8(wram, w_tool_hand, 0);
        if (wram_rd8(wram, w_tool_bag) == g.tool_emptied) wram_wr8(wram, w_tool_bag, 0);
    }
    switch (g.count) {
    case GOODS_BAG: {
        const u32 bag = w_seed_bags + g.bag;
        if (wram_rd8(wram, bag) != BAG_FULL) wram_wr8(wram, bag, static_cast<u8>(wram_rd8(wram, bag) + 1));
        break;
    }
    case GOODS_CHICKEN_FEED: wram_wr8(wram, w_chicken_feed, FEED_BOUGHT); break;
    case GOODS_COW_FEED: wram_wr8(wram, w_cow_feed, FEED_BOUGHT); break;
    case GOODS_NONE: break;
    }
}

}  // namespace

void item_offer_flow(u8* wram, CpuRegs* cpu) {
    switch (item_state(wram)) {
    case ITEM_STATE_NEW: item_offer_open(wram, cpu); break;
    case STATE_ANSWER: item_offer_answer(wram, cpu); break;
    case STATE_NO_MONEY: item_offer_wait_put_back(wram, cpu); break;
    case STATE_BOUGHT: item_offer_close(wram, cpu); break;
    default: break;
    }
    const u8 state = item_state(wram);
    cpu->flag_c = state == ITEM_STATE_TAKEN;
    cpu->a = state;
}

void item_accept_offer(u8* wram, CpuRegs* cpu) {
    item_offer_flow(wram, cpu);
    const u8 id = item_id(wram);
    if (!cpu->flag_c || id < ITEM_OFFER_FIRST || id - ITEM_OFFER_FIRST >= 18) return;
    give_goods(wram, OFFER_GOODS[id - ITEM_OFFER_FIRST]);
}

void item_offer_to_carried(u8* wram, CpuRegs* cpu) {
    item_offer_flow(wram, cpu);
    if (!cpu->flag_c) return;
    for (const OfferTurn& t : OFFER_TURNS)
        if (t.offer == item_id(wram)) {
            item_set_state(wram, ITEM_STATE_NEW);
            wram_wr8(wram, HELD_ITEM, t.item);
            wram_wr8(wram, w_item_carried, t.item);
            return;
        }
}

void item_offer_open(u8* wram, CpuRegs* cpu) {
    item_message(wram, cpu, offer_word(wram, cpu, OFFER_MSG_QUESTION));
    item_set_state(wram, STATE_ANSWER);
}

void item_offer_answer(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_mode) == MODE_MESSAGE) return;
    if (wram_rd8(wram, w_msg_answer) != 0) {
        item_message(wram, cpu, offer_word(wram, cpu, OFFER_MSG_DECLINED));
        item_offer_put_back(wram, cpu);
        return;
    }
    const u32 record = offer_record(wram, cpu);
    dp_wr8(wram, cpu, w_src_ptr, rc_read8(wram, record + OFFER_AMOUNT));
    dp_wr16(wram, cpu, w_src_ptr + 1, rc_read16(wram, record + OFFER_AMOUNT + 1));
    rc_call_long(wram, cpu, SITE_OFFER_MONEY, STOCK_BANK, item_add_money);
    const bool refused = cpu->a != 0;
    item_message(wram, cpu, offer_word(wram, cpu, refused ? OFFER_MSG_NO_MONEY : OFFER_MSG_BOUGHT));
    item_set_state(wram, refused ? STATE_NO_MONEY : STATE_BOUGHT);
}

void item_offer_wait_put_back(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_mode) == MODE_MESSAGE) return;
    item_offer_put_back(wram, cpu);
}

void item_offer_put_back(u8* wram, CpuRegs* cpu) {
    item_release_sprite(wram, cpu);
    item_reset_player_action(wram, cpu);
    rc_call_long(wram, cpu, SITE_OFFER_END, ITEM_BANK, item_end_interaction);
    wram_wr8(wram, w_item_carried, 0);
    item_front_position(wram, cpu, 1, 6);
    cpu->a = rc_read8(wram, offer_record(wram, cpu) + OFFER_SHELF_TILE);
    cpu->x = wram_rd16(wram, w_front_x);
    cpu->y = wram_rd16(wram, w_front_y);
    rc_call_long(wram, cpu, SITE_PUT_BACK_DRAW, TILE_DRAW_BANK, tile_draw);
}

void item_offer_close(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_mode) == MODE_MESSAGE) return;
    if (!stays_in_hands(item_id(wram))) {
        item_release_sprite(wram, cpu);
        item_reset_player_action(wram, cpu);
        rc_call_long(wram, cpu, SITE_CLOSE_END, ITEM_BANK, item_end_interaction);
        wram_wr8(wram, w_item_carried, 0);
    }
    item_set_state(wram, ITEM_STATE_TAKEN);
}
