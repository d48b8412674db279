// Wait loops of the sound CPU counted whole: once a pass of a loop has been watched and found to
// repeat exactly (sound/spc.h, SpcIdle), the passes that follow are counted at once up to the first
// clock at which something the pass reads could change: a queued port write, a timer output
// stepping, the end of the run. Everything a skipped pass would have done is done in its place:
// the clocks pass, and the port reads are counted by the statistics.
#include <algorithm>

#include "sound/apu_internal.h"
#include "sound/astat.h"
#include "sound/dsp.h"
#include "sound/spc.h"

void apu_watch_start(ApuState* apu) {
    ApuIdleWatch& w = apu->watch;
    w = ApuIdleWatch{};
    w.active = 1;
    dsp_echo_reach(apu->dsp, &w.echo_start, &w.echo_len);
}

void apu_watch_stop(ApuState* apu) {
    apu->watch.active = 0;
}

void apu_watch_ram_read(ApuState* apu, u16 address) {
    ApuIdleWatch& w = apu->watch;
    if (w.ram_count == APU_IDLE_RAM_READS) {
        w.spoiled = 1;
        return;
    }
    w.ram_reads[w.ram_count++] = address;
}

// The first clock at which a read of timer t's output (0 at `now`, where its fields stand) would
// find it stepped: one clock after the tick that completes its count.
template <u32 PERIOD>
static u64 apu_timer_change(const ApuTimer& t, u64 now) {
    if (!t.enabled) return ~0ull;
    if (t.output != 0) return now;
    u32 to_target = static_cast<u8>(t.target - t.counter);
    if (to_target == 0) to_target = 256;
    return now + t.divider + static_cast<u64>(to_target - 1) * PERIOD + 1;
}

u64 apu_idle_skip(ApuState* apu, u64 next, u64 bound) {
    SpcCore* core = apu->spc;
    const ApuIdleWatch& w = apu->watch;
    core->idle.phase = SPC_IDLE_SEEN;  // watched again when it next comes round
    for (u32 i = 0; i < w.ram_count; ++i)
        if (static_cast<u16>(w.ram_reads[i] - w.echo_start) < w.echo_len) return next;

    apu_timers_catch_up(apu, next);
    if (w.timers_read & 1) bound = std::min(bound, apu_timer_change<128>(apu->timers[0], next));
    if (w.timers_read & 2) bound = std::min(bound, apu_timer_change<128>(apu->timers[1], next));
    if (w.timers_read & 4) bound = std::min(bound, apu_timer_change<16>(apu->timers[2], next));
    if (bound <= next) return next;
    const u64 passes = (bound - next) / core->idle.period;
    for (u8 port = 0; port < 4; ++port) {
        if (w.port_reads[port] == 0) continue;
        if (astat_port_logs(ASTAT_PORT_SPC_READ, port, apu->in_ports[port])) apu_dsp_catch_up(apu, next);
        astat_port_reads(port, apu->in_ports[port], passes * w.port_reads[port]);
    }
    return next + passes * core->idle.period;
}
