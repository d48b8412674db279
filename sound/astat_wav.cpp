// The WAV dump of the traced output frames: 16-bit stereo PCM, written to a temporary file beside
// the target and renamed over it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "sound/astat_internal.h"

namespace {

// 32040 frames a second of 4-byte frames: 32040 * 4 = 128160 bytes a second.
constexpr u32 WAV_RATE = 32040;  // the rate the dump's header has always carried
constexpr u32 WAV_BYTE_RATE = 128160;

// Stores the low 16 bits of v little-endian, low byte first; wav_put32 builds on it for the 32-bit
// fields.
void wav_put16(u8* p, u32 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}

void wav_put32(u8* p, u32 v) {
    wav_put16(p, v);
    wav_put16(p + 2, v >> 16);
}

// The 44-byte RIFF/WAVE header for `count` frames.
void wav_header(u8* h, u32 count) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus
    // the data, so 1,000 frames give 36 + 4,000 = 4,036.
    wav_put32(h + 4, 36 + 4 * count);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    wav_put32(h + 16, 16);
    wav_put16(h + 20, 1);  // PCM
    wav_put16(h + 22, 2);  // channels
    wav_put32(h + 24, WAV_RATE);
    wav_put32(h + 28, WAV_BYTE_RATE);
    wav_put16(h + 32, 4);   // block align
    wav_put16(h + 34, 16);  // bits
    std::memcpy(h + 36, "data", 4);
    wav_put32(h + 40, 4 * count);
}

// Every failure path zeroes both outputs that were passed and returns -1.
i32 wav_fail(u64* first_out, u64* count_out) {
    if (first_out != nullptr) *first_out = 0;
    if (count_out != nullptr) *count_out = 0;
    return -1;
}

}  // namespace

i32 audio_trace_dump_wav(const char* path, u64 first_frame, u64 frames_wanted, u64* first_out,
                         u64* count_out) {
    if (path == nullptr || path[0] == '\0') return wav_fail(first_out, count_out);

    // A request of 0, or one larger than the trace, means the whole trace.
    const u64 cap = frames_wanted == 0 || frames_wanted > ASTAT_TRACE_FRAMES ? ASTAT_TRACE_FRAMES : frames_wanted;
    auto* data = static_cast<u8*>(std::malloc(cap * 4));
    if (data == nullptr) {
        astat_log(stderr, "audio_trace_dump_wav: out of memory for %llu samples\n",
                  static_cast<unsigned long long>(cap));
        return wav_fail(first_out, count_out);
    }

    const u64 produced = astat_stats.counters[ASTAT_PRODUCED];
    // Only the newest ASTAT_TRACE_FRAMES frames are still in the trace: with produced at the trace
    // size plus 500, frames below 500 are gone.
    const u64 oldest = produced > ASTAT_TRACE_FRAMES ? produced - ASTAT_TRACE_FRAMES : 0;
    // A first_frame with the top bit set, such as a cast -1, means start at the oldest frame still
    // held.
    u64 start = (first_frame >> 63) != 0 ? oldest : first_frame;
    if (start < oldest) start = oldest;
    if (start > produced) start = produced;
    u64 count = produced - start;
    if (count > cap) count = cap;
    for (u64 i = 0; i < count; ++i) {
        const StereoFrame& f = astat_stats.trace[(start + i) % ASTAT_TRACE_FRAMES];
        // The cast to u16 keeps the two's-complement bits, so negative samples are written
        // correctly.
        wav_put16(data + 4 * i, static_cast<u16>(f.left));
        wav_put16(data + 4 * i + 2, static_cast<u16>(f.right));
    }

    std::string temp = std::string(path) + ".XXXXXX";
    // mkstemp rewrites the XXXXXX in place; the file sits beside the target so the final rename
    // stays in one directory.
    const int fd = mkstemp(temp.data());
    std::FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (f == nullptr) {
        if (fd >= 0) {
            close(fd);
            std::remove(temp.c_str());
        }
        std::free(data);
        astat_log(stderr, "audio_trace_dump_wav: cannot open %s\n", path);
        return wav_fail(first_out, count_out);
    }
    // mkstemp creates the file readable only by its owner; this widens it to 0644.
    fchmod(fd, 0644);

    u8 header[44];
    wav_header(header, static_cast<u32>(count));
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    ok = ok && std::fwrite(data, 4, count, f) == count;
    // fclose always runs, even after a failed write, so the handle is never leaked.
    ok = std::fclose(f) == 0 && ok;
    std::free(data);
    // The target is replaced only by a fully written file; on any failure the temporary file is
    // removed instead.
    ok = ok && std::rename(temp.c_str(), path) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        astat_log(stderr, "audio_trace_dump_wav: write failed for %s\n", path);
        return wav_fail(first_out, count_out);
    }
    // Reports the frame actually started at and the count written, which may be fewer than asked.
    if (first_out != nullptr) *first_out = start;
    if (count_out != nullptr) *count_out = count;
    return 0;
}
