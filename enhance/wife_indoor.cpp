// The wife seen indoors: feeding the cows in the barn or the hens in the coop while the player is
// there, and walking out of the house to the exit below her.
#include "enhance/wife.h"
#include "game/engine/wram_map.h"
#include "game/farm/animal.h"
#include "game/world/tile_draw.h"

namespace {

// Drives the wife inside the barn or coop while the player is there. She enters at ENTRY_X on the
// door row, walks to each animal's trough or feeder in turn, feeds it after a pause, and walks
// out. wife_state.stage orders this work: 0 finds the next animal, 1 counts down the feeding, and
// 2 walks to the exit. wife_leave_house walks her from the house to the first exit tile below her.
// Both routines hide the actor once she is gone.
constexpr i32 BARN_DOOR_ROW = 22, COOP_DOOR_ROW = 12;
constexpr i32 ENTRY_X = 120;
constexpr i32 EXIT_X = 7;
constexpr WifeCell PREGNANT_TROUGH = {12, 22};
constexpr i32 FRONT_TROUGH_X = 8, BACK_TROUGH_X = 5;
constexpr i32 FEEDER_ROW = 2, FEEDER_X0 = 2;
constexpr i32 FEEDING_FRAMES = 30;
constexpr u16 FEED_METATILE = 153;
// The farm pixels where she reappears: 328 = 16 * 20 + 8, 456 = 16 * 28 + 8 and 360 = 16 * 22 + 8
// are the centres of the barn and coop door tiles.
constexpr WifeCell BARN_OUTSIDE = {328, 360}, COOP_OUTSIDE = {456, 360};
constexpr u8 EXIT_FIRST = 192, EXIT_LAST = 207;

// The feed shows in the trough or feeder.
void draw_feed(u8* wram, const CpuRegs* cpu, i32 x, i32 y) {
    // It works on a copy, so the caller's registers stay unchanged. tile_draw gets the metatile in
    // a and the tile's centre pixel in x and y.
    CpuRegs regs = *cpu;
    regs.d = 0;
    regs.a = FEED_METATILE;
    regs.x = static_cast<u16>(16 * x + 8);
    regs.y = static_cast<u16>(16 * y + 8);
    tile_draw(wram, &regs);
}

void feed(u8* wram, const CpuRegs* cpu, bool barn, i32 bit, WifeCell at) {
    if (barn) wife_feed_cow(wram, bit);
    else wife_feed_chicken(wram, bit);
    draw_feed(wram, cpu, at.x, at.y);
}

// Stage 0: the next animal's trough or feeder, and the walk to it; false when there is none.
bool next_animal(u8* wram, const CpuRegs* cpu, i32 k, bool barn) {
    WifeState& w = wife_state;
    i32 animal = -1;
    WifeCell at{};
    if (barn) {
        animal = wife_next_cow_to_feed(wram);
        // Cows below 6 use the front trough column and the rest use the back one, with the row
        // taken from WIFE_TROUGH_ROWS by cow modulo 6. Cow 7 goes to column 5, row
        // WIFE_TROUGH_ROWS[1], and the pregnant cow has her own trough.
        if (animal == WIFE_PREGNANT_FED_BIT) at = PREGNANT_TROUGH;
        else if (animal >= 0) at = WifeCell{animal < 6 ? FRONT_TROUGH_X : BACK_TROUGH_X, WIFE_TROUGH_ROWS[static_cast<u32>(animal % 6)]};
    } else if (w.chickens_done < w.chicken_quota && wram_rd8(wram, w_chicken_feed) != 0) {
        animal = wife_free_feeder(wram);
        // Feeder f sits at tile (f + 2, 2); a negative feeder value ends the stage below.
        at = WifeCell{animal + FEEDER_X0, FEEDER_ROW};
    }
    if (animal < 0) return false;
    const WifeCell own = wife_own_tile();
    // A walk already under way continues. An animal she has no path to is fed on the spot, so it
    // still gets fed.
    if (w.path_len > 0 || wife_find_path(wram, own.x, own.y, at.x, at.y, false)) {
        w.animal = animal;
        w.target_x = at.x;
        w.target_y = at.y;
        if (wife_step_path(wram, k)) {
            wife_face_target(wram, k);
            w.work_timer = FEEDING_FRAMES;
            w.stage = 1;
        }
    } else {
        feed(wram, cpu, barn, animal, at);
    }
    return true;
}

// Stage 2: out through the door at (7, row); true once she has left.
bool walk_out(u8* wram, i32 k, bool barn, i32 row) {
    WifeState& w = wife_state;
    bool gone = false;
    if (w.path_len == 0) {
        const WifeCell own = wife_own_tile();
        // She counts as gone at once if she already stands on the exit or no path to it exists.
        gone = (own.x == EXIT_X && own.y == row) || !wife_find_path(wram, own.x, own.y, EXIT_X, row, true);
    }
    if (!gone && !wife_step_path(wram, k)) return false;
    wife_hide_actor(wram);
    w.spawned = 0;
    const WifeCell outside = barn ? BARN_OUTSIDE : COOP_OUTSIDE;
    // She is placed, and saved, at the building's door on the farm, so the farm map picks her up
    // from there.
    w.pos_x = w.saved_x = outside.x;
    w.pos_y = w.saved_y = outside.y;
    w.path_len = 0;
    w.work_timer = 0;
    wife_next_task();
    w.stage = 0;
    return true;
}

}  // namespace

