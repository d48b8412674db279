// The timed action states: the jump, lifting and putting down, eating, tool use, the tired pose, the
// Select message, calling the pets, mounting and dismounting, waiting, putting an animal down and
// swapping the tools. Each shows its pose and, when the animation has played out, ends as its row
// says; then the action tail.
#include "game/engine/sprite.h"
#include "game/farm/player.h"
#include "game/farm/stock.h"
#include "game/farm/tool.h"
#include "game/flow/flow.h"
#include "game/flow/modes.h"
#include "game/flow/text.h"
#include "game/world/actor.h"
#include "machine/rc.h"

namespace {

// Drives the player's timed action states, with one handler per state called each frame. Most
// handlers set up their pose and sound once, when player_begin_act reports the first frame, then
// ask player_show_pose whether the animation has played out. On that frame they switch the action,
// usually back to PLAYER_ACT_STAND, and apply the state's outcome: flags, event bits, stats, a
// spawned actor or a tool swap. The jump, mount and dismount states also step the player through
// player_move every frame. Every handler except the wait ends in player_action_tail.
constexpr u16 SITE_JUMP_EFFECT = 0xB1A8, SITE_JUMP_MOVE = 0xB1D6, SITE_JUMP_SPRITE = 0xB1D9;
constexpr u16 SITE_LIFT = 0xB21C, SITE_HOLD_SPRITE = 0xB21F, SITE_PUT_SPRITE = 0xB262;
constexpr u16 SITE_EAT_SPRITE = 0xB29A, SITE_EAT_HAPPINESS = 0xB2D5;
constexpr u16 SITE_TOOL_SPRITE = 0xB33A, SITE_TOOL_EFFECT = 0xB343, SITE_TOOL_SOUND = 0xB357;
constexpr u16 SITE_TIRED_SPRITE = 0xB371, SITE_SELECT_MESSAGE = 0xB3F4, SITE_SELECT_SPRITE = 0xB3F7;
constexpr u16 SITE_PET_B_SPRITE = 0xB41A, SITE_PET_A_SPRITE = 0xB43E, SITE_PET_DOWN_SPRITE = 0xB463;
constexpr u16 SITE_PET_DOWN_SPAWN = 0xB48B, SITE_MOUNT_MOVE = 0xB4BC, SITE_MOUNT_SPRITE = 0xB4BF;
constexpr u16 SITE_DISMOUNT_MOVE = 0xB4F1, SITE_DISMOUNT_SPRITE = 0xB4F4, SITE_ANIMAL_SPRITE = 0xB52A;
constexpr u16 SITE_ANIMAL_SPAWN = 0xB553, SITE_SWAP_SPRITE = 0xB59C, SITE_SWAP_SOUND = 0xB5B8;

constexpr u16 EFFECT_JUMP = 6, EFFECT_PUT_DOWN = 7;
constexpr u16 POSE_JUMP = 12, POSE_LIFT = 16, POSE_PUT_DOWN = 28, POSE_EAT = 51, POSE_TOOL_CARD = 144;
constexpr u16 POSE_CALL_PET = 188, POSE_PET_DOWN = 216, POSE_MOUNT = 220, POSE_DISMOUNT = 224;
constexpr u16 POSE_PUT_ANIMAL = 242;

// A jump pose by a flag of the word, tested in order; the resting row also takes 2 pixels at once.
struct JumpPose {
    u16 mask;
    u16 pose;
};
// Rows are tested in order, so a player who is both holding and mounted takes the holding pose 32.
// With no matching flag, the plain jump pose 12 is used.
constexpr JumpPose PLAYER_JUMP_POSES[3] = {
    {PLAYER_FLAG_HOLDING, 32}, {PLAYER_FLAG_MOUNTED, 184}, {PLAYER_FLAG_RESTING, 200}};

// Eating: the milk (item 2) ends in a pose of its own; the meal (item 8) feeds the maximum stamina.
constexpr u8 ITEM_MILK = 2, ITEM_MEAL = 8;
constexpr u8 STAMINA_MAX_LIMIT = 255;
constexpr u16 MEAL_HAPPINESS = 10, MEAL_STAMINA = 10;
constexpr u16 EVENT9_MEAL_AT_HOME = 0x4000, EVENT8_MEAL_ON_41 = 0x0040;

// The Select message.
constexpr u16 MSG_SELECT_PLAIN = 1130, MSG_SELECT_HOUR_BASE = 1125, MSG_SELECT_NIGHT = 1131;
constexpr u16 MSG_SELECT_17 = 1142, MSG_SELECT_17_MARRIED = 1144, MSG_SELECT_18 = 1143;
constexpr u16 EVENT10_SELECT_BY_HOUR = 0x4000, EVENT3_SELECT_PLAIN = 0x0200, EVENT6_MARRIED = 0x001F;
// While this bit of event word 0 is set, the Select message state never returns to standing on its
// own.
constexpr u16 EVENT0_SELECT_STAYS = 0x4000;

constexpr u16 EVENT1_CALLED_PET_B = 0x0400, EVENT3_CALLED_PET_A = 0x0010;
constexpr u16 EVENT1_MOUNTED = 0x0020, EVENT1_DISMOUNTED = 0x0800;
constexpr u16 PET_SLOT = 22, PET_DOWN_SCRIPT = 18;
constexpr u16 SMALL_ANIMAL_SECOND = 0x0004;  // w_event_flags word 3: the second kind is carried
constexpr u16 ANIMAL_GROUP = 69;

void set_event_bits(u8* wram, u32 word, u16 bits) {
    // ORs the bits in, so calling this every frame, as the pet calls do, leaves the word unchanged
    // after the first time.
    wram_wr16(wram, w_event_word(word), static_cast<u16>(wram_rd16(wram, w_event_word(word)) | bits));
}

// player_set_pose adds the facing to the base in A, so base 16 with facing 2 gives pose 18.
void pose_by_facing(u8* wram, CpuRegs* cpu, u16 base) {
    cpu->a = base;
    player_set_pose(wram, cpu);
}

void tail(u8* wram, CpuRegs* cpu) {
    player_action_tail(wram, cpu);
}

// The pose shown; at its end the state becomes `next`. Then the action tail.
void timed_pose(u8* wram, CpuRegs* cpu, u16 site, u16 next) {
    if (player_show_pose(wram, cpu, site)) player_set_action(wram, cpu, next);
    tail(wram, cpu);
}

u16 select_message(const u8* wram) {
    // Without the by-hour bit in word 10, or with the plain bit of word 3 set, the plain message
    // is used whatever the hour.
    if (!(wram_rd16(wram, w_event_word(10)) & EVENT10_SELECT_BY_HOUR) ||
        (wram_rd16(wram, w_event_word(3)) & EVENT3_SELECT_PLAIN))
        return MSG_SELECT_PLAIN;
    const u8 hour = wram_rd8(wram, w_hour);
    // Hours 6 to 16 count from the base; for example, hour 10 gives message 1135. Hours below 6
    // and above 18 fall through to the night message.
    if (hour >= 6 && hour <= 16) return static_cast<u16>(MSG_SELECT_HOUR_BASE + hour);
    if (hour == 17)
        return (wram_rd16(wram, w_event_word(6)) & EVENT6_MARRIED) ? MSG_SELECT_17_MARRIED : MSG_SELECT_17;
    if (hour == 18) return MSG_SELECT_18;
    return MSG_SELECT_NIGHT;
}

// Eating's end by the item: the meal raises the happiness and the maximum stamina.
void eat_end(u8* wram, CpuRegs* cpu) {
    // Milk goes to the finish pose and returns early, with no stamina, happiness or event changes.
    const u8 item = wram_rd8(wram, HELD_ITEM);
    if (item == ITEM_MILK) {
        player_set_action(wram, cpu, PLAYER_ACT_FINISH_POSE);
        player_drop_flags(wram, cpu, PLAYER_FLAG_HOLDING);
        return;
    }
    if (item == ITEM_MEAL) {
        wram_wr8(wram, w_stamina_meals, static_cast<u8>(wram_rd8(wram, w_stamina_meals) + 1));
        cpu->a = MEAL_HAPPINESS;
        rc_call_long(wram, cpu, SITE_EAT_HAPPINESS, STOCK_BANK, item_add_happiness);
        // The maximum stops at 255 rather than wrapping to a small number.
        const u16 max = static_cast<u16>(wram_rd8(wram, w_stamina_max) + MEAL_STAMINA);
        // Example: a maximum of 250 plus 10 gives 260, which is stored as 255.
        wram_wr8(wram, w_stamina_max, static_cast<u8>(max > STAMINA_MAX_LIMIT ? STAMINA_MAX_LIMIT : max));
    }
    player_set_action(wram, cpu, PLAYER_ACT_STAND);
    player_drop_flags(wram, cpu, PLAYER_FLAG_HOLDING);
    if (item != ITEM_MEAL) return;
    // Only the meal reaches this map check. Maps 21 to 23 set the bit in event word 9, and map 41
    // sets the bit in word 8.
    const u8 map = dp_rd8(wram, cpu, w_map_id);
    if (map >= 21 && map <= 23)
        set_event_bits(wram, 9, EVENT9_MEAL_AT_HOME);
    else if (map == 41)
        set_event_bits(wram, 8, EVENT8_MEAL_ON_41);
}

}  // namespace

