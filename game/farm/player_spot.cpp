// The waiting spot's states: standing ready (15), the start (16), the wait for a cue (17), the cue
// (18) and the catch (19) with what it brings; and the two closing poses (20, 21).
#include "game/engine/sprite.h"
#include "game/farm/player.h"
#include "game/farm/stock.h"
#include "game/world/actor.h"
#include "machine/rc.h"

namespace {

// Runs a small state loop for a waiting spot, where each handler shows one pose per frame and
// switches state once player_show_pose reports that the animation has ended. Begin leads to wait;
// wait rolls for the cue every frame, and the cue returns to wait. The end state hands back to
// idle and spawns an actor in slot 20, with a script chosen by the catch pose left in
// w_player_anim. Lead goes to finish, and finish goes to standing.
constexpr u16 SITE_IDLE_SPRITE = 0xB61A, SITE_BEGIN_SPRITE = 0xB62C, SITE_WAIT_RANDOM = 0xB640;
constexpr u16 SITE_WAIT_RANDOM_2 = 0xB64C, SITE_WAIT_SPRITE = 0xB65E, SITE_CUE_SPRITE = 0xB671;
constexpr u16 SITE_END_SPRITE = 0xB683, SITE_END_SELECT = 0xB692, SITE_END_FREE = 0xB6A1;
constexpr u16 SITE_END_SPAWN = 0xB6C2, SITE_END_HAPPINESS = 0xB6CB, SITE_FINISH_SPRITE = 0xB6E5;
constexpr u16 SITE_LEAD_SPRITE = 0xB6F8;

constexpr u16 POSE_SPOT_IDLE = 136, POSE_SPOT_BEGIN = 137, POSE_SPOT_CUE = 138, POSE_SPOT_WAIT = 142;
constexpr u16 POSE_CATCH_BEST = 139, POSE_CATCH_MIDDLE = 140;
constexpr u16 POSE_FINISH = 143, POSE_LEAD = 204;
constexpr u16 CATCH_SLOT = 20, CATCH_HAPPINESS = 2;
constexpr u16 SCRIPT_CATCH_BEST = 53, SCRIPT_CATCH_MIDDLE = 52, SCRIPT_CATCH_LEAST = 51;

// The fixed pose shown; at its end the state becomes `next` (the state stays when `next` is none).
void fixed_pose(u8* wram, CpuRegs* cpu, u16 pose, u16 site, int next) {
    wram_wr16(wram, w_player_anim, pose);
    // `next` is an int so that -1 can mean stay. A non-negative value is narrowed to a state
    // number only on the frame the pose has finished.
    if (player_show_pose(wram, cpu, site) && next >= 0) player_set_action(wram, cpu, static_cast<u16>(next));
    player_action_tail(wram, cpu);
}

}  // namespace

void player_act_spot_idle(u8* wram, CpuRegs* cpu) {
    fixed_pose(wram, cpu, POSE_SPOT_IDLE, SITE_IDLE_SPRITE, -1);
}

void player_act_spot_begin(u8* wram, CpuRegs* cpu) {
    fixed_pose(wram, cpu, POSE_SPOT_BEGIN, SITE_BEGIN_SPRITE, PLAYER_ACT_SPOT_WAIT);
}

void player_act_spot_wait(u8* wram, CpuRegs* cpu) {
    // Two draws in every frame: 1 in 255, then 1 in 4.
    if (player_random(wram, cpu, SITE_WAIT_RANDOM, 255) == 0 && player_random(wram, cpu, SITE_WAIT_RANDOM_2, 4) == 0)
        player_set_action(wram, cpu, PLAYER_ACT_SPOT_CUE);
    // A switch to the cue made above still shows the wait pose for this frame. Taken together, the
    // two draws come to about 1 in 1020 frames.
    fixed_pose(wram, cpu, POSE_SPOT_WAIT, SITE_WAIT_SPRITE, -1);
}

void player_act_spot_cue(u8* wram, CpuRegs* cpu) {
    fixed_pose(wram, cpu, POSE_SPOT_CUE, SITE_CUE_SPRITE, PLAYER_ACT_SPOT_WAIT);
}

void player_act_spot_end(u8* wram, CpuRegs* cpu) {
    if (player_show_pose(wram, cpu, SITE_END_SPRITE)) {
        player_set_action(wram, cpu, PLAYER_ACT_SPOT_IDLE);
        cpu->a = CATCH_SLOT;
        rc_call_long(wram, cpu, SITE_END_SELECT, ACTOR_BANK, actor_select_slot);
        // An actor already in slot 20, one whose first byte is non-zero, is released before a new
        // one is spawned there.
        if (actor_rd8(wram, cpu, 0) != 0) {
            cpu->a = CATCH_SLOT;
            rc_call_long(wram, cpu, SITE_END_FREE, ACTOR_BANK, actor_free);
        }
        const u16 pose = wram_rd16(wram, w_player_anim);
        // Pose 139 picks script 53 and 140 picks 52. Any other pose, such as the cue's 138, picks
        // 51. Only the best catch also adds 2 happiness.
        const u16 script = pose == POSE_CATCH_BEST     ? SCRIPT_CATCH_BEST
                           : pose == POSE_CATCH_MIDDLE ? SCRIPT_CATCH_MIDDLE
                                                       : SCRIPT_CATCH_LEAST;
        actor_spawn_call(wram, cpu, actor_spawn, SITE_END_SPAWN, CATCH_SLOT, 0, script);
        if (pose == POSE_CATCH_BEST) {
            cpu->a = CATCH_HAPPINESS;
            rc_call_long(wram, cpu, SITE_END_HAPPINESS, STOCK_BANK, item_add_happiness);
        }
    }
    player_action_tail(wram, cpu);
}

void player_act_finish_pose(u8* wram, CpuRegs* cpu) {
    fixed_pose(wram, cpu, POSE_FINISH, SITE_FINISH_SPRITE, PLAYER_ACT_STAND);
}

void player_act_lead_pose(u8* wram, CpuRegs* cpu) {
    fixed_pose(wram, cpu, POSE_LEAD, SITE_LEAD_SPRITE, PLAYER_ACT_FINISH_POSE);
}
