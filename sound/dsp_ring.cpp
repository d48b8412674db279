// The output ring: 8,192 frames with free-running write and read counts; frame i lives in slot
// i & 8191. A frame produced while 8,192 are waiting is dropped.
#include <cstring>

#include "sound/astat.h"
#include "sound/dsp_internal.h"

// The counts are free-running u32s, so their difference is the waiting count even across the 2^32
// wrap: write 5 and read $FFFFFFFE give 7.
void dsp_ring_push(DspState* dsp, i16 left, i16 right) {
    const u32 waiting = dsp->ring_write - dsp->ring_read;
    const bool dropped = waiting >= DSP_RING_FRAMES;
    if (!dropped) {
        dsp->ring[dsp->ring_write & DSP_RING_MASK] = StereoFrame{left, right};
        ++dsp->ring_write;
    }
    // The push is reported even when dropped, with the waiting count after it.
    astat_sample(left, right, dropped, dsp->ring_write - dsp->ring_read);
}

void dsp_ring_push_run(DspState* dsp, const StereoFrame* frames, u32 count) {
    const u32 waiting = dsp->ring_write - dsp->ring_read;
    // When not all fit, each frame goes through dsp_ring_push so that the drops fall on the same
    // frames as single pushes would drop.
    if (waiting + count > DSP_RING_FRAMES) {
        for (u32 i = 0; i < count; ++i) dsp_ring_push(dsp, frames[i].left, frames[i].right);
        return;
    }
    const u32 at = dsp->ring_write & DSP_RING_MASK;
    // The copy splits at the ring's end: at 8,190 with 5 frames, 2 go to slots 8,190-8,191 and 3
    // to slots 0-2; without a wrap the second copy is of 0 bytes.
    const u32 first = count < DSP_RING_FRAMES - at ? count : DSP_RING_FRAMES - at;
    std::memcpy(dsp->ring + at, frames, first * sizeof(StereoFrame));
    std::memcpy(dsp->ring, frames + first, (count - first) * sizeof(StereoFrame));
    dsp->ring_write += count;
    // Reported with the waiting count from before the push.
    astat_samples(frames, count, waiting);
}

u32 dsp_ring_count(const DspState* dsp) {
    return dsp->ring_write - dsp->ring_read;
}

// At most `count` frames, and never more than are waiting; returns how many were copied, 0 for a
// count below 1 or a null buffer.
i32 dsp_ring_read(DspState* dsp, StereoFrame* out, i32 count) {
    if (count < 1 || out == nullptr) return 0;
    const u32 waiting = dsp_ring_count(dsp);
    const u32 n = static_cast<u32>(count) < waiting ? static_cast<u32>(count) : waiting;
    const u32 first = dsp->ring_read;
    for (u32 i = 0; i < n; ++i) out[i] = dsp->ring[(first + i) & DSP_RING_MASK];
    dsp->ring_read = first + n;
    astat_consume(first, n, waiting - n);
    return static_cast<i32>(n);
}

void dsp_ring_peek(const DspState* dsp, u32 offset, i16* left, i16* right) {
    // The offset is counted from the read position and masked into the ring; the read position
    // does not move.
    const StereoFrame& f = dsp->ring[(dsp->ring_read + offset) & DSP_RING_MASK];
    if (left != nullptr) *left = f.left;
    if (right != nullptr) *right = f.right;
}

// The same move of the read position as dsp_ring_read, without copying the frames out.
void dsp_ring_consume(DspState* dsp, i32 count) {
    if (count < 1) return;
    const u32 waiting = dsp_ring_count(dsp);
    const u32 n = static_cast<u32>(count) < waiting ? static_cast<u32>(count) : waiting;
    if (n == 0) return;
    const u32 first = dsp->ring_read;
    dsp->ring_read = first + n;
    astat_consume(first, n, waiting - n);
}

// Drops the oldest frames so that at most `keep` stay: with 100 waiting and keep 30, the read
// count moves on by 70 and 70 is returned.
u32 dsp_ring_skip(DspState* dsp, u32 keep) {
    const u32 waiting = dsp_ring_count(dsp);
    if (waiting <= keep) return 0;
    const u32 dropped = waiting - keep;
    dsp->ring_read += dropped;
    return dropped;
}

static void dsp_put_u32(u8* p, u32 v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}

static u32 dsp_get_u32(const u8* p) {
    return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
           (static_cast<u32>(p[3]) << 24);
}

// The layout is each frame as left then right, little-endian, 4 bytes a frame, then the write and
// read counts: the buffer needs 32,776 bytes.
void dsp_ring_save(const DspState* dsp, u8* buffer) {
    if (dsp == nullptr || buffer == nullptr) return;
    u8* p = buffer;
    for (const StereoFrame& f : dsp->ring) {
        const u16 l = static_cast<u16>(f.left);
        const u16 r = static_cast<u16>(f.right);
        p[0] = static_cast<u8>(l);
        p[1] = static_cast<u8>(l >> 8);
        p[2] = static_cast<u8>(r);
        p[3] = static_cast<u8>(r >> 8);
        p += 4;
    }
    dsp_put_u32(p, dsp->ring_write);
    dsp_put_u32(p + 4, dsp->ring_read);
}

void dsp_ring_restore(DspState* dsp, const u8* buffer) {
    if (dsp == nullptr || buffer == nullptr) return;
    const u8* p = buffer;
    for (StereoFrame& f : dsp->ring) {
        f.left = static_cast<i16>(p[0] | (p[1] << 8));
        f.right = static_cast<i16>(p[2] | (p[3] << 8));
        p += 4;
    }
    dsp->ring_write = dsp_get_u32(p);
    dsp->ring_read = dsp_get_u32(p + 4);
}

void dsp_ring_set_write(DspState* dsp, u32 index) {
    // An index behind the read count (its signed difference negative) puts the write count at the
    // read count, leaving nothing waiting: read 100, index 90 gives 100.
    dsp->ring_write = static_cast<i32>(index - dsp->ring_read) < 0 ? dsp->ring_read : index;
}

u32 dsp_ring_get_write(const DspState* dsp) {
    // A null DSP gives 0.
    return dsp != nullptr ? dsp->ring_write : 0;
}
