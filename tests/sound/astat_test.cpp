// Audio statistics: drop runs, port logging, the per-second lines and the WAV dump.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "sound/astat.h"
#include "tests/sound/dsp_fixture.h"
#include "tests/support/process_state.h"

namespace {

// The statistics are process-wide, since the snapshot calls take no handle. Each test therefore
// clears the environment variable and the process state both before and after it runs.
class AstatTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("KORVAL_AUDIO_STATS");
        test_reset_process_state();
    }
    void TearDown() override {
        unsetenv("KORVAL_AUDIO_STATS");
        test_reset_process_state();
    }
    // Snapshots every slot and returns the one asked for.
    static u64 counter(u32 slot) {
        u64 c[ASTAT_SLOTS];
        astat_snapshot_counters(c);
        return c[slot];
    }
    // Reads the events from index 0 and trims the vector to the count actually returned.
    static std::vector<AstatEvent> events() {
        std::vector<AstatEvent> out(ASTAT_EVENTS);
        u64 next = 0;
        out.resize(astat_snapshot_events(0, out.data(), ASTAT_EVENTS, &next));
        return out;
    }
    // Appends the process id so that test processes running at the same time do not share a file.
    static std::string temp_path(const char* name) {
        return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()))).string();
    }
};

TEST_F(AstatTest, DropRunsAndAudibleDrops) {
    // A dropped frame at ±10 is not audible. A hundred drops in a row form a single run, recorded
    // as one event whose value is the run's length.
    for (int i = 0; i < 100; ++i) astat_sample(10, -10, true, 8192);
    EXPECT_EQ(counter(ASTAT_DROPPED), 100u);
    EXPECT_EQ(counter(ASTAT_DROP_RUNS), 1u);
    EXPECT_EQ(counter(ASTAT_DROPPED_AUDIBLE), 0u);
    std::vector<AstatEvent> ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].kind, ASTAT_EV_DROP_RUN);
    EXPECT_EQ(ev[0].value, 100u);

    // A ring read ends the run; the next drop opens another.
    astat_consume(0, 1, 8191);
    // 300 counts as audible while ±256 does not, so the second run of two drops contains exactly
    // one audible frame.
    astat_sample(300, 0, true, 8192);     // audible
    astat_sample(256, -256, true, 8192);  // not audible
    EXPECT_EQ(counter(ASTAT_DROP_RUNS), 2u);
    EXPECT_EQ(counter(ASTAT_DROPPED_AUDIBLE), 1u);
    ev = events();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[1].kind, ASTAT_EV_RING_READ);
    EXPECT_EQ(ev[1].value, 8191u);
    // The new run's event records its length, 2.
    EXPECT_EQ(ev[2].value, 2u);

    // A stored frame ends it too.
    astat_sample(0, 0, false, 8192);
    astat_sample(0, 0, true, 8192);
    EXPECT_EQ(counter(ASTAT_DROP_RUNS), 3u);
    // Every sample call counts as produced, whether stored or dropped: 100 + 2 + 2 = 104.
    EXPECT_EQ(counter(ASTAT_PRODUCED), 104u);
    // The low 32 bits of this slot hold the highest occupancy passed in, here 8192.
    EXPECT_EQ(counter(ASTAT_OCCUPANCY) & 0xFFFFFFFFu, 8192u);  // high-water mark
}

