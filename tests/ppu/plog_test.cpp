// The register-write ring, the frame recorder with its replay, and the recorder's JSON text.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ppu/plog.h"
#include "tests/ppu/ppu_fixture.h"
#include "tests/support/ppu_scene.h"

namespace {

using PlogRingTest = PpuTest;

TEST_F(PlogRingTest, RingStampsAndQuery) {
    // A write carries the frame and the stamp's line; data ports are not logged.
    ppu_clock.frame = 7;
    plog_set_stamp(7, 12);
    ppu_clock.writer = PPU_WRITER_HDMA;
    w(0x0D, 0x34);
    w(0x18, 0x01);
    ppu_clock.writer = PPU_WRITER_CPU;
    ASSERT_EQ(plog_write_index, 1u);
    EXPECT_EQ(plog_ring[0].frame, 7u);
    EXPECT_EQ(plog_ring[0].line, 12);
    EXPECT_EQ(plog_ring[0].reg, 0x210D);
    EXPECT_EQ(plog_ring[0].source_value, 0x0234);
    // During V-blank after frame 7's lines the counter has moved on: frame 8, line 0.
    ppu_clock.frame = 8;
    w(0x2C, 0x11);
    EXPECT_EQ(plog_ring[1].frame, 8u);
    EXPECT_EQ(plog_ring[1].line, 0);

    // Frame 8 is shaped by frame 7's writes after its last line and its own lines.
    plog_set_stamp(7, 225);
    ppu_clock.frame = 7;
    plog_log_write(0x2100, 0x0F);
    ppu_clock.frame = 8;
    plog_set_stamp(8, 5);
    plog_log_write(0x2105, 0x01);
    PlogEntry out[8];
    i32 lost = -1;
    const i32 n = plog_query_frame(8, out, 8, &lost);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(out[0].reg, 0x212C);
    EXPECT_EQ(out[1].reg, 0x2100);
    EXPECT_EQ(out[1].frame, 8u);
    EXPECT_EQ(out[1].line, -1);
    EXPECT_EQ(out[2].line, 5);
    EXPECT_EQ(plog_query_frame(8, out, 0, &lost), 0);

    // After 131,073 writes the oldest kept is the second ever made.
    plog_reset_all();
    for (u32 i = 0; i < PLOG_RING_SIZE + 1; ++i) plog_log_write(static_cast<u16>(i & 0xFFFF), 0);
    EXPECT_EQ(plog_ring[(plog_write_index - PLOG_RING_SIZE) & (PLOG_RING_SIZE - 1)].reg, 1);
}

// The frame recorder follows the machine's picture processor only.
class PlogRecorderTest : public PpuTest {
protected:
    void SetUp() override {
        PpuTest::SetUp();
        ppu_current = ppu;
    }
    void TearDown() override {
        ppu_current = nullptr;
        PpuTest::TearDown();
    }
};

TEST_F(PlogRecorderTest, RecorderFiltersAndCounts) {
    plog_rec_arm(ppu);
    plog_rec_write(0x2115, 10, 1);
    plog_rec_write(0x2103, 10, 2);
    plog_rec_write(0x420C, 10, 3);
    plog_rec_write(0x2134, 10, 4);
    const PlogSlot& slot = plog_recorder.slots[plog_recorder.recording];
    ASSERT_EQ(slot.count, 2);
    EXPECT_EQ(slot.entries[0].reg, 0x2103);
    EXPECT_EQ(slot.entries[0].line, 10 + 37);
    EXPECT_EQ(slot.entries[1].reg, 0x420C);
    ppu_clock.writer = PPU_WRITER_REPLAY;
    plog_rec_write(0x2100, 10, 5);
    ppu_clock.writer = PPU_WRITER_CPU;
    EXPECT_EQ(slot.count, 2);
    for (i32 i = 2; i < PLOG_SLOT_ENTRIES + 1; ++i) plog_rec_write(0x2100, 225, 0);
    EXPECT_EQ(slot.count, PLOG_SLOT_ENTRIES);
    EXPECT_EQ(slot.dropped, 1u);
    EXPECT_EQ(slot.entries[2].line, 0);  // line 225 starts the frame

    // Entries print their real lines.
    char buf[128];
    const PlogSlotEntry late{0, 0x2100, 0x0F, 0}, early{40, 0x2100, 0x0F, 0};
    plog_json_entry(buf, sizeof buf, &late, true);
    EXPECT_STREQ(buf, "{\"l\":225,\"r\":\"0x2100\",\"v\":\"0x0F\"}");
    plog_json_entry(buf, sizeof buf, &early, false);
    EXPECT_STREQ(buf, ",{\"l\":3,\"r\":\"0x2100\",\"v\":\"0x0F\"}");
}

TEST_F(PlogRecorderTest, RecordedFrameDumpsAsJsonAndReplaysToTheSamePicture) {
    ppu_scene_build(ppu);
    std::vector<u32> first(256 * 224), again(256 * 224);
    plog_rec_arm(ppu);
    // A frame whose registers change between lines, as HDMA would change them.
    ppu_begin_frame(ppu, first.data(), 1024, PPU_FLAGS_DEFAULT);
    ppu_set_side_max(ppu, 0);
    ppu_render_line(ppu, 0);
    for (i32 line = 1; line <= 224; ++line) {
        ppu_clock.v_line = static_cast<u16>(line);
        ppu_render_line(ppu, line);
        ppu_clock.writer = PPU_WRITER_HDMA;
        ppu_write_reg(ppu, 0x0D, static_cast<u8>(line * 3));
        ppu_write_reg(ppu, 0x0D, 0);
        ppu_write_reg(ppu, 0x32, static_cast<u8>(0x20 | (line & 31)));
        if (line == 100) ppu_write_reg(ppu, 0x2C, 0x13);
        if (line == 150) ppu_write_reg(ppu, 0x00, 0x08);
        ppu_clock.writer = PPU_WRITER_CPU;
    }
    ppu_clock.v_line = 225;
    ppu_end_frame(ppu);
    plog_rec_end_frame();

    // The JSON text parses and is terminated.
    std::vector<char> text(1 << 20, 'x');
    const i32 n = plog_json_status(text.data(), static_cast<i32>(text.size()));
    ASSERT_GT(n, 0);
    ASSERT_EQ(text[static_cast<size_t>(n)], '\0');
    EXPECT_NE(std::string(text.data()).find("\"completed\":{\"count\":"), std::string::npos);
    const std::string path = std::string(TL_BINARY_DIR) + "/plog_test.json";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, static_cast<size_t>(n), f);
    std::fclose(f);
    EXPECT_EQ(std::system(("jq -e .completed.count " + path + " > /dev/null").c_str()), 0);

