// Actor probes: the actors, or the player, near the point ahead of the probe box.
#include "game/world/actor.h"
#include "game/world/coll.h"

namespace {

constexpr u16 COLL_NEAR = 12;  // within this many pixels on both axes

struct CollPoint {
    u16 x, y;
};

// The point ahead of the box centre: reach along the direction's axis, plus `extra`.
CollPoint coll_point(const u8* wram, const CpuRegs* cpu, u16 dir, u16 extra) {
    const u16 x = dp_rd16(wram, cpu, w_probe_x), y = dp_rd16(wram, cpu, w_probe_y);
    const u16 rx = dp_rd16(wram, cpu, w_probe_reach_x), ry = dp_rd16(wram, cpu, w_probe_reach_y);
    switch (dir) {
    case 1: return {x, static_cast<u16>(y - ry - extra)};
    case 2: return {static_cast<u16>(x + rx + extra), y};
    case 3: return {static_cast<u16>(x - rx - extra), y};
    default: return {x, static_cast<u16>(y + ry + extra)};
    }
}

// p.x + 12 - x and p.y + 12 - y both at most 24, as unsigned 16-bit numbers.
bool coll_near(CollPoint p, u16 x, u16 y) {
    return static_cast<u16>(p.x + COLL_NEAR - x) <= 2 * COLL_NEAR &&
           static_cast<u16>(p.y + COLL_NEAR - y) <= 2 * COLL_NEAR;
}

// The probes' common result: A = 1, X = Y = 0 when something is in the way, else A = 0 and the
// box's reaches in X and Y.
void coll_result(const u8* wram, CpuRegs* cpu, bool in_the_way) {
    cpu->a = in_the_way ? 1 : 0;
    cpu->x = in_the_way ? 0 : dp_rd16(wram, cpu, w_probe_reach_x);
    cpu->y = in_the_way ? 0 : dp_rd16(wram, cpu, w_probe_reach_y);
}

}  // namespace

void coll_probe_actors_ahead(u8* wram, CpuRegs* cpu) {
    if (wram_rd16(wram, w_event_word(3)) & COLL_ACTORS_OFF) {
        coll_result(wram, cpu, false);
        return;
    }
    const CollPoint p = coll_point(wram, cpu, cpu->a, dp_rd16(wram, cpu, w_probe_reach));
    dp_wr16(wram, cpu, COLL_NEAR_X, static_cast<u16>(p.x + COLL_NEAR));
    dp_wr16(wram, cpu, COLL_NEAR_Y, static_cast<u16>(p.y + COLL_NEAR));
    dp_wr16(wram, cpu, COLL_FOUND, 0);
    bool found = false;
    for (u32 slot = 0; slot < ACTOR_SLOT_COUNT; ++slot) {
        const u32 rec = actor_record(slot);
        wram_wr8(wram, rec + ACTOR_CONTACT, 0);
        const u8 in_use = wram_rd8(wram, rec + ACTOR_IN_USE_FIELD);
        if (in_use == 0 || found) continue;
        if (!coll_near(p, wram_rd16(wram, rec + ACTOR_X), wram_rd16(wram, rec + ACTOR_Y))) continue;
        wram_wr8(wram, rec + ACTOR_CONTACT, 1);
        if (!(in_use & ACTOR_NOT_SOLID)) found = true;
    }
    if (found) dp_wr16(wram, cpu, COLL_FOUND, 1);
    coll_result(wram, cpu, found);
}

void coll_box_ahead(u8* wram, CpuRegs* cpu) {
    const CollPoint p = coll_point(wram, cpu, cpu->a, 0);
    dp_wr16(wram, cpu, COLL_NEAR_X, p.x);
    dp_wr16(wram, cpu, COLL_NEAR_Y, p.y);
    coll_result(wram, cpu, coll_near(p, dp_rd16(wram, cpu, w_player_x), dp_rd16(wram, cpu, w_player_y)));
}
