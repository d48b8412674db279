// Map exits: walking off a map over its exit tiles, and the special tiles of maps 16-19.
#include "game/engine/rng.h"
#include "game/engine/wram_map.h"
#include "game/farm/clock.h"
#include "game/farm/player.h"
#include "game/flow/area.h"
#include "game/flow/exits.h"
#include "game/world/actor.h"
#include "game/world/map_tiles.h"
#include "game/world/tile_seq.h"
#include "machine/rc.h"

namespace {

// Return sites handed to rc_call_long and rc_call_short, one for each call below that uses it.
constexpr u16 SITE_RECORD = 0xA2B9, SITE_CLEAR_FLAGS = 0xA3C2, SITE_SEQ = 0xA3F1;
constexpr u16 SITE_FARM_STORE = 0xA45A, SITE_NOON = 0xA47E, SITE_SPECIAL = 0xA29A;
constexpr u16 SITE_EVENT_RNG = 0xA52D, SITE_EVENT_SPAWN = 0xA54A;

// Bits of w_player_flags. exit_task sets PLAYER_EXITING on every frame it acts on an exit, and a
// refused exit clears it again through player_clear_flags.
constexpr u16 PLAYER_CARRIES = 0x0002, PLAYER_BUSY = 0x0010, PLAYER_EXITING = 0x0080;
constexpr u16 PLAYER_ON_PET = 0x0800;
// STATE_NO_SPECIAL covers bits 1, 3 and 4 of w_state_flags, so the festival bit also stops the
// special tiles.
constexpr u16 STATE_FESTIVAL = 0x0010, STATE_NO_SPECIAL = 0x001A;
// EVENT3_NO_EXITS is bits 1 and 2 of event word 3, and either bit alone blocks every exit.
constexpr u16 EVENT3_NO_EXITS = 0x0006, EVENT9_NO_MAP_28 = 0x0001, EVENT0_SPECIAL_ACTION = 0x0200;
constexpr u8 MAP_CLOSED_WHEN_EVENT9 = 28, MAP_NO_EXITS = 11;
constexpr u8 MAP_HOUR_FIRST = 12, MAP_HOUR_LAST = 15, MAP_SPECIAL_FIRST = 16, MAP_SPECIAL_LAST = 19;
constexpr u16 ACTION_WALK = 1, ACTION_SPECIAL = 15;

// The special tiles' seasonal events: tile, season, w_event_flags word 1 bit, actor slot, group.
struct ExitSeasonEvent {
    u8 tile, season;
    u16 mask;
    u8 slot, group;
};
// exit_special_check tries these rows in order. The first row whose tile either probe stands on is
// the only one that may fire, and the action tile is then not checked.
constexpr ExitSeasonEvent EXIT_SEASON_EVENTS[3] = {
    {249, 0, 0x2000, 17, 44},
    {250, 2, 0x4000, 19, 43},
    {251, 3, 0x8000, 18, 42},
};

// Word i (0 or 1) of w_probe_tiles is the tile code under probe point i.
u16 probe(const u8* wram, u32 i) {
    return wram_rd16(wram, w_probe_tiles + 2 * i);
}

// k is the record's byte offset (8 x exit number). k + offset is cut to 16 bits before it is added
// to EXIT_RECORDS.
u8 record8(u8* wram, u16 k, u16 offset) {
    return rc_read8(wram, EXIT_RECORDS + static_cast<u16>(k + offset));
}

u16 record16(u8* wram, u16 k, u16 offset) {
    return rc_read16(wram, EXIT_RECORDS + static_cast<u16>(k + offset));
}

// Step 0.2: the destination by the season and the day.
u8 exit_destination(const u8* wram, u8 map, u8 flags) {
    const u8 season = wram_rd8(wram, w_season), day = wram_rd8(wram, w_day);
    if (flags & EXIT_ADD_SEASON) map = static_cast<u8>(map + season);
    if (!(flags & EXIT_DAY_RULES)) return map;
    if (day == 1 && season == 0) return EXIT_MAP_SPRING_DAY_1;
    if (day == 24 && season == 3) return EXIT_MAP_WINTER_DAY_24;
    if (day >= 10 && day <= 12) return static_cast<u8>(map + 4);
    return map;
}

// Step 0.4: the opening rules, in the order of their bits 1, 2, 3, 4, 5, 7.
bool exit_closed(const u8* wram, u8 flags) {
    const u8 hour = wram_rd8(wram, w_hour), weekday = wram_rd8(wram, w_weekday_count);
    const bool winter_day_10 = wram_rd8(wram, w_season) == 3 && wram_rd8(wram, w_day) == 10;
    const bool rules[6] = {
        (flags & EXIT_SHUT_EVENING) && hour > 16,
        (flags & EXIT_SHUT_DAYTIME) && hour <= 16,
        (flags & EXIT_SHUT_WEEKDAYS) && weekday >= 1 && weekday <= 5,
        (flags & EXIT_SHUT_SATURDAY) && (weekday == 6 || winter_day_10),
        (flags & EXIT_SHUT_SUNDAY) && weekday == 0,
        (flags & EXIT_SHUT_FESTIVAL) && (wram_rd16(wram, w_state_flags) & STATE_FESTIVAL),
    };
    for (bool closed : rules)
        if (closed) return true;
    return false;
}

// Step 0: the exit opens, or is refused and forgotten.
void exit_start(u8* wram, CpuRegs* cpu, u16 k) {
    wram_wr8(wram, w_exit_step, 1);
    const u8 flags = record8(wram, k, EXIT_REC_FLAGS);
    dp_wr8(wram, cpu, w_fade_from, record8(wram, k, EXIT_REC_SEQUENCE));
    const u8 map = exit_destination(wram, record8(wram, k, EXIT_REC_MAP), flags);
    wram_wr8(wram, w_next_map, map);
    if (dp_rd8(wram, cpu, w_map_id) == MAP_NO_EXITS || exit_closed(wram, flags)) {
        cpu->a = PLAYER_EXITING;
        rc_call_long(wram, cpu, SITE_CLEAR_FLAGS, PLAYER_BANK, player_clear_flags);
        wram_wr16(wram, w_probe_tiles, 0);
        wram_wr16(wram, w_probe_tiles + 2, 0);
        wram_wr8(wram, w_exit_step, 0);
        return;
    }
    wram_wr8(wram, w_clock_state, 0);
    wram_wr16(wram, w_entry_x, record16(wram, k, EXIT_REC_ENTRY_X));
    wram_wr16(wram, w_entry_y, record16(wram, k, EXIT_REC_ENTRY_Y));
    // The sequence number is read back from w_fade_from, where it was stored above. A value of 0
    // means the exit plays no sequence.
    const u8 sequence = dp_rd8(wram, cpu, w_fade_from);
    if (sequence == 0) return;
    cpu->a = sequence;
    rc_call_long(wram, cpu, SITE_SEQ, TILE_SEQ_BANK, tile_seq_start);
}

// Steps 1-12: one frame of the walk out.
void exit_walk(u8* wram, CpuRegs* cpu, u8 step) {
    wram_wr8(wram, w_exit_step, static_cast<u8>(step + 1));
    dp_wr16(wram, cpu, w_player_action, ACTION_WALK);
    u16 facing = dp_rd16(wram, cpu, w_player_facing);
    if (facing > 3) facing = 3;
    dp_wr16(wram, cpu, w_player_facing, facing);
    wram_wr16(wram, w_player_dir, facing);
}

// Step 13: the farm kept, the hour the way out of maps 12-15 costs, and the change requested. The
// step then stands at 14, where a change held back is asked for again without a second hour.
void exit_request(u8* wram, CpuRegs* cpu) {
    const u8 map = dp_rd8(wram, cpu, w_map_id);
    if (map <= MAP_FARM_LAST) rc_call_long(wram, cpu, SITE_FARM_STORE, MAP_BANK, map_farm_store_current);
    const u8 hour = wram_rd8(wram, w_hour);
    if (map >= MAP_HOUR_FIRST && map <= MAP_HOUR_LAST && hour != CLOCK_HOUR_END) {
        wram_wr8(wram, w_hour, static_cast<u8>(hour + 1));
        rc_call_long(wram, cpu, SITE_NOON, CLOCK_BANK, clock_event_noon);
    }
    wram_wr8(wram, w_exit_step, EXIT_STEP_REQUESTED);
    wram_wr16(wram, w_state_flags, static_cast<u16>(wram_rd16(wram, w_state_flags) | STATE_AREA_PENDING));
}

// One seasonal event of the special-tile table.
void exit_season_event(u8* wram, CpuRegs* cpu, const ExitSeasonEvent& e) {
    if (wram_rd8(wram, w_season) != e.season) return;
    cpu->a = 16;
    rc_call_long(wram, cpu, SITE_EVENT_RNG, RNG_RANGE_BANK, rng_range);
    if ((cpu->a & 0xFF) != 0) return;
    const u16 word1 = wram_rd16(wram, w_event_word(1));
    if (word1 & e.mask) return;
    wram_wr16(wram, w_event_word(1), static_cast<u16>(word1 | e.mask));
    cpu->a = e.slot;
    cpu->x = e.group;
    cpu->y = 0;
    rc_call_long(wram, cpu, SITE_EVENT_SPAWN, ACTOR_BANK, actor_spawn);
}

}  // namespace

