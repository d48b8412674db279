// The steps that the interaction handlers are built from: progress, the windows, the player's pose
// and action, story flags, money, the pasture, and the actors the interactions start.
#include "game/engine/sprite.h"
#include "game/farm/stock.h"
#include "game/flow/flow.h"
#include "game/flow/modes.h"
#include "game/flow/text.h"
#include "game/world/actor.h"
#include "game/world/interact.h"
#include "machine/bus.h"

namespace {

// Holds the shared steps the interaction handlers are built from. Most of them read or write the
// InteractionState bytes, the player's flags and action words, or w_mode. The rest pass values to
// routines in other banks through A, X, Y or the 24-bit DP pointer w_src_ptr, and each such call
// gives rc_call_long its own SITE_ constant. interact_end clears only bit 6, so the handler stops
// being called while its number, step and counter stay as they were.
constexpr u16 SITE_POSE_SPRITE = 0xF1C3, SITE_PAY_MONEY = 0xF1E9, SITE_MESSAGE_OPEN = 0xF19D;
constexpr u16 SITE_RESTART_FREE = 0xF20B, SITE_RESTART_SPAWN = 0xF214, SITE_SALE_SPAWN = 0xF22A;
constexpr u16 SITE_CANCEL_END = 0xF2E6;

constexpr u16 PLAYER_WAIT = 25;
constexpr u16 PLAYER_ACTION_SET = 0x0080;   // w_player_flags bit 7
constexpr u16 SALE_BUYER_SLOT = 7, SALE_BUYER_SCRIPT = 33;

}  // namespace

void interact_end(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) & ~INTERACT_RUNNING));
}

void interact_next_step(u8* wram, CpuRegs*) {
    wram_wr8(wram, w_interaction_step, static_cast<u8>(wram_rd8(wram, w_interaction_step) + 1));
}

// The counter is 8 bits and is never reset here. From 0, a count to 32 returns true on the 32nd
// call. A handler that counts again must zero w_interaction_sub first, or the count passes n and
// matches again only after it wraps at 256.
bool interact_count_to(u8* wram, CpuRegs*, u8 n) {
    const u8 sub = static_cast<u8>(wram_rd8(wram, w_interaction_sub) + 1);
    wram_wr8(wram, w_interaction_sub, sub);
    return sub == n;
}

bool interact_message_open(u8* wram, CpuRegs*) {
    return wram_rd8(wram, w_mode) == MODE_MESSAGE;
}

// w_mode is set before the window opens, so interact_message_open is true from this call on. The
// message number goes to text_message_open in X.
void interact_show_message(u8* wram, CpuRegs* cpu, u16 msg) {
    wram_wr8(wram, w_mode, MODE_MESSAGE);
    wram_wr8(wram, w_msg_window_pos, 0);
    cpu->x = msg;
    rc_call_long(wram, cpu, SITE_MESSAGE_OPEN, TEXT_BANK, text_message_open);
}

// The step moves here, so the handler's next call runs its list step.
void interact_open_list(u8* wram, CpuRegs* cpu) {
    wram_wr16(wram, w_bg2_scroll_y, 0);
    wram_wr8(wram, w_mode, MODE_LIST);
    wram_wr8(wram, w_msg_flags, static_cast<u8>(wram_rd8(wram, w_msg_flags) | TEXT_LIST_BLINK));
    interact_next_step(wram, cpu);
    wram_wr8(wram, w_blink_timer, 0);
}

// Action 25 is written before spr_player_update, so the pose shows in this same call.
void interact_set_pose(u8* wram, CpuRegs* cpu, u16 anim) {
    dp_wr16(wram, cpu, w_player_action, PLAYER_WAIT);
    wram_wr16(wram, w_player_anim, anim);
    rc_call_long(wram, cpu, SITE_POSE_SPRITE, SPR_BANK, spr_player_update);
}

