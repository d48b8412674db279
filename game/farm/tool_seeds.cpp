// The seed bags: one bag sown over the nine cells around the player, one cell per frame, or with
// the one-seed-at-a-time option a single seed in front, nine seeds to a bag. A crop out of its season
// is sown as a seed that will not grow.
#include "enhance/link.h"
#include "game/engine/wram_map.h"
#include "game/farm/field_probe.h"
#include "game/farm/tool.h"
#include "game/farm/tool_effects.h"
#include "game/farm/tool_field.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_ONE_AHEAD = 0x9212, SITE_AREA = 0x9236, SITE_SOW_DRAW = 0x9262;
constexpr u16 SITE_BAG_STAMINA = 0x9286, SITE_SEED_STAMINA = 0x92CA;

constexpr u8 AREA_LAST_STEP = 8;
constexpr u8 SEEDS_PER_BAG = ENH_SEEDS_PER_BAG + 1;

struct SeedBag {
    u32 count;             // the bag's byte of w_seed_bags
    u16 metatile;          // sown in season
    u8 seasons;            // bit n: season n is the crop's
    u16 metatile_off;      // sown out of season
    bool grass;            // sown grass in season counts in w_grass_sown
};
constexpr u8 SPRING = 1, SUMMER = 2;
constexpr SeedBag CORN = {w_seed_bags + 1, 25, SUMMER, 235, false};
constexpr SeedBag TOMATO = {w_seed_bags + 2, 26, SUMMER, 235, false};
constexpr SeedBag POTATO = {w_seed_bags + 3, 27, SPRING, 235, false};
constexpr SeedBag TURNIP = {w_seed_bags + 4, 28, SPRING, 235, false};
constexpr SeedBag GRASS = {w_seed_bags + 0, 30, SPRING | SUMMER, 237, true};

// Draws the bag's seed at the front position.
void sow(u8* wram, CpuRegs* cpu, const SeedBag& bag) {
    const u8 season = wram_rd8(wram, w_season);
    const bool in_season = season < 8 && (bag.seasons >> season) & 1;
    if (in_season && bag.grass) wram_wr16(wram, w_grass_sown, static_cast<u16>(wram_rd16(wram, w_grass_sown) + 1));
    tool_draw_front(wram, cpu, SITE_SOW_DRAW, in_season ? bag.metatile : bag.metatile_off);
}

// The end of a use with the one-seed option: nine sown seeds use up a bag and cost 1.
void tool_count_seed(u8* wram, CpuRegs* cpu, const SeedBag& bag, bool sown) {
    wram_wr8(wram, w_tool_step, 0);
    if (!sown) {
        dp_wr16(wram, cpu, w_player_action, TOOL_ACTION_DONE);
        return;
    }
    u8& used = enh_link.seeds_used[bag.count - w_seed_bags];
    used = static_cast<u8>(used + 1);
    if (used < SEEDS_PER_BAG) {
        dp_wr16(wram, cpu, w_player_action, TOOL_ACTION_DONE);
        return;
    }
    used = 0;
    tool_use_up_one(wram, bag.count);
    tool_finish_use(wram, cpu, SITE_SEED_STAMINA, -1);
}

void use_seeds(u8* wram, CpuRegs* cpu, const SeedBag& bag) {
    const bool empty = wram_rd8(wram, bag.count) == 0;
    if (enh_link.one_seed_on) {
        // An empty bag sows nothing and costs nothing.
        const bool sown = !empty && tool_probe_works(wram, cpu, SITE_ONE_AHEAD, tool_can_use_ahead);
        if (sown) sow(wram, cpu, bag);
        if (empty) wram_wr8(wram, w_tool_hand, TOOL_NONE);
        tool_count_seed(wram, cpu, bag, sown);
        return;
    }
    const u8 step = wram_rd8(wram, w_tool_step);
    if (!empty) {
        if (tool_probe_works(wram, cpu, SITE_AREA, tool_can_use_area, step)) sow(wram, cpu, bag);
        wram_wr8(wram, w_tool_step, static_cast<u8>(step + 1));
        if (step != AREA_LAST_STEP) return;
    }
    // The sweep's last cell (an empty bag ends at once, sowing nothing).
    wram_wr8(wram, w_tool_step, 0);
    tool_use_up_one(wram, bag.count);
    tool_finish_use(wram, cpu, SITE_BAG_STAMINA, -1);
}

}  // namespace

void tool_use_corn_seeds(u8* wram, CpuRegs* cpu) {
    use_seeds(wram, cpu, CORN);
}
void tool_use_tomato_seeds(u8* wram, CpuRegs* cpu) {
    use_seeds(wram, cpu, TOMATO);
}
void tool_use_potato_seeds(u8* wram, CpuRegs* cpu) {
    use_seeds(wram, cpu, POTATO);
}
void tool_use_turnip_seeds(u8* wram, CpuRegs* cpu) {
    use_seeds(wram, cpu, TURNIP);
}
void tool_use_grass_seeds(u8* wram, CpuRegs* cpu) {
    use_seeds(wram, cpu, GRASS);
}