// Tile-table entries are 4 bytes wide and indexed by the low byte of probe 0's code, with the
// address wrapped to 24 bits. For example, if byte 0 of that entry is exit 5, A becomes 40.
void exit_record_offset(u8* wram, CpuRegs* cpu) {
    const u32 table = dp_rd24(wram, cpu, w_tile_table_ptr);
    const u8 exit = rc_read8(wram, (table + 4u * (probe(wram, 0) & 0xFF)) & 0xFFFFFF);
    cpu->a = static_cast<u16>(8 * exit);
}

// The full 16-bit codes are compared, so the high bytes must match as well.
bool exit_tile_match(const u8* wram, const CpuRegs* cpu) {
    return probe(wram, 0) == cpu->a || probe(wram, 1) == cpu->a;
}

void exit_special_check(u8* wram, CpuRegs* cpu) {
    const u8 map = dp_rd8(wram, cpu, w_map_id);
    if (map < MAP_SPECIAL_FIRST || map > MAP_SPECIAL_LAST) return;
    if (wram_rd16(wram, w_state_flags) & STATE_NO_SPECIAL) return;
    for (const ExitSeasonEvent& e : EXIT_SEASON_EVENTS) {
        cpu->a = e.tile;
        if (exit_tile_match(wram, cpu)) {
            exit_season_event(wram, cpu, e);
            return;
        }
    }
    // The action tile needs event word 0 bit 9, a player who is not carrying, busy or on a pet,
    // both probes on tile 248, and a current action outside 16-19.
    if (!(wram_rd16(wram, w_event_word(0)) & EVENT0_SPECIAL_ACTION)) return;
    if (dp_rd16(wram, cpu, w_player_flags) & (PLAYER_CARRIES | PLAYER_BUSY | PLAYER_ON_PET)) return;
    const u16 action = dp_rd16(wram, cpu, w_player_action);
    if (probe(wram, 0) != EXIT_TILE_ACTION || probe(wram, 1) != EXIT_TILE_ACTION) return;
    if (action >= 16 && action <= 19) return;
    dp_wr16(wram, cpu, w_player_action, ACTION_SPECIAL);
}

