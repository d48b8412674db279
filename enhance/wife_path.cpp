// The wife's paths: a breadth-first search over the map's 64 x 64 cells (with jumps over the low
// fences of the farm), the tile test for where she may step, and her walk along a found path.
#include "enhance/wife.h"
#include "game/engine/wram_map.h"
#include "machine/rc.h"

namespace {

constexpr i32 GRID = 64;
constexpr u8 EXIT_FIRST = 192, EXIT_LAST = 207;
constexpr u8 FENCE_LOW = 5, FENCE_HIGH = 166;  // tiles she jumps over on the farm
constexpr u8 BLOCKING_BITS = 0x1F;
constexpr i32 HOP_HEIGHT = 80;
constexpr i32 WALK_FRAME_PERIOD = 10;

// Down, up, right, left.
constexpr i32 STEP_X[4] = {0, 0, 1, -1};
constexpr i32 STEP_Y[4] = {1, -1, 0, 0};

i32 wife_path_queue[GRID * GRID];
i16 wife_came_from[GRID * GRID];

// The current map as the search reads it: its cells with their row width, and whether each tile
// code may be stepped on (read once from the map's tile table).
struct PathMap {
    const u8* tiles;
    i32 width;
    bool farm;
    bool code_open[256];
};

void path_map_read(u8* wram, PathMap* m) {
    m->tiles = wram + wram_elem(w_map_tiles);
    m->width = wife_row_width(wram);
    m->farm = wram_rd8(wram, w_map_id) <= WIFE_FARM_LAST_MAP;
    const u32 table = wram_rd24(wram, w_tile_table_ptr);
    for (u32 code = 0; code < 256; ++code) {
        const bool exit = code >= EXIT_FIRST && code <= EXIT_LAST;
        m->code_open[code] = !exit && (rc_read8(wram, (table + 4 * code + 2) & 0xFFFFFF) & BLOCKING_BITS) == 0;
    }
}

// Cell (x, y) read with the map's row width; x and y within 0..63.
u8 path_code(const PathMap& m, i32 x, i32 y) {
    return m.tiles[x + m.width * y];
}

bool path_open(const PathMap& m, i32 x, i32 y) {
    return x >= 1 && y >= 1 && y <= GRID - 2 && x <= m.width - 2 && m.code_open[path_code(m, x, y)];
}

bool inside(i32 x, i32 y) {
    return x >= 0 && x < GRID && y >= 0 && y < GRID;
}

i32 abs_of(i32 v) {
    return v < 0 ? -v : v;
}

// A move of at most `speed` pixels from `from` towards `to`.
i32 approach(i32 from, i32 to, i32 speed) {
    if (from < to) return from + (to - from < speed ? to - from : speed);
    return from - (from - to < speed ? from - to : speed);
}

}  // namespace

i32 wife_row_width(const u8* wram) {
    const u8 width_class = wram_rd8(wram, w_map_width_class);
    return width_class == 1 ? 16 : width_class == 2 ? 32 : 64;
}

bool wife_tile_passable(u8* wram, i32 x, i32 y) {
    if (x < 1 || y < 1 || y > GRID - 2 || x > wife_row_width(wram) - 2) return false;
    const u8 code = wram_rd8(wram, w_map_tiles + static_cast<u32>(x + wife_row_width(wram) * y));
    if (code >= EXIT_FIRST && code <= EXIT_LAST) return false;
    const u32 table = wram_rd24(wram, w_tile_table_ptr);
    return (rc_read8(wram, (table + 4u * code + 2) & 0xFFFFFF) & BLOCKING_BITS) == 0;
}

