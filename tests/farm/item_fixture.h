// Carried-item tests: objects in the ten slots with live sprite records, run frame by frame through
// the item task over a synthetic tile table, with the items' ROM records placed where the game reads
// them. Graphics lists give every variant v of item i the animation 1000 + 16 i + v and the
// attribute byte v, so the graphics an object shows tell which variant it loaded.
#pragma once

#include "game/engine/snd.h"
#include "game/engine/sprite.h"
#include "game/farm/farm.h"
#include "game/farm/item.h"
#include "game/farm/player.h"
#include "game/world/actor.h"
#include "machine/machine.h"
#include "sound/apu.h"
#include "sound/spc.h"
#include "tests/farm/farm_fixture.h"
#include "tests/support/tile_rom.h"

constexpr u32 ITEM_TEST_LISTS = 0x8C8000;  // the graphics lists, 48 bytes apart by item
constexpr u16 ITEM_TEST_X = 200, ITEM_TEST_Y = 200;

inline u16 item_test_anim(u8 item, u16 variant) {
    return static_cast<u16>(1000 + 16 * item + variant);
}

class ItemTest : public FarmTest {
protected:
    void SetUp() override {
        trom_default(rom);
        for (u32 id = 0; id <= ITEM_ID_LAST; ++id) {
            const u32 list = ITEM_TEST_LISTS + 48 * id;
            romb_put24(rom, ITEM_GFX_LISTS + 3 * id, list);
            for (u16 v = 0; v < 12; ++v) {
                romb_put16(rom, list + 3 * v, item_test_anim(static_cast<u8>(id), v));
                romb_put8(rom, list + 3 * v + 2, static_cast<u8>(v));
            }
        }
        for (u16 n = 0; n < SPR_RECORD_COUNT; ++n) romb_put16(rom, SPR_OFFSET_TABLE + 2 * n, static_cast<u16>(SPR_RECORD_SIZE * n));
        FarmTest::SetUp();
        world();
    }
    // The machine again over the ROM as the test has changed it.
    void restart() {
        start_machine();
        cpu = CpuRegs{};
        cpu.s = 0x1F00;
        cpu.p = 0x30;
        world();
    }
    void world() {
        // A sound program that never answers again, showing ready with an effect playing.
        machine->apu->spc->halted = 1;
        machine->apu->out_ports[3] = SND_READY;
        machine->apu->out_ports[0] = SND_STATUS_EFFECT;
        wr8(w_map_width_class, 4);
        wr24(w_tile_table_ptr, TROM_INFO);
        place(ITEM_TEST_X, ITEM_TEST_Y, 0);
        wr8(w_mode, 1);
        wr8(w_hour, 10);
    }
    void place(u16 x, u16 y, u16 facing) {
        wr16(w_player_x, x);
        wr16(w_player_y, y);
        wr16(w_player_facing, facing);
    }
    // Tile-table entry of `code`: byte 0 = metatile, byte 2 = properties (masks always matching).
    void entry(u8 code, u8 metatile = 0, u8 props = 0) { trom_info(rom, TROM_INFO, code, {metatile, 0, props, 0xFF}); }
    void put_cell(u16 x, u16 y, u8 code) { wr8(w_map_tiles + 64u * (y / 16) + x / 16, code); }
    u8 cell(u16 x, u16 y) const { return rd8(w_map_tiles + 64u * (y / 16) + x / 16); }
    // The cell `tiles` tiles ahead of the player (down), `pixels` further.
    void put_ahead(u16 tiles, u16 pixels, u8 code) { put_cell(ITEM_TEST_X, ITEM_TEST_Y + 16 * tiles + pixels, code); }
    // Metatile n: one cell whose code is `code` (drawing it writes that code into the map's cell).
    void metatile(u16 n, u16 code) { trom_metatile(rom, n, Metatile{0, 1, 1, code}); }
    static u32 slot(u32 k) { return w_object_slots + 16 * k; }
    static u32 sprite(u32 n) { return w_sprite_records + SPR_RECORD_SIZE * n; }
    // Object k with sprite record k (live, its step byte `step`), at the player.
    void object(u32 k, u8 flags, u8 aux, u8 state, u8 item, u8 step = 0xFF) {
        wr8(slot(k) + 0, flags);
        wr8(slot(k) + 1, aux);
        wr8(slot(k) + 2, state);
        wr8(slot(k) + 3, item);
        wr16(slot(k) + 4, static_cast<u16>(k));
        wr16(slot(k) + 6, 7);
        wr16(slot(k) + 8, 7);
        wr16(slot(k) + 10, 0);
        wr16(slot(k) + 12, ITEM_TEST_X);
        wr16(slot(k) + 14, ITEM_TEST_Y);
        wr16(sprite(k), SPR_IN_USE);
        wr16(sprite(k) + 2, 7);
        wr8(sprite(k) + 18, step);
        if (rd16(w_spr_count) <= k) wr16(w_spr_count, static_cast<u16>(k + 1));
    }
    // The player's state.
    void player(u16 action, u16 flags = PLAYER_FLAG_ACTIVE | PLAYER_FLAG_HOLDING) {
        wr16(w_player_action, action);
        wr16(w_player_flags, flags);
    }
    // The held item `item` as object 0 in `state`, carried by the player.
    void holding(u8 item, u8 state = ITEM_STATE_CARRY, u16 action = PLAYER_ACT_STAND) {
        object(0, HELD_IN_USE, 1, state, item);
        wr8(w_item_carried, item);
        player(action);
    }
    // One frame of the task with object 0's animation at rest (a changed animation restarts it).
    void run() {
        wr8(sprite(0) + 18, 0xFF);
        item_task(wram, &cpu);
    }
    u8 state_of(u32 k) const { return rd8(slot(k) + 2); }
    bool in_use(u32 k) const { return rd8(slot(k)) & HELD_IN_USE; }
    u16 anim_of(u32 k) const { return rd16(slot(k) + 6); }
    void ship_value(u8 item, u8 value) { romb_put8(rom, ITEM_TILE_VALUE + 2 * item + 1, value); }
    void laid_tile(u8 item, u8 metatile) { romb_put8(rom, ITEM_TILE_VALUE + 2 * item, metatile); }
    void actor_at(u32 s, u16 x, u16 y) {
        wr8(actor_record(s) + ACTOR_IN_USE_FIELD, 1);
        wr16(actor_record(s) + ACTOR_X, x);
        wr16(actor_record(s) + ACTOR_Y, y);
    }
};
