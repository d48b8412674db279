// The scene loader: scenes built from their records into VRAM and the map image, the short header of
// the special scenes, raw tile maps, the patches and field cells, the shared graphics and the panel
// rows; unpacking kept within the map image and scene numbers above 95 refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/engine/vdma.h"
#include "game/flow/scene.h"
#include "machine/rc.h"
#include "ppu/ppu.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/scene_rom.h"
#include "tests/support/tile_rom.h"

namespace {

// Every VRAM word is set to this before each load, so any word the loader never writes still reads
// back as this value.
constexpr u16 VRAM_MARK = 0xBEEF;

// What the map side's calls saw: the pass (DP $93, blocks left) of each call.
std::vector<std::string> world_calls;
// Appends K and then the decimal value read at w_fade_frames relative to the CPU's direct page, so
// "F3" means the F routine ran while that byte held 3.
template <char K>
void record_call(u8* wram, CpuRegs* cpu) {
    world_calls.push_back(std::string(1, K) + std::to_string(dp_rd8(wram, cpu, w_fade_frames)));
}

class SceneTest : public EngineTest {
protected:
    // The default tile and scene data go into the ROM before the base set-up runs; tests that
    // change the ROM afterwards call restart() so the machine sees the new image.
    void SetUp() override {
        trom_default(rom);
        srom_default(rom);
        EngineTest::SetUp();
        world_calls.clear();
        std::fill(std::begin(ppu()->vram), std::end(ppu()->vram), VRAM_MARK);
    }
    PpuState* ppu() { return machine->ppu; }
    // The word index is masked to 15 bits, so addresses wrap inside the 32K-word VRAM: word 0x8000
    // reads word 0.
    u16 vram(u32 word) { return ppu()->vram[word & 0x7FFF]; }
    u16 image16(u32 offset) const { return rd16(w_bg_map_image + offset); }
    // Little-endian pair: bytes {0x34, 0x12} at offset give 0x1234, the same order the image and
    // VRAM checks use.
    static u16 word_of(const std::vector<u8>& bytes, u32 offset) {
        return static_cast<u16>(bytes[offset] | (bytes[offset + 1] << 8));
    }
    // Places the bytes in the scene ROM at the cursor and returns their address, which scene
    // records then name as a data source.
    u32 put(const std::vector<u8>& bytes) { return srom_put(rom, cursor, bytes); }
    // P = 0x30 sets the M and X flags, so the loader starts with 8-bit accumulator and index
    // registers; VRAM is marked again because the restart does not keep the earlier fill.
    void restart() {
        start_machine();
        cpu.s = 0x1F00;
        cpu.p = 0x30;
        std::fill(std::begin(ppu()->vram), std::end(ppu()->vram), VRAM_MARK);
    }
    // The loader takes its scene number from w_map_id, so it must be written before the call.
    void load(u8 n, const SceneCalls& calls = SCENE_CALLS) {
        wr8(w_map_id, n);
        scene_load_with(wram, &cpu, calls);
    }
    // The calls keyed 0x82 and 0x81 are swapped for recorders tagged F and P, so a test sees the
    // order and pass of each call instead of its drawing.
    static SceneCalls recorders() { return {{0x82, record_call<'F'>}, {0x81, record_call<'P'>}}; }

