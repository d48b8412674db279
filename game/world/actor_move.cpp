// Actor movement: straight motion ticks, and the wanderers' choice of runs within their range or
// until the tiles stop them, never into the player.
#include <array>

#include "game/world/actor.h"
#include "game/world/coll.h"

namespace {

// Return sites passed for the two long collision calls of actor_step_blocked.
constexpr u16 SITE_MOVE_TILES = 0xA3D1, SITE_MOVE_PLAYER = 0xA3F5;

struct DirStep {
    i8 dx, dy;
};
// Unit steps by Actor.dir: 0 down (y + 1), 1 up, 2 right (x + 1), 3 left, in the same order as
// dir_mask bits 1, 2, 4 and 8.
constexpr std::array<DirStep, 4> ACTOR_DIR_STEPS = {{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}};

constexpr u8 TILE_WALL = 255;
constexpr u8 TILE_COW_GATE = 225;  // lets the cows through and stops everyone else
constexpr u8 TILE_EXIT_FIRST = 192, TILE_EXIT_LAST = 207;

// The direction of a dir_mask request, or -1 without one.
int actor_requested_dir(u8 mask) {
    // Only a single set bit is a request; zero or several bits give -1, and actor_move then draws
    // a random direction.
    switch (mask) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
    }
}

// The range test of direction d (above 3: tested as down).
bool actor_range_allows(u8* wram, CpuRegs* cpu, u8 dir) {
    if (dir > 3) dir = 0;
    // Down and up test the y axis, right and left the x axis, and even directions test the upper
    // bound; for example dir 2 (right) checks x <= home_x + range_x.
    return actor_range_check(wram, cpu, dir > 1 ? 1 : 0, (dir & 1) == 0 ? 1 : 0);
}

bool actor_tile_blocks(u8 code, u8 slot) {
    if (code == TILE_WALL) return true;
    // Only slots ACTOR_SLOT_FIRST_COW to ACTOR_SLOT_LAST_COW pass the cow gate.
    if (code == TILE_COW_GATE) return slot < ACTOR_SLOT_FIRST_COW || slot > ACTOR_SLOT_LAST_COW;
    return code >= TILE_EXIT_FIRST && code <= TILE_EXIT_LAST;
}

void actor_stand(u8* wram, CpuRegs* cpu) {
    actor_wr8(wram, cpu, ACTOR_DX, 0);
    actor_wr8(wram, cpu, ACTOR_DY, 0);
    // Zero steps left makes the next actor_move start a fresh run.
    actor_wr8(wram, cpu, ACTOR_STEPS_LEFT, 0);
    // actor_load_anim reads the table pointer from the record field named by Y, here the standing
    // table.
    cpu->y = ACTOR_ANIM_TABLE;
    actor_load_anim(wram, cpu);
}

// Probes the way of the decided step; true when something blocks it.
bool actor_step_blocked(u8* wram, CpuRegs* cpu, u8 flags) {
    const u8 dir = actor_rd8(wram, cpu, ACTOR_DIR);
    const i8 dx = static_cast<i8>(actor_rd8(wram, cpu, ACTOR_DX));
    const i8 dy = static_cast<i8>(actor_rd8(wram, cpu, ACTOR_DY));
    dp_wr16(wram, cpu, w_probe_x, actor_rd16(wram, cpu, ACTOR_X));
    dp_wr16(wram, cpu, w_probe_y, actor_rd16(wram, cpu, ACTOR_Y));
    dp_wr16(wram, cpu, w_probe_reach, 0);
    // The probes take the absolute step on each axis as their reach.
    dp_wr16(wram, cpu, w_probe_reach_x, static_cast<u16>(dx < 0 ? -dx : dx));
    dp_wr16(wram, cpu, w_probe_reach_y, static_cast<u16>(dy < 0 ? -dy : dy));
    const u8 slot = actor_rd8(wram, cpu, ACTOR_SLOT);
    if (flags & ACTOR_TILE_PROBE) {
        cpu->a = dir;
        // The tile probe gets the direction in A; a non-zero A on return, or a blocking tile code,
        // stops the step.
        rc_call_long(wram, cpu, SITE_MOVE_TILES, COLL_BANK, coll_probe_tile_ahead);
        const u8 code = dp_rd8(wram, cpu, w_probe_code_1);
        actor_wr8(wram, cpu, ACTOR_TILE_AHEAD, code);
        if (cpu->a != 0 || actor_tile_blocks(code, slot)) return true;
    }
    // Without a probe of its own this reads what the latest tile probe of anyone left.
    if (actor_tile_blocks(dp_rd8(wram, cpu, w_probe_code_2), slot)) return true;
    cpu->a = dir;
    // coll_box_ahead also takes the direction in A, and a non-zero result blocks the step.
    rc_call_long(wram, cpu, SITE_MOVE_PLAYER, COLL_BANK, coll_box_ahead);
    return cpu->a != 0;
}

}  // namespace

bool actor_range_check(u8* wram, CpuRegs* cpu, u8 axis, u8 side) {
    const u16 range = actor_rd8(wram, cpu, axis ? ACTOR_RANGE_X : ACTOR_RANGE_Y);
    const u16 pos = actor_rd16(wram, cpu, axis ? ACTOR_X : ACTOR_Y);
    const u16 home = actor_rd16(wram, cpu, axis ? ACTOR_HOME_X : ACTOR_HOME_Y);
    // The bound wraps in 16 bits. For home 100 and range 16 the bounds are 116 and 84: side 1
    // allows positions up to 116 inclusive, side 0 only positions above 84.
    const u16 bound = static_cast<u16>(side ? home + range : home - range);
    // The scratch words, A and carry are left for callers that read registers.
    dp_wr16(wram, cpu, w_scratch, range);
    dp_wr16(wram, cpu, w_scratch + 2, pos);
    cpu->a = bound;
    cpu->flag_c = bound >= pos ? 1 : 0;
    return side ? pos <= bound : pos > bound;
}

