// Population tests: a script directory in which every (group, script) has an address of its own, so
// that an actor's script pointer tells which spawn made it.
#pragma once

#include <array>
#include <vector>

#include "game/world/pop.h"
#include "tests/world/world_fixture.h"

// One spawn as population makes it: (slot, group, script).
using PopSpawn = std::array<u16, 3>;

class PopTest : public WorldTest {
public:
    // Public for the set-up functions of the test tables.
    using WorldTest::wr8;
    using WorldTest::wr16;
    using WorldTest::wr24;

    static constexpr u32 SCRIPT_TABLES = 0x858000;  // 256 bytes per group

    void SetUp() override {
        WorldTest::SetUp();
        for (u32 g = 0; g < 72; ++g) {
            const u32 table = SCRIPT_TABLES + 256 * g;
            romb_put24(rom, WROM_GROUP_TABLE + 3 * g, table);
            for (u32 s = 0; s < 128; ++s) romb_put16(rom, table + 2 * s, static_cast<u16>(0x8000 | g << 7 | s));
        }
        wr8(w_day, 1);
        wr8(w_hour, 9);  // not the start of the day
    }

    // The area change's part: all slots freed, the map set, its population run.
    void enter(u8 map) {
        actor_clear_all(wram, &cpu);
        wr8(w_map_id, map);
        pop_run_for_map(wram, &cpu);
    }
    // The spawns the actor table holds, by slot.
    std::vector<PopSpawn> spawns() const {
        std::vector<PopSpawn> out;
        for (u16 slot = 0; slot < 49; ++slot) {
            if (a8(slot, ACTOR_IN_USE_FIELD) == 0) continue;
            const u16 addr = static_cast<u16>(script_of(slot) & 0x7FFF);
            out.push_back({slot, static_cast<u16>(addr >> 7), static_cast<u16>(addr & 0x7F)});
        }
        return out;
    }
    bool e(u32 k, u32 b) const { return (rd16(w_event_word(k)) >> b) & 1; }
    void set_e(u32 k, u32 b) { wr16(w_event_word(k), static_cast<u16>(rd16(w_event_word(k)) | 1u << b)); }
    void set_s(u32 b) { wr16(w_state_flags, static_cast<u16>(rd16(w_state_flags) | 1u << b)); }
    void date(u8 year, u8 season, u8 day, u8 hour, u8 minutes = 0, u8 frames = 0) {
        wr8(w_year, year);
        wr8(w_season, season);
        wr8(w_day, day);
        wr8(w_hour, hour);
        wr8(w_minute_step, minutes);
        wr8(w_clock_frames, frames);
    }
    // Past the farm's first story rules (the introductions and the pet).
    void story_begun() {
        set_e(7, 0);
        set_e(7, 5);
        set_e(7, 7);
    }
};
