// The unit's clock. apu_run(n) is exactly n calls of apu_cycle, but between events (an instruction
// due, a DSP sample, a queued write) it moves all counters at once.
#include "sound/apu_internal.h"
#include "sound/astat.h"
#include "sound/dsp.h"
#include "sound/spc.h"

// Queued port writes whose time has come.
static void apu_apply_due_writes(ApuState* apu) {
    while (apu->queue_head != apu->queue_tail) {
        const ApuPortWrite& w = apu->queue[apu->queue_head & (APU_QUEUE_LEN - 1)];
        if (w.time > apu->clock) break;
        apu->in_ports[w.port & 3] = w.value;
        astat_port_event(ASTAT_PORT_CPU_WRITE, w.port & 3, w.value);
        ++apu->queue_head;
    }
}

// `ticks` ticks of an enabled timer: the count goes up and each time it reaches the target
// (8-bit compare, so target 0 means 256 ticks) it restarts from 0 and the 4-bit output steps.
static void apu_timer_count(ApuTimer& t, u64 ticks) {
    u32 to_target = static_cast<u8>(t.target - t.counter);
    if (to_target == 0) to_target = 256;
    if (ticks < to_target) {
        t.counter = static_cast<u8>(t.counter + ticks);
        return;
    }
    ticks -= to_target;
    const u32 period = t.target != 0 ? t.target : 256;
    t.counter = static_cast<u8>(ticks % period);
    t.output = static_cast<u8>((t.output + 1 + ticks / period) & 15);
}

// `elapsed` clocks of one timer. The divider counts down every clock, enabled or not; a clock that
// finds it at 0 is a tick and reloads it with PERIOD - 1.
template <u32 PERIOD>
static void apu_timer_advance(ApuTimer& t, u64 elapsed) {
    if (elapsed <= t.divider) {
        t.divider = static_cast<u8>(t.divider - elapsed);
        return;
    }
    const u64 after_first = elapsed - t.divider - 1;  // clocks after the first tick
    t.divider = static_cast<u8>(PERIOD - 1 - after_first % PERIOD);
    if (t.enabled) apu_timer_count(t, after_first / PERIOD + 1);
}

void apu_timers_catch_up(ApuState* apu, u64 clock) {
    if (clock <= apu->timers_clock) return;
    const u64 elapsed = clock - apu->timers_clock;
    apu_timer_advance<128>(apu->timers[0], elapsed);  // 8 kHz
    apu_timer_advance<128>(apu->timers[1], elapsed);
    apu_timer_advance<16>(apu->timers[2], elapsed);   // 64 kHz
    apu->timers_clock = clock;
}

void apu_timers_sync(ApuState* apu) {
    // The sound CPU acts before the timers within a clock, so the current clock's ticks wait.
    if (apu->timers_lazy) apu_timers_catch_up(apu, apu->clock);
}

static inline u64 min_u64(u64 a, u64 b) {
    return a < b ? a : b;
}

constexpr u64 APU_NEVER = ~0ull;
constexpr u64 APU_DSP_RUN_MAX = 1u << 20;  // samples handed to the DSP at once, at most

// A short run: the DSP makes each sample on its clock.
static void apu_run_in_step(ApuState* apu, u64 clocks) {
    // While the loop runs, each counter becomes the clock of its next event: the sound CPU's next
    // instruction, the next DSP sample, the next queued write; clocks in between only count, so
    // the loop goes from event to event. On a clock with several events they happen in the order
    // of a single clock: queue, sound CPU, DSP. The timers follow lazily (apu_timers_sync).
    ++apu->run_serial;
    u64 clock = apu->clock;
    const u64 start = clock;
    const u64 end = clock + clocks;
    const u32 cycle0 = apu->cycle;
    u64 next_spc = clock + apu->cycles_left;
    u64 next_dsp = clock + ((DSP_SAMPLE_CYCLES - (cycle0 & (DSP_SAMPLE_CYCLES - 1))) &
                            (DSP_SAMPLE_CYCLES - 1));
    apu->timers_clock = clock;
    apu->timers_lazy = 1;

    for (;;) {
        u64 next_queue = APU_NEVER;
        if (apu->queue_head != apu->queue_tail) {
            const u64 due = apu->queue[apu->queue_head & (APU_QUEUE_LEN - 1)].time;
            next_queue = due > clock ? due : clock;
        }

        // Instructions up to the next other event run back to back: on one clock the sound CPU
        // goes before the DSP, after a queued write.
        const u64 spc_limit = min_u64(min_u64(next_dsp + 1, next_queue), end);
        if (next_spc < spc_limit) {
            apu->clock = clock;
            apu->cycle = cycle0 + static_cast<u32>(clock - start);
            // Each instruction runs whole on the first of its clocks.
            next_spc = spc_run(apu->spc, next_spc, spc_limit);
            // A halted core would only take one clock per step from here on.
            if (apu->spc->halted) {
                next_spc = end;
            } else if (apu->spc->idle.phase == SPC_IDLE_PROVEN) {
                // The sound CPU stopped at the start of a wait loop's pass: whole passes are
                // counted, and it goes on from there.
                next_spc = apu_idle_skip(apu, next_spc, min_u64(next_queue, end));
                continue;
            }
        }

        clock = min_u64(min_u64(next_dsp, next_queue), end);
        if (clock == end) break;
        apu->clock = clock;
        apu->cycle = cycle0 + static_cast<u32>(clock - start);
        if (clock == next_queue) {
            apu_apply_due_writes(apu);
            spc_idle_cancel(apu->spc);  // a pass being watched may have read the old values
            if (clock == next_spc) {
                next_spc += spc_step(apu->spc);
                if (apu->spc->halted) next_spc = end;
            }
        }
        if (clock == next_dsp && next_spc <= clock + DSP_SAMPLE_CYCLES) {
            // The usual case: the sound CPU goes on before the next sample.
            dsp_run_sample(apu->dsp);
            next_dsp = clock + DSP_SAMPLE_CYCLES;
        } else if (clock == next_dsp) {
            // Every sample due before the sound CPU's next instruction, the next queued write and
            // the end runs now, in one go.
            u64 bound = min_u64(next_spc, end);
            if (apu->queue_head != apu->queue_tail)
                bound = min_u64(bound, apu->queue[apu->queue_head & (APU_QUEUE_LEN - 1)].time);
            u64 count = bound > clock ? (bound - clock + DSP_SAMPLE_CYCLES - 1) / DSP_SAMPLE_CYCLES : 1;
            if (count > APU_DSP_RUN_MAX) count = APU_DSP_RUN_MAX;
            dsp_run_samples(apu->dsp, static_cast<u32>(count));
            clock += (count - 1) * DSP_SAMPLE_CYCLES;
            next_dsp = clock + DSP_SAMPLE_CYCLES;
        }
        ++clock;
    }

    apu->clock = end;
    apu->cycle = cycle0 + static_cast<u32>(end - start);
    apu->cycles_left = static_cast<u8>(next_spc - end);
    apu_timers_catch_up(apu, end);
    apu->timers_lazy = 0;
}

