// The unit's one clock.
#include "sound/apu.h"

#include "sound/astat.h"
#include "sound/dsp.h"
#include "sound/spc.h"

// Clocks between two ticks of timers 0/1 and of timer 2, less one (the divider counts down to 0).
static constexpr u8 APU_TIMER_RELOAD[3] = {127, 127, 15};

void apu_cycle(ApuState* apu) {
    // Queued port writes that are due.
    while (apu->queue_head != apu->queue_tail) {
        const ApuPortWrite& w = apu->queue[apu->queue_head & (APU_QUEUE_LEN - 1)];
        if (w.time > apu->clock) break;
        apu->in_ports[w.port & 3] = w.value;
        astat_port_event(ASTAT_PORT_CPU_WRITE, w.port & 3, w.value);
        ++apu->queue_head;
    }

    // The sound CPU runs a whole instruction on the first of its clocks.
    if (apu->cycles_left == 0)
        apu->cycles_left = static_cast<u8>(spc_step(apu->spc) - 1);
    else
        --apu->cycles_left;

    if ((apu->cycle & (DSP_SAMPLE_CYCLES - 1)) == 0) dsp_run_sample(apu->dsp);

    for (int i = 0; i < 3; ++i) {
        ApuTimer& t = apu->timers[i];
        if (t.divider != 0) {
            --t.divider;
            continue;
        }
        t.divider = APU_TIMER_RELOAD[i];
        if (!t.enabled) continue;
        ++t.counter;
        if (t.counter == t.target) {
            t.counter = 0;
            t.output = (t.output + 1) & 15;
        }
    }

    ++apu->clock;
    ++apu->cycle;
}