bool wife_find_path(u8* wram, i32 x0, i32 y0, i32 gx, i32 gy, bool exact) {
    WifeState& w = wife_state;
    if (!inside(x0, y0)) return false;
    static PathMap m;
    path_map_read(wram, &m);
    for (i16& from : wife_came_from) from = -1;
    const bool crops = gx < 0;
    const i32 start = x0 + GRID * y0;
    i32 head = 0, tail = 0;
    wife_path_queue[tail++] = start;
    wife_came_from[start] = static_cast<i16>(start);
    i32 end = -1;
    while (head < tail && end < 0) {
        const i32 cell = wife_path_queue[head++];
        const i32 x = cell % GRID, y = cell / GRID;
        if (crops) {
            for (i32 d = 0; d < 4 && end < 0; ++d) {
                const i32 nx = x + STEP_X[d], ny = y + STEP_Y[d];
                if (!inside(nx, ny) || !wife_dry_crop(path_code(m, nx, ny))) continue;
                w.target_x = nx;
                w.target_y = ny;
                end = cell;
            }
            if (end >= 0) break;
        } else if (exact ? (x == gx && y == gy) : abs_of(x - gx) + abs_of(y - gy) == 1) {
            end = cell;
            break;
        }
        for (i32 d = 0; d < 4; ++d) {
            const i32 nx = x + STEP_X[d], ny = y + STEP_Y[d];
            if (!inside(nx, ny) || wife_came_from[nx + GRID * ny] >= 0) continue;
            if (path_open(m, nx, ny) || (exact && !crops && nx == gx && ny == gy)) {
                wife_came_from[nx + GRID * ny] = static_cast<i16>(cell);
                wife_path_queue[tail++] = nx + GRID * ny;
                continue;
            }
            // On the farm she jumps a low fence onto the open cell beyond it.
            if (!m.farm || nx < 1 || nx > m.width - 2 || ny < 1 || ny > GRID - 2) continue;
            const u8 code = path_code(m, nx, ny);
            if (code != FENCE_LOW && code != FENCE_HIGH) continue;
            const i32 bx = nx + STEP_X[d], by = ny + STEP_Y[d];
            if (!path_open(m, bx, by) || wife_came_from[bx + GRID * by] >= 0) continue;
            wife_came_from[bx + GRID * by] = static_cast<i16>(cell);
            wife_path_queue[tail++] = bx + GRID * by;
        }
    }
    if (end < 0) return false;

    i32 length = 0;
    for (i32 c = end; c != start; c = wife_came_from[c]) {
        if (++length > static_cast<i32>(WIFE_PATH_MAX)) return false;
    }
    i32 i = length;
    for (i32 c = end; c != start; c = wife_came_from[c]) w.path[--i] = WifeCell{c % GRID, c / GRID};
    w.path_len = length;
    w.path_pos = 0;
    w.hopping = 0;
    if (!crops) {
        w.target_x = gx;
        w.target_y = gy;
    }
    return true;
}

bool wife_step_path(u8* wram, i32 k) {
    WifeState& w = wife_state;
    if (w.path_pos >= w.path_len) return true;
    const WifeCell s = w.path[w.path_pos];
    const WifeCell p = w.path_pos > 0 ? w.path[w.path_pos - 1] : wife_own_tile();
    const i32 cx = 16 * s.x + 8, cy = 16 * s.y + 8;
    const i32 distance = abs_of(cx - w.pos_x) + abs_of(cy - w.pos_y);
    if (!w.hopping && abs_of(p.x - s.x) + abs_of(p.y - s.y) == 2 && distance > 1) {
        w.hopping = 1;
        w.hop_length = distance;
    }
    const i32 speed = w.hopping ? 2 : 1;
    if (w.pos_x != cx) {
        w.facing = cx > w.pos_x ? 2 : 3;
        w.pos_x = approach(w.pos_x, cx, speed);
        w.moved = 1;
    } else if (w.pos_y != cy) {
        w.facing = cy > w.pos_y ? 0 : 1;
        w.pos_y = approach(w.pos_y, cy, speed);
        w.moved = 1;
    }
    if (w.pos_x == cx && w.pos_y == cy) {
        w.hopping = 0;
        ++w.path_pos;
    }
    i32 lift = 0;
    if (w.hopping && w.hop_length > 0) {
        const i32 e = abs_of(cx - w.pos_x) + abs_of(cy - w.pos_y);
        lift = e * (w.hop_length - e) * HOP_HEIGHT / (w.hop_length * w.hop_length);
    }
    wife_set_sprite(wram, k, w.facing, w.hopping ? 1 : (w.frame_counter / WALK_FRAME_PERIOD) & 1);
    wram_wr16(wram, WIFE_ACTOR + ACTOR_X, static_cast<u16>(w.pos_x));
    wram_wr16(wram, WIFE_ACTOR + ACTOR_Y, static_cast<u16>(w.pos_y - lift));
    return w.path_pos >= w.path_len;
}