// The first read after a CPU write is logged and the rest are only counted: 50 reads counted, 1
// logged.
TEST_F(AstatTest, PortPollingIsLoggedOncePerNewValue) {
    std::vector<AstatPortLogEntry> log(64);
    u64 oldest = 0;
    u64 next = 0;
    astat_port_event(ASTAT_PORT_CPU_WRITE, 1, 0x42);
    for (int i = 0; i < 50; ++i) astat_port_event(ASTAT_PORT_SPC_READ, 1, 0x42);
    EXPECT_EQ(counter(ASTAT_SPC_READS), 50u);
    EXPECT_EQ(counter(ASTAT_SPC_READS_LOGGED), 1u);

    // A CPU write re-arms logging even when it writes the same value again.
    astat_port_event(ASTAT_PORT_CPU_WRITE, 1, 0x42);  // the same value again: logged again
    astat_port_event(ASTAT_PORT_SPC_READ, 1, 0x42);
    astat_port_event(ASTAT_PORT_SPC_READ, 1, 0x42);
    EXPECT_EQ(counter(ASTAT_SPC_READS_LOGGED), 2u);

    astat_port_event(ASTAT_PORT_SPC_WRITE, 2, 0x10);
    astat_port_event(ASTAT_PORT_SPC_WRITE, 2, 0x10);
    EXPECT_EQ(counter(ASTAT_SPC_WRITES), 2u);
    // Five entries: two CPU writes, two first reads, and only the first of the two identical SPC
    // writes, although the counter saw both. next is the index after the last entry.
    ASSERT_EQ(astat_snapshot_port_log(0, log.data(), 64, &oldest, &next), 5u);
    EXPECT_EQ(next, 5u);
    EXPECT_EQ(log[0].kind, ASTAT_EV_CPU_WRITE);
    EXPECT_EQ(log[1].kind, ASTAT_EV_SPC_READ);
    EXPECT_EQ(log[4].kind, ASTAT_EV_SPC_WRITE);
    EXPECT_EQ(log[4].port, 2);
    EXPECT_EQ(log[4].value, 0x10);
    // Starting at index 3 returns entries 3 and 4.
    EXPECT_EQ(astat_snapshot_port_log(3, log.data(), 64, &oldest, &next), 2u);  // from index 3 on
}

// Overwrites are counted per port. Replacing 0 is not counted, replacing the unread 7 is, and
// after 8 is read the next write is not. Port 0 stays at zero throughout.
TEST_F(AstatTest, CpuWritesOverUnreadValues) {
    astat_port_event(ASTAT_PORT_CPU_WRITE, 3, 0x00);
    astat_port_event(ASTAT_PORT_CPU_WRITE, 3, 0x07);  // replaces 0: not counted
    EXPECT_EQ(counter(ASTAT_CPU_OVERWRITES + 3), 0u);
    astat_port_event(ASTAT_PORT_CPU_WRITE, 3, 0x08);  // replaces an unread 7
    EXPECT_EQ(counter(ASTAT_CPU_OVERWRITES + 3), 1u);
    astat_port_event(ASTAT_PORT_SPC_READ, 3, 0x08);
    astat_port_event(ASTAT_PORT_CPU_WRITE, 3, 0x09);  // 8 was read
    EXPECT_EQ(counter(ASTAT_CPU_OVERWRITES + 3), 1u);
    EXPECT_EQ(counter(ASTAT_CPU_OVERWRITES + 0), 0u);
}

