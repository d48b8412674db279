// The effect entries of the tools that do not work the ground: feeds, milker, brush, bell, medicine
// and potion, paint, the blue feather, the magic beans and the blue diamond. Each ends the use on its
// first effect frame (all but id 27); the animals' own scripts read the tool in hand and react.
#include "game/engine/wram_map.h"
#include "game/farm/events.h"
#include "game/farm/field_probe.h"
#include "game/farm/stock.h"
#include "game/farm/tool.h"
#include "game/farm/tool_effects.h"
#include "game/farm/tool_field.h"
#include "game/world/actor.h"
#include "game/world/tile_seq.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_MEDICINE_STAMINA = 0xA3D4, SITE_POTION_STAMINA = 0xA3F0, SITE_BELL_STAMINA = 0xA40A;
constexpr u16 SITE_BRUSH_STAMINA = 0xA41C, SITE_PAINT_AHEAD = 0xA42A, SITE_PAINT_HAPPY = 0xA45C;
constexpr u16 SITE_PAINT_DRAW = 0xA46E, SITE_PAINT_STAMINA = 0xA486, SITE_BEANS_SEQ = 0xA4B2;
constexpr u16 SITE_DIAMOND_FRONT = 0xA4DE, SITE_DIAMOND_PROPS = 0xA4EE, SITE_DIAMOND_SPAWN = 0xA502;
constexpr u16 SITE_FEED_FRONT = 0xA52A, SITE_FEED_PROPS = 0xA53A, SITE_FEED_DRAW = 0xA55A;
constexpr u16 SITE_FEED_DROP = 0xA566, SITE_FEED_STAMINA = 0xA570;

constexpr u16 EVENT_MEDICINE = 0x0080, EVENT_POTION = 0x0100;  // word 0 (daily)
constexpr u16 EVENT_FEATHER = 0x0040;                          // word 2 (daily)
constexpr u16 EVENT_BEANS = 0x0200;                            // word 7 (kept)

constexpr u8 MAP_BARN = 39, MAP_COOP = 40, MAP_BEANS = 49, MAP_DIAMOND = 52;
constexpr u8 LAST_DAY_HOUR = 16;  // the beans and the diamond work until 16:59
constexpr u16 BEANS_SEQUENCE = 66;
constexpr u8 DIAMOND_CODE = 246;
constexpr u8 DIAMOND_SLOT = 0, DIAMOND_GROUP = 18, DIAMOND_SCRIPT = 0;

constexpr u32 FEED_SLOT_BITS = 0x82A571;  // u16 by code - 226
constexpr u8 FEED_CODE_FIRST = 226, FEED_CODE_LAST = 238;
constexpr u16 FEED_METATILE = 153;
constexpr u16 FEED_FRONT_EXTRA = 6;

// The four places the paint works, by the code in front; all drawn at y = 304.
struct PaintSpot {
    u8 code;
    u16 flag;  // w_event_flags word 6
    u16 metatile;
    u16 x;
};
constexpr PaintSpot PAINT_SPOTS[] = {
    {195, 0x0200, 89, 128}, {226, 0x0400, 88, 96}, {227, 0x0800, 90, 144}, {228, 0x1000, 92, 176}};
constexpr u16 PAINT_Y = 304;
constexpr u16 PAINT_HAPPINESS = 10;

void end_use(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_player_action, TOOL_ACTION_DONE);
}

// Medicine and potion: used up whether or not a cow is in front; the flag tells the cows.
void use_up_remedy(u8* wram, CpuRegs* cpu, u16 site, u16 flag) {
    wram_wr8(wram, w_tool_hand, TOOL_NONE);
    tool_finish_use(wram, cpu, site, -1);
    event_set(wram, cpu, 0, flag);
}

bool before_evening_on(const u8* wram, const CpuRegs* cpu, u8 map) {
    return wram_rd8(wram, w_hour) <= LAST_DAY_HOUR && dp_rd8(wram, cpu, w_map_id) == map;
}

// The code of the cell one tile (and `extra` pixels) ahead, as the property probe gives it (0 when
// the masks do not match); w_front_x, w_front_y are left there.
u16 front_code(u8* wram, CpuRegs* cpu, u16 site_front, u16 site_props, u16 extra) {
    cpu->a = 1;
    cpu->x = extra;
    cpu->y = extra;
    rc_call_long(wram, cpu, site_front, FIELD_FRONT_BANK, field_front_position);
    cpu->a = 0;
    cpu->x = wram_rd16(wram, w_front_x);
    cpu->y = wram_rd16(wram, w_front_y);
    rc_call_long(wram, cpu, site_props, FIELD_PROBE_BANK, field_tile_props_at);
    return cpu->x;
}

struct Feed {
    u8 map;
    u32 filled_bits;  // w_cows_fed or w_feeders_full
    u32 filled;       // w_troughs_filled or w_feeders_filled
    u32 count;        // w_cow_feed or w_chicken_feed
};

