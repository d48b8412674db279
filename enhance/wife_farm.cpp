// The wife at work on the farm map where the player sees her: into the barn and the coop, watering
// the crops, back to the house, and at 11:00 off to her own chores.
#include "enhance/wife.h"
#include "game/engine/wram_map.h"
#include "machine/rc.h"

namespace {

// Moves the wife through her outdoor morning tasks on the farm map, with one wife_farm_work call
// per frame. The task in wife_state selects a handler that plans a path once and then steps along
// it. Two timers hold her still: wait_timer while she is inside a building and work_timer while
// she waters. Each frame saves her position in saved_x and saved_y, which wife_drive restores when
// the player returns to the farm, and from hour 11 wife_end_of_morning sends her off and sets
// WIFE_TASK_DONE.
constexpr WifeCell BARN_DOOR = {20, 22}, COOP_DOOR = {28, 22};
constexpr i32 DOOR_FRONT_ROW = 21;
constexpr WifeCell HOME_SPOT = {9, 21};
constexpr i32 INSIDE_FRAMES = 150;
constexpr i32 WATERING_FRAMES = 65;
constexpr WifeCell CHORES_FAR = {26, 30}, CHORES_NEAR = {22, 22};
constexpr i32 CHORE_PIXELS = 360;
constexpr u8 CHORE_GRAPHICS_BANK = 0xB3;

bool goes_far(i32 k) {
    // Wives 1 and 4 walk to CHORES_FAR and vanish; the others stay at CHORES_NEAR.
    return k == 1 || k == 4;
}

// The whole work left in the barn or coop, done inside while the player stays on the farm.
void finish_inside(u8* wram) {
    WifeState& w = wife_state;
    if (w.task == WIFE_TASK_FEED_COWS) {
        // The loop ends only when wife_next_cow_to_feed returns a negative value.
        for (i32 cow = wife_next_cow_to_feed(wram); cow >= 0; cow = wife_next_cow_to_feed(wram)) wife_feed_cow(wram, cow);
    } else if (w.task == WIFE_TASK_FEED_CHICKENS) {
        // Hens stop at the quota, when the feed stock is empty, or when no feeder is free.
        while (w.chickens_done < w.chicken_quota && wram_rd8(wram, w_chicken_feed) > 0) {
            const i32 feeder = wife_free_feeder(wram);
            if (feeder < 0) break;
            wife_feed_chicken(wram, feeder);
        }
    }
}

// Tasks 1 and 2: walk into the building; its door tile's row below is where she comes out.
void to_building(u8* wram, i32 k) {
    WifeState& w = wife_state;
    const WifeCell door = w.task == WIFE_TASK_FEED_COWS ? BARN_DOOR : COOP_DOOR;
    if (w.path_len == 0) {
        const WifeCell at = wife_own_tile();
        if (!wife_find_path(wram, at.x, at.y, door.x, door.y, true)) {
            // When no path exists the task is skipped, instead of a new search every frame.
            wife_next_task();
            return;
        }
    }
    w.target_x = door.x;
    // She walks to the row above the door tile and, on arrival, is hidden for 150 frames.
    // wife_farm_work then brings her back at 16 * 21 + 24 = 360, the centre of the door tile's
    // row.
    w.target_y = DOOR_FRONT_ROW;
    if (!wife_step_path(wram, k)) return;
    w.wait_timer = INSIDE_FRAMES;
    wife_hide_actor(wram);
    w.path_len = 0;
}

void water_crops(u8* wram, i32 k) {
    WifeState& w = wife_state;
    if (w.crops_done >= w.crop_quota) {
        w.task = WIFE_TASK_BACK_HOME;
        wife_stand(wram, k);
        return;
    }
    if (w.path_len == 0) {
        const WifeCell at = wife_own_tile();
        // The search gets no goal cell. The cell she walks to is read back from target_x and
        // target_y, which this function does not set.
        if (!wife_find_path(wram, at.x, at.y, -1, -1, false)) {
            w.task = WIFE_TASK_BACK_HOME;
            return;
        }
    }
    if (!wife_step_path(wram, k)) return;
    // Cells run 64 per row, masked to the 4096-cell field: target (10, 3) gives 202. The crop is
    // checked again on arrival because it may have been watered in the meantime.
    const u32 cell = static_cast<u32>((w.target_x + 64 * w.target_y) & 0xFFF);
    if (wife_dry_crop(wram_rd8(wram, wife_field(wram) + cell))) {
        wife_face_target(wram, k);
        w.work_timer = WATERING_FRAMES;
    } else {
        w.path_len = 0;  // watered meanwhile: a new search next frame
    }
}

void back_home(u8* wram, i32 k) {
    WifeState& w = wife_state;
    if (w.path_len == 0) {
        const WifeCell at = wife_own_tile();
        // At HOME_SPOT nothing more happens; the task stays BACK_HOME and she keeps standing.
        if (at.x == HOME_SPOT.x && at.y == HOME_SPOT.y) return;
        if (!wife_find_path(wram, at.x, at.y, HOME_SPOT.x, HOME_SPOT.y, true)) w.task = WIFE_TASK_DONE;
    }
    if (!wife_step_path(wram, k)) return;
    w.path_len = 0;
    w.facing = 0;
    wife_stand(wram, k);
}

}  // namespace

