// The wife's path search over a table of generated farms, checked against a plain breadth-first
// search written from the rules (every cell looked at through wife_tile_passable and the map): the
// same result, the same path, target and walking state, and work RAM untouched. The farms mix walls,
// low fences (some of them open ground in the tile table), exits, dry and watered crops, the three
// map widths, farm and other maps, and starts and goals on walls, on the grid's edge and outside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "tests/enhance/wife_fixture.h"

namespace {

constexpr i32 GRID = 64;

bool on_grid(i32 x, i32 y) {
    return x >= 0 && x < GRID && y >= 0 && y < GRID;
}

// The search as the rules state it, writing into `w` what the game's search writes; `too_long` is
// set when an end was reached by more than the steps a path holds.
bool reference_find_path(u8* wram, WifeState& w, i32 x0, i32 y0, i32 gx, i32 gy, bool exact, bool* too_long) {
    if (!on_grid(x0, y0)) return false;
    constexpr i32 DX[4] = {0, 0, 1, -1}, DY[4] = {1, -1, 0, 0};
    const i32 width = wife_row_width(wram);
    const bool farm = wram_rd8(wram, w_map_id) <= WIFE_FARM_LAST_MAP;
    const auto code = [&](i32 x, i32 y) { return wram_rd8(wram, w_map_tiles + static_cast<u32>(x + width * y)); };
    const bool crops = gx < 0;
    std::vector<i32> came(GRID * GRID, -1), queue{x0 + GRID * y0};
    came[queue[0]] = queue[0];
    i32 end = -1;
    for (size_t head = 0; head < queue.size() && end < 0; ++head) {
        const i32 x = queue[head] % GRID, y = queue[head] / GRID;
        if (crops) {
            for (i32 d = 0; d < 4 && end < 0; ++d) {
                if (!on_grid(x + DX[d], y + DY[d]) || !wife_dry_crop(code(x + DX[d], y + DY[d]))) continue;
                w.target_x = x + DX[d];
                w.target_y = y + DY[d];
                end = queue[head];
            }
            if (end >= 0) break;
        } else if (exact ? x == gx && y == gy : std::abs(x - gx) + std::abs(y - gy) == 1) {
            end = queue[head];
            break;
        }
        for (i32 d = 0; d < 4; ++d) {
            const i32 nx = x + DX[d], ny = y + DY[d];
            if (!on_grid(nx, ny) || came[nx + GRID * ny] >= 0) continue;
            if (wife_tile_passable(wram, nx, ny) || (exact && !crops && nx == gx && ny == gy)) {
                came[nx + GRID * ny] = queue[head];
                queue.push_back(nx + GRID * ny);
            } else if (farm && nx >= 1 && nx <= width - 2 && ny >= 1 && ny <= GRID - 2 &&
                       (code(nx, ny) == 5 || code(nx, ny) == 166)) {
                const i32 bx = nx + DX[d], by = ny + DY[d];
                if (!wife_tile_passable(wram, bx, by) || came[bx + GRID * by] >= 0) continue;
                came[bx + GRID * by] = queue[head];
                queue.push_back(bx + GRID * by);
            }
        }
    }
    if (end < 0) return false;
    std::vector<WifeCell> cells;
    for (i32 c = end; c != queue[0]; c = came[c]) cells.insert(cells.begin(), WifeCell{c % GRID, c / GRID});
    *too_long = cells.size() > WIFE_PATH_MAX;
    if (*too_long) return false;
    for (size_t i = 0; i < cells.size(); ++i) w.path[i] = cells[i];
    w.path_len = static_cast<i32>(cells.size());
    w.path_pos = 0;
    w.hopping = 0;
    if (!crops) {
        w.target_x = gx;
        w.target_y = gy;
    }
    return true;
}

class WifePathFarms : public WifeTest {
protected:
    // A farm from `seed`: its map, its tile table (the fixture's, some codes flipped) and its id.
    void make_farm(u32 seed) {
        rng.seed(seed);
        constexpr u8 WIDTH_CLASSES[4] = {1, 2, 4, 4};
        constexpr u8 MAP_IDS[4] = {0, 3, 4, 39};
        wr8(w_map_width_class, WIDTH_CLASSES[rng() % 4]);
        wr8(w_map_id, MAP_IDS[rng() % 4]);
        for (u32 code = 12; code < 256; ++code) {  // the open ground codes 0..11 stay open
            if (rng() % 10 == 0) wr8(TILE_TABLE + 4 * code + 2, static_cast<u8>(rng() % 2 ? 0x20 : 0x01));
        }
        // Now and then a tile table pointer into ROM, past its end or into battery RAM.
        constexpr u32 ODD_TABLES[3] = {0x808000, 0xFFFFF0, 0x70FFF0};
        wr24(w_tile_table_ptr, rng() % 10 == 0 ? ODD_TABLES[rng() % 3] : TILE_TABLE);
        const u32 walls = rng() % 30, fences = rng() % 15, crops = rng() % 4, exits = rng() % 3;
        for (u32 i = 0; i < 4096; ++i) {
            const u32 roll = rng() % 100;
            u8 code = static_cast<u8>(rng() % 4 == 0 ? 0 : 8 + rng() % 4);  // open ground
            if (roll < walls) code = WALL;
            else if (roll < walls + fences) code = rng() % 2 ? FENCE : 166;
            else if (roll < walls + fences + crops) code = static_cast<u8>(30 + rng() % 82);
            else if (roll < walls + fences + crops + exits) code = static_cast<u8>(EXIT + rng() % 16);
            wr8(w_map_tiles + i, code);
        }
    }
    // A column mostly within the map's width, a row within the grid, now and then on or past an edge.
    i32 column() { return coord(wife_row_width(wram)); }
    i32 row() { return coord(GRID); }
    i32 coord(i32 size) {
        constexpr i32 EDGES[6] = {-1, 0, 1, 62, 63, 64};
        return rng() % 8 == 0 ? EDGES[rng() % 6] : static_cast<i32>(rng() % static_cast<u32>(size));
    }
    std::mt19937 rng;
};

// What the search leaves for the walk: the found flag, target, path and walking state.
void expect_same(const WifeState& want, const WifeState& got, const char* what) {
    EXPECT_EQ(got.target_x, want.target_x) << what;
    EXPECT_EQ(got.target_y, want.target_y) << what;
    EXPECT_EQ(got.path_len, want.path_len) << what;
    EXPECT_EQ(got.path_pos, want.path_pos) << what;
    EXPECT_EQ(got.hopping, want.hopping) << what;
    for (u32 i = 0; i < WIFE_PATH_MAX; ++i) {
        EXPECT_EQ(got.path[i].x, want.path[i].x) << what << " step " << i;
        EXPECT_EQ(got.path[i].y, want.path[i].y) << what << " step " << i;
    }
}

TEST_F(WifePathFarms, EverySearchFindsWhatThePlainSearchFinds) {
    u32 found = 0, missed = 0, jumped = 0, too_long_paths = 0;
    std::vector<u8> before(MACH_WRAM_SIZE);
    for (u32 seed = 1; seed <= 150; ++seed) {
        make_farm(seed);
        for (u32 search = 0; search < 6; ++search) {
            i32 x0 = column(), y0 = row();
            const bool crop_search = search < 2;
            i32 gx = crop_search ? -1 - static_cast<i32>(rng() % 3) : column(), gy = row();
            if (search == 5) {  // corner to corner: about a hundred steps
                x0 = 1 + static_cast<i32>(rng() % 4);
                y0 = 1 + static_cast<i32>(rng() % 4);
                gx = wife_row_width(wram) - 2 - static_cast<i32>(rng() % 4);
                gy = GRID - 2 - static_cast<i32>(rng() % 4);
            }
            const bool exact = search % 2 == 1;
            // Whatever a failed search leaves behind must stay.
            w.path_len = 7;
            w.path_pos = 3;
            w.hopping = 1;
            w.target_x = w.target_y = -9;
            for (u32 i = 0; i < WIFE_PATH_MAX; ++i) w.path[i] = WifeCell{static_cast<i32>(i), -static_cast<i32>(i)};
            WifeState want = w;
            bool too_long = false;
            const bool want_found = reference_find_path(wram, want, x0, y0, gx, gy, exact, &too_long);
            too_long_paths += too_long ? 1 : 0;
            std::memcpy(before.data(), wram, MACH_WRAM_SIZE);
            const bool got_found = wife_find_path(wram, x0, y0, gx, gy, exact);
            char what[96];
            std::snprintf(what, sizeof what, "farm %u: (%d, %d) to (%d, %d)%s", seed, x0, y0, gx, gy,
                          exact ? " exact" : "");
            ASSERT_EQ(got_found, want_found) << what;
            expect_same(want, w, what);
            ASSERT_EQ(std::memcmp(before.data(), wram, MACH_WRAM_SIZE), 0) << what;
            (want_found ? found : missed) += 1;
            for (i32 i = 0; want_found && i < w.path_len; ++i) {
                const WifeCell p = i > 0 ? w.path[i - 1] : WifeCell{x0, y0};
                jumped += std::abs(p.x - w.path[i].x) + std::abs(p.y - w.path[i].y) == 2 ? 1 : 0;
            }
        }
    }
    // The table holds found and failed searches, paths with jumps and ends too far away.
    EXPECT_GT(found, 100u);
    EXPECT_GT(missed, 100u);
    EXPECT_GT(jumped, 20u);
    EXPECT_GT(too_long_paths, 5u);
}

}  // namespace
