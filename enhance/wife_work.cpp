// The wife's single units of work: feeding a cow or a hen, watering a crop cell, and the work she
// does where the player cannot see her (one unit per four-minute clock step).
#include "enhance/wife.h"
#include "game/engine/wram_map.h"
#include "game/farm/animal.h"
#include "game/farm/tool.h"
#include "game/world/map_tiles.h"
#include "game/world/tile_draw.h"
#include "machine/rc.h"

namespace {

// Does the wife's chores directly on the game's RAM: a cow is fed by setting its bit in the fed
// mask and taking one fodder, a hen by filling a feeder bit and using one feed, and a crop by
// raising its dry tile code by one. wife_next_task and wife_work_offscreen move her through the
// chores in the order cows, hens, crops, then home. While she is out of sight, each change of the
// clock's step performs at most one unit of the current chore, or moves her to the next chore when
// the current one cannot go on.
constexpr u32 FARM_CELLS = 4096;
constexpr u32 COW_COUNT = 12;
constexpr u16 FEEDER_BITS = 0x0FFF;

// Returns the value after the decrement, so an input of 1 and an input of 0 both return 0 and the
// byte never goes below 0.
u8 count_down8(u8* wram, u32 place) {
    const u8 v = wram_rd8(wram, place);
    if (v != 0) wram_wr8(wram, place, static_cast<u8>(v - 1));
    return v == 0 ? 0 : static_cast<u8>(v - 1);
}

void count_up8(u8* wram, u32 place) {
    wram_wr8(wram, place, static_cast<u8>(wram_rd8(wram, place) + 1));
}

}  // namespace

// A pregnant cow reports the shared WIFE_PREGNANT_FED_BIT instead of its own index, so after one
// pregnant cow is fed, every other pregnant cow counts as fed too.
i32 wife_next_cow_to_feed(const u8* wram) {
    const WifeState& w = wife_state;
    if (w.cows_done >= w.cow_quota || wram_rd16(wram, w_fodder) == 0) return -1;
    const u16 fed = wram_rd16(wram, w_cows_fed);
    for (u32 i = 0; i < COW_COUNT; ++i) {
        const u32 cow = w_cows + sizeof(CowRecord) * i;
        const u8 flags = wram_rd8(wram, cow + COW_FLAGS);
        if (!(flags & COW_FLAG_ADULT) || wram_rd8(wram, cow + COW_MAP) != MAP_BARN) continue;
        const i32 bit = (flags & COW_FLAG_PREGNANT) ? WIFE_PREGNANT_FED_BIT : static_cast<i32>(i);
        if (!(fed & (1u << bit))) return bit;
    }
    return -1;
}

i32 wife_free_feeder(const u8* wram) {
    const u16 full = wram_rd16(wram, w_feeders_full);
    for (i32 b = 0; b < 12; ++b)
        if (!(full & (1u << b))) return b;
    return -1;
}

// Setting the cow's bit in w_cows_fed makes wife_next_cow_to_feed skip that cow on its next scan.
void wife_feed_cow(u8* wram, i32 bit) {
    const u16 fodder = wram_rd16(wram, w_fodder);
    if (fodder != 0) wram_wr16(wram, w_fodder, static_cast<u16>(fodder - 1));
    count_up8(wram, w_troughs_filled);
    ++wife_state.cows_done;
    wram_wr16(wram, w_cows_fed, static_cast<u16>(wram_rd16(wram, w_cows_fed) | (1u << bit)));
}

void wife_feed_chicken(u8* wram, i32 bit) {
    // The last feed used empties the feed in the player's hand and backpack, as the game's own use
    // of the last feed does (a sack left there at 0 would wrap to 255 at its next use).
    if (count_down8(wram, w_chicken_feed) == 0) {
        if (wram_rd8(wram, w_tool_hand) == TOOL_CHICKEN_FEED) wram_wr8(wram, w_tool_hand, TOOL_NONE);
        if (wram_rd8(wram, w_tool_bag) == TOOL_CHICKEN_FEED) wram_wr8(wram, w_tool_bag, TOOL_NONE);
    }
    count_up8(wram, w_feeders_filled);
    ++wife_state.chickens_done;
    wram_wr16(wram, w_feeders_full, static_cast<u16>(wram_rd16(wram, w_feeders_full) | (1u << bit)));
}

