// Time-stamped port writes for a caller that runs the unit against its own time line. The caller's
// times count unit clocks; the first write (or one that goes back in time or would land in the
// past) fixes which caller time matches the current clock.
#include "sound/apu.h"

#include <cstring>

// Empties the queue and drops the time base, so the next write rebases; queue_last_time back at 0
// stops floors from earlier stamps.
void apu_queue_clear(ApuState* apu) {
    apu->queue_head = apu->queue_tail = 0;
    apu->sync_valid = 0;
    apu->sync_host_base = apu->sync_clock_base = 0;
    apu->sync_host_last = apu->queue_last_time = 0;
}

// head and tail only count up and are masked with APU_QUEUE_LEN - 1 when indexing, so their
// unsigned difference stays right after either wraps past 2^32.
u32 apu_queue_length(const ApuState* apu) {
    return apu->queue_tail - apu->queue_head;
}

// Pins caller time host_time to the current clock; later stamps are host_time + sync_clock_base -
// sync_host_base.
static void apu_queue_rebase(ApuState* apu, u64 host_time) {
    apu->sync_host_base = host_time;
    apu->sync_clock_base = apu->clock;
    apu->sync_valid = 1;
}

// Fails when APU_QUEUE_LEN writes wait. Example: base caller time 1000 at clock 5000; a write at
// 1200 is stamped 5200, but with the clock already at 5300 that lies in the past, so the base
// moves and the stamp is 5300.
bool apu_queue_write(ApuState* apu, u8 port, u8 value, u64 host_time) {
    if (apu_queue_length(apu) > APU_QUEUE_LEN - 1) return false;
    u64 stamp;
    if (!apu->sync_valid || host_time < apu->sync_host_last) {
        apu_queue_rebase(apu, host_time);
        stamp = apu->clock;
    } else {
        stamp = host_time + apu->sync_clock_base - apu->sync_host_base;
        if (stamp < apu->clock) {
            apu_queue_rebase(apu, host_time);
            stamp = apu->clock;
        }
    }
    // Stamps never fall below the previous one, so the queue stays in time order even when a
    // rebase lands behind writes still waiting.
    if (stamp < apu->queue_last_time) stamp = apu->queue_last_time;
    ApuPortWrite& w = apu->queue[apu->queue_tail & (APU_QUEUE_LEN - 1)];
    w = ApuPortWrite{};
    w.time = stamp;
    w.port = port & 3;
    w.value = value;
    ++apu->queue_tail;
    apu->sync_host_last = host_time;
    apu->queue_last_time = stamp;
    return true;
}

// Little-endian numbers in the caller's buffer.
static void put_le(u8*& p, u64 v, int n) {
    for (int i = 0; i < n; ++i) *p++ = static_cast<u8>(v >> (8 * i));
}

static u64 get_le(const u8*& p, int n) {
    u64 v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<u64>(*p++) << (8 * i);
    return v;
}

// Each queue slot takes 16 bytes (8-byte time, port, value, six zeros), then 4-byte head and tail,
// five 8-byte numbers and the sync_valid byte; the buffer must hold all of it.
void apu_queue_save(const ApuState* apu, u8* buffer) {
    if (apu == nullptr || buffer == nullptr) return;
    u8* p = buffer;
    for (const ApuPortWrite& w : apu->queue) {
        put_le(p, w.time, 8);
        *p++ = w.port;
        *p++ = w.value;
        std::memset(p, 0, 6);
        p += 6;
    }
    put_le(p, apu->queue_head, 4);
    put_le(p, apu->queue_tail, 4);
    put_le(p, apu->clock, 8);
    put_le(p, apu->sync_host_base, 8);
    put_le(p, apu->sync_clock_base, 8);
    put_le(p, apu->sync_host_last, 8);
    put_le(p, apu->queue_last_time, 8);
    *p++ = apu->sync_valid;
}

// Reads the layout apu_queue_save writes, keeping ports to 0-3 and sync_valid to 0 or 1.
void apu_queue_restore(ApuState* apu, const u8* buffer) {
    if (apu == nullptr || buffer == nullptr) return;
    const u8* p = buffer;
    for (ApuPortWrite& w : apu->queue) {
        w = ApuPortWrite{};
        w.time = get_le(p, 8);
        w.port = *p++ & 3;
        w.value = *p++;
        p += 6;
    }
    apu->queue_head = static_cast<u32>(get_le(p, 4));
    apu->queue_tail = static_cast<u32>(get_le(p, 4));
    apu->clock = get_le(p, 8);
    apu->sync_host_base = get_le(p, 8);
    apu->sync_clock_base = get_le(p, 8);
    apu->sync_host_last = get_le(p, 8);
    apu->queue_last_time = get_le(p, 8);
    apu->sync_valid = *p++ != 0;
}

// Cycles until head meets tail; true at once on an empty queue, false once max_clocks cycles pass
// first.
bool apu_run_queue(ApuState* apu, u64 max_clocks) {
    for (u64 n = 0; apu->queue_head != apu->queue_tail; ++n) {
        if (n >= max_clocks) return false;
        apu_cycle(apu);
    }
    return true;
}

bool apu_run_to_time(ApuState* apu, u64 host_time, u64 max_clocks) {
    // Without a time base, or for a time before it, nothing runs and the call reports success.
    if (!apu->sync_valid || host_time < apu->sync_host_base) return true;
    u64 target = host_time + apu->sync_clock_base - apu->sync_host_base;
    // Raised to the last stamp, so the loop goes on until no queued write remains at or before the
    // target.
    if (target < apu->queue_last_time) target = apu->queue_last_time;
    for (u64 n = 0;; ++n) {
        const bool due = apu->queue_head != apu->queue_tail &&
                         apu->queue[apu->queue_head & (APU_QUEUE_LEN - 1)].time <= target;
        if (!due && apu->clock >= target) return true;
        if (n >= max_clocks) return false;
        apu_cycle(apu);
    }
}