void player_act_jump(u8* wram, CpuRegs* cpu) {
    bool resting_start = false;
    // The pose, the sound and the toggle reset happen only on the starting frame. resting_start is
    // therefore true on that frame alone, which gives the resting jump a single 2-pixel step.
    if (player_begin_act(wram, cpu)) {
        const u16 flags = player_flags(wram, cpu);
        const JumpPose* row = nullptr;
        for (const JumpPose& r : PLAYER_JUMP_POSES) {
            if (flags & r.mask) {
                row = &r;
                break;
            }
        }
        pose_by_facing(wram, cpu, row ? row->pose : POSE_JUMP);
        cpu->a = EFFECT_JUMP;
        player_play_effect(wram, cpu);
        if (!row) wram_wr8(wram, w_player_jump_toggle, 0);
        resting_start = row && row->mask == PLAYER_FLAG_RESTING;
    }
    if (resting_start) {
        dp_wr16(wram, cpu, w_move_step, 2);
    } else {
        dp_wr16(wram, cpu, w_move_step, 1);
        // With the high jump flag, the toggle flips every frame and a 2-pixel step is taken
        // whenever the old value was not 1. Starting from the reset to 0, this gives steps of 2,
        // 1, 2, 1.
        if (player_flags(wram, cpu) & PLAYER_FLAG_HIGH_JUMP) {
            const u8 toggle = wram_rd8(wram, w_player_jump_toggle);
            wram_wr8(wram, w_player_jump_toggle, static_cast<u8>(toggle ^ 1));
            if (toggle != 1) dp_wr16(wram, cpu, w_move_step, 2);
        }
    }
    rc_call_short(wram, cpu, SITE_JUMP_MOVE, player_move);
    if (player_show_pose(wram, cpu, SITE_JUMP_SPRITE)) {
        player_set_action(wram, cpu, PLAYER_ACT_STAND);
        // player_clear_flags takes its mask in A; the high jump flag is cleared at the end of
        // every jump, and facing 3 also clears the resting flag.
        cpu->a = PLAYER_FLAG_HIGH_JUMP;
        player_clear_flags(wram, cpu);
        if (player_facing(wram, cpu) == 3) {
            cpu->a = PLAYER_FLAG_RESTING;
            player_clear_flags(wram, cpu);
        }
    }
    tail(wram, cpu);
}

