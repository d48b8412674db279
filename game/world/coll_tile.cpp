// Cell probes: one point, and the two front corners of the probe box.
#include "enhance/link.h"
#include "game/farm/farm.h"
#include "game/world/coll.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_TILE_PROPS = 0xE0B5;
constexpr u16 SITE_POINT_FIRST = 0xE1A2, SITE_POINT_SECOND = 0xE1B3;

constexpr u16 PLAYER_EXITS_BLOCK = 0x0010;  // w_player_flags bit 4
constexpr u8 EXIT_FIRST = 192, EXIT_LAST = 207;
constexpr u8 CROP_FIRST = 30, CROP_LAST = 111;
constexpr u8 FARM_LAST_MAP = 3;
constexpr u16 CROP_RULE_LIMIT = 1024;

// The player walks through crops: only for the player's own box on the farm maps, with the feature
// on, and for a point inside the 64 x 64 cells.
bool coll_crop_passes(const u8* wram, const CpuRegs* cpu, u16 x, u16 y) {
    if (enh_link.walk_through_crops_on == 0 || dp_rd8(wram, cpu, w_map_id) > FARM_LAST_MAP) return false;
    if (dp_rd16(wram, cpu, w_probe_x) != dp_rd16(wram, cpu, w_player_x) ||
        dp_rd16(wram, cpu, w_probe_y) != dp_rd16(wram, cpu, w_player_y))
        return false;
    if (x >= CROP_RULE_LIMIT || y >= CROP_RULE_LIMIT) return false;
    const u8 code = wram_rd8(wram, w_map_tiles + (y / 16u) * 64u + x / 16u);
    return code >= CROP_FIRST && code <= CROP_LAST;
}

// One row of the corner table: the two points of a direction, the word kept after the first point
// and the push-back's form.
struct CollCorners {
    u16 x1, y1, x2, y2;
    u32 saved_place;  // COLL_EXTENT or COLL_OFFSET
    bool vertical;    // the push-back goes to Y
    bool overlap;     // down and right: point - cell - offset + 1; up and left: cell + extent - point
};

CollCorners coll_corners(const u8* wram, const CpuRegs* cpu, u16 dir) {
    const u16 x = dp_rd16(wram, cpu, w_probe_x), y = dp_rd16(wram, cpu, w_probe_y);
    const u16 r = dp_rd16(wram, cpu, w_probe_reach);
    const u16 rx = dp_rd16(wram, cpu, w_probe_reach_x), ry = dp_rd16(wram, cpu, w_probe_reach_y);
    switch (dir) {
    case 1: {
        const u16 py = static_cast<u16>(y - ry - 6 - r);
        return {static_cast<u16>(x - 6), py, static_cast<u16>(x + 6), py, COLL_EXTENT, true, false};
    }
    case 2: {
        const u16 px = static_cast<u16>(x + rx + 6 + r);
        return {px, static_cast<u16>(y - 6), px, static_cast<u16>(y + 6), COLL_OFFSET, false, true};
    }
    case 3: {
        const u16 px = static_cast<u16>(x - rx - 6 - r);
        return {px, static_cast<u16>(y - 6), px, static_cast<u16>(y + 6), COLL_EXTENT, false, false};
    }
    default: {
        const u16 py = static_cast<u16>(y + ry + 6 + r);
        return {static_cast<u16>(x - 6), py, static_cast<u16>(x + 6), py, COLL_OFFSET, true, true};
    }
    }
}

}  // namespace