// Each probe is checked in turn. A code below 192 ends the task and a code above 207 passes to
// exit_special_check. For example, probe 0 = 100 returns even if probe 1 is 250, while 195 then
// 250 runs the special check.
void exit_task(u8* wram, CpuRegs* cpu) {
    for (u32 i = 0; i < 2; ++i) {
        const u16 code = probe(wram, i);
        if (code < EXIT_TILE_FIRST) return;
        if (code > EXIT_TILE_LAST) {
            rc_call_short(wram, cpu, SITE_SPECIAL, exit_special_check);
            return;
        }
    }
    if (dp_rd16(wram, cpu, w_player_flags) & PLAYER_BUSY) return;
    if (wram_rd16(wram, w_event_word(3)) & EVENT3_NO_EXITS) return;
    rc_call_short(wram, cpu, SITE_RECORD, exit_record_offset);
    const u16 k = cpu->a;
    if ((wram_rd16(wram, w_event_word(9)) & EVENT9_NO_MAP_28) && record8(wram, k, EXIT_REC_MAP) == MAP_CLOSED_WHEN_EVENT9)
        return;
    // The action is cleared and PLAYER_EXITING is set on every frame of an exit, whatever its
    // step.
    dp_wr16(wram, cpu, w_player_action, 0);
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) | PLAYER_EXITING));
    const u8 step = wram_rd8(wram, w_exit_step);
    if (step == 0) {
        exit_start(wram, cpu, k);
    } else if (step < EXIT_STEP_LAST_WALK + 1) {
        if (step == 1 && dp_rd16(wram, cpu, w_tile_seq_ptr) != 0) return;  // the sequence plays on
        exit_walk(wram, cpu, step);
    } else if (step == EXIT_STEP_LAST_WALK + 1) {
        exit_request(wram, cpu);
    } else {
        // Steps 14 and above only set the area-change request again, so a change held back is
        // retried without a second hour.
        wram_wr16(wram, w_state_flags, static_cast<u16>(wram_rd16(wram, w_state_flags) | STATE_AREA_PENDING));
    }
}
