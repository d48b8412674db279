// The host's access to the sound unit: its clock and its output.
#include "machine/bus.h"
#include "machine/machine.h"
#include "sound/apu.h"
#include "sound/dsp.h"

void bus_apu_run_to(u64 target) {
    if (apu_total_cycles >= target) return;
    apu_run(mach_current->apu, target - apu_total_cycles);
    apu_total_cycles = target;
}

u64 bus_apu_total_cycles() {
    return apu_total_cycles;
}

i32 bus_apu_fetch_samples(StereoFrame* out, i32 max) {
    return dsp_ring_read(mach_current->apu->dsp, out, max);
}

void mach_audio_lock() {}

void mach_audio_unlock() {}