    u32 cursor = SROM_DATA;
};

TEST_F(SceneTest, FieldSceneBuildsFromItsRecord) {
    const std::vector<u8> gfx_a = srom_pattern(0x2000, 1), gfx_b = srom_pattern(0x1800, 2);
    const std::vector<u8> map = srom_pattern(SCENE_IMAGE_BYTES, 3);
    SromScene s;
    s.setup = 2;
    s.state = 0x0120;
    s.class_b = 2;  // no streaming: the scroll-in leaves the screens as the copy wrote them
    s.camera[0] = 16;
    s.camera[1] = 600;
    s.camera[2] = 32;
    s.camera[3] = 700;
    s.gfx = {{0x0000, put(srom_pack(gfx_a))}, {0x1000, put(srom_pack(gfx_b))}};
    s.maps = {{0x6000, put(srom_pack(map))}};
    srom_scene(rom, 5, s);
    restart();
    wr16(w_state_flags, 0x0400);
    wr16(w_entry_x, 300);
    wr16(w_entry_y, 404);
    load(5);

    EXPECT_EQ(rd8(w_scene_setup), 2);
    // The preset 0x0400 ORed with the record's 0x0120 gives 0x0520: record bits are added to the
    // flags, not written over them.
    EXPECT_EQ(rd16(w_state_flags), 0x0520);
    EXPECT_EQ(rd8(w_map_width_class), 4);
    EXPECT_EQ(rd8(w_map_class_b), 2);
    // Records are 64 bytes each, so scene 5's record sits 320 bytes past SROM_RECORDS; only the
    // low 16 bits are kept.
    EXPECT_EQ(rd16(w_map_record), (SROM_RECORDS + 64 * 5) & 0xFFFF);
    EXPECT_EQ(rd16(w_camera_min_x), 16);
    EXPECT_EQ(rd16(w_camera_max_x), 600);
    EXPECT_EQ(rd16(w_camera_min_y), 32);
    EXPECT_EQ(rd16(w_camera_max_y), 700);
    EXPECT_EQ(rd16(w_scroll_row_bytes), 256);
    EXPECT_EQ(rd16(w_scroll_span), 64 * 256);

    // Graphics: each block unpacked and sent whole (8 KB); the shorter block's last 2 KB are what
    // the first block left in the image.
    for (u32 w = 0; w < 0x1000; ++w) ASSERT_EQ(vram(w), word_of(gfx_a, 2 * w)) << w;
    // gfx_b is 0x1800 bytes, 0xC00 words; since a whole 8 KB is sent, words 0xC00 to 0xFFF carry
    // gfx_a's bytes still in the buffer.
    for (u32 w = 0; w < 0x0C00; ++w) ASSERT_EQ(vram(0x1000 + w), word_of(gfx_b, 2 * w)) << w;
    for (u32 w = 0x0C00; w < 0x1000; ++w) ASSERT_EQ(vram(0x1000 + w), word_of(gfx_a, 2 * w)) << w;

    // The tile map: the image whole, its top-left 64 x 64 tiles in the four screens.
    for (u32 off = 0; off < SCENE_IMAGE_BYTES; off += 2) ASSERT_EQ(image16(off), word_of(map, off)) << off;
    for (u32 r = 0; r < 64; ++r) {
        // Rows 32 to 63 go to the lower screen pair, 0x800 words on; each screen row is 32 words.
        const u32 screen = 0x6000 + (r < 32 ? 0 : 0x800) + 32 * (r % 32);
        for (u32 c = 0; c < 64; ++c) {
            // Columns 32 to 63 go to the right screen, 0x400 words on. Example r = 40, c = 35:
            // 0x6000 + 0x800 + 32 * 8 + 0x400 + 3 = 0x6D03, from map byte 256 * 40 + 70.
            const u32 word = screen + (c < 32 ? c : 0x400 + c - 32);
            ASSERT_EQ(vram(word), word_of(map, 256 * r + 2 * c)) << r << " " << c;
        }
    }

    // The scroll-in: the player at the entry point, the camera 128 pixels before it.
    EXPECT_EQ(rd16(w_player_x), 304);  // 8-pixel steps from 0 pass 300 at 304
    // Same 8-pixel steps: 408 is the first multiple of 8 at or past 404.
    EXPECT_EQ(rd16(w_player_y), 408);
    // Camera sits 128 pixels before the player on each axis: 304 - 128 = 176 and 408 - 128 = 280.
    EXPECT_EQ(rd16(w_camera_x), 176);
    EXPECT_EQ(rd16(w_camera_y), 280);
    EXPECT_EQ(rd16(w_move_step), 8);
}

TEST_F(SceneTest, StreamingFieldSceneScrollsInAndStreamsTheRingAroundTheEntry) {
    const std::vector<u8> map = srom_pattern(SCENE_IMAGE_BYTES, 9);
    SromScene s;
    s.state = 0;
    s.class_b = 3;
    s.maps = {{0x6000, put(srom_pack(map))}};
    srom_scene(rom, 6, s);
    restart();
    wr16(w_entry_x, 512);
    wr16(w_entry_y, 0);
    load(6);
    EXPECT_EQ(rd16(w_state_flags), STATE_STREAMING);
    // 512 - 128 = 384: the camera ends 128 pixels before the entry x.
    EXPECT_EQ(rd16(w_camera_x), 384);
    // Columns entered from the right as the camera moved 384 pixels: map column 48 + k landed at
    // ring column (48 + k) mod 64; the last one streamed is 48 + 384 / 8 - 1 = 95.
    const u32 col = 95, ring_col = col % 64;
    for (u32 r = 0; r < 32; ++r) {
        // 95 mod 64 = 31, so the streamed column is the last one of the left screen, at 0x6000 +
        // 32 * r + 31.
        const u32 word = 0x6000 + 32 * r + (ring_col < 32 ? ring_col : 0x400 + ring_col - 32);
        ASSERT_EQ(vram(word), word_of(map, 256 * r + 2 * col)) << r;
    }
}

TEST_F(SceneTest, BlockCountsRawMapsAndTheLeftScreensRule) {
    const std::vector<u8> raw = srom_pattern(SCENE_IMAGE_BYTES, 4);
    const std::vector<u8> packed = srom_pattern(SCENE_IMAGE_BYTES, 5);
    const u32 raw_at = put(raw), packed_at = put(srom_pack(packed));
    struct Case {
        const char* what;
        u8 scene;
        u16 state;
        u32 data;
        u16 vram;
        const std::vector<u8>* image;
        bool right;
    };
    const Case cases[] = {
        {"no graphics, packed map", 7, 0x0000, packed_at, 0x6000, &packed, true},
        {"raw map under bit 15", 8, 0x8000, raw_at, 0x6000, &raw, true},
        {"field map at $7000: left screens", 9, 0x0000, packed_at, 0x7000, &packed, false},
        {"front-end picture at $7000: all four", 92, 0x0000, packed_at, 0x7000, &packed, true},
        {"the first front-end picture at $7000: all four", 91, 0x0000, packed_at, 0x7000, &packed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SromScene s;
        s.state = c.state;
        s.class_b = 0;
        s.maps = {{c.vram, c.data}};
        srom_scene(rom, c.scene, s);
        restart();
        load(c.scene);
        for (u32 off = 0; off < SCENE_IMAGE_BYTES; off += 2) ASSERT_EQ(image16(off), word_of(*c.image, off)) << off;
        // Below 0x5000 nothing changes, because none of these scenes lists a graphics block.
        for (u32 w = 0; w < 0x5000; ++w) ASSERT_EQ(vram(w), VRAM_MARK) << w;  // no graphics sent
        EXPECT_EQ(vram(c.vram), word_of(*c.image, 0));
        // With all four screens, word 0x400 on holds column 32 (byte 64 of row 0); under the
        // left-screens rule it holds row 32 of the left half (byte 256 * 32).
        EXPECT_EQ(vram(c.vram + 0x400), word_of(*c.image, c.right ? 64 : 256 * 32));
        EXPECT_EQ(vram(c.vram + 0x800), c.right ? word_of(*c.image, 256 * 32) : VRAM_MARK);
        // The last word of the fourth screen is row 63, column 63 of the image: byte 256 * 63 + 2
        // * 63 = 256 * 63 + 126.
        EXPECT_EQ(vram(c.vram + 0xC00 + 32 * 31 + 31), c.right ? word_of(*c.image, 256 * 63 + 126) : VRAM_MARK);
    }
}

TEST_F(SceneTest, GraphicsStillUnpackWhenTileMapsAreRaw) {
    const std::vector<u8> gfx = srom_pattern(0x2000, 6);
    SromScene s;
    // Bit 15 of the state word marks the tile maps as raw; the graphics block is still packed and
    // must unpack to 0x2000.
    s.state = 0x8000;
    s.class_b = 0;
    s.gfx = {{0x2000, put(srom_pack(gfx))}};
    s.maps = {{0x6000, put(srom_pattern(SCENE_IMAGE_BYTES, 7))}};
    srom_scene(rom, 10, s);
    restart();
    load(10);
    for (u32 w = 0; w < 0x1000; ++w) ASSERT_EQ(vram(0x2000 + w), word_of(gfx, 2 * w)) << w;
}

TEST_F(SceneTest, PatchesGoOnTheLastBlockAndFieldCellsOnEveryFarmBlock) {
    const u32 map_at = put(srom_pack(srom_pattern(0x100, 8)));
    struct Case {
        u8 scene;
        u16 word2;
        const char* calls;
    };
    // F: the field redraw, P: the patches, each with the blocks left at the call.
    const Case cases[] = {
        {2, 0x0000, "F3 F2 F1 P1"},
        {2, 0x0002, "F3 F2 F1"},
        {4, 0x0000, "P1"},
        {4, 0x0002, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.scene) << " word 2 " << c.word2);
        SromScene s;
        // Three map blocks, so the F recorder sees the blocks-left byte at 3, 2 and 1; scene 4
        // keeps only one block.
        s.maps = {{0x6000, map_at}, {0x6000, map_at}, {0x6000, map_at}};
        if (c.scene == 4) s.maps.resize(1);
        srom_scene(rom, c.scene, s);
        restart();
        world_calls.clear();
        // Event word 2 set to 0x0002 is the case where no P call appears for either scene.
        wr16(w_event_word(2), c.word2);
        load(c.scene, recorders());
        std::string got;
        for (const std::string& call : world_calls) got += (got.empty() ? "" : " ") + call;
        EXPECT_EQ(got, c.calls);
    }
}

TEST_F(SceneTest, FarmFieldCellsAreDrawnIntoTheImageBeforeItIsSent) {
    // Farm cell (row 2, column 3) holds code 5, whose tile entry names metatile 9: one 16-pixel cell
    // from sheet offset $40.
    trom_info(rom, TROM_INFO, 5, MapTileInfo{9, 0, 0, 0});
    trom_metatile(rom, 9, Metatile{0x0040, 1, 1, 0});
    SromScene s;
    s.class_b = 0;
    s.maps = {{0x6000, put(srom_pack(std::vector<u8>(SCENE_IMAGE_BYTES, 0)))}};
    srom_scene(rom, 1, s);
    restart();
    // The 64 x 64 code table is cleared, so cell 2 * 64 + 3 = 131 is the only one with a code to
    // draw.
    std::memset(wram + (w_map_tiles & 0xFFFF), 0, 4096);
    wr8(w_map_tiles + 2 * 64 + 3, 5);
    wr24(w_tile_table_ptr, TROM_INFO);
    load(1);
    // Tile row 4, column 6 of the image, and the same place of the first screen.
    EXPECT_EQ(image16(4 * 256 + 6 * 2), trom_sheet_entry(0x40));
    EXPECT_EQ(vram(0x6000 + 4 * 32 + 6), trom_sheet_entry(0x40));
    // A 16-pixel cell is 2 x 2 tiles: cell (2, 3) covers tiles (4..5, 6..7); the lower-right tile
    // comes one 128-byte sheet row down and one 2-byte entry right of 0x40.
    EXPECT_EQ(vram(0x6000 + 5 * 32 + 7), trom_sheet_entry(0x40 + 128 + 2));
}

TEST_F(SceneTest, SpecialScenesSkipTheSetupStateBitsCameraAndScrollIn) {
    const std::vector<u8> map = srom_pattern(SCENE_IMAGE_BYTES, 11);
    const u32 map_at = put(srom_pack(map));
    for (u8 n : {87, 89, 91, 95}) {
        SCOPED_TRACE(int(n));
        SromScene s;
        s.width_class = 2;
        s.class_b = 3;
        s.maps = {{0x5000, map_at}};
        srom_scene(rom, n, s);
        restart();
        // These presets stand in for values a special scene must leave as it finds them.
        wr8(w_scene_setup, 0x44);
        wr16(w_state_flags, 0x0400);
        wr16(w_camera_min_x, 0x1111);
        wr16(w_entry_x, 200);
        wr16(w_entry_y, 300);
        load(n);
        EXPECT_EQ(rd8(w_scene_setup), 0x44);
        EXPECT_EQ(rd16(w_state_flags), 0x0401);  // only the streaming bit of the class byte
        EXPECT_EQ(rd8(w_map_width_class), 2);
        EXPECT_EQ(rd16(w_camera_min_x), 0x1111);
        EXPECT_EQ(rd16(w_camera_x), 0);
        EXPECT_EQ(rd16(w_camera_y), 0);
        EXPECT_EQ(rd16(w_player_x), 0);
        EXPECT_EQ(rd16(w_player_y), 0);
        EXPECT_EQ(vram(0x5000), word_of(map, 0));
        EXPECT_EQ(vram(0x5400), word_of(map, 64));  // rows of 128 bytes: the right half of row 0
    }
}

TEST_F(SceneTest, RecordBitFiveStaysOutWhileTheClockIsStopped) {
    SromScene s;
    s.state = 0x0062;
    s.class_b = 0;
    s.maps = {{0x6000, put(srom_pack(std::vector<u8>(64, 1)))}};
    srom_scene(rom, 12, s);
    for (u16 word1 : {0x0000, 0x0001}) {
        restart();
        wr16(w_event_word(1), word1);
        load(12);
        // With event word 1 at 1, record bit 5 is dropped: 0x0062 without 0x20 is 0x0042.
        EXPECT_EQ(rd16(w_state_flags), word1 ? 0x0042 : 0x0062);
    }
}

// ---- The mends ----

TEST_F(SceneTest, UnpackingNeverWritesPastTheMapImage) {
    // A block claiming 65,535 bytes: one literal, then references that copy it on and on.
    std::vector<u8> items = {0x01, 0xAB};
    // Groups of eight items: the first holds the literal 0xAB and seven references, the other 249
    // eight references each, 1999 references in all, far more output than the image holds.
    for (u32 g = 0; g < 250; ++g) {
        if (g > 0) items.push_back(0x00);
        for (u32 k = g > 0 ? 0 : 1; k < 8; ++k) {
            items.push_back(0xDE);
            items.push_back(static_cast<u8>((0x07 << 5) | 31));
        }
    }
    const u32 huge = put(srom_stream(0xFFFF, items));
    for (bool as_graphics : {true, false}) {
        SCOPED_TRACE(as_graphics ? "graphics block" : "tile-map block");
        SromScene s;
        s.class_b = 0;
        if (as_graphics) s.gfx = {{0x0000, huge}};
        s.maps = {{0x6000, as_graphics ? put(srom_pack(std::vector<u8>(16, 2))) : huge}};
        srom_scene(rom, 13, s);
        restart();
        // A fill of 0x5C from 0xA000 to the top of the bank; any byte written past the image's end
        // shows up as a change.
        for (u32 a = 0xA000; a < 0x10000; ++a) wram[a] = 0x5C;
        load(13);
        if (!as_graphics) {
            // The image fills to its very last byte and the unpacking stops there.
            EXPECT_EQ(rd8(w_bg_map_image + SCENE_IMAGE_BYTES - 1), 0xAB);
        }
        for (u32 a = 0xA000; a < 0x10000; ++a) ASSERT_EQ(wram[a], 0x5C) << std::hex << a;
        // The graphics block repeats the literal, so its first word is 0xABAB; in the tile-map
        // case no graphics are sent.
        EXPECT_EQ(vram(0x0000), as_graphics ? 0xABAB : VRAM_MARK);
    }
}

TEST_F(SceneTest, SceneNumbersAbove95AreRefusedWithADebugLine) {
    srom_scene(rom, 95, SromScene{});
    // Slots past the 96 table entries are given values, so a loader that indexed them would find
    // an entry and not the refusal.
    for (u8 n : {96, 200, 255}) romb_put16(rom, 0x80AA7C + 2u * n, 0x8000);  // what lies after the table
    restart();
    for (u8 n : {96, 255}) {
        SCOPED_TRACE(int(n));
        wr16(w_map_record, 0x1234);
        wr16(w_state_flags, 0x0400);
        wr16(w_camera_x, 77);
        testing::internal::CaptureStderr();
        load(n);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("scene: " + std::to_string(n) + " is not a scene number"), std::string::npos) << err;
        // A refused number must leave the record, the flags, the camera and VRAM untouched.
        EXPECT_EQ(rd16(w_map_record), 0x1234);
        EXPECT_EQ(rd16(w_state_flags), 0x0400);
        EXPECT_EQ(rd16(w_camera_x), 77);
        EXPECT_EQ(vram(0x6000), VRAM_MARK);
    }
}

