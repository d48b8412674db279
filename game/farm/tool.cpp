// Using the tool in hand: the start (collapse check, front check, the tool's pose), the effect
// dispatch of every frame after the pose, and the shared ends of a use.
#include "game/farm/tool.h"

#include "enhance/link.h"
#include "game/engine/sprite.h"
#include "game/engine/wram_map.h"
#include "game/farm/events.h"
#include "game/farm/field_probe.h"
#include "game/farm/stamina.h"
#include "game/farm/stock.h"
#include "game/farm/tool_effects.h"
#include "game/world/tile_draw.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_CHECK_FRONT = 0x8196, SITE_POSE = 0x81A6, SITE_EFFECT = 0x81C4;
constexpr u16 SITE_POSE_FACING = 0x8214, SITE_CAN_AHEAD = 0x8290;

constexpr u16 POSE_SEEDS_AREA = 70, POSE_SEEDS_ONE = 116;
constexpr u16 POSE_CAN_FILL = 112, POSE_CAN_WATER = 104, POSE_CAN_EMPTY = 108;
constexpr u16 EVENT_BELL = 0x0010;     // word 0: the bell was rung
constexpr u16 EVENT_TOOL_USED = 0x0040; // word 0: a tool's effect ran

// How an entry of the pose table sets w_player_anim.
enum class PoseRule : u8 { NONE, FIXED, FACING, SEEDS, CAN, BELL };
struct ToolPose {
    PoseRule rule;
    u8 pose;  // the pose (FIXED) or the base the facing is added to (FACING, BELL)
};
constexpr ToolPose fixed(u8 p) {
    return {PoseRule::FIXED, p};
}
constexpr ToolPose facing(u8 base) {
    return {PoseRule::FACING, base};
}
constexpr ToolPose SEEDS = {PoseRule::SEEDS, 0};

// By tool id 0-27.
constexpr ToolPose tool_pose_handlers[TOOL_TABLE_SIZE] = {
    {PoseRule::NONE, 0},                               // 0 nothing in hand
    facing(80), facing(84), facing(88), facing(92),    // 1-4 sickle, hoe, hammer, ax
    SEEDS, SEEDS, SEEDS, SEEDS,                        // 5-8 corn, tomato, potato, turnip
    facing(172), facing(172),                          // 9 medicine, 10 potion
    {PoseRule::BELL, 96},                              // 11
    SEEDS,                                             // 12 grass seeds
    fixed(68), facing(120), facing(100),               // 13 paint, 14 milker, 15 brush
    {PoseRule::CAN, 0},                                // 16
    fixed(72), facing(124), facing(132), facing(128),  // 17-20 gold sickle, hoe, hammer, ax
    fixed(71),                                         // 21 sprinkler
    facing(172), facing(172), fixed(168),              // 22 beans, 23 diamond, 24 feather
    facing(116), facing(116),                          // 25 chicken feed, 26 cow feed
    fixed(136),                                        // 27 (no tool)
};

using ToolEntry = void (*)(u8*, CpuRegs*);
constexpr ToolEntry tool_use_handlers[TOOL_TABLE_SIZE] = {
    tool_use_none,         tool_use_sickle,          tool_use_hoe,          tool_use_hammer,
    tool_use_ax,           tool_use_corn_seeds,      tool_use_tomato_seeds, tool_use_potato_seeds,
    tool_use_turnip_seeds, tool_use_cow_medicine,    tool_use_miracle_potion, tool_use_bell,
    tool_use_grass_seeds,  tool_use_paint,           tool_use_milker,       tool_use_brush,
    tool_use_watering_can, tool_use_gold_sickle,     tool_use_gold_hoe,     tool_use_gold_hammer,
    tool_use_gold_ax,      tool_use_sprinkler,       tool_use_magic_beans,  tool_use_blue_diamond,
    tool_use_blue_feather, tool_use_chicken_feed,    tool_use_cow_feed,     tool_use_spare,
};

void pose_facing(u8* wram, CpuRegs* cpu, u16 base) {
    cpu->a = base;
    rc_call_short(wram, cpu, SITE_POSE_FACING, tool_pose_from_facing);
}

void pose_set(u8* wram, CpuRegs* cpu, u16 pose) {
    cpu->a = pose;
    wram_wr16(wram, w_player_anim, pose);
}

// The watering can's pose: filling at a water source ahead refills it at once.
void pose_watering_can(u8* wram, CpuRegs* cpu) {
    rc_call_short(wram, cpu, SITE_CAN_AHEAD, tool_can_use_ahead);
    if (cpu->a == TOOL_CAN_FILL) {
        pose_facing(wram, cpu, POSE_CAN_FILL);
        wram_wr8(wram, w_can_water, CAN_CAPACITY);
        return;
    }
    pose_facing(wram, cpu, wram_rd8(wram, w_can_water) != 0 ? POSE_CAN_WATER : POSE_CAN_EMPTY);
}