void actor_move_if_flagged(u8* wram, CpuRegs* cpu) {
    // While motion runs, the timer equals the period only right after a reload, so a decision is
    // made once per step period, just before actor_apply_motion counts it down.
    if ((actor_rd8(wram, cpu, ACTOR_FLAGS) & ACTOR_WANDERS) &&
        actor_rd8(wram, cpu, ACTOR_STEP_TIMER) == actor_rd8(wram, cpu, ACTOR_STEP_PERIOD))
        actor_move(wram, cpu);
}

void actor_move(u8* wram, CpuRegs* cpu) {
    const u8 flags = actor_rd8(wram, cpu, ACTOR_FLAGS);
    // Actors with a tile probe ignore their ranges; the others are held inside them.
    const bool ranged = !(flags & ACTOR_TILE_PROBE);
    const u8 left = actor_rd8(wram, cpu, ACTOR_STEPS_LEFT);
    if (left == 0) {
        actor_wr8(wram, cpu, ACTOR_STEPS_LEFT, actor_rd8(wram, cpu, ACTOR_RUN_STEPS));
        // The request is not consumed: every new run takes it until a blocked step clears it.
        int dir = actor_requested_dir(actor_rd8(wram, cpu, ACTOR_DIR_MASK));
        if (dir < 0) {
            const u8 r = dp_rd8(wram, cpu, w_frame_random);
            // Random bytes 0 to 3 pick the direction; any other value (252 of 256) makes the actor
            // stand for this decision.
            if (r > 3) return actor_stand(wram, cpu);
            dir = r;
        }
        const u8 d = static_cast<u8>(dir);
        if (ranged && !actor_range_allows(wram, cpu, d)) return actor_stand(wram, cpu);
        const u8 period = actor_rd8(wram, cpu, ACTOR_WALK_PERIOD);
        actor_wr8(wram, cpu, ACTOR_STEP_PERIOD, period);
        actor_wr8(wram, cpu, ACTOR_STEP_TIMER, period);
        actor_wr8(wram, cpu, ACTOR_DX, static_cast<u8>(ACTOR_DIR_STEPS[d].dx));
        actor_wr8(wram, cpu, ACTOR_DY, static_cast<u8>(ACTOR_DIR_STEPS[d].dy));
        actor_wr8(wram, cpu, ACTOR_DIR, d);
        cpu->y = ACTOR_WALK_ANIM;
        actor_load_anim(wram, cpu);
    } else {
        // During a run the range is rechecked at each decision, and leaving it ends the run.
        if (ranged && !actor_range_allows(wram, cpu, actor_rd8(wram, cpu, ACTOR_DIR)))
            return actor_stand(wram, cpu);
        actor_wr8(wram, cpu, ACTOR_STEPS_LEFT, static_cast<u8>(left - 1));
    }
    // A run whose step was blocked only counts down until a new run starts.
    if (actor_rd8(wram, cpu, ACTOR_DX) == 0 && actor_rd8(wram, cpu, ACTOR_DY) == 0) return;
    // actor_stop_motion also clears the request, so the next run may draw a random direction.
    if (actor_step_blocked(wram, cpu, flags)) actor_stop_motion(wram, cpu);
}

void actor_apply_motion(u8* wram, CpuRegs* cpu) {
    if (!(actor_rd8(wram, cpu, ACTOR_FLAGS) & ACTOR_MOTION)) return;
    const u8 timer = static_cast<u8>(actor_rd8(wram, cpu, ACTOR_STEP_TIMER) - 1);
    actor_wr8(wram, cpu, ACTOR_STEP_TIMER, timer);
    // The position moves by dx and dy once every period frames; with a period of 8 that is one
    // step each eighth frame.
    if (timer != 0) return;
    actor_wr8(wram, cpu, ACTOR_STEP_TIMER, actor_rd8(wram, cpu, ACTOR_STEP_PERIOD));
    const i8 dx = static_cast<i8>(actor_rd8(wram, cpu, ACTOR_DX));
    const i8 dy = static_cast<i8>(actor_rd8(wram, cpu, ACTOR_DY));
    actor_wr16(wram, cpu, ACTOR_X, static_cast<u16>(actor_rd16(wram, cpu, ACTOR_X) + dx));
    actor_wr16(wram, cpu, ACTOR_Y, static_cast<u16>(actor_rd16(wram, cpu, ACTOR_Y) + dy));
}

void actor_stop_motion(u8* wram, CpuRegs* cpu) {
    actor_wr8(wram, cpu, ACTOR_DX, 0);
    actor_wr8(wram, cpu, ACTOR_DY, 0);
    const u8 period = actor_rd8(wram, cpu, ACTOR_WALK_PERIOD);
    actor_wr8(wram, cpu, ACTOR_STEP_PERIOD, period);
    actor_wr8(wram, cpu, ACTOR_STEP_TIMER, period);
    actor_wr8(wram, cpu, ACTOR_DIR_MASK, 0);
}
