// The OAM builder: placement against the camera, the culling window, mirroring, depth order around
// the player, pending pieces, the 128-entry cap, and the image reaching OAM and VRAM at V-blank.
#include <gtest/gtest.h>

#include <vector>

#include "base/hooks.h"
#include "game/engine/nmi.h"
#include "machine/dma.h"
#include "ppu/ppu.h"
#include "tests/game/spr_fixture.h"

namespace {

class OamTest : public SpriteTest {
protected:
    // A live record of animation `n` (one step, its frame of `pieces`) at x, y with its tiles
    // resident; its number.
    int record(u16 n, u16 x, u16 y, u16 flags, std::initializer_list<SprPiece> pieces) {
        anim(n, {{frame(0x86, pieces), 10}});
        const int r = create(n, x, y, flags);
        budget(0x1800);
        spr_tiles_stream(wram, &cpu);
        return r;
    }
    void build() { spr_oam_build(wram, &cpu); }
    u8 ex(u32 e) const { return rd8(w_oam_buffer + 4 * e); }
    u8 ey(u32 e) const { return rd8(w_oam_buffer + 4 * e + 1); }
    u8 etile(u32 e) const { return rd8(w_oam_buffer + 4 * e + 2); }
    u8 eattr(u32 e) const { return rd8(w_oam_buffer + 4 * e + 3); }
    u32 xbit8(u32 e) const { return (rd16(w_oam_high_table + 2 * (e >> 3)) >> (2 * (e & 7))) & 1; }
    bool empty(u32 e) const { return rd16(w_oam_buffer + 4 * e) == 0xF0F0; }
    u32 entries() const {
        u32 n = 0;
        while (n < 128 && !empty(n)) ++n;
        return n;
    }
};

TEST_F(OamTest, EmptyImageStillPreparesTheTransfer) {
    for (u32 i = 0; i < 544; ++i) wr8(w_oam_buffer + i, 0x33);
    build();
    for (u32 e = 0; e < 128; ++e) ASSERT_TRUE(empty(e)) << e;
    EXPECT_EQ(etile(0), 0x33);  // tile and attribute bytes are left as they were
    for (u32 b = 0; b < 32; ++b) ASSERT_EQ(rd8(w_oam_high_table + b), 0) << b;
    const u8 regs[] = {0x00, 0x04, 0x00, 0xA0, 0x7E, 0x20, 0x02};
    for (u16 i = 0; i < 7; ++i) EXPECT_EQ(dma_reg_read(machine->dma, static_cast<u16>(0x4340 + i)), regs[i]) << i;
    EXPECT_EQ(rd8(w_vblank_dma_mask), 0x10);
}

TEST_F(OamTest, PiecesOutsideTheCullingWindowTakeNoEntry) {
    struct Case {
        i16 sx, sy;
        i16 cull_left, cull_right;
        bool drawn;
        u8 xbyte, bit8, ybyte;
    };
    const Case cases[] = {
        {-16, 0, -16, 256, true, 0xF0, 1, 0x00},  {-17, 0, -16, 256, false, 0, 0, 0},
        {255, 0, -16, 256, true, 0xFF, 0, 0x00},  {256, 0, -16, 256, false, 0, 0, 0},
        {256, 0, -16, 320, true, 0x00, 1, 0x00},  {-80, 5, -87, 343, true, 0xB0, 1, 0x05},
        {0, -16, -16, 256, true, 0x00, 0, 0xF0},  {0, 239, -16, 256, true, 0x00, 0, 0xEF},
        {0, 240, -16, 256, false, 0, 0, 0},       {0, -17, -16, 256, false, 0, 0, 0},
    };
    wr16(w_camera_x, 1000);
    wr16(w_camera_y, 500);
    u16 n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " window " << c.cull_left << ".." << c.cull_right);
        spr_records_reset(wram, &cpu);
        wsm_cull_left = c.cull_left;
        wsm_cull_right = c.cull_right;
        ASSERT_EQ(record(n++, static_cast<u16>(1000 + c.sx), static_cast<u16>(500 + c.sy), 0, {{1, 0, 0, 0}}), 0);
        build();
        ASSERT_EQ(entries(), c.drawn ? 1u : 0u);
        if (!c.drawn) {
            EXPECT_EQ(rd16(w_oam_high_table), 0);
            continue;
        }
        EXPECT_EQ(ex(0), c.xbyte);
        EXPECT_EQ(xbit8(0), c.bit8);
        EXPECT_EQ(ey(0), c.ybyte);
        EXPECT_EQ(etile(0), cell(piece_slot(0, 0)));
        EXPECT_EQ(rd16(w_oam_high_table) & 0xAAAA, 0);  // no size bit
    }
}