void pose_run(u8* wram, CpuRegs* cpu, ToolPose p) {
    switch (p.rule) {
    case PoseRule::NONE:
        break;
    case PoseRule::FIXED:
        pose_set(wram, cpu, p.pose);
        break;
    case PoseRule::FACING:
        pose_facing(wram, cpu, p.pose);
        break;
    case PoseRule::SEEDS:
        if (enh_link.one_seed_on)
            pose_facing(wram, cpu, POSE_SEEDS_ONE);
        else
            pose_set(wram, cpu, POSE_SEEDS_AREA);
        break;
    case PoseRule::CAN:
        pose_watering_can(wram, cpu);
        break;
    case PoseRule::BELL:
        pose_facing(wram, cpu, p.pose);
        event_set(wram, cpu, 0, EVENT_BELL);
        break;
    }
}

// The near call of a pose or effect entry: the return address pushed, the entry of the tool that
// was read and checked before the call run, the address dropped. The entry is not looked up again
// after the push, which lands on w_tool_hand itself when the stack pointer is $0921 or $0922.
template <typename Entry>
void entry_call(u8* wram, CpuRegs* cpu, u16 site, Entry run) {
    rc_push16(wram, cpu, static_cast<u16>(site + 2));
    run();
    cpu->s = static_cast<u16>(cpu->s + 2);
}

}  // namespace

void tool_pose_from_facing(u8* wram, CpuRegs* cpu) {
    const u16 pose = static_cast<u16>(cpu->a + dp_rd16(wram, cpu, w_player_facing));
    cpu->a = pose;
    wram_wr16(wram, w_player_anim, pose);
}

void tool_start_use(u8* wram, CpuRegs* cpu) {
    if (dp_rd16(wram, cpu, w_player_flags) & STAMINA_FLAG_COLLAPSE) {
        wram_wr16(wram, w_player_anim, STAMINA_POSE_COLLAPSE);
        dp_wr16(wram, cpu, w_player_action, STAMINA_ACTION_TIRED);
        return;
    }
    rc_call_short(wram, cpu, SITE_CHECK_FRONT, tool_check_front);
    wram_wr8(wram, w_tool_use_frames, 0);
    const u8 tool = wram_rd8(wram, w_tool_hand);
    if (tool < TOOL_TABLE_SIZE)
        entry_call(wram, cpu, SITE_POSE, [&] { pose_run(wram, cpu, tool_pose_handlers[tool]); });
}

void tool_apply_effect(u8* wram, CpuRegs* cpu) {
    const u8 tool = wram_rd8(wram, w_tool_hand);
    if (tool < TOOL_TABLE_SIZE) entry_call(wram, cpu, SITE_EFFECT, [&] { tool_use_handlers[tool](wram, cpu); });
    event_set(wram, cpu, 0, EVENT_TOOL_USED);
}

void tool_finish_use(u8* wram, CpuRegs* cpu, u16 site, i8 amount) {
    dp_wr16(wram, cpu, w_player_action, TOOL_ACTION_DONE);
    stamina_change_by(wram, cpu, site, amount);
}

void tool_effect_at(u8* wram, CpuRegs* cpu, u16 site, u16 anim, u16 x, u16 y) {
    wram_wr16(wram, w_held_record, 3);  // flags 3 (in use, ends with its animation), aux 0
    wram_wr8(wram, w_held_record + 2, 0);
    wram_wr16(wram, w_held_record + 6, anim);
    wram_wr16(wram, w_held_record + 10, 0);
    wram_wr16(wram, w_held_record + 12, x);
    wram_wr16(wram, w_held_record + 14, y);
    cpu->a = 0;
    rc_call_long(wram, cpu, site, SPR_OBJECT_BANK, spr_spawn);
}

void tool_spawn_effect(u8* wram, CpuRegs* cpu, u16 site, u16 anim) {
    tool_effect_at(wram, cpu, site, anim, wram_rd16(wram, w_front_x), wram_rd16(wram, w_front_y));
}

void tool_draw_at(u8* wram, CpuRegs* cpu, u16 site, u16 metatile, u16 x, u16 y) {
    cpu->a = metatile;
    cpu->x = x;
    cpu->y = y;
    rc_call_long(wram, cpu, site, TILE_DRAW_BANK, tile_draw);
}

void tool_draw_front(u8* wram, CpuRegs* cpu, u16 site, u16 metatile) {
    tool_draw_at(wram, cpu, site, metatile, wram_rd16(wram, w_front_x), wram_rd16(wram, w_front_y));
}

void tool_add_stock(u8* wram, CpuRegs* cpu, u16 site, RcRoutine counter, u16 amount) {
    cpu->a = amount;
    rc_call_long(wram, cpu, site, STOCK_BANK, counter);
}