// The facing goes both to w_player_facing and to w_player_dir.
void interact_set_action(u8* wram, CpuRegs* cpu, u16 action, u16 facing) {
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) | PLAYER_ACTION_SET));
    dp_wr16(wram, cpu, w_player_action, action);
    dp_wr16(wram, cpu, w_player_facing, facing);
    wram_wr16(wram, w_player_dir, facing);
}

void interact_set_story_flag(u8* wram, CpuRegs*, u16 mask) {
    const u32 word0 = w_event_word(0);
    wram_wr16(wram, word0, static_cast<u16>(wram_rd16(wram, word0) | mask));
}

// A price of 500 comes in as 0xFE0C. With the 0xFF high byte it becomes the 24-bit 0xFFFE0C, which
// is minus 500, and item_add_money returning A = 0 means it was paid.
bool interact_pay(u8* wram, CpuRegs* cpu, u16 negative_price) {
    dp_wr16(wram, cpu, w_src_ptr, negative_price);
    dp_wr8(wram, cpu, w_src_ptr + 2, 0xFF);
    rc_call_long(wram, cpu, SITE_PAY_MONEY, STOCK_BANK, item_add_money);
    return cpu->a == 0;
}

// With a = 3 and b = 2, DP w_scratch + 2 gets 32 and w_scratch gets 80, and the result is true
// when w_grass_sown is at least 80. If a + b is 4096 or more, the 16-bit product wraps.
bool interact_pasture_check(u8* wram, CpuRegs* cpu, u16 a, u16 b) {
    const u16 need = static_cast<u16>(16 * (a + b));
    dp_wr16(wram, cpu, w_scratch + 2, static_cast<u16>(16 * b));
    dp_wr16(wram, cpu, w_scratch, need);
    return wram_rd16(wram, w_grass_sown) >= need;
}

// The slot is freed before the spawn, so the new script starts in an empty slot.
void interact_actor_restart(u8* wram, CpuRegs* cpu, u16 slot, u16 script) {
    cpu->a = slot;
    rc_call_long(wram, cpu, SITE_RESTART_FREE, ACTOR_BANK, actor_free);
    actor_spawn_call(wram, cpu, actor_spawn, SITE_RESTART_SPAWN, slot, 0, script);
}

// The step becomes 1 whether or not the spawn took the slot.
void interact_sale_start(u8* wram, CpuRegs* cpu) {
    actor_spawn_call(wram, cpu, actor_spawn, SITE_SALE_SPAWN, SALE_BUYER_SLOT, 0, SALE_BUYER_SCRIPT);
    wram_wr8(wram, w_interaction_step, 1);
}

// Carry set from actor_select_slot means no actor was selected, and then no flags change.
void interact_actor_wander(u8* wram, CpuRegs* cpu, u32 slot_place) {
    cpu->a = wram_rd8(wram, slot_place);
    actor_select_slot(wram, cpu);
    if (cpu->flag_c) return;
    actor_or8(wram, cpu, ACTOR_FLAGS, ACTOR_WANDERS | ACTOR_MOTION | ACTOR_TILE_PROBE);
}

bool interact_record_test(u8* wram, CpuRegs* cpu, u8 mask) {
    cpu->y = 0;
    return (rc_read8(wram, dp_rd24(wram, cpu, w_src_ptr)) & mask) != 0;
}

// Clearing JOY_A from w_joy1_pressed means any code that reads it later in this frame sees no A
// press.
bool interact_cancel_by_b(u8* wram, CpuRegs* cpu) {
    if (!(wram_rd16(wram, w_joy1_held) & JOY_B)) return false;
    rc_call_long(wram, cpu, SITE_CANCEL_END, TEXT_BANK, text_message_end);
    wram_wr8(wram, w_mode, MODE_FIELD);
    wram_wr16(wram, w_joy1_pressed, static_cast<u16>(wram_rd16(wram, w_joy1_pressed) & ~JOY_A));
    interact_end(wram, cpu);
    return true;
}
