// Sprite tests: the sprite ROM tables the routines read (record offsets, the X-bit-8 masks, the cell
// table, the channel bits), animation data built into banks $86 and $87 with the ROM builder, and
// short forms of the sprite-record operations.
#pragma once

#include <initializer_list>
#include <utility>

#include "game/engine/sprite.h"
#include "game/engine/vdma.h"
#include "tests/game/engine_fixture.h"

struct SprPiece {
    u16 tile;
    i8 dx, dy;
    u8 attr;
};

class SpriteTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u16 n = 0; n < SPR_RECORD_COUNT; ++n) romb_put16(rom, SPR_OFFSET_TABLE + 2 * n, static_cast<u16>(36 * n));
        for (u16 k = 0; k < 8; ++k) romb_put16(rom, SPR_MASK_X8_TABLE + 2 * k, static_cast<u16>(1 << (2 * k)));
        for (u16 s = 0; s < SPR_TILE_SLOT_COUNT; ++s) romb_put16(rom, SPR_CELL_TABLE + 2 * s, static_cast<u16>(0x4400 | cell(s)));
        for (u8 n = 0; n < 8; ++n) romb_put8(rom, VDMA_CHANNEL_BITS + n, static_cast<u8>(1 << n));
        spr_tiles_reset(wram, &cpu);
        spr_records_reset(wram, &cpu);
        budget(0x1800);
    }

    // The 8x8 tile number of cell s: 8 cells of 16x16 to a row of a 16-tile-wide grid.
    static u8 cell(u32 s) { return static_cast<u8>(2 * (s % 8) + 32 * (s / 8)); }

    // ---- Animation data ----

    // A frame in `bank`; its address.
    u16 frame(u8 bank, std::initializer_list<SprPiece> pieces) {
        return frame_raw(bank, static_cast<u8>(pieces.size()), pieces);
    }
    // A frame whose count byte says `count` (whatever the pieces given).
    u16 frame_raw(u8 bank, u8 count, std::initializer_list<SprPiece> pieces) {
        const u16 at = take(bank, static_cast<u32>(1 + 5 * pieces.size()));
        const u32 base = (static_cast<u32>(bank) << 16) | at;
        romb_put8(rom, base, count);
        u32 p = base + 1;
        for (const SprPiece& pc : pieces) {
            romb_put16(rom, p, pc.tile);
            romb_put8(rom, p + 2, static_cast<u8>(pc.dx));
            romb_put8(rom, p + 3, static_cast<u8>(pc.dy));
            romb_put8(rom, p + 4, pc.attr);
            p += 5;
        }
        return at;
    }
    // Animation `n` with the steps (frame, duration), ended by a frame address of 0; the address of
    // its first step.
    u16 anim(u16 n, std::initializer_list<std::pair<u16, u8>> steps) {
        const u8 bank = n < SPR_FIRST_HIGH_ANIM ? 0x86 : 0x87;
        const u16 at = take(bank, static_cast<u32>(3 * steps.size() + 3));
        u32 p = (static_cast<u32>(bank) << 16) | at;
        for (const auto& [f, d] : steps) {
            romb_put16(rom, p, f);
            romb_put8(rom, p + 2, d);
            p += 3;
        }
        romb_put16(rom, p, 0);
        const u32 table = n < SPR_FIRST_HIGH_ANIM ? SPR_ANIM_TABLE_LOW + 2u * n
                                                 : SPR_ANIM_TABLE_HIGH + 2u * (n - SPR_FIRST_HIGH_ANIM);
        romb_put16(rom, table, at);
        return at;
    }
    // Animation `n` of one step showing one piece of `tile` for `duration` ticks.
    u16 anim_tile(u16 n, u16 tile, u8 duration = 10) {
        return anim(n, {{frame(n < SPR_FIRST_HIGH_ANIM ? 0x86 : 0x87, {{tile, 0, 0, 0}}), duration}});
    }

    // ---- Operations ----

    // spr_create; the record number, or -1 when it failed.
    int create(u16 anim_number, u16 x = 0, u16 y = 0, u16 flags = 0, u16 user = 0) {
        wr16(w_spr_x, x);
        wr16(w_spr_y, y);
        wr16(w_spr_flags, flags);
        wr16(w_spr_anim, anim_number);
        wr16(w_spr_user, user);
        spr_create(wram, &cpu);
        return rd16(w_spr_result) == 0 ? rd16(w_spr_record) : -1;
    }
    void on_record(u16 record, void (*op)(u8*, CpuRegs*)) {
        wr16(w_spr_record, record);
        op(wram, &cpu);
    }
    void budget(u16 b) { wr16(w_dma_budget, b); }
    // One frame's sprite tasks: the tick, then the stream with a fresh budget.
    void frame_tasks() {
        spr_anim_tick(wram, &cpu);
        budget(0x1800);
        spr_tiles_stream(wram, &cpu);
    }

    // ---- Reading back ----

    static u32 rec(u32 record) { return w_sprite_records + SPR_RECORD_SIZE * record; }
    u16 rec16(u32 record, u32 field) const { return rd16(rec(record) + field); }
    u8 rec8(u32 record, u32 field) const { return rd8(rec(record) + field); }
    u8 piece_slot(u32 record, u32 k) const { return rec8(record, 20 + k); }
    u16 refs(u32 slot) const { return rd16(w_spr_tile_slots + 4 * slot); }
    u16 slot_tile(u32 slot) const { return rd16(w_spr_tile_slots + 4 * slot + 2); }
    u8 resident(u32 tile) const { return rd8(w_spr_tile_map + tile); }
    u16 requests() const { return static_cast<u16>(((rd16(w_spr_req_write) - rd16(w_spr_req_read)) & 0xFF) / 4); }

private:
    // Room for `bytes` in `bank`, handed out from $9000 upward.
    u16 take(u8 bank, u32 bytes) {
        u16& next = bank == 0x86 ? next_86 : next_87;
        const u16 at = next;
        next = static_cast<u16>(next + bytes);
        return at;
    }
    u16 next_86 = 0x9000, next_87 = 0x9000;
};