// ---- The small loaders ----

TEST_F(SceneTest, SharedFieldGraphicsGoToTheirTwoPlaces) {
    scene_gfx_load(wram, &cpu);
    const std::vector<u8> gfx = srom_field_gfx(), raw = srom_field_gfx_raw();
    for (u32 w = 0; w < SCENE_FIELD_GFX_BYTES / 2; ++w) ASSERT_EQ(vram(0x7800 + w), word_of(gfx, 2 * w)) << w;
    // The word after each block keeps the mark: each copy is exactly its block's length.
    EXPECT_EQ(vram(0x7800 + SCENE_FIELD_GFX_BYTES / 2), VRAM_MARK);
    for (u32 w = 0; w < SCENE_FIELD_GFX_RAW_BYTES / 2; ++w) ASSERT_EQ(vram(0x5000 + w), word_of(raw, 2 * w)) << w;
    EXPECT_EQ(vram(0x5000 + SCENE_FIELD_GFX_RAW_BYTES / 2), VRAM_MARK);
}

TEST_F(SceneTest, PanelBlockDrawsItsThreeRowsIntoBothScreens) {
    for (u16 variant : {0, 1, 0x8000}) {
        SCOPED_TRACE(variant);
        restart();
        // A = 1 picks the destination SROM_PANEL_VRAM[1]; any nonzero Y, 1 or 0x8000, picks the
        // second panel set.
        cpu.a = 1;
        cpu.y = variant;
        scene_gfx_set_load(wram, &cpu);
        const u32 set = variant ? SCENE_PANEL_SET_BYTES : 0;
        for (u32 screen : {0u, 0x400u}) {
            for (u32 r = 0; r < 3; ++r) {
                for (u32 t = 0; t < 18; ++t) {
                    // Rows are 36 bytes, 18 two-byte entries. Example: variant 1, r = 2, t = 5: i
                    // = SCENE_PANEL_SET_BYTES + 72 + 10.
                    const u32 i = set + 36 * r + 2 * t;
                    const u16 want = static_cast<u16>(srom_panel_byte(i) | (srom_panel_byte(i + 1) << 8));
                    ASSERT_EQ(vram(SROM_PANEL_VRAM[1] + screen + 32 * r + t), want) << r << " " << t;
                }
                // Column 18 of each row keeps the mark: each row is 18 entries wide.
                EXPECT_EQ(vram(SROM_PANEL_VRAM[1] + screen + 32 * r + 18), VRAM_MARK);
            }
        }
    }
}

TEST_F(SceneTest, PointerListReadLeavesTheAdvancedYOnTheStack) {
    SromScene s;
    s.gfx = {{0x1234, 0x9ABCDE}};
    srom_scene(rom, 14, s);
    restart();
    wr16(w_map_record, static_cast<u16>(SROM_RECORDS + 64 * 14));
    cpu.y = 17;
    const u16 s_before = cpu.s;
    rc_call_short(wram, &cpu, 0x9000, vdma_ptr_list_read);
    // The routine returns with one extra 16-bit value on the stack, which the caller has to pull.
    EXPECT_EQ(cpu.s, s_before - 2);
    EXPECT_EQ(rd24(w_src_ptr), 0x9ABCDEu);
    EXPECT_EQ(rd24(w_dst_ptr), w_bg_map_image);
    // Y began at 17 and one 3-byte pointer was read, so the value left is 20.
    EXPECT_EQ(rc_pull16(wram, &cpu), 20);
}

}  // namespace
