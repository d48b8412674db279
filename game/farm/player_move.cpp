// Walking and running, the scripted step and the move: collision with actors and walls, corner
// slides, exit tiles, scrolling and the winter-track points.
#include "game/engine/scroll.h"
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/sprite.h"
#include "game/farm/player.h"
#include "game/world/coll.h"
#include "game/world/tile_seq.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_EFFECT = 0xA012, SITE_MOVE = 0xA0A4, SITE_SPRITE = 0xA0C1, SITE_ACTORS = 0xA0F3;
constexpr u16 SITE_TILES = 0xA0FD, SITE_PLACE = 0xA1A6, SITE_SCROLL = 0xA1AD, SITE_TRACK = 0xA1C2;

constexpr u16 EFFECT_FOOTSTEP = 5;
constexpr u8 EFFECT_PARAM = 6;
constexpr u16 POSE_SCRIPT_STEP = 69;
constexpr u8 TRACK_EVERY = 8;
constexpr u32 PLAYER_MOVE_GUARD = 4096;

// A walk record: the flags it is for, a facing-relative pose, pixels a frame, footsteps counted.
struct WalkRecord {
    u16 mask;
    u16 pose;
    u8 speed;
    u8 footstep;
};
static_assert(sizeof(WalkRecord) == 6);

// Rows 1-4 by the flag word, row 5 (the small animal, mask 0) by w_event_flags word 3, then the
// default.
constexpr WalkRecord PLAYER_WALK_RECORDS[6] = {
    {PLAYER_FLAG_HOLDING, 40, 1, 0}, {PLAYER_FLAG_MOUNTED, 180, 3, 1}, {PLAYER_FLAG_RESTING, 196, 1, 0},
    {PLAYER_FLAG_CARRY_PET, 212, 1, 0}, {0, 238, 1, 0}, {0, 4, 1, 0},
};
constexpr WalkRecord PLAYER_RUN_RECORDS[6] = {
    {PLAYER_FLAG_HOLDING, 44, 2, 1}, {PLAYER_FLAG_MOUNTED, 180, 3, 1}, {PLAYER_FLAG_RESTING, 196, 1, 0},
    {PLAYER_FLAG_CARRY_PET, 212, 1, 0}, {0, 238, 1, 0}, {0, 8, 2, 1},
};

// One facing's way of moving: the axis (vertical moves Y), the sign (subtract), the directions to
// slide when only the second (slide_1) or only the first (slide_2) probe point is blocked, and the
// scroll step.
struct MoveDir {
    bool vertical;
    bool minus;
    u16 slide_1, slide_2;
    RcRoutine scroll;
};

const MoveDir PLAYER_MOVE_DIRS[4] = {
    {true, false, 3, 2, scroll_step_down},
    {true, true, 3, 2, scroll_step_up},
    {false, false, 1, 0, scroll_step_right},
    {false, true, 1, 0, scroll_step_left},
};

constexpr u16 EXIT_CODE_FIRST = 192, EXIT_CODE_LAST = 207;
constexpr u16 SLIDE_CODE_FIRST = 160, SLIDE_CODE_LAST = 175;

const MoveDir& move_dir(u16 facing) {
    return PLAYER_MOVE_DIRS[facing > 3 ? 0 : facing];
}

const WalkRecord& walk_record(const u8* wram, const CpuRegs* cpu, const WalkRecord (&records)[6]) {
    const u16 flags = player_flags(wram, cpu);
    for (u32 i = 0; i < 4; ++i) {
        if (flags & records[i].mask) return records[i];
    }
    if (wram_rd16(wram, w_event_word(3)) & PLAYER_SMALL_ANIMAL) return records[4];
    return records[5];
}

// The end of every walking and scripted step.
void step_done(u8* wram, CpuRegs* cpu) {
    player_set_action(wram, cpu, PLAYER_ACT_STAND);
    wram_wr8(wram, w_tool_hits, 0);
    wram_wr8(wram, w_player_idle_timer, 0);
    player_move_tail(wram, cpu);
}

// Whether a single blocked corner (`blocked` 1: the second point, 2: the first) lets the player
// slide past it.
bool corner_slides(u16 blocked, u16 code, u8 across) {
    if (code == 0 || (code >= SLIDE_CODE_FIRST && code <= SLIDE_CODE_LAST)) return true;
    return blocked == 1 ? (across & 0x08) != 0 : (across & 0x08) == 0;
}

