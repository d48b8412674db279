// The wife's helping morning: the driver run before each game frame. It counts the talks with her,
// dresses her in her old clothes on some days, sets the morning's quotas and hands each frame to
// where the player is: the farm, the barn or coop, the house, or elsewhere (unseen work).
#include "enhance/enh.h"
#include "enhance/link.h"
#include "enhance/wife.h"
#include "game/engine/wram_map.h"
#include "game/farm/animal.h"

namespace {

// Runs the wife's per-frame logic in wife_drive, which returns early unless a setting is on, a
// game is in progress and a wife exists. Each day starts with a fresh wife_state. Every frame
// counts talks and swaps in her old clothes. When help is booked through today and the hour is 6
// or later, the morning's quotas are set once and the frame goes to the farm, building, house or
// off-screen handler. A talk in progress pauses all work.
constexpr u16 TALK_BIT = 1u << 14;  // event word 0: a talk is under way
// Under 40 pixels: dx 24 and dy 32 give exactly 1600, which is out of reach.
constexpr i32 TALK_REACH_SQUARED = 1599;
constexpr u16 PLAIN_FIRST = 738, PLAIN_LAST = 743;
constexpr u8 ATTR_MIRROR = 0x40;
constexpr u8 FIRST_HELP_HOUR = 6;
constexpr u8 LAST_MORNING_HOUR = 10;
constexpr WifeCell HOUSE_DOOR_PIXELS = {136, 344};
constexpr u32 CHICKEN_COUNT = 13;
constexpr u32 COW_COUNT = 12;

void count_talk(u8* wram, bool talking) {
    WifeState& w = wife_state;
    if (!talking) {
        w.near = 0;
        return;
    }
    // near stays set for the rest of a talk, so each talk counts once, and it clears when the talk
    // ends.
    if (w.near || !wife_actor_is_hers(wram)) return;
    const i32 dx = wram_rd16(wram, WIFE_ACTOR + ACTOR_X) - wram_rd16(wram, w_player_x);
    const i32 dy = wram_rd16(wram, WIFE_ACTOR + ACTOR_Y) - wram_rd16(wram, w_player_y);
    if (dx * dx + dy * dy > TALK_REACH_SQUARED) return;
    ++w.talks_today;
    w.near = 1;
}

void dress_old_clothes(u8* wram, i32 k) {
    if (!wife_actor_is_hers(wram) || !wife_old_clothes_day(wram)) return;
    const u16 sprite = wram_rd16(wram, WIFE_ACTOR + ACTOR_ANIM);
    if (sprite < PLAIN_FIRST || sprite > PLAIN_LAST) return;
    // Plain sprites 738 to 743 map to entries 0 to 5 of her old-clothes table: 740 gives entry 2.
    const u16 old = WIFE_OLD_SPRITES[k][sprite - PLAIN_FIRST];
    if (old == sprite) return;
    wram_wr16(wram, WIFE_ACTOR + ACTOR_ANIM, old);
    wram_wr8(wram, WIFE_ACTOR + ACTOR_SPRITE_FLAGS, wram_rd8(wram, WIFE_ACTOR + ACTOR_SPRITE_FLAGS) & ATTR_MIRROR);
    wram_wr8(wram, WIFE_ACTOR + ACTOR_SPRITE_FLAGS + 1, 0);
    wram_wr8(wram, WIFE_ACTOR + ACTOR_FLAGS, wram_rd8(wram, WIFE_ACTOR + ACTOR_FLAGS) | WIFE_FLAG_REDRAW);
}

// Half of the adult cows in the barn, of the hens in the coop and of the dry crop cells.
void set_up_morning(const u8* wram) {
    WifeState& w = wife_state;
    i32 cows = 0, chickens = 0, crops = 0;
    for (u32 i = 0; i < COW_COUNT; ++i) {
        const u32 cow = w_cows + sizeof(CowRecord) * i;
        if ((wram_rd8(wram, cow + COW_FLAGS) & COW_FLAG_ADULT) && wram_rd8(wram, cow + COW_MAP) == MAP_BARN) ++cows;
    }
    for (u32 i = 0; i < CHICKEN_COUNT; ++i) {
        const u32 hen = w_chickens + sizeof(ChickenRecord) * i;
        if ((wram_rd8(wram, hen + CHICKEN_FLAGS) & CHICKEN_FLAG_HEN) &&
            wram_rd8(wram, hen + offsetof(ChickenRecord, location)) == MAP_COOP)
            ++chickens;
    }
    const u32 field = wife_field(wram);
    for (u32 i = 0; i < 4096; ++i) crops += wife_dry_crop(wram_rd8(wram, field + i)) ? 1 : 0;
    // Halves round down: 5 adult cows give a quota of 2.
    w.cow_quota = cows / 2;
    w.chicken_quota = chickens / 2;
    w.crop_quota = crops / 2;
    w.cows_done = w.chickens_done = w.crops_done = 0;
    w.facing = w.path_len = w.path_pos = w.work_timer = w.wait_timer = 0;
    w.morning_set = 1;
    // The first task needs at least two animals of a kind, since a single one gives a quota of 0.
    w.task = cows >= 2 ? WIFE_TASK_FEED_COWS : chickens >= 2 ? WIFE_TASK_FEED_CHICKENS : WIFE_TASK_WATER_CROPS;
    w.pos_x = w.saved_x = HOUSE_DOOR_PIXELS.x;
    w.pos_y = w.saved_y = HOUSE_DOOR_PIXELS.y;
}

}  // namespace

