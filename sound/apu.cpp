// The sound unit's lifecycle and the main CPU's side of the ports.
#include "sound/apu.h"

#include <cstdlib>
#include <cstring>

#include "sound/apu_internal.h"
#include "sound/astat.h"
#include "sound/dsp.h"
#include "sound/spc.h"

ApuState* apu_create() {
    // calloc zeroes the whole state, so spc and dsp are null until set and apu_free can tell which
    // parts exist.
    auto* apu = static_cast<ApuState*>(std::calloc(1, sizeof(ApuState)));
    if (apu == nullptr) return nullptr;
    apu->spc = spc_create(apu);
    apu->dsp = dsp_create(apu->ram);
    apu_guard_clear(apu);
    // Both parts are made before either is checked, so a single failure frees whichever part was
    // made, since apu_free skips the null ones.
    if (apu->spc == nullptr || apu->dsp == nullptr) {
        apu_free(apu);
        return nullptr;
    }
    return apu;
}

void apu_free(ApuState* apu) {
    if (apu == nullptr) return;
    if (apu->spc != nullptr) spc_free(apu->spc);
    if (apu->dsp != nullptr) dsp_free(apu->dsp);
    std::free(apu);
}

void apu_reset(ApuState* apu) {
    apu->ipl_visible = 1;
    spc_reset(apu->spc);  // reads the reset vector through the visible boot ROM
    dsp_reset(apu->dsp);
    std::memset(apu->ram, 0, sizeof apu->ram);
    apu->dsp_addr = 0;
    apu->f8_f9[0] = apu->f8_f9[1] = 0;
    apu->cycle = 0;
    std::memset(apu->in_ports, 0, sizeof apu->in_ports);
    std::memset(apu->out_ports, 0, sizeof apu->out_ports);
    std::memset(apu->timers, 0, sizeof apu->timers);
    apu->cycles_left = 7;
    apu_queue_clear(apu);
    apu->clock = 0;
    apu->timers_lazy = 0;
    apu->timers_clock = 0;
    apu->watch = ApuIdleWatch{};
    apu->dsp_lazy = 0;
    apu_guard_clear(apu);
}

void apu_port_write(ApuState* apu, u8 port, u8 value) {
    // The port number is masked to 0-3 (port 5 writes in_ports[1]), and the write lands at once,
    // bypassing the stamped queue that apu_cycle drains.
    apu->in_ports[port & 3] = value;
    astat_port_event(ASTAT_PORT_CPU_WRITE, port & 3, value);
}
