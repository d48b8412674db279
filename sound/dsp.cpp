#include "sound/dsp.h"

#include <cstdlib>

#include "machine/snap.h"

DspState* dsp_create(u8* ram) {
    auto* dsp = static_cast<DspState*>(std::calloc(1, sizeof(DspState)));
    if (dsp != nullptr) dsp->ram = ram;
    return dsp;
}

void dsp_free(DspState* dsp) {
    std::free(dsp);
}

void dsp_reset(DspState* dsp) {
    u8* ram = dsp->ram;
    *dsp = DspState{};
    dsp->ram = ram;
}

u8 dsp_reg_read(DspState* dsp, u8 address) {
    return dsp->regs[address & 0x7F];
}

void dsp_reg_write(DspState* dsp, u8 address, u8 value) {
    dsp->regs[address & 0x7F] = (address == 0x7C) ? 0 : value;
}

void dsp_run_sample(DspState*) {}

void dsp_serialize(DspState* dsp, SnapCursor* cur) {
    snap_bytes(cur, dsp->regs, sizeof dsp->regs);
}

i32 dsp_ring_read(DspState* dsp, StereoFrame*, i32 count) {
    if (count < 1) return 0;
    (void)dsp;
    return 0;
}