void player_act_hold_item(u8* wram, CpuRegs* cpu) {
    if (player_begin_act(wram, cpu)) {
        pose_by_facing(wram, cpu, POSE_LIFT);
        rc_call_long(wram, cpu, SITE_LIFT, PLAYER_BANK, item_lift_carried);
    }
    // item_lift_carried runs once, on the first frame; the holding flag is set only when the lift
    // pose has finished.
    if (player_show_pose(wram, cpu, SITE_HOLD_SPRITE)) {
        player_set_action(wram, cpu, PLAYER_ACT_STAND);
        player_set_flags(wram, cpu, PLAYER_FLAG_HOLDING);
        wram_wr8(wram, w_item_given, wram_rd8(wram, w_item_carried));  // the item lifted
    }
    tail(wram, cpu);
}

void player_act_put_down(u8* wram, CpuRegs* cpu) {
    if (player_begin_act(wram, cpu)) {
        pose_by_facing(wram, cpu, POSE_PUT_DOWN);
        cpu->a = EFFECT_PUT_DOWN;
        player_play_effect(wram, cpu);
    }
    if (player_show_pose(wram, cpu, SITE_PUT_SPRITE)) {
        player_set_action(wram, cpu, PLAYER_ACT_STAND);
        player_drop_flags(wram, cpu, PLAYER_FLAG_HOLDING);
    }
    tail(wram, cpu);
}