void wife_indoor_feeding(u8* wram, CpuRegs* cpu, i32 k) {
    WifeState& w = wife_state;
    const bool barn = wram_rd8(wram, w_map_id) == MAP_BARN;
    const i32 row = barn ? BARN_DOOR_ROW : COOP_DOOR_ROW;
    if (wram_rd8(wram, WIFE_ACTOR + ACTOR_IN_USE_FIELD) == 0) {
        // First frame only: she starts at x 120 on the centre of the door row (y 360 in the barn),
        // facing up.
        w.pos_x = ENTRY_X;
        w.pos_y = 16 * row + 8;
        w.path_len = 0;
        w.stage = 0;
        w.facing = 1;
        w.work_timer = 0;
        wife_spawn_actor(wram, k, ENTRY_X, 16 * row + 8);
        return;
    }
    if (!wife_actor_is_hers(wram)) {
        // Another actor holds the slot, so her work goes on unseen.
        wife_work_offscreen(wram, cpu);
        return;
    }
    if (wram_rd8(wram, WIFE_ACTOR + ACTOR_FLAGS) & WIFE_FLAG_STILL) return;
    w.moved = 0;
    if (w.stage == 0) {
        if (!next_animal(wram, cpu, k, barn)) {
            w.stage = 2;
            w.path_len = 0;
            return;
        }
    } else if (w.stage == 1) {
        // The count starts at 30, and the animal is fed when the value before decrement is at most
        // 1, on the 30th frame of the pause.
        if (w.work_timer-- <= 1) {
            feed(wram, cpu, barn, w.animal, WifeCell{w.target_x, w.target_y});
            w.stage = 0;
            w.path_len = 0;
        }
    } else if (walk_out(wram, k, barn, row)) {
        return;
    }
    if (!w.moved) wife_stand(wram, k);
}

bool wife_leave_house(u8* wram, i32 k) {
    WifeState& w = wife_state;
    // Once she is out, every later call keeps her hidden and returns true.
    if (w.left_house || w.outdoor) {
        w.left_house = 1;
        if (wife_actor_is_hers(wram)) wife_hide_actor(wram);
        return true;
    }
    if (!wife_actor_is_hers(wram)) return false;
    if (wram_rd8(wram, WIFE_ACTOR + ACTOR_FLAGS) & WIFE_FLAG_STILL) {
        wife_hide_actor(wram);
        w.left_house = 1;
        return true;
    }
    if (w.path_len == 0) {
        w.pos_x = wram_rd16(wram, WIFE_ACTOR + ACTOR_X);
        w.pos_y = wram_rd16(wram, WIFE_ACTOR + ACTOR_Y);
        const WifeCell own = wife_own_tile();
        const i32 width = wife_row_width(wram);
        WifeCell exit{-1, -1};
        // Scans the rows below her tile, down to row 62, for the first exit code from 192 to 207,
        // taking the leftmost in that row. The path then aims for the tile above it.
        for (i32 y = own.y + 1 > 1 ? own.y + 1 : 1; y <= 62 && exit.x < 0; ++y) {
            for (i32 x = 0; x < width; ++x) {
                const u8 code = wram_rd8(wram, w_map_tiles + static_cast<u32>(x + width * y));
                if (code < EXIT_FIRST || code > EXIT_LAST) continue;
                exit = WifeCell{x, y};
                break;
            }
        }
        // With no exit or no path she is hidden at once instead of being left stuck.
        if (exit.x < 0 || !wife_find_path(wram, own.x, own.y, exit.x, exit.y - 1, true)) {
            w.left_house = 1;
            wife_hide_actor(wram);
            return true;
        }
    }
    w.moved = 0;
    // false means she is still walking, which makes wife_drive stop for this frame.
    if (!wife_step_path(wram, k)) return false;
    w.left_house = 1;
    wife_hide_actor(wram);
    w.path_len = 0;
    return true;
}