// The watered code is the dry code plus one. Off the farm, only the field byte changes. On the
// farm, the game's own map_set_cell and tile_draw also run with pixel coordinates of 16 per cell:
// for x 3 and y 2 the field offset is 131, regs.x is 48 and regs.y is 32.
void wife_water_tile(u8* wram, const CpuRegs* cpu, i32 x, i32 y) {
    const bool farm = wram_rd8(wram, w_map_id) <= WIFE_FARM_LAST_MAP;
    const u32 place = wife_field(wram) + static_cast<u32>((x + 64 * y) & 0xFFF);
    const u8 code = wram_rd8(wram, place);
    if (!wife_dry_crop(code)) return;
    const u8 watered = static_cast<u8>(code + 1);
    ++wife_state.crops_done;
    if (!farm) {
        wram_wr8(wram, place, watered);
        return;
    }
    CpuRegs regs = *cpu;
    regs.d = 0;
    regs.a = watered;
    regs.x = static_cast<u16>(16 * x);
    regs.y = static_cast<u16>(16 * y);
    map_set_cell(wram, &regs);
    const u32 table = wram_rd24(wram, w_tile_table_ptr);
    // Starts again from a fresh copy of the caller's registers, so tile_draw does not receive
    // whatever map_set_cell left in regs.
    regs = *cpu;
    regs.d = 0;
    regs.a = rc_read8(wram, (table + 4u * watered) & 0xFFFFFF);
    regs.x = static_cast<u16>(16 * x);
    regs.y = static_cast<u16>(16 * y);
    tile_draw(wram, &regs);
}

// Hens are skipped when their quota is already met. Watering hands over to home only once the crop
// quota is met, and any other task is left as it is.
void wife_next_task() {
    WifeState& w = wife_state;
    w.path_len = w.path_pos = 0;
    w.work_timer = 0;
    if (w.task == WIFE_TASK_FEED_COWS)
        w.task = w.chickens_done < w.chicken_quota ? WIFE_TASK_FEED_CHICKENS : WIFE_TASK_WATER_CROPS;
    else if (w.task == WIFE_TASK_FEED_CHICKENS) w.task = WIFE_TASK_WATER_CROPS;
    else if (w.task == WIFE_TASK_WATER_CROPS && w.crops_done >= w.crop_quota) w.task = WIFE_TASK_BACK_HOME;
}

void wife_work_offscreen(u8* wram, CpuRegs* cpu) {
    WifeState& w = wife_state;
    // Counts 15 steps per hour: 9 o'clock with minute step 3 gives 138. step_seen stores the step
    // plus one, so 0 means no step has been seen yet.
    const i32 step = wram_rd8(wram, w_hour) * 15 + wram_rd8(wram, w_minute_step);
    // On the first call, or when the clock reads earlier than the last step seen (for example on a
    // new day), only the step is recorded and no work is done.
    if (w.step_seen == 0 || step < w.step_seen - 1) {
        w.step_seen = step + 1;
        return;
    }
    // Still the same step, so this call does no work.
    if (w.step_seen == step + 1) return;
    w.step_seen = step + 1;
    const u8 map = wram_rd8(wram, w_map_id);
    if (w.task == WIFE_TASK_FEED_COWS) {
        // While the player is in the barn, no cow is fed this way and the chore moves on as if
        // none were left.
        const i32 cow = map != MAP_BARN ? wife_next_cow_to_feed(wram) : -1;
        if (cow >= 0) {
            wife_feed_cow(wram, cow);
            return;
        }
        w.work_timer = 0;
        w.path_len = w.path_pos = 0;
        w.task = w.chickens_done < w.chicken_quota ? WIFE_TASK_FEED_CHICKENS : WIFE_TASK_WATER_CROPS;
    } else if (w.task == WIFE_TASK_FEED_CHICKENS) {
        const bool can = map != MAP_COOP && w.chickens_done < w.chicken_quota && wram_rd8(wram, w_chicken_feed) > 0;
        const i32 feeder = can ? wife_free_feeder(wram) : -1;
        if (feeder >= 0) {
            wife_feed_chicken(wram, feeder);
            return;
        }
        w.task = WIFE_TASK_WATER_CROPS;
        w.path_len = w.path_pos = 0;
        w.work_timer = 0;
    } else if (w.task == WIFE_TASK_WATER_CROPS) {
        if (w.crops_done < w.crop_quota) {
            // Scans the field in row order (x = i % 64, y = i / 64) and waters only the first dry
            // crop it finds during this step.
            for (u32 i = 0; i < FARM_CELLS; ++i) {
                if (!wife_dry_crop(wram_rd8(wram, w_farm_store + i))) continue;
                wife_water_tile(wram, cpu, static_cast<i32>(i % 64), static_cast<i32>(i / 64));
                return;
            }
        }
        // Reached when the crop quota is met or no dry crop is left.
        w.task = WIFE_TASK_BACK_HOME;
        w.path_len = w.path_pos = 0;
        w.work_timer = 0;
    }
}
