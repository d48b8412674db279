// Read-out of the statistics block: counts, counters, and copies from the event ring, the port log
// and the history, each starting no earlier than the oldest entry its ring still holds.
#include <cstring>

#include "sound/astat_internal.h"

// The machine's lock around a copy, when it handed one.
static void astat_lock() {
    if (astat_machine.lock != nullptr) astat_machine.lock();
}

static void astat_unlock() {
    if (astat_machine.unlock != nullptr) astat_machine.unlock();
}

u32 astat_request_size() {
    return astat_stats.largest_read > 534 ? astat_stats.largest_read : 534;
}

void astat_snapshot_counts(u64* produced, u64* consumed) {
    if (produced != nullptr) *produced = astat_stats.counters[ASTAT_PRODUCED];
    if (consumed != nullptr) *consumed = astat_stats.counters[ASTAT_CONSUMED];
}

void astat_snapshot_counters(u64 out[ASTAT_SLOTS]) {
    if (out == nullptr) return;
    astat_lock();
    std::memcpy(out, astat_stats.counters, sizeof astat_stats.counters);
    astat_unlock();
}

// Copies entries [max(from, oldest), write) of a ring of `size` entries, at most `max` of them,
// under the machine's lock.
template <typename T>
static u32 astat_copy_ring(const T* ring, u64 size, u64 write, u64 from, T* out, u32 max, u64* oldest_out,
                           u64* next) {
    astat_lock();
    const u64 oldest = write > size ? write - size : 0;
    u64 start = from < oldest ? oldest : from;
    if (start > write) start = write;
    u64 n = write - start;
    if (out == nullptr) n = 0;
    if (n > max) n = max;
    for (u64 i = 0; i < n; ++i) out[i] = ring[(start + i) % size];
    if (oldest_out != nullptr) *oldest_out = oldest;
    if (next != nullptr) *next = start + n;
    astat_unlock();
    return static_cast<u32>(n);
}

u32 astat_snapshot_events(u64 from, AstatEvent* out, u32 max, u64* next) {
    return astat_copy_ring(astat_stats.events, ASTAT_EVENTS, astat_stats.counters[ASTAT_EVENT_INDEX], from, out,
                           max, nullptr, next);
}

u32 astat_snapshot_port_log(u64 from, AstatPortLogEntry* out, u32 max, u64* oldest, u64* next) {
    return astat_copy_ring(astat_stats.port_log, ASTAT_PORT_LOG, astat_stats.port_log_write, from, out, max,
                           oldest, next);
}

u32 astat_snapshot_history(u64 from, AstatHistoryRow* out, u32 max, u64* next) {
    return astat_copy_ring(astat_stats.history, ASTAT_HISTORY, astat_stats.counters[ASTAT_HISTORY_INDEX], from,
                           out, max, nullptr, next);
}