void wife_farm_work(u8* wram, CpuRegs* cpu, i32 k) {
    WifeState& w = wife_state;
    w.left_house = 1;
    // A free slot is filled and nothing else happens that frame; the work starts on the next
    // frame.
    if (wram_rd8(wram, WIFE_ACTOR + ACTOR_IN_USE_FIELD) == 0) {
        wife_spawn_actor(wram, k, w.pos_x, w.pos_y);
        return;
    }
    // She does nothing while the slot holds another actor, while her still flag is set, or once
    // the morning is done.
    if (!wife_actor_is_hers(wram) || (wram_rd8(wram, WIFE_ACTOR + ACTOR_FLAGS) & WIFE_FLAG_STILL) ||
        w.task == WIFE_TASK_DONE)
        return;
    w.outdoor = 1;
    w.moved = 0;
    bool posed = false;  // the pose of step 6 is skipped (straight to keeping her position)
    if (w.wait_timer > 0) {
        // While the count runs she stays hidden. When it reaches zero, the building's remaining
        // work is finished in one go, and she reappears on the door tile, 16 pixels below the row
        // she walked to.
        if (--w.wait_timer > 0) {
            posed = true;
        } else {
            finish_inside(wram);
            w.facing = 0;
            w.pos_x = 16 * w.target_x + 8;
            w.pos_y = 16 * w.target_y + 24;
            wram_wr16(wram, WIFE_ACTOR + ACTOR_X, static_cast<u16>(w.pos_x));
            wram_wr16(wram, WIFE_ACTOR + ACTOR_Y, static_cast<u16>(w.pos_y));
            wife_stand(wram, k);
            wife_next_task();
        }
    } else if (w.work_timer > 0) {
        // The watering happens on the frame the timer goes from 1 to 0; until then she holds her
        // pose.
        if (w.work_timer-- == 1) {
            wife_water_tile(wram, cpu, w.target_x, w.target_y);
            wife_next_task();
        } else {
            wife_stand(wram, k);
            posed = true;
        }
    } else if (w.task == WIFE_TASK_FEED_COWS || w.task == WIFE_TASK_FEED_CHICKENS) {
        to_building(wram, k);
    } else if (w.task == WIFE_TASK_WATER_CROPS) {
        water_crops(wram, k);
    } else if (w.task == WIFE_TASK_BACK_HOME) {
        back_home(wram, k);
    }
    // She is stood only when no branch posed or moved her, and never while she is inside.
    if (!posed && w.wait_timer == 0 && !w.moved) wife_stand(wram, k);
    w.saved_x = w.pos_x;
    w.saved_y = w.pos_y;
}

void wife_end_of_morning(u8* wram, i32 k) {
    WifeState& w = wife_state;
    if (wram_rd8(wram, w_map_id) > WIFE_FARM_LAST_MAP || w.task == WIFE_TASK_DONE) return;
    // If she is not out on the farm in her own slot, the morning simply ends.
    if (wife_actor_is_hers(wram) && w.outdoor) {
        const WifeCell spot = goes_far(k) ? CHORES_FAR : CHORES_NEAR;
        if (w.task != WIFE_TASK_OWN_CHORES) {
            w.task = WIFE_TASK_OWN_CHORES;
            w.path_len = 0;
            const WifeCell at = wife_own_tile();
            if (at.x != spot.x || at.y != spot.y) wife_find_path(wram, at.x, at.y, spot.x, spot.y, true);
        }
        // While she is still walking this returns and leaves the task OWN_CHORES, so the walk
        // continues next frame.
        if (!wife_step_path(wram, k)) return;
        if (goes_far(k)) {
            wife_hide_actor(wram);
            w.spawned = 0;
        } else {
            // 360 is the centre of tile 22, the same cell as CHORES_NEAR.
            wram_wr16(wram, WIFE_ACTOR + ACTOR_X, CHORE_PIXELS);
            wram_wr16(wram, WIFE_ACTOR + ACTOR_Y, CHORE_PIXELS);
            w.pos_x = w.pos_y = CHORE_PIXELS;
            const u8 pose = WIFE_CHORE_POSE[k];
            // The three-byte entry in bank 0xB3 sits at WIFE_GRAPHICS[k] plus three per pose. It
            // holds the sprite's low byte, its high byte, and a byte whose bit 0 mirrors the
            // sprite.
            const u32 entry = (CHORE_GRAPHICS_BANK << 16) | static_cast<u16>(WIFE_GRAPHICS[k] + 3 * pose);
            const u16 sprite = static_cast<u16>(wife_read_byte(wram, entry) | wife_read_byte(wram, entry + 1) << 8);
            wram_wr8(wram, WIFE_ACTOR + ACTOR_DIR, pose);
            wife_put_sprite(wram, sprite, (wife_read_byte(wram, entry + 2) & 1) != 0);
        }
    }
    w.task = WIFE_TASK_DONE;
}
