// The sound unit's part of the machine state.
#include <vector>

#include "snap/cursor.h"
#include "sound/dsp.h"
#include "tests/sound/apu_fixture.h"

namespace {

using ApuSerializeTest = ApuTest;

// Runs one serializer over a measuring cursor, which writes nothing; the cursor's position
// afterwards is the number of bytes that serializer would write, and that is what sizes the save
// buffers.
u64 measure(void (*fn)(ApuState*, SnapCursor*), ApuState* apu) {
    SnapCursor cur = snap_cursor_measure();
    fn(apu, &cur);
    return cur.pos;
}

// The same measuring pass over the DSP's part alone, so BlockLayout can check that the whole state
// is exactly the unit block, the DSP block and the CPU block added together.
u64 dsp_block_size(ApuState* apu) {
    SnapCursor cur = snap_cursor_measure();
    dsp_serialize(apu->dsp, &cur);
    return cur.pos;
}

// Two passes: one to measure, one to write. A zero overflow flag shows the writing pass fit the
// measured length, so both passes produce the same byte count.
std::vector<u8> save(ApuState* apu) {
    std::vector<u8> buf(measure(apu_serialize, apu));
    SnapCursor cur = snap_cursor_save(buf.data(), buf.size());
    apu_serialize(apu, &cur);
    EXPECT_EQ(cur.overflow, 0);
    return buf;
}

TEST_F(ApuSerializeTest, BlockLayout) {
    const u64 dsp_size = dsp_block_size(apu);
    // The sizes alone prove nothing about order; the checks below find the RAM and unit fields at
    // the start and the CPU block at the very end.
    EXPECT_EQ(measure(apu_serialize, apu), APU_STATE_BLOCK_SIZE + dsp_size + SPC_STATE_BLOCK_SIZE);

    apu->ram[0] = 0x11;
    apu->ram[0xFFFF] = 0x22;
    apu->ipl_visible = 1;
    apu->dsp_addr = 0x6C;
    apu->cycle = 0x12345678;
    for (u8 i = 0; i < 4; ++i) {
        apu->in_ports[i] = static_cast<u8>(0xA0 + i);
        apu->out_ports[i] = static_cast<u8>(0xB0 + i);
    }
    apu->f8_f9[0] = 0xC8;
    apu->f8_f9[1] = 0xC9;
    for (u8 t = 0; t < 3; ++t)
        apu->timers[t] = ApuTimer{static_cast<u8>(10 + t), static_cast<u8>(20 + t),
                                  static_cast<u8>(30 + t), static_cast<u8>(t), 1};
    apu->cycles_left = 5;
    SpcCore* s = apu->spc;
    s->a = 1, s->x = 2, s->y = 3, s->sp = 4, s->pc = 0xBEEF;
    s->flag_c = 1, s->flag_z = 0, s->flag_v = 1, s->flag_n = 0;
    s->flag_i = 1, s->flag_h = 0, s->flag_p = 1, s->flag_b = 0, s->halted = 1;

    const std::vector<u8> b = save(apu);
    EXPECT_EQ(b[0], 0x11);
    EXPECT_EQ(b[65535], 0x22);
    // The unit's own fields follow the 64 KiB RAM copy. Multi-byte fields are little-endian: cycle
    // 0x12345678 is stored as 78 56 34 12. Each timer takes five bytes in ApuTimer's field order,
    // so timer 1 reads 11, 21, 31, 1, 1.
    const std::vector<u8> unit_tail(b.begin() + 65536, b.begin() + APU_STATE_BLOCK_SIZE);
    const std::vector<u8> want_tail = {
        1, 0x6C, 0, 0,                          // ipl_visible, dsp_addr, zero
        0x78, 0x56, 0x34, 0x12,                 // cycle
        0xA0, 0xA1, 0xA2, 0xA3, 0xC8, 0xC9,     // in_ports, $F8/$F9
        0xB0, 0xB1, 0xB2, 0xB3,                 // out_ports
        10, 20, 30, 0, 1, 11, 21, 31, 1, 1, 12, 22, 32, 2, 1,  // timers
        5, 0, 0, 0, 0, 0, 0,                    // cycles_left, zero
    };
    EXPECT_EQ(unit_tail, want_tail);
    const std::vector<u8> spc_block(b.end() - SPC_STATE_BLOCK_SIZE, b.end());
    // CPU block: a, x, y, sp, then pc low byte first (0xBEEF as EF BE), then one byte per flag in
    // the order c z v n i h p b, then halted.
    const std::vector<u8> want_spc = {1, 2, 3, 4, 0xEF, 0xBE, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    EXPECT_EQ(spc_block, want_spc);
}

// A state saved in the middle of an instruction resumes on the same clock phase, and the queue,
// the clock and the time base are left as they are by a load.
TEST_F(ApuSerializeTest, LoadResumesMidInstruction) {
    // Timer 0 gets divisor 3, and $F1 = $81 enables it with the boot ROM mapped, so the saved
    // state has a live timer and a CPU executing the boot ROM.
    spc_write(apu, 0xFA, 3);
    spc_write(apu, 0xF1, 0x81);
    // Starts on an instruction boundary; the assertion after the odd-length run checks that the
    // run stopped partway through an instruction.
    apu->cycles_left = 0;
    run(3001);  // inside the boot ROM's clearing loop, mid-instruction
    ASSERT_NE(apu->cycles_left, 0);
    const std::vector<u8> saved = save(apu);
    const u64 clock_at_save = apu->clock;

    run(5000);
    const std::vector<u8> after_run = save(apu);

    // An arbitrary clock value, set only to show that a load leaves the clock untouched.
    apu->clock = 777;
    SnapCursor cur = snap_cursor_load(saved.data(), saved.size());
    apu_serialize(apu, &cur);
    EXPECT_EQ(cur.overflow, 0);
    EXPECT_EQ(apu->clock, 777u);  // not part of the state
    run(5000);
    // After the load and the same 5,000 clocks, the state equals the one from the uninterrupted
    // run, so the restored cycles_left put the CPU back on the same clock phase.
    EXPECT_EQ(save(apu), after_run);
    // The clocks themselves differ (777 + 5,000 against about 3,001), yet the states match.
    EXPECT_NE(clock_at_save, apu->clock);
}

TEST_F(ApuSerializeTest, OutOfRangeFlagsAreBroughtBackOnLoad) {
    std::vector<u8> b = save(apu);
    // Offsets into the unit block: 65536 is ipl_visible. 65554 is timer 0's first byte, 18 bytes
    // after the RAM copy (4 + 4 + 6 + 4). Within timer 0, +3 is the output and +4 the enabled
    // flag.
    b[65536] = 7;                                     // ipl_visible
    b[65554 + 3] = 0xF3;                              // timer 0 output
    b[65554 + 4] = 9;                                 // timer 0 enabled
    // The last nine bytes are the eight flags and halted; with every byte 0xFF, each flag loads as
    // 1, so the PSW reads 0xFF.
    for (u64 i = b.size() - 9; i < b.size(); ++i) b[i] = 0xFF;  // flags and halted
    SnapCursor cur = snap_cursor_load(b.data(), b.size());
    apu_serialize(apu, &cur);
    EXPECT_EQ(apu->ipl_visible, 1);
    EXPECT_EQ(apu->timers[0].output, 3);
    EXPECT_EQ(apu->timers[0].enabled, 1);
    EXPECT_EQ(spc_psw(apu->spc), 0xFF);
    EXPECT_EQ(apu->spc->flag_p, 1);
    EXPECT_EQ(apu->spc->halted, 1);
}

}  // namespace