void coll_tile_at(u8* wram, CpuRegs* cpu) {
    const u16 n = cpu->a, x = cpu->x, y = cpu->y;
    dp_wr16(wram, cpu, COLL_POINT_X, x);
    dp_wr16(wram, cpu, COLL_POINT_Y, y);
    dp_wr16(wram, cpu, COLL_CELL_X, x & 0xFFF0);
    dp_wr16(wram, cpu, COLL_CELL_Y, y & 0xFFF0);
    dp_wr16(wram, cpu, COLL_EXTENT, 16);
    dp_wr16(wram, cpu, COLL_OFFSET, 0);
    cpu->a = 2;
    rc_call_long(wram, cpu, SITE_TILE_PROPS, FIELD_PROBE_BANK, field_tile_props_at);
    const u16 props = cpu->a, code = cpu->x;
    dp_wr8(wram, cpu, COLL_CELL_PROPS, static_cast<u8>(props));
    dp_wr16(wram, cpu, n == 1 ? w_probe_code_2 : w_probe_code_1, code);

    const bool across = dp_rd16(wram, cpu, w_probe_reach_y) == 0;  // no reach along y
    const bool along = dp_rd16(wram, cpu, w_probe_reach_x) == 0;   // no reach along x
    bool blocked;
    if (props & COLL_SOLID) {
        blocked = true;
    } else if (props & COLL_LEFT_HALF) {
        if (across) dp_wr16(wram, cpu, COLL_EXTENT, 8);
        blocked = (x & 8) == 0;
    } else if (props & COLL_RIGHT_HALF) {
        if (across) dp_wr16(wram, cpu, COLL_OFFSET, 8);
        blocked = (x & 8) != 0;
    } else if (props & COLL_TOP_HALF) {
        if (along) dp_wr16(wram, cpu, COLL_EXTENT, 8);
        blocked = (y & 8) == 0;
    } else if (props & COLL_BOTTOM_HALF) {
        if (along) dp_wr16(wram, cpu, COLL_OFFSET, 8);
        blocked = (y & 8) != 0;
    } else {
        blocked = (dp_rd16(wram, cpu, w_player_flags) & PLAYER_EXITS_BLOCK) && code >= EXIT_FIRST &&
                  code <= EXIT_LAST;
    }
    if (blocked && coll_crop_passes(wram, cpu, x, y)) blocked = false;
    cpu->a = blocked ? 1 : 0;
}

u16 coll_point_ahead(u8* wram, CpuRegs* cpu, u16 x1, u16 y1, u16 x2, u16 y2, u32 saved_place, u16* saved) {
    cpu->a = 0;
    cpu->x = x1;
    cpu->y = y1;
    rc_call_short(wram, cpu, SITE_POINT_FIRST, coll_tile_at);
    const u16 first = cpu->a;
    *saved = dp_rd16(wram, cpu, saved_place);
    cpu->a = 1;
    cpu->x = x2;
    cpu->y = y2;
    rc_call_short(wram, cpu, SITE_POINT_SECOND, coll_tile_at);
    return static_cast<u16>(first << 1 | cpu->a);
}

void coll_probe_tile_ahead(u8* wram, CpuRegs* cpu) {
    const CollCorners c = coll_corners(wram, cpu, cpu->a);
    u16 saved = 0;
    const u16 bits = coll_point_ahead(wram, cpu, c.x1, c.y1, c.x2, c.y2, c.saved_place, &saved);
    dp_wr16(wram, cpu, COLL_BITS, bits);
    u16 distance = 0;
    if (bits != 0) {
        // Only the first point blocked: its cell part measures the distance.
        if (bits == 2) dp_wr16(wram, cpu, c.saved_place, saved);
        const u32 point = c.vertical ? COLL_POINT_Y : COLL_POINT_X;
        const u32 cell = c.vertical ? COLL_CELL_Y : COLL_CELL_X;
        const u16 p = dp_rd16(wram, cpu, point), k = dp_rd16(wram, cpu, cell);
        distance = c.overlap ? static_cast<u16>(p - k - dp_rd16(wram, cpu, COLL_OFFSET) + 1)
                             : static_cast<u16>(k + dp_rd16(wram, cpu, COLL_EXTENT) - p);
    }
    (c.vertical ? cpu->y : cpu->x) = distance;
    cpu->a = bits;
}
