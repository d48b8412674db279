// The sound ports as the translated code sees them. A port read runs the sound unit 4 clocks, so a
// loop that waits on a port lets sound time pass; once a frame's worth of clocks has been polled
// the host's sound-wait hook runs a whole frame, which keeps the window alive.
#include "machine/bus.h"
#include "machine/machine.h"
#include "sound/apu.h"

u8 bus_apu_port_read(u32 addr) {
    ApuState* apu = mach_current->apu;
    apu_run(apu, 4);  // exactly four clocks
    apu_total_cycles += 4;
    apu_frame_cycles += 4;
    if (static_cast<u32>(apu_frame_cycles) > static_cast<u32>(APU_FRAME_CYCLES) &&
        bus_apu_wait_hook != nullptr) {
        apu_frame_cycles = 0;
        bus_apu_wait_hook();
    }
    return mach_current->apu->out_ports[addr & 3];
}

void bus_apu_port_write(u32 addr, u8 v) {
    apu_port_write(mach_current->apu, static_cast<u8>(addr & 3), v);
}
