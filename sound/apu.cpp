#include "sound/apu.h"

#include <cstdlib>

ApuState* apu_create() {
    return static_cast<ApuState*>(std::calloc(1, sizeof(ApuState)));
}

void apu_reset(ApuState* apu) {
    *apu = ApuState{};
}

void apu_free(ApuState* apu) {
    std::free(apu);
}

void apu_cycle(ApuState* apu) {
    ++apu->cycle;
    ++apu->clock;
}

void apu_port_write(ApuState* apu, u8 port, u8 value) {
    apu->in_ports[port & 3] = value;
}