// A long run: the sound CPU goes from event to event (its next instruction, the next queued write,
// the end of the DSP's stretch) and the DSP follows behind it (apu_dsp.cpp).
[[gnu::noinline]] static void apu_run_behind(ApuState* apu, u64 clocks) {
    ++apu->run_serial;
    u64 clock = apu->clock;
    const u64 start = clock;
    const u64 end = clock + clocks;
    const u32 cycle0 = apu->cycle;
    u64 next_spc = clock + apu->cycles_left;
    apu->timers_clock = clock;
    apu->timers_lazy = 1;
    apu_dsp_lazy_start(apu, clock + ((DSP_SAMPLE_CYCLES - (cycle0 & (DSP_SAMPLE_CYCLES - 1))) &
                                     (DSP_SAMPLE_CYCLES - 1)),
                       end);

    for (;;) {
        u64 next_queue = APU_NEVER;
        if (apu->queue_head != apu->queue_tail) {
            const u64 due = apu->queue[apu->queue_head & (APU_QUEUE_LEN - 1)].time;
            next_queue = due > clock ? due : clock;
        }
        const u64 limit = min_u64(min_u64(next_queue, apu->dsp_until), end);
        if (next_spc < limit) {
            apu->clock = clock;
            apu->cycle = cycle0 + static_cast<u32>(clock - start);
            next_spc = spc_run(apu->spc, next_spc, limit);
            if (apu->spc->halted) {
                next_spc = end;
            } else if (apu->spc->idle.phase == SPC_IDLE_PROVEN) {
                next_spc = apu_idle_skip(apu, next_spc, min_u64(next_queue, end));
                continue;
            }
        }

        clock = limit;
        if (clock == end) break;
        apu->clock = clock;
        apu->cycle = cycle0 + static_cast<u32>(clock - start);
        if (clock == apu->dsp_until) {
            apu_dsp_catch_up(apu, clock);
            apu_dsp_guard(apu);
        }
        if (clock == next_queue) {
            apu_dsp_catch_up(apu, clock);  // the writes are logged with the frames made so far
            apu_apply_due_writes(apu);
            spc_idle_cancel(apu->spc);
            if (clock == next_spc) {
                next_spc += spc_step(apu->spc);
                if (apu->spc->halted) next_spc = end;
            }
        }
    }

    apu->clock = end;
    apu->cycle = cycle0 + static_cast<u32>(end - start);
    apu_dsp_lazy_stop(apu);
    apu->cycles_left = static_cast<u8>(next_spc - end);
    apu_timers_catch_up(apu, end);
    apu->timers_lazy = 0;
}

// Runs from this many clocks on let the DSP follow behind.
constexpr u64 APU_BEHIND_MIN = 4 * DSP_SAMPLE_CYCLES;

void apu_run(ApuState* apu, u64 clocks) {
    if (clocks >= APU_BEHIND_MIN)
        apu_run_behind(apu, clocks);
    else
        apu_run_in_step(apu, clocks);
}

void apu_cycle(ApuState* apu) {
    // Most clocks only count down; the others take the full path.
    ApuTimer* t = apu->timers;
    const bool quiet = apu->queue_head == apu->queue_tail && apu->cycles_left != 0 &&
                       (apu->cycle & (DSP_SAMPLE_CYCLES - 1)) != 0 && t[0].divider != 0 &&
                       t[1].divider != 0 && t[2].divider != 0;
    if (!quiet) {
        apu_run_in_step(apu, 1);
        return;
    }
    --apu->cycles_left;
    --t[0].divider;
    --t[1].divider;
    --t[2].divider;
    ++apu->cycle;
    ++apu->clock;
}