    // Short buffers: cut, terminated, never overrun.
    for (i32 size = 1; size < 400; size += 7) {
        std::vector<char> small(static_cast<size_t>(size) + 16, '#');
        const i32 m = plog_json_status(small.data(), size);
        EXPECT_LT(m, size);
        EXPECT_EQ(small[static_cast<size_t>(m)], '\0');
        for (i32 k = size; k < size + 16; ++k) ASSERT_EQ(small[static_cast<size_t>(k)], '#') << size;
    }

    // Replay into a fresh PPU with the same memories gives the same picture.
    PpuState* fresh = ppu_create();
    ppu_reset(fresh);
    std::copy(std::begin(ppu->vram), std::end(ppu->vram), fresh->vram);
    std::copy(std::begin(ppu->cgram), std::end(ppu->cgram), fresh->cgram);
    std::copy(std::begin(ppu->oam), std::end(ppu->oam), fresh->oam);
    std::copy(std::begin(ppu->oam_hi), std::end(ppu->oam_hi), fresh->oam_hi);
    plog_rec_replay_begin(fresh);
    ppu_begin_frame(fresh, again.data(), 1024, PPU_FLAGS_DEFAULT);
    ppu_set_side_max(fresh, 0);
    plog_rec_replay_to_line(fresh, 0);
    ppu_render_line(fresh, 0);
    for (i32 line = 1; line <= 224; ++line) {
        plog_rec_replay_to_line(fresh, line - 1);
        ppu_render_line(fresh, line);
    }
    plog_rec_replay_end(fresh);
    EXPECT_EQ(first, again);
    ppu_free(fresh);
    plog_rec_disarm();
    EXPECT_EQ(plog_recorder.armed, 0);
}

}  // namespace