// Feed into the trough or feeding slot in front (in its barn or coop), else dropped on the ground.
void use_feed(u8* wram, CpuRegs* cpu, const Feed& f) {
    const u8 count = wram_rd8(wram, f.count);
    if (count == 0) {
        // An empty sack gives nothing: nothing is placed or dropped and the count stays at 0.
        tool_use_up_one(wram, f.count);
        tool_finish_use(wram, cpu, SITE_FEED_STAMINA, -2);
        return;
    }
    const bool at_home = dp_rd8(wram, cpu, w_map_id) == f.map;
    u16 code = 0;
    if (at_home) code = front_code(wram, cpu, SITE_FEED_FRONT, SITE_FEED_PROPS, FEED_FRONT_EXTRA);
    if (at_home && code >= FEED_CODE_FIRST && code <= FEED_CODE_LAST) {
        const u16 bit = rc_read16(wram, FEED_SLOT_BITS + 2u * (code - FEED_CODE_FIRST));
        wram_wr16(wram, f.filled_bits, static_cast<u16>(wram_rd16(wram, f.filled_bits) | bit));
        wram_wr8(wram, f.filled, static_cast<u8>(wram_rd8(wram, f.filled) + 1));
        tool_draw_front(wram, cpu, SITE_FEED_DRAW, FEED_METATILE);
    } else {
        tool_spawn_effect(wram, cpu, SITE_FEED_DROP, TOOL_FX_FEED);
    }
    tool_use_up_one(wram, f.count);
    tool_finish_use(wram, cpu, SITE_FEED_STAMINA, -2);
}

}  // namespace

void tool_use_none(u8* wram, CpuRegs* cpu) {
    end_use(wram, cpu);
}

void tool_use_milker(u8* wram, CpuRegs* cpu) {
    end_use(wram, cpu);
}

void tool_use_cow_medicine(u8* wram, CpuRegs* cpu) {
    use_up_remedy(wram, cpu, SITE_MEDICINE_STAMINA, EVENT_MEDICINE);
}

void tool_use_miracle_potion(u8* wram, CpuRegs* cpu) {
    use_up_remedy(wram, cpu, SITE_POTION_STAMINA, EVENT_POTION);
}

void tool_use_bell(u8* wram, CpuRegs* cpu) {
    tool_finish_use(wram, cpu, SITE_BELL_STAMINA, -1);
}

void tool_use_brush(u8* wram, CpuRegs* cpu) {
    tool_finish_use(wram, cpu, SITE_BRUSH_STAMINA, -1);
}

void tool_use_blue_feather(u8* wram, CpuRegs* cpu) {
    end_use(wram, cpu);
    event_set(wram, cpu, 2, EVENT_FEATHER);
}

void tool_use_paint(u8* wram, CpuRegs* cpu) {
    rc_call_short(wram, cpu, SITE_PAINT_AHEAD, tool_can_use_ahead);
    if (cpu->a == TOOL_CAN) {
        const u16 code = cpu->x;
        for (const PaintSpot& spot : PAINT_SPOTS) {
            if (spot.code != code || event_has(wram, 6, spot.flag)) continue;
            tool_add_stock(wram, cpu, SITE_PAINT_HAPPY, item_add_happiness, PAINT_HAPPINESS);
            tool_draw_at(wram, cpu, SITE_PAINT_DRAW, spot.metatile, spot.x, PAINT_Y);
            event_set(wram, cpu, 6, spot.flag);
        }
    }
    tool_finish_use(wram, cpu, SITE_PAINT_STAMINA, -2);
}

void tool_use_magic_beans(u8* wram, CpuRegs* cpu) {
    if (before_evening_on(wram, cpu, MAP_BEANS)) {
        event_set(wram, cpu, 7, EVENT_BEANS);
        cpu->a = BEANS_SEQUENCE;
        rc_call_long(wram, cpu, SITE_BEANS_SEQ, TILE_SEQ_BANK, tile_seq_start);
        wram_wr8(wram, w_tool_hand, TOOL_NONE);
    }
    end_use(wram, cpu);
}

void tool_use_blue_diamond(u8* wram, CpuRegs* cpu) {
    if (before_evening_on(wram, cpu, MAP_DIAMOND)) {
        if (front_code(wram, cpu, SITE_DIAMOND_FRONT, SITE_DIAMOND_PROPS, 0) == DIAMOND_CODE) {
            actor_spawn_call(wram, cpu, actor_spawn, SITE_DIAMOND_SPAWN, DIAMOND_SLOT, DIAMOND_GROUP,
                             DIAMOND_SCRIPT);
            wram_wr8(wram, w_tool_hand, TOOL_NONE);
        }
    }
    end_use(wram, cpu);
}

void tool_use_cow_feed(u8* wram, CpuRegs* cpu) {
    use_feed(wram, cpu, {MAP_BARN, w_cows_fed, w_troughs_filled, w_cow_feed});
}

void tool_use_chicken_feed(u8* wram, CpuRegs* cpu) {
    use_feed(wram, cpu, {MAP_COOP, w_feeders_full, w_feeders_filled, w_chicken_feed});
}

void tool_use_spare(u8*, CpuRegs*) {}
