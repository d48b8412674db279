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

bool inside(i32 x, i32 y) {
    return x >= 0 && x < GRID && y >= 0 && y < GRID;
}

// The search works on a copy of the grid with a ring of closed cells around it (66 x 66), so that a
// neighbour is one step in the array and no cell needs a bounds test; each cell one byte of flags.
constexpr i32 RING = GRID + 2;
constexpr i32 RING_CELLS = RING * RING;
constexpr u8 CELL_OPEN = 1;      // she may step on it
constexpr u8 CELL_FENCE = 2;     // a low fence she jumps on the farm (never open)
constexpr u8 CELL_CROP = 4;      // a crop that needs water
constexpr u8 CELL_GOAL = 8;      // the search ends on taking it from the queue
constexpr u8 CELL_ENTER = 16;    // the exact goal: queued as a step even when closed (never landed on)
constexpr u8 CELL_REACHED = 32;  // queued already (the ring counts as reached)

// Down, up, right, left in the ringed grid.
constexpr i32 STEP_CELL[4] = {RING, -RING, 1, -1};

// The search's buffers, all by ringed cell index; a predecessor is read only for reached cells,
// so the came-from table needs no clearing between searches.
u8 wife_path_cells[RING_CELLS];
i32 wife_path_queue[GRID * GRID];
i16 wife_came_from[RING_CELLS];

i32 ring_cell(i32 x, i32 y) {
    return (x + 1) + RING * (y + 1);
}

// Fills the ringed grid from the current map: the tile table is read once per code, the cells
// with the map's row width (x + width y); open ground and fences only within the walkable rows and
// columns, crops anywhere on the 64 x 64 grid.
void path_cells_read(u8* wram) {
    const u8* tiles = wram + wram_elem(w_map_tiles);
    const i32 width = wife_row_width(wram);
    const bool farm = wram_rd8(wram, w_map_id) <= WIFE_FARM_LAST_MAP;
    const u32 table = wram_rd24(wram, w_tile_table_ptr);
    u8 code_flags[256];
    for (u32 code = 0; code < 256; ++code) {
        const bool exit = code >= EXIT_FIRST && code <= EXIT_LAST;
        const bool open = !exit && (rc_read8(wram, (table + 4 * code + 2) & 0xFFFFFF) & BLOCKING_BITS) == 0;
        const bool fence = farm && !open && (code == FENCE_LOW || code == FENCE_HIGH);
        code_flags[code] = static_cast<u8>((open ? CELL_OPEN : 0) | (fence ? CELL_FENCE : 0) |
                                           (wife_dry_crop(static_cast<u8>(code)) ? CELL_CROP : 0));
    }
    u8* cells = wife_path_cells;
    for (i32 i = 0; i < RING; ++i) cells[i] = cells[RING_CELLS - RING + i] = CELL_REACHED;
    for (i32 y = 0; y < GRID; ++y) {
        u8* row = cells + RING * (y + 1);
        const u8* codes = tiles + width * y;
        const bool walk_row = y >= 1 && y <= GRID - 2;
        row[0] = row[RING - 1] = CELL_REACHED;
        for (i32 x = 0; x < GRID; ++x) {
            const bool walk = walk_row && x >= 1 && x <= width - 2;
            row[x + 1] = static_cast<u8>(code_flags[codes[x]] & (walk ? 0xFF : CELL_CROP));
        }
    }
}

// Marks where a goal search ends: the goal itself (exact), else the cells of the grid beside it.
void path_goal_mark(i32 gx, i32 gy, bool exact) {
    if (exact) {
        if (inside(gx, gy)) wife_path_cells[ring_cell(gx, gy)] |= CELL_GOAL | CELL_ENTER;
        return;
    }
    if (gx < -1 || gx > GRID || gy < -1 || gy > GRID) return;
    for (i32 d = 0; d < 4; ++d) {
        const i32 x = gx + STEP_X[d], y = gy + STEP_Y[d];
        if (inside(x, y)) wife_path_cells[ring_cell(x, y)] |= CELL_GOAL;
    }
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
    const bool crops = gx < 0;
    path_cells_read(wram);
    if (!crops) path_goal_mark(gx, gy, exact);
    u8* cells = wife_path_cells;
    const i32 start = ring_cell(x0, y0);
    i32 head = 0, tail = 0;
    wife_path_queue[tail++] = start;
    wife_came_from[start] = static_cast<i16>(start);
    cells[start] |= CELL_REACHED;
    i32 end = -1;
    while (head < tail) {
        const i32 cell = wife_path_queue[head++];
        if (crops) {
            if ((cells[cell + RING] | cells[cell - RING] | cells[cell + 1] | cells[cell - 1]) & CELL_CROP) {
                i32 d = 0;
                while (!(cells[cell + STEP_CELL[d]] & CELL_CROP)) ++d;
                w.target_x = (cell + STEP_CELL[d]) % RING - 1;
                w.target_y = (cell + STEP_CELL[d]) / RING - 1;
                end = cell;
                break;
            }
        } else if (cells[cell] & CELL_GOAL) {
            end = cell;
            break;
        }
        for (i32 d = 0; d < 4; ++d) {
            const i32 next = cell + STEP_CELL[d];
            const u8 flags = cells[next];
            if (flags & CELL_REACHED) continue;
            if (flags & (CELL_OPEN | CELL_ENTER)) {
                cells[next] = static_cast<u8>(flags | CELL_REACHED);
                wife_came_from[next] = static_cast<i16>(cell);
                wife_path_queue[tail++] = next;
                continue;
            }
            // On the farm she jumps a low fence onto the open cell beyond it.
            if (!(flags & CELL_FENCE)) continue;
            const i32 beyond = next + STEP_CELL[d];
            if ((cells[beyond] & (CELL_OPEN | CELL_REACHED)) != CELL_OPEN) continue;
            cells[beyond] |= CELL_REACHED;
            wife_came_from[beyond] = static_cast<i16>(cell);
            wife_path_queue[tail++] = beyond;
        }
    }
    if (end < 0) return false;

    i32 length = 0;
    for (i32 c = end; c != start; c = wife_came_from[c]) {
        if (++length > static_cast<i32>(WIFE_PATH_MAX)) return false;
    }
    i32 i = length;
    for (i32 c = end; c != start; c = wife_came_from[c]) w.path[--i] = WifeCell{c % RING - 1, c / RING - 1};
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