void wife_drive(u8* wram, CpuRegs* cpu) {
    const Settings& s = *enh_settings;
    WifeState& w = wife_state;
    // Published on every frame, even when both settings are off.
    enh_link.wife_helps_on = s.WifeHelps ? 1 : 0;
    if (!s.WifeHelps && !s.WifeOldClothes) return;
    if (!enh_game_in_progress(wram)) return;
    const i32 k = wife_index(wram);
    if (k < 0) return;
    ++w.frame_counter;
    const i32 today = wife_absolute_day(wram);
    if (w.day != today) {
        // A new day wipes everything, so the quotas are set again and talks are counted afresh.
        w = WifeState{};
        w.day = today;
    }
    const bool talking = (wram_rd16(wram, w_event_word(0)) & TALK_BIT) != 0;
    count_talk(wram, talking);
    if (s.WifeOldClothes) dress_old_clothes(wram, k);

    const u16 until = enh_link.help_until_day;
    const u8 hour = wram_rd8(wram, w_hour);
    // until is inclusive. After that day, before hour 6, or during a talk, nothing more happens
    // this frame.
    if (!s.WifeHelps || until == 0 || until < today || hour < FIRST_HELP_HOUR || talking) return;
    if (!w.morning_set) set_up_morning(wram);
    const u8 map = wram_rd8(wram, w_map_id);
    // Entering a new map drops any path and building stage, and on farm maps the position saved on
    // the last farm frame comes back.
    if (map != w.last_map) {
        w.path_len = w.path_pos = 0;
        w.stage = 0;
        w.wait_timer = 0;
        w.last_map = map;
        if (map <= WIFE_FARM_LAST_MAP) {
            w.pos_x = w.saved_x;
            w.pos_y = w.saved_y;
        }
    }
    if (hour > LAST_MORNING_HOUR) {
        wife_end_of_morning(wram, k);
        return;
    }
    // The barn and coop are handled here only while their task is current; otherwise they fall
    // through to the checks below.
    if ((map == MAP_BARN && w.task == WIFE_TASK_FEED_COWS) || (map == MAP_COOP && w.task == WIFE_TASK_FEED_CHICKENS)) {
        wife_indoor_feeding(wram, cpu, k);
        return;
    }
    // On a house map she goes to wife_leave_house, and nothing more happens this frame until she
    // has left.
    if (map >= WIFE_HOUSE_FIRST && map <= WIFE_HOUSE_LAST && !wife_leave_house(wram, k)) return;
    if (map > WIFE_FARM_LAST_MAP) {
        w.spawned = w.outdoor = 0;
        wife_work_offscreen(wram, cpu);
        return;
    }
    wife_farm_work(wram, cpu, k);
}
