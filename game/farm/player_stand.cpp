// Standing: the default handler, the standing update with its poses and the idle animation, and the
// short player scene.
#include "game/engine/sprite.h"
#include "game/farm/player.h"
#include "machine/rc.h"

namespace {

// Decides what the player does each frame while standing. The default handler routes walking,
// running and scripted steps. The idle update picks a standing pose from the player flags and
// counts idle frames toward a random idle animation. Every standing path redraws the sprite and
// ends in player_move_tail, and only the plain pose keeps w_player_idle_timer. The short scene
// overrides any action until its pose has played out.
constexpr u16 SITE_STAND_SPRITE = 0xB02E, SITE_SCRIPT_SPRITE = 0xB00C, SITE_IDLE_RANDOM = 0xB04B;
constexpr u16 SITE_IDLE_SPRITE = 0xB0E1, SITE_SCENE_SPRITE = 0xB112;

constexpr u8 IDLE_START = 240, IDLE_AGAIN = 120;
constexpr u16 POSE_IDLE = 60, POSE_STAND = 0, POSE_SMALL_ANIMAL = 234, POSE_SCENE = 48;

// A standing pose for a flag of the word, tested in order.
struct StandPose {
    u16 mask;
    u16 pose;
    bool by_facing;
};

constexpr StandPose PLAYER_STAND_POSES[5] = {
    {PLAYER_FLAG_HOLDING, 20, true},   {PLAYER_FLAG_MOUNTED, 176, true},   {PLAYER_FLAG_RESTING, 192, true},
    {PLAYER_FLAG_TALK_POSE, 79, false}, {PLAYER_FLAG_CARRY_PET, 208, true},
};

void show_and_tail(u8* wram, CpuRegs* cpu, u16 site, bool keep_timer) {
    rc_call_short(wram, cpu, site, spr_player_update);
    if (!keep_timer) wram_wr8(wram, w_player_idle_timer, 0);
    player_move_tail(wram, cpu);
}

}  // namespace

void player_act_default(u8* wram, CpuRegs* cpu) {
    if (player_flags(wram, cpu) & PLAYER_FLAG_SHORT_SCENE) {
        player_noon_event_act(wram, cpu);
        return;
    }
    switch (player_action(wram, cpu)) {
    case PLAYER_ACT_RUN:
        player_walk_run(wram, cpu);
        return;
    case PLAYER_ACT_WALK:
        // Running drops PLAYER_FLAG_ACT_STARTED inside player_walk_run; walking drops it here,
        // before the step.
        player_drop_flags(wram, cpu, PLAYER_FLAG_ACT_STARTED);
        player_walk_step(wram, cpu, false);
        return;
    case PLAYER_ACT_SCRIPT_STEP:
        player_act_script_step(wram, cpu);
        return;
    default:
        player_action_tail(wram, cpu);
    }
}

void player_idle_update(u8* wram, CpuRegs* cpu) {
    player_drop_flags(wram, cpu, PLAYER_FLAG_ACT_STARTED);
    const u16 flags = player_flags(wram, cpu);
    if (flags & PLAYER_FLAG_SCRIPT_ANIM) {
        show_and_tail(wram, cpu, SITE_SCRIPT_SPRITE, false);
        return;
    }
    if (flags & PLAYER_FLAG_PAD_CONTROL) {
        const u8 timer = wram_rd8(wram, w_player_idle_timer);
        // The timer counts standing frames. Reaching 240 starts the idle animation and rewinds the
        // timer to 120, so the first idle comes after 240 frames and later ones after 120 more.
        // For example, facing 2 gives pose 64 or 65 from a draw of 0 or 1.
        if (timer == IDLE_START) {
            wram_wr8(wram, w_player_idle_timer, IDLE_AGAIN);
            player_set_action(wram, cpu, PLAYER_ACT_IDLE_ANIM);
            const u16 pose = static_cast<u16>(POSE_IDLE + 2 * player_facing(wram, cpu));
            wram_wr16(wram, w_player_anim, pose);
            const u16 pick = player_random(wram, cpu, SITE_IDLE_RANDOM, 2);
            wram_wr16(wram, w_player_anim, static_cast<u16>(pose + pick));
            player_act_idle_anim(wram, cpu);
            return;
        }
        wram_wr8(wram, w_player_idle_timer, static_cast<u8>(timer + 1));
    }
    const u16 facing = player_facing(wram, cpu);
    // The first matching flag wins in table order; the talk pose is the only row that ignores
    // facing.
    for (const StandPose& row : PLAYER_STAND_POSES) {
        if (flags & row.mask) {
            wram_wr16(wram, w_player_anim, static_cast<u16>(row.by_facing ? row.pose + facing : row.pose));
            show_and_tail(wram, cpu, SITE_STAND_SPRITE, false);
            return;
        }
    }
    if (wram_rd16(wram, w_event_word(3)) & PLAYER_SMALL_ANIMAL) {
        wram_wr16(wram, w_player_anim, static_cast<u16>(POSE_SMALL_ANIMAL + facing));
        show_and_tail(wram, cpu, SITE_STAND_SPRITE, false);
        return;
    }
    wram_wr16(wram, w_player_anim, static_cast<u16>(POSE_STAND + facing));
    // Every pose above resets the idle timer to 0, so it only builds up through this plain pose.
    show_and_tail(wram, cpu, SITE_STAND_SPRITE, true);
}

void player_act_idle_anim(u8* wram, CpuRegs* cpu) {
    if (player_show_pose(wram, cpu, SITE_IDLE_SPRITE)) player_set_action(wram, cpu, PLAYER_ACT_STAND);
    player_move_tail(wram, cpu);
}

void player_noon_event_act(u8* wram, CpuRegs* cpu) {
    if (player_begin_act(wram, cpu)) {
        // The scene pose is set once, on the starting frame, as 48 plus the scene kind.
        const u8 pose = static_cast<u8>(POSE_SCENE + wram_rd8(wram, w_player_scene_kind));
        wram_wr8(wram, w_player_anim, pose);
    }
    // While the scene plays, the handler ends in the movement tail. Only the finishing frame
    // clears the flag and uses the action tail.
    if (!player_show_pose(wram, cpu, SITE_SCENE_SPRITE)) {
        wram_wr8(wram, w_player_idle_timer, 0);
        player_move_tail(wram, cpu);
        return;
    }
    player_set_action(wram, cpu, PLAYER_ACT_STAND);
    player_drop_flags(wram, cpu, PLAYER_FLAG_SHORT_SCENE);
    player_action_tail(wram, cpu);
}