// The probes of one move, sliding past corners: false when the move is stopped (an actor, an exit
// tile, or the pass guard), else w_player_step is the distance left and `dir` the way to go.
bool move_probe(u8* wram, CpuRegs* cpu, const MoveDir*& dir) {
    for (u32 pass = 0; pass < PLAYER_MOVE_GUARD; ++pass) {
        const u16 step = dp_rd16(wram, cpu, w_move_step);
        dp_wr16(wram, cpu, w_probe_x, dp_rd16(wram, cpu, w_player_x));
        dp_wr16(wram, cpu, w_probe_y, dp_rd16(wram, cpu, w_player_y));
        dp_wr16(wram, cpu, w_probe_reach, 0);
        dp_wr16(wram, cpu, w_probe_reach_x, dir->vertical ? 0 : step);
        dp_wr16(wram, cpu, w_probe_reach_y, dir->vertical ? step : 0);

        cpu->a = player_facing(wram, cpu);
        rc_call_long(wram, cpu, SITE_ACTORS, COLL_BANK, coll_probe_actors_ahead);
        if (cpu->a != 0) {
            dp_wr16(wram, cpu, w_move_step, 0);
            return false;
        }
        cpu->a = player_facing(wram, cpu);
        rc_call_long(wram, cpu, SITE_TILES, COLL_BANK, coll_probe_tile_ahead);
        const u16 blocked = cpu->a;
        const u16 overlap = dir->vertical ? cpu->y : cpu->x;
        const u16 code1 = dp_rd16(wram, cpu, w_probe_code_1), code2 = dp_rd16(wram, cpu, w_probe_code_2);
        if (blocked == 1 || blocked == 2) {
            const u8 across = static_cast<u8>(dp_rd16(wram, cpu, dir->vertical ? w_player_x : w_player_y));
            if (corner_slides(blocked, blocked == 1 ? code2 : code1, across)) {
                dp_wr16(wram, cpu, w_move_step, 1);
                const u16 side = blocked == 1 ? dir->slide_1 : dir->slide_2;
                dp_wr16(wram, cpu, w_player_facing, side);
                dir = &move_dir(side);
                continue;
            }
        }
        wram_wr16(wram, w_probe_tiles + 2, code2);
        wram_wr16(wram, w_probe_tiles, code1);
        if (code1 >= EXIT_CODE_FIRST && code1 <= EXIT_CODE_LAST) {
            dp_wr16(wram, cpu, w_move_step, 0);
            return false;
        }
        dp_wr16(wram, cpu, w_move_step, static_cast<u16>(step - overlap));
        return true;
    }
    return false;
}

}  // namespace

void player_set_pose(u8* wram, CpuRegs* cpu) {
    cpu->a = static_cast<u16>(cpu->a + player_facing(wram, cpu));
    wram_wr16(wram, w_player_anim, cpu->a);
}

void player_play_effect(u8* wram, CpuRegs* cpu) {
    wram_wr8(wram, w_sfx_request, static_cast<u8>(cpu->a));
    wram_wr8(wram, w_sfx_request + 1, EFFECT_PARAM);
    rc_call_long(wram, cpu, SITE_EFFECT, SND_BANK, snd_effect_play);
}

void player_walk_step(u8* wram, CpuRegs* cpu, bool running) {
    const WalkRecord& record = walk_record(wram, cpu, running ? PLAYER_RUN_RECORDS : PLAYER_WALK_RECORDS);
    cpu->a = record.pose;
    player_set_pose(wram, cpu);
    dp_wr16(wram, cpu, w_move_step, record.speed);
    if (record.footstep) {
        const u8 footstep = static_cast<u8>((wram_rd8(wram, w_player_footstep) + 1) & 15);
        wram_wr8(wram, w_player_footstep, footstep);
        if (footstep == 0) {
            cpu->a = EFFECT_FOOTSTEP;
            player_play_effect(wram, cpu);
        }
    }
    rc_call_short(wram, cpu, SITE_MOVE, player_move);
    step_done(wram, cpu);
}

void player_walk_run(u8* wram, CpuRegs* cpu) {
    player_drop_flags(wram, cpu, PLAYER_FLAG_ACT_STARTED);
    const u16 flags = player_flags(wram, cpu);
    if (!(flags & PLAYER_FLAG_SCRIPT_PAD) &&
        ((flags & PLAYER_FLAG_SCRIPT_ANIM) || !(flags & PLAYER_FLAG_PAD_CONTROL))) {
        step_done(wram, cpu);
        return;
    }
    player_walk_step(wram, cpu, true);
}

void player_act_script_step(u8* wram, CpuRegs* cpu) {
    player_drop_flags(wram, cpu, PLAYER_FLAG_ACT_STARTED);
    wram_wr16(wram, w_player_anim, POSE_SCRIPT_STEP);
    dp_wr16(wram, cpu, w_move_step, 1);
    rc_call_short(wram, cpu, SITE_MOVE, player_move);
    step_done(wram, cpu);
}

void player_move(u8* wram, CpuRegs* cpu) {
    rc_call_short(wram, cpu, SITE_SPRITE, spr_player_update);
    const MoveDir* dir = &move_dir(player_facing(wram, cpu));
    const u16 state = player_action(wram, cpu);
    const bool probes = state != PLAYER_ACT_JUMP && state != PLAYER_ACT_MOUNT && state != PLAYER_ACT_DISMOUNT &&
                        !(player_flags(wram, cpu) & PLAYER_FLAG_NO_COLLIDE);
    if (probes && !move_probe(wram, cpu, dir)) return;

    const u32 coord = dir->vertical ? w_player_y : w_player_x;
    const u16 step = dp_rd16(wram, cpu, w_move_step);
    const u16 from = dp_rd16(wram, cpu, coord);
    dp_wr16(wram, cpu, coord, static_cast<u16>(dir->minus ? from - step : from + step));
    rc_call_long(wram, cpu, SITE_PLACE, PLAYER_CAMERA_BANK, scroll_camera_place);
    rc_call_long(wram, cpu, SITE_SCROLL, PLAYER_CAMERA_BANK, dir->scroll);

    const u8 count = static_cast<u8>(wram_rd8(wram, w_player_step_count) + 1);
    wram_wr8(wram, w_player_step_count, count);
    if (count < TRACK_EVERY) return;
    rc_call_long(wram, cpu, SITE_TRACK, TILE_SEQ_BANK, tile_winter_track);
    wram_wr16(wram, w_player_track_x, dp_rd16(wram, cpu, w_player_x));
    wram_wr16(wram, w_player_track_y, dp_rd16(wram, cpu, w_player_y));
    wram_wr8(wram, w_player_step_count, 0);
}
