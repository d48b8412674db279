// Time-stamped port writes against a caller's own time line.
#include <vector>

#include "tests/sound/apu_fixture.h"

namespace {

class ApuQueueTest : public ApuTest {
protected:
    void SetUp() override {
        ApuTest::SetUp();
        apu->spc->halted = 1;  // the ports stay as the queue leaves them
    }
    u64 stamp_of(u32 index) const { return apu->queue[index & (APU_QUEUE_LEN - 1)].time; }
};

TEST_F(ApuQueueTest, StampsFollowTheCallersTimeAndNeverGoBack) {
    run(100);
    ASSERT_TRUE(apu_queue_write(apu, 0, 0x11, 5000));  // first write: base 5000 <-> clock 100
    ASSERT_TRUE(apu_queue_write(apu, 5, 0x22, 5040));  // port & 3
    EXPECT_EQ(stamp_of(0), 100u);
    EXPECT_EQ(stamp_of(1), 140u);
    EXPECT_EQ(apu->queue[1].port, 1);

    ASSERT_TRUE(apu_queue_write(apu, 2, 0x33, 4000));  // earlier time: new base at the clock
    EXPECT_EQ(stamp_of(2), 140u);                      // but never before the last stamp
    EXPECT_EQ(apu->sync_host_base, 4000u);
    EXPECT_EQ(apu->sync_clock_base, 100u);
    ASSERT_TRUE(apu_queue_write(apu, 3, 0x44, 4100));
    EXPECT_EQ(stamp_of(3), 200u);
    EXPECT_EQ(apu_queue_length(apu), 4u);

    // Applied on the clock of their stamp.
    run(40);  // clocks 100-139
    EXPECT_EQ(apu->in_ports[0], 0x11);
    EXPECT_EQ(apu->in_ports[1], 0);
    run(1);  // clock 140
    EXPECT_EQ(apu->in_ports[1], 0x22);
    EXPECT_EQ(apu->in_ports[2], 0x33);
    EXPECT_TRUE(apu_run_queue(apu, 1000));
    EXPECT_EQ(apu->clock, 201u);
    EXPECT_EQ(apu->in_ports[3], 0x44);
}

TEST_F(ApuQueueTest, AWriteThatWouldLandInThePastRebases) {
    ASSERT_TRUE(apu_queue_write(apu, 0, 1, 1000));
    run(500);
    ASSERT_TRUE(apu_queue_write(apu, 0, 2, 1100));  // would be clock 100, now 500
    EXPECT_EQ(stamp_of(1), 500u);
    EXPECT_EQ(apu->sync_host_base, 1100u);
}

TEST_F(ApuQueueTest, FullQueueRefuses) {
    for (u32 i = 0; i < APU_QUEUE_LEN; ++i) ASSERT_TRUE(apu_queue_write(apu, 0, 0, i));
    EXPECT_FALSE(apu_queue_write(apu, 0, 0, APU_QUEUE_LEN));
    EXPECT_FALSE(apu_run_queue(apu, 10));
    EXPECT_EQ(apu->clock, 10u);
    apu_queue_clear(apu);
    EXPECT_EQ(apu_queue_length(apu), 0u);
    EXPECT_EQ(apu->sync_valid, 0);
    EXPECT_TRUE(apu_run_queue(apu, 0));
}

TEST_F(ApuQueueTest, RunToTime) {
    EXPECT_TRUE(apu_run_to_time(apu, 9999, 10));  // no time base: nothing to do
    EXPECT_EQ(apu->clock, 0u);
    run(10);
    ASSERT_TRUE(apu_queue_write(apu, 0, 7, 1000));  // base 1000 <-> clock 10
    ASSERT_TRUE(apu_queue_write(apu, 1, 8, 1300));  // stamp 310
    EXPECT_TRUE(apu_run_to_time(apu, 1100, 1000));  // runs on to the last stamp, past 110
    EXPECT_EQ(apu->clock, 311u);
    EXPECT_EQ(apu->in_ports[1], 8);
    EXPECT_TRUE(apu_run_to_time(apu, 1400, 1000));
    EXPECT_EQ(apu->clock, 410u);
    EXPECT_FALSE(apu_run_to_time(apu, 2000, 50));
    EXPECT_EQ(apu->clock, 460u);
    EXPECT_TRUE(apu_run_to_time(apu, 999, 0));  // before the base
}

TEST_F(ApuQueueTest, SaveAndRestoreRoundTrip) {
    run(3);
    ASSERT_TRUE(apu_queue_write(apu, 2, 0x99, 70));
    ASSERT_TRUE(apu_queue_write(apu, 3, 0x98, 90));
    std::vector<u8> buf(APU_QUEUE_SAVE_SIZE, 0xEE);
    apu_queue_save(apu, buf.data());
    EXPECT_EQ(buf[16384], 0);  // head, little-endian
    EXPECT_EQ(buf[16388], 2);  // tail
    EXPECT_EQ(buf[16392], 3);  // clock
    EXPECT_EQ(buf[16400], 70); // sync_host_base
    EXPECT_EQ(buf[16432], 1);  // sync_valid

    apu_queue_clear(apu);
    run(50);
    apu_queue_restore(apu, buf.data());
    EXPECT_EQ(apu_queue_length(apu), 2u);
    EXPECT_EQ(apu->clock, 3u);
    EXPECT_EQ(apu->queue[1].value, 0x98);
    EXPECT_EQ(stamp_of(1), 23u);
    apu_queue_save(apu, nullptr);  // null does nothing
    apu_queue_restore(apu, nullptr);
    EXPECT_TRUE(apu_run_queue(apu, 100));
    EXPECT_EQ(apu->in_ports[3], 0x98);
}

}  // namespace