void player_act_eat(u8* wram, CpuRegs* cpu) {
    if (player_begin_act(wram, cpu))
        wram_wr16(wram, w_player_anim, static_cast<u16>(POSE_EAT + wram_rd8(wram, HELD_ITEM)));
    if (player_show_pose(wram, cpu, SITE_EAT_SPRITE)) eat_end(wram, cpu);
    tail(wram, cpu);
}

void player_act_use_tool(u8* wram, CpuRegs* cpu) {
    player_try_begin_act(wram, cpu);
    if (player_show_pose(wram, cpu, SITE_TOOL_SPRITE))
        rc_call_long(wram, cpu, SITE_TOOL_EFFECT, TOOL_BANK, tool_apply_effect);
    // This counter advances on every frame of the state whether or not the pose has ended. Being a
    // u8, it wraps after 255, and the use sound plays on the frame it equals TOOL_USE_SOUND_FRAME.
    const u8 frames = static_cast<u8>(wram_rd8(wram, w_tool_use_frames) + 1);
    wram_wr8(wram, w_tool_use_frames, frames);
    if (frames == TOOL_USE_SOUND_FRAME)
        rc_call_long(wram, cpu, SITE_TOOL_SOUND, TOOL_BANK, tool_play_use_sound);
    tail(wram, cpu);
}

void player_act_tired(u8* wram, CpuRegs* cpu) {
    player_try_begin_act(wram, cpu);
    // The tired state sets no pose of its own; it plays whatever w_player_anim holds and returns
    // to standing at its end.
    timed_pose(wram, cpu, SITE_TIRED_SPRITE, PLAYER_ACT_STAND);
}

void player_act_select_message(u8* wram, CpuRegs* cpu) {
    if (player_begin_act(wram, cpu)) {
        // The card pose is 144 plus the tool in hand. The message opens once, with the mode set to
        // MODE_MESSAGE, the window position at 0 and the message number passed in X.
        wram_wr16(wram, w_player_anim, static_cast<u8>(wram_rd8(wram, w_tool_hand) + POSE_TOOL_CARD));
        const u16 message = select_message(wram);
        wram_wr8(wram, w_mode, MODE_MESSAGE);
        wram_wr8(wram, w_msg_window_pos, 0);
        cpu->x = message;
        rc_call_long(wram, cpu, SITE_SELECT_MESSAGE, TEXT_BANK, text_message_open);
    }
    if (player_show_pose(wram, cpu, SITE_SELECT_SPRITE) &&
        !(wram_rd16(wram, w_event_word(0)) & EVENT0_SELECT_STAYS))
        player_set_action(wram, cpu, PLAYER_ACT_STAND);
    tail(wram, cpu);
}

void player_act_call_pet_b(u8* wram, CpuRegs* cpu) {
    // The event bit and the facing pose are written on every frame of this state, not only the
    // first.
    set_event_bits(wram, 1, EVENT1_CALLED_PET_B);
    pose_by_facing(wram, cpu, POSE_CALL_PET);
    timed_pose(wram, cpu, SITE_PET_B_SPRITE, PLAYER_ACT_STAND);
}

void player_act_call_pet_a(u8* wram, CpuRegs* cpu) {
    set_event_bits(wram, 3, EVENT3_CALLED_PET_A);
    pose_by_facing(wram, cpu, POSE_CALL_PET);
    timed_pose(wram, cpu, SITE_PET_A_SPRITE, PLAYER_ACT_STAND);
}

void player_act_set_pet_down(u8* wram, CpuRegs* cpu) {
    pose_by_facing(wram, cpu, POSE_PET_DOWN);
    if (player_show_pose(wram, cpu, SITE_PET_DOWN_SPRITE)) {
        player_set_action(wram, cpu, PLAYER_ACT_STAND);
        // The pet's stored position is copied into w_front_x/y before actor_spawn_at spawns slot
        // 22 with script 18. The pet state is then set to 1 and the pet A timer is cleared.
        wram_wr16(wram, w_front_x, wram_rd16(wram, w_pet_x));
        wram_wr16(wram, w_front_y, wram_rd16(wram, w_pet_y));
        actor_spawn_call(wram, cpu, actor_spawn_at, SITE_PET_DOWN_SPAWN, PET_SLOT, 0, PET_DOWN_SCRIPT);
        wram_wr16(wram, w_pet_state, 1);
        wram_wr8(wram, w_pet_a_timer, 0);
    }
    tail(wram, cpu);
}