// KORVAL_AUDIO_STATS selects where the statistics lines go: nowhere, standard error, or a named
// file.
TEST_F(AstatTest, StatisticsLinesFollowTheVariable) {
    // Unset or "0": nothing anywhere.
    setenv("KORVAL_AUDIO_STATS", "0", 1);
    testing::internal::CaptureStderr();
    astat_sample(1, 1, false, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // "1": standard error, the header first.
    astat_reset();
    setenv("KORVAL_AUDIO_STATS", "1", 1);
    testing::internal::CaptureStderr();
    astat_sample(1, 1, false, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind at position 0 returns 0 only when the output begins with the header.
    EXPECT_EQ(err.rfind("# ms produced consumed dropped dropped_audible drop_runs underflows consume_calls "
                        "occupancy hiwater prod_cpu prod_audio missing_frames priming\n",
                        0),
              0u)
        << err;

    // A path: appended to that file, the header again at every start.
    const std::string path = temp_path("tl_astat_");
    std::remove(path.c_str());
    // Two starts against the same file: each start appends a header and one data line, giving four
    // lines with headers at 0 and 2.
    for (int start = 0; start < 2; ++start) {
        astat_reset();
        setenv("KORVAL_AUDIO_STATS", path.c_str(), 1);
        astat_sample(5, 5, false, 3);
        astat_reset();  // closes the file
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::remove(path.c_str());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0][0], '#');
    EXPECT_EQ(lines[2][0], '#');
    std::istringstream fields(lines[1]);
    std::vector<unsigned long long> v;
    for (unsigned long long x; fields >> x;) v.push_back(x);
    // Fourteen fields, one per header name. Produced is 1, and both occupancy and hiwater are 3,
    // taken from the sample call's last argument.
    ASSERT_EQ(v.size(), 14u) << lines[1];
    EXPECT_EQ(v[1], 1u);  // produced
    EXPECT_EQ(v[8], 3u);  // occupancy
    EXPECT_EQ(v[9], 3u);  // hiwater

    std::vector<AstatHistoryRow> rows(4);
    u64 next = 0;
    // The history rows are emptied by the reset as well.
    EXPECT_EQ(astat_snapshot_history(0, rows.data(), 4, &next), 0u);  // cleared by the reset
}

TEST_F(AstatTest, WavDumpOfTheLastFramesOpensInSox) {
    // Stores 320,000 frames with left = i and right = -i, both truncated to 16 bits.
    for (u32 i = 0; i < 320000; ++i) astat_sample(static_cast<i16>(i), static_cast<i16>(-static_cast<i32>(i)), false, 0);
    const std::string path = temp_path("tl_astat_dump_") + ".wav";
    u64 first = 0;
    u64 count = 0;
    // First and count 0 ask for the newest frames. The trace holds 65,536, so the first is 320,000
    // - 65,536 = 254,464.
    ASSERT_EQ(audio_trace_dump_wav(path.c_str(), 0, 0, &first, &count), 0);
    EXPECT_EQ(first, 320000u - 65536u);
    EXPECT_EQ(count, 65536u);

    std::ifstream in(path, std::ios::binary);
    std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A 44-byte header, then 4 bytes per stereo 16-bit frame.
    ASSERT_EQ(bytes.size(), 44u + 4u * 65536u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // Bytes 24 to 26 are the low bytes of the sample-rate field, 32,040.
    EXPECT_EQ(bytes[24] | bytes[25] << 8 | bytes[26] << 16, 32040);
    const u32 f0 = static_cast<u32>(first);
    // The first data frame is frame 254,464, so its samples equal that index truncated to 16 bits
    // and its negation.
    EXPECT_EQ(static_cast<i16>(bytes[44] | bytes[45] << 8), static_cast<i16>(f0));
    EXPECT_EQ(static_cast<i16>(bytes[46] | bytes[47] << 8), static_cast<i16>(-static_cast<i32>(f0)));

    // sox --i reads only the header; exit status 0 means it parsed the file as valid WAV.
    const std::string cmd = "sox --i '" + path + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string info;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p) != nullptr) info += buf;
    const int status = pclose(p);
    std::remove(path.c_str());
    ASSERT_EQ(status, 0) << info;
    EXPECT_NE(info.find("Channels       : 2"), std::string::npos) << info;
    EXPECT_NE(info.find("Precision      : 16-bit"), std::string::npos) << info;

    // A range inside the trace, and the oldest-frame form.
    ASSERT_EQ(audio_trace_dump_wav(path.c_str(), 300000, 10, &first, &count), 0);
    EXPECT_EQ(first, 300000u);
    EXPECT_EQ(count, 10u);
    // A first index of 1 << 63 selects the oldest frame still held.
    ASSERT_EQ(audio_trace_dump_wav(path.c_str(), u64{1} << 63, 5, &first, &count), 0);
    EXPECT_EQ(first, 320000u - 65536u);
    std::remove(path.c_str());
}

TEST_F(AstatTest, WavDumpFailuresReportAndLeaveNothing) {
    u64 first = 1;
    u64 count = 1;
    // An empty path fails with -1 and sets count to 0.
    EXPECT_EQ(audio_trace_dump_wav("", 0, 0, &first, &count), -1);
    EXPECT_EQ(count, 0u);

    const std::string dir = temp_path("tl_astat_missing_dir_");
    const std::string path = dir + "/out.wav";
    testing::internal::CaptureStderr();
    // A path inside a missing directory fails with exactly one line on standard error, sets first
    // to 0, and leaves no directory behind.
    EXPECT_EQ(audio_trace_dump_wav(path.c_str(), 0, 0, &first, &count), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "audio_trace_dump_wav: cannot open " + path + "\n");
    EXPECT_EQ(first, 0u);
    EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
