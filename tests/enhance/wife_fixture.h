// A married player's farm for the wife's tests: a 64-wide map of open ground with the tile table in
// work RAM (codes 1 walls, 5 and 166 low fences, 30..111 crops all blocking; 192..207 exits), wife 0
// (Corra), a day of help from 6:00, and the settings her help reads.
#pragma once

#include <initializer_list>

#include "enhance/enh.h"
#include "enhance/link.h"
#include "enhance/wife.h"
#include "tests/game/engine_fixture.h"

class WifeTest : public EngineTest {
protected:
    static constexpr u32 TILE_TABLE = 0x7F8000;
    static constexpr u8 WALL = 1, FENCE = 5, CROP_DRY = 30, EXIT = 192;

    void SetUp() override {
        EngineTest::SetUp();
        settings.WifeHelps = 1;
        enh_settings = &settings;
        wr24(w_tile_table_ptr, TILE_TABLE);
        for (u32 code = 0; code < 256; ++code) {
            const bool blocks = code == WALL || code == FENCE || code == 166 || (code >= 30 && code <= 111);
            wr8(TILE_TABLE + 4 * code + 2, blocks ? 1 : 0);
        }
        wr8(w_map_width_class, 4);
        wr8(w_map_id, 0);
        wr8(w_year, 0);
        wr8(w_season, 1);
        wr8(w_day, 10);
        wr8(w_stamina_max, 100);
        wr8(w_hour, 6);
        wr16(w_event_word(6), 1);  // married to candidate 0
        enh_link.help_until_day = static_cast<u16>(today());
    }
    i32 today() const { return 30 * rd8(w_season) + rd8(w_day) + 120 * rd8(w_year); }
    void tile(i32 x, i32 y, u8 code) { wr8(w_map_tiles + static_cast<u32>(x + 64 * y), code); }
    u8 tile_at(i32 x, i32 y) const { return rd8(w_map_tiles + static_cast<u32>(x + 64 * y)); }
    void store(i32 x, i32 y, u8 code) { wr8(w_farm_store + static_cast<u32>(x + 64 * y), code); }
    u8 store_at(i32 x, i32 y) const { return rd8(w_farm_store + static_cast<u32>(x + 64 * y)); }
    void walls() {
        for (u32 i = 0; i < 4096; ++i) wr8(w_map_tiles + i, WALL);
    }
    // Adult cows in the barn and hens in the coop.
    void animals(u32 cows, u32 hens) {
        for (u32 i = 0; i < cows; ++i) {
            wr8(w_cows + 16 * i, 0x09);
            wr8(w_cows + 16 * i + 2, 39);
        }
        for (u32 i = 0; i < hens; ++i) {
            wr8(w_chickens + 8 * i, 0x09);
            wr8(w_chickens + 8 * i + 1, 40);
        }
    }
    u16 actor16(u16 field) const { return rd16(WIFE_ACTOR + field); }
    // What the game's actor update does to a new actor: its sprite made, the actor free to move.
    void settle() { wr8(WIFE_ACTOR + ACTOR_FLAGS, rd8(WIFE_ACTOR + ACTOR_FLAGS) & ~WIFE_FLAG_STILL); }
    // The first frames of a morning on the farm: the quotas set, her actor placed and settled.
    void start_on_farm() {
        drive();
        settle();
    }
    void drive(u32 frames = 1) {
        for (u32 i = 0; i < frames; ++i) wife_drive(wram, &cpu);
    }
    // Frames until `done` holds (at most `limit`); the number run.
    template <typename F>
    u32 drive_until(F done, u32 limit) {
        u32 n = 0;
        while (!done() && n < limit) {
            drive();
            ++n;
        }
        return n;
    }

    Settings settings{};
    WifeState& w = wife_state;
};
