// Port recorders: the values that cross the four sound ports, with a log of the transfers that
// matter (a sound CPU polling an unchanged value is logged once).
#include "sound/astat_internal.h"

// A port-log entry and the matching event.
static void astat_port_log(u8 kind, u8 port, u8 value) {
    AudioStats& s = astat_stats;
    u16 tag = 0;
    u16 extra = 0;
    if (s.tag_fn != nullptr) s.tag_fn(kind, port, value, &tag, &extra);
    AstatPortLogEntry& e = s.port_log[s.port_log_write % ASTAT_PORT_LOG];
    e.frame = s.counters[ASTAT_PRODUCED];
    e.machine_frame = astat_machine.frame;
    e.tag = tag;
    e.extra = extra;
    e.kind = kind;
    e.port = port;
    e.value = value;
    e.zero = 0;
    ++s.port_log_write;
    astat_event_push(kind, astat_machine.frame, port, value);
}

static void astat_port_cpu_write(u8 port, u8 value) {
    AstatPortTracker& t = astat_stats.ports[port];
    if (t.pending) ++astat_stats.counters[ASTAT_CPU_OVERWRITES + port];
    t.pending = value != 0;
    t.written_since_read = 1;
    astat_port_log(ASTAT_EV_CPU_WRITE, port, value);
}

bool astat_port_logs(AstatPortKind kind, u8 port, u8 value) {
    const AstatPortTracker& t = astat_stats.ports[port & 3];
    switch (kind) {
    case ASTAT_PORT_SPC_READ:
        return t.written_since_read || value != t.last_spc_read;
    case ASTAT_PORT_SPC_WRITE:
        return value != t.last_spc_write;
    case ASTAT_PORT_CPU_READ:
        return t.spc_wrote || value != t.last_cpu_read;
    default:
        return true;
    }
}

static void astat_port_spc_read(u8 port, u8 value) {
    AstatPortTracker& t = astat_stats.ports[port];
    ++astat_stats.counters[ASTAT_SPC_READS];
    t.pending = 0;
    if (!astat_port_logs(ASTAT_PORT_SPC_READ, port, value)) return;
    t.last_spc_read = value;
    t.written_since_read = 0;
    ++astat_stats.counters[ASTAT_SPC_READS_LOGGED];
    astat_port_log(ASTAT_EV_SPC_READ, port, value);
}

static void astat_port_spc_write(u8 port, u8 value) {
    AstatPortTracker& t = astat_stats.ports[port];
    ++astat_stats.counters[ASTAT_SPC_WRITES];
    t.spc_wrote = 1;
    if (!astat_port_logs(ASTAT_PORT_SPC_WRITE, port, value)) return;
    t.last_spc_write = value;
    astat_port_log(ASTAT_EV_SPC_WRITE, port, value);
}

// The CPU's reads are logged like the sound CPU's: once per new value or per write from the other
// side.
static void astat_port_cpu_read(u8 port, u8 value) {
    AstatPortTracker& t = astat_stats.ports[port];
    if (!astat_port_logs(ASTAT_PORT_CPU_READ, port, value)) return;
    t.last_cpu_read = value;
    t.spc_wrote = 0;
    ++astat_stats.counters[ASTAT_CPU_READS_LOGGED];
    astat_port_log(ASTAT_EV_CPU_READ, port, value);
}

void astat_port_event(AstatPortKind kind, u8 port, u8 value) {
    port &= 3;
    switch (kind) {
    case ASTAT_PORT_CPU_WRITE:
        astat_port_cpu_write(port, value);
        break;
    case ASTAT_PORT_CPU_READ:
        astat_port_cpu_read(port, value);
        break;
    case ASTAT_PORT_SPC_READ:
        astat_port_spc_read(port, value);
        break;
    case ASTAT_PORT_SPC_WRITE:
        astat_port_spc_write(port, value);
        break;
    default:
        ++astat_stats.counters[ASTAT_PORT_EVENTS];
        astat_port_log(ASTAT_EV_PORT, port, value);
        break;
    }
}

void astat_port_reads(u8 port, u8 value, u64 count) {
    if (count == 0) return;
    astat_port_event(ASTAT_PORT_SPC_READ, port, value);
    // The first read left the port's last logged value at `value`, so the others only count.
    astat_stats.counters[ASTAT_SPC_READS] += count - 1;
}

void astat_set_tag_callback(AstatTagFn fn) {
    astat_stats.tag_fn = fn;
}
