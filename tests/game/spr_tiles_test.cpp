// The sprite-tile cache: slots in request order, the upload list, the frame's DMA budget, the slot
// search once all slots were handed out, and the request ring.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/spr_fixture.h"

namespace {

// Extends the sprite fixture with a direct call to spr_tile_acquire and a reader for the upload
// list.
class SprTilesTest : public SpriteTest {
protected:
    // A request for `tile` into the piece-slot byte at $7E:piece.
    void acquire(u16 tile, u16 piece) {
        // The tile goes in the word at 0x7E00B3 and the piece-slot address in the word at
        // 0x7E00B5. The routine answers in A and at 0x7E00B3, with 0xFFFF while the tile waits for
        // a slot.
        wr16(0x7E00B3, tile);
        wr16(0x7E00B5, piece);
        spr_tile_acquire(wram, &cpu);
    }
    struct Upload {
        u16 source, bank, vram;
        bool operator==(const Upload&) const = default;
    };
    std::vector<Upload> uploads() const {
        std::vector<Upload> list;
        // Reads six-byte entries up to the 0xFFFF terminator. The 0x100 bound stops the loop on a
        // list whose terminator is missing.
        for (u32 i = 0; rd16(w_spr_tile_uploads + i) != 0xFFFF && i < 0x100; i += 6)
            list.push_back({rd16(w_spr_tile_uploads + i), rd16(w_spr_tile_uploads + i + 2),
                            rd16(w_spr_tile_uploads + i + 4)});
        return list;
    }
};

// Three new tiles are served in request order. Each gets slots 0, 1, 2 in turn, one reference, one
// upload entry and a charge of 256 against the budget.
TEST_F(SprTilesTest, NewTilesTakeSlotsInRequestOrderAndJoinTheUploadList) {
    anim(1, {{frame(0x86, {{0x1C5, 0, 0, 0}, {3, 0, 0, 0}, {0xFFF, 0, 0, 0}}), 5}});
    ASSERT_EQ(create(1), 0);
    EXPECT_EQ(requests(), 3);
    spr_tiles_stream(wram, &cpu);

    for (u32 k = 0; k < 3; ++k) EXPECT_EQ(piece_slot(0, k), k);
    EXPECT_EQ(resident(0x1C5), 0);
    EXPECT_EQ(resident(3), 1);
    EXPECT_EQ(resident(0xFFF), 2);
    EXPECT_EQ(slot_tile(2), 0xFFF);
    EXPECT_EQ(refs(0), 1);
    EXPECT_EQ(rd16(w_dma_budget), 0x1800 - 3 * 256);
    EXPECT_EQ(rd16(w_spr_slots_issued), 3);
    // Source: the tile's sheet in its bank plus its cell; VRAM: the slot's cell.
    const std::vector<Upload> want = {
        {static_cast<u16>(0xE000 + 32 * cell(5)), 0x89, static_cast<u16>(16 * cell(0))},
        {static_cast<u16>(0x8000 + 32 * cell(3)), 0x88, static_cast<u16>(16 * cell(1))},
        {static_cast<u16>(0xE000 + 32 * cell(63)), 0x97, static_cast<u16>(16 * cell(2))},
    };
    // 0x1C5 has 5 in its low six bits and 0xFFF has 63, which are the cells in the expected
    // sources.
    EXPECT_EQ(uploads(), want);
    // 18 is the length of three six-byte entries.
    EXPECT_EQ(rd16(w_spr_upload_index), 18);

    // A frame without requests leaves the list as it was.
    budget(0x1800);
    spr_tiles_stream(wram, &cpu);
    EXPECT_EQ(uploads(), want);
    EXPECT_EQ(rd16(w_dma_budget), 0x1800);
}

// Thirty records each need one distinct tile, and a tile is taken only while at least 256 of the
// budget remains. A budget of 0x180 takes one tile and leaves 0x80, and 0xFF takes none. The first
// 0x1800 takes exactly 24, and the last 5 tiles leave 0x1300.
TEST_F(SprTilesTest, BudgetSpreadsABurstOverFrames) {
    for (u16 n = 1; n <= 30; ++n) {
        anim_tile(n, static_cast<u16>(7 * n));
        ASSERT_EQ(create(n), n - 1);
    }
    struct Frame {
        u16 budget;
        u32 taken;
        u16 left;
    };
    u32 served = 0;
    for (const Frame& f : {Frame{0x0180, 1, 0x0080}, Frame{0x00FF, 0, 0x00FF}, Frame{0x1800, 24, 0}, Frame{0x1800, 5, 0x1300}}) {
        SCOPED_TRACE(f.budget);
        budget(f.budget);
        spr_tiles_stream(wram, &cpu);
        EXPECT_EQ(uploads().size(), f.taken == 0 ? 1u : f.taken);  // an idle frame keeps the old list
        EXPECT_EQ(rd16(w_dma_budget), f.left);
        served += f.taken;
        // Records are served in creation order, so exactly the first `served` of them have slots.
        for (u32 r = 0; r < 30; ++r) EXPECT_EQ(piece_slot(r, 0) != SPR_SLOT_PENDING, r < served) << r;
    }
    EXPECT_EQ(requests(), 0);
}

TEST_F(SprTilesTest, QueueingPastTheBudgetWordNeverOverrunsTheUploadList) {
    // A budget above a frame's (as a state could hold) still brings in at most 31 tiles.
    for (u16 n = 1; n <= 40; ++n) {
        anim_tile(n, n);
        ASSERT_GE(create(n), 0);
    }
    // Marker word: the stream must not write past the end of the upload list.
    wr16(w_farm_store, 0x5A5A);
    budget(0xFFFF);
    spr_tiles_stream(wram, &cpu);
    // The stream stops at 31 entries plus a terminator at offset 186. The 9 tiles left over wait
    // in the ring, and the next frame takes them.
    EXPECT_EQ(uploads().size(), 31u);
    EXPECT_EQ(rd16(w_spr_tile_uploads + 31 * 6), 0xFFFF);
    EXPECT_EQ(rd16(w_farm_store), 0x5A5A);
    EXPECT_EQ(requests(), 9);
    frame_tasks();
    EXPECT_EQ(requests(), 0);
}

// Once all 64 slots were issued, the search for a free slot starts at the slot after cursor & 63
// and wraps at 64. Cursor 63 finds slot 0, and cursor 64 starts after 0 and finds 5. Cursor 10
// wraps round to 5.
TEST_F(SprTilesTest, OnceAllSlotsWereIssuedTheSearchStartsAfterTheCursor) {
    struct Case {
        u16 cursor;
        std::vector<u8> free_slots;
        int slot;  // -1: no slot, the request waits
    };
    const Case cases[] = {
        {63, {0, 5}, 0}, {64, {0, 5}, 5}, {10, {5}, 5}, {0, {1, 2}, 1}, {20, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        spr_tiles_reset(wram, &cpu);
        wr16(w_spr_slots_issued, 64);
        wr16(w_spr_slot_cursor, c.cursor);
        // Every slot holds one reference to its own tile 1000 + s, and the tile map points each of
        // those tiles back at its slot.
        for (u32 s = 0; s < 64; ++s) {
            wr16(w_spr_tile_slots + 4 * s, 1);
            wr16(w_spr_tile_slots + 4 * s + 2, static_cast<u16>(1000 + s));
            wr8(w_spr_tile_map + 1000 + s, static_cast<u8>(s));
        }
        for (u8 s : c.free_slots) wr16(w_spr_tile_slots + 4 * s, 0);
        // Marker byte at the piece address; it must stay while no slot is found.
        wr8(0x7E1000, 0xEE);
        acquire(42, 0x1000);
        EXPECT_EQ(cpu.a, 0xFFFF);
        budget(0x1800);
        spr_tiles_stream(wram, &cpu);
        if (c.slot < 0) {
            EXPECT_EQ(requests(), 1);
            EXPECT_EQ(rd8(0x7E1000), 0xEE);
            EXPECT_EQ(rd16(w_dma_budget), 0x1800);
            continue;
        }
        EXPECT_EQ(rd8(0x7E1000), c.slot);
        EXPECT_EQ(refs(c.slot), 1);
        EXPECT_EQ(slot_tile(c.slot), 42);
        EXPECT_EQ(resident(42), c.slot);
        EXPECT_EQ(resident(1000 + c.slot), SPR_SLOT_PENDING);  // the old tile left the map
        // The cursor moves one past where the search started, not to the slot found: cursor 10
        // becomes 11 although slot 5 was taken.
        EXPECT_EQ(rd16(w_spr_slot_cursor), (c.cursor & 63) + 1);
        EXPECT_EQ(rd16(w_spr_slots_issued), 64);
    }
}

TEST_F(SprTilesTest, ResidentTileGainsAReferenceAndTheRingWraps) {
    // Slot 9 holds tile 300 with no references, so the tile counts as resident and is granted at
    // once, with no request.
    wr16(w_spr_tile_slots + 4 * 9, 0);
    wr8(w_spr_tile_map + 300, 9);
    acquire(300, 0x1000);
    EXPECT_EQ(cpu.a, 9);
    EXPECT_EQ(rd16(0x7E00B3), 9);
    EXPECT_EQ(refs(9), 1);
    EXPECT_EQ(requests(), 0);

    // The request ring is 256 bytes of four-byte entries. Two requests written from 252 put the
    // second at offset 0 and leave the write index at 4.
    wr16(w_spr_req_read, 252);
    wr16(w_spr_req_write, 252);
    acquire(301, 0x1001);
    acquire(302, 0x1002);
    EXPECT_EQ(rd16(w_spr_req_write), 4);
    EXPECT_EQ(rd16(w_spr_tile_requests + 252), 301);
    EXPECT_EQ(rd16(w_spr_tile_requests + 0), 302);
    spr_tiles_stream(wram, &cpu);
    EXPECT_EQ(rd16(w_spr_req_read), 4);
    // The two queued tiles take the first two slots in request order.
    EXPECT_EQ(rd8(0x7E1001), 0);
    EXPECT_EQ(rd8(0x7E1002), 1);

    // Dropping slot 1 returns its new reference count, 0, in A.
    wr16(0x7E00B3, 1);
    spr_tile_drop(wram, &cpu);
    EXPECT_EQ(cpu.a, 0);
    EXPECT_EQ(refs(1), 0);
}

}  // namespace