void player_act_mount(u8* wram, CpuRegs* cpu) {
    // The saved direction becomes both the current facing and w_player_dir, which the dismount
    // reads. player_move skips its probes while the action is PLAYER_ACT_MOUNT, so each 1-pixel
    // step goes ahead without collision checks.
    const u16 dir = wram_rd16(wram, w_player_dir_saved);
    dp_wr16(wram, cpu, w_player_facing, dir);
    wram_wr16(wram, w_player_dir, dir);
    pose_by_facing(wram, cpu, POSE_MOUNT);
    dp_wr16(wram, cpu, w_move_step, 1);
    rc_call_short(wram, cpu, SITE_MOUNT_MOVE, player_move);
    if (player_show_pose(wram, cpu, SITE_MOUNT_SPRITE)) {
        player_set_action(wram, cpu, PLAYER_ACT_STAND);
        set_event_bits(wram, 1, EVENT1_MOUNTED);
    }
    tail(wram, cpu);
}

void player_act_dismount(u8* wram, CpuRegs* cpu) {
    const u16 dir = wram_rd16(wram, w_player_dir);
    // The dismount pose is 224 plus w_player_dir rather than the current facing, and the facing is
    // reset to that direction before the 1-pixel move.
    wram_wr16(wram, w_player_anim, static_cast<u16>(dir + POSE_DISMOUNT));
    dp_wr16(wram, cpu, w_player_facing, dir);
    dp_wr16(wram, cpu, w_move_step, 1);
    rc_call_short(wram, cpu, SITE_DISMOUNT_MOVE, player_move);
    if (player_show_pose(wram, cpu, SITE_DISMOUNT_SPRITE)) {
        player_set_action(wram, cpu, PLAYER_ACT_STAND);
        player_drop_flags(wram, cpu, PLAYER_FLAG_MOUNTED);
        set_event_bits(wram, 1, EVENT1_DISMOUNTED);
    }
    tail(wram, cpu);
}

void player_act_wait(u8* wram, CpuRegs* cpu) {
    // Waiting holds the idle timer at 0 and uses the movement tail rather than the action tail.
    wram_wr8(wram, w_player_idle_timer, 0);
    player_move_tail(wram, cpu);
}

void player_act_put_animal(u8* wram, CpuRegs* cpu) {
    pose_by_facing(wram, cpu, POSE_PUT_ANIMAL);
    if (player_show_pose(wram, cpu, SITE_ANIMAL_SPRITE)) {
        player_set_action(wram, cpu, PLAYER_ACT_STAND);
        const u16 carried = wram_rd16(wram, w_event_word(3));
        // The second kind spawns in slot 21 with script 3, and the other in slot 20 with script 0,
        // both with ANIMAL_GROUP. Afterwards the carried-animal bits are cleared from event word
        // 3.
        if (carried & SMALL_ANIMAL_SECOND)
            actor_spawn_call(wram, cpu, actor_spawn, SITE_ANIMAL_SPAWN, 21, ANIMAL_GROUP, 3);
        else
            actor_spawn_call(wram, cpu, actor_spawn, SITE_ANIMAL_SPAWN, 20, ANIMAL_GROUP, 0);
        wram_wr16(wram, w_event_word(3), static_cast<u16>(wram_rd16(wram, w_event_word(3)) & ~PLAYER_SMALL_ANIMAL));
    }
    tail(wram, cpu);
}

void player_act_swap_tools(u8* wram, CpuRegs* cpu) {
    if (player_begin_act(wram, cpu))
        wram_wr16(wram, w_player_anim, static_cast<u8>(wram_rd8(wram, w_tool_bag) + POSE_TOOL_CARD));
    if (player_show_pose(wram, cpu, SITE_SWAP_SPRITE)) {
        player_set_action(wram, cpu, PLAYER_ACT_STAND);
        const u8 hand = wram_rd8(wram, w_tool_hand);
        wram_wr8(wram, w_tool_hand, wram_rd8(wram, w_tool_bag));
        wram_wr8(wram, w_tool_bag, hand);
        rc_call_long(wram, cpu, SITE_SWAP_SOUND, TOOL_BANK, tool_sound_update);
    }
    tail(wram, cpu);
}