TEST_F(OamTest, RecordFlagsMirrorOffsetsAndToggleAttributes) {
    struct Case {
        u16 flags;
        i8 dx, dy;
        u8 attr;
        i16 sx, sy;
        u8 want_attr;
    };
    const Case cases[] = {
        {0x0000, 4, -8, 0x00, 104, 92, 0x20},   // priority 2
        {0x0040, 0, 0, 0x00, 84, 100, 0x60},    // mirrored: origin - 16, horizontal flip
        {0x0040, 0, 0, 0x20, 84, 100, 0x20},    // a flipped piece flips back
        {0x0080, 0, 4, 0x00, 100, 80, 0xA0},    // vertical: -4 - 16
        {0x00C0, 8, 8, 0x00, 76, 76, 0xE0},
        {0x0000, 0, 0, 0x17, 100, 100, 0xAE},   // vertical flip and palette 7
        {0x0030, 0, 0, 0x00, 100, 100, 0x10},   // the flags toggle the priority
        {0x0F00, 0, 0, 0x00, 100, 100, 0x20},   // the high byte is not used
    };
    u16 n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << int(c.attr));
        spr_records_reset(wram, &cpu);
        ASSERT_EQ(record(n++, 100, 100, c.flags, {{1, c.dx, c.dy, c.attr}}), 0);
        build();
        ASSERT_EQ(entries(), 1u);
        EXPECT_EQ(ex(0), static_cast<u8>(c.sx));
        EXPECT_EQ(ey(0), static_cast<u8>(c.sy));
        EXPECT_EQ(eattr(0), c.want_attr);
    }
    cpu.a = 5;
    wr16(w_spr_flags, 0x0040);
    spr_mirror_x(wram, &cpu);
    EXPECT_EQ(cpu.a, static_cast<u16>(-21));
    spr_mirror_y(wram, &cpu);
    EXPECT_EQ(cpu.a, static_cast<u16>(-21));
}

TEST_F(OamTest, DepthOrderPutsRecordsAboveThePlayerBehindIt) {
    // Records 0 and 4 are higher on the map than the player (1); 2 stands level with it, 3 below.
    const u16 ys[] = {50, 100, 100, 150, 20};
    for (u16 r = 0; r < 5; ++r) {
        if (r == 3)
            ASSERT_EQ(record(10 + r, 30, ys[r], 0, {{3, 0, 0, 0}, {4, 16, 0, 0}}), r);
        else
            ASSERT_EQ(record(10 + r, static_cast<u16>(10 * r), ys[r], 0, {{static_cast<u16>(5 + r), 0, 0, 0}}), r);
    }
    wr16(w_action_sprite, 1);
    build();
    const u8 list[] = {2, 3, 1, 4, 0};
    for (u32 j = 0; j < 5; ++j) EXPECT_EQ(rd8(w_spr_depth_list + j), list[j]) << j;
    // Front first; a record's last piece takes the lower entry.
    const u8 xs[] = {20, 46, 30, 10, 40, 0};
    ASSERT_EQ(entries(), 6u);
    for (u32 e = 0; e < 6; ++e) EXPECT_EQ(ex(e), xs[e]) << e;

    // A player record beyond the count: everything stays in record order before it.
    wr16(w_action_sprite, 39);
    build();
    for (u32 j = 0; j < 5; ++j) EXPECT_EQ(rd8(w_spr_depth_list + j), j) << j;
    EXPECT_EQ(rd8(w_spr_depth_list + 5), 39);
}

TEST_F(OamTest, FullListLeavesOutAPlayerRecordBeyondIt) {
    anim(1, {{frame(0x86, {}), 10}});
    for (int n = 0; n < 40; ++n) ASSERT_EQ(create(1), n);
    wr16(w_action_sprite, 45);
    wr8(w_spr_depth_list + 40, 0xEE);
    build();
    for (u32 j = 0; j < 40; ++j) ASSERT_EQ(rd8(w_spr_depth_list + j), j) << j;
    EXPECT_EQ(rd8(w_spr_depth_list + 40), 0xEE);
}

TEST_F(OamTest, PendingPieceLeavesItsEntryToTheNext) {
    anim(1, {{frame(0x86, {{1, 0, 0, 0}, {2, 16, 0, 0}, {3, 32, 0, 0}}), 10}});
    ASSERT_EQ(create(1, 50, 50), 0);
    budget(0x0200);  // two of the three tiles this frame
    spr_tiles_stream(wram, &cpu);
    ASSERT_EQ(piece_slot(0, 2), SPR_SLOT_PENDING);
    build();
    ASSERT_EQ(entries(), 2u);
    EXPECT_EQ(ex(0), 66);
    EXPECT_EQ(ex(1), 50);
}

TEST_F(OamTest, MoreThan128PiecesStopAtTheLastEntry) {
    std::initializer_list<SprPiece> sixteen = {{1, 0, 0, 0},  {2, 0, 0, 0},  {3, 0, 0, 0},  {4, 0, 0, 0},
                                               {5, 0, 0, 0},  {6, 0, 0, 0},  {7, 0, 0, 0},  {8, 0, 0, 0},
                                               {9, 0, 0, 0},  {10, 0, 0, 0}, {11, 0, 0, 0}, {12, 0, 0, 0},
                                               {13, 0, 0, 0}, {14, 0, 0, 0}, {15, 0, 0, 0}, {16, 0, 0, 0}};
    for (u16 r = 0; r < 9; ++r) ASSERT_EQ(record(static_cast<u16>(1 + r), 300, 100, 0, sixteen), r);
    wsm_cull_right = 400;  // every piece lies right of 255: every entry sets its X bit 8
    std::vector<u8> ring;
    for (u32 i = 0; i < 256; ++i) ring.push_back(rd8(w_spr_tile_requests + i));
    build();
    EXPECT_EQ(entries(), 128u);
    for (u32 g = 0; g < 16; ++g) EXPECT_EQ(rd16(w_oam_high_table + 2 * g), 0x5555) << g;
    for (u32 i = 0; i < 256; ++i) ASSERT_EQ(rd8(w_spr_tile_requests + i), ring[i]) << i;
}

TEST_F(OamTest, FrameReachesOamAndVramAtTheNextVblank) {
    // Tile 70 (bank $88, sheet 1, cell 6): byte o of its sheet is (o * 7) & $FF.
    for (u32 o = 0; o < 0x2000; ++o) romb_put8(rom, 0x88A000 + o, static_cast<u8>(o * 7));
    ASSERT_EQ(record(1, 40, 60, 0, {{70, 0, 0, 0}, {70, 16, 0, 0x21}}), 0);
    build();
    wr8(w_vblank_flag, 0);
    nmi_vblank(wram, &cpu);
    const PpuState* ppu = machine->ppu;
    for (u32 i = 0; i < 256; ++i) ASSERT_EQ(ppu->oam[i], rd16(w_oam_buffer + 2 * i)) << i;
    for (u32 b = 0; b < 32; ++b) ASSERT_EQ(ppu->oam_hi[b], rd8(w_oam_high_table + b)) << b;
    // Both pieces asked for tile 70 in the same frame, so each has a slot of its own.
    EXPECT_EQ(etile(0), cell(1));
    EXPECT_EQ(eattr(0), 0x62);
    EXPECT_EQ(etile(1), cell(0));
    // Slot 0 lives at cell 0: its top half at VRAM word 0, its bottom half 256 words on.
    const u32 src = 32 * cell(6);
    for (u32 half = 0; half < 2; ++half)
        for (u32 w = 0; w < 32; ++w) {
            const u32 o = src + 512 * half + 2 * w;
            const u16 want = static_cast<u16>(((o * 7) & 0xFF) | (((o + 1) * 7 & 0xFF) << 8));
            ASSERT_EQ(ppu->vram[16 * cell(0) + 256 * half + w], want) << half << " " << w;
        }
    EXPECT_EQ(rd8(w_vblank_dma_mask), 0);
}

}  // namespace
