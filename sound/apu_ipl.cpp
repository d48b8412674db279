// Shortcuts for talking to the boot ROM through the ports.
#include "sound/apu.h"

bool apu_port_handshake(ApuState* apu, u8 port, u8 value, u64 max_clocks) {
    for (u64 n = 0;; ++n) {
        if (apu->out_ports[0] == 0xAA && apu->out_ports[1] == 0xBB) return true;
        if (n >= max_clocks) return false;
        if (apu->in_ports[port & 3] != value) apu_port_write(apu, port, value);
        apu_cycle(apu);
    }
}

bool apu_ipl_upload(ApuState* apu, u16 address, u64 max_clocks) {
    // Port 1 = 0 with $CC on port 0: the boot ROM jumps to the address in ports 2/3.
    apu_port_write(apu, 2, static_cast<u8>(address));
    apu_port_write(apu, 3, static_cast<u8>(address >> 8));
    apu_port_write(apu, 1, 0);
    apu_port_write(apu, 0, 0xCC);
    for (u64 n = 0; apu->out_ports[0] != 0xCC; ++n) {
        if (n >= max_clocks) return false;
        apu_cycle(apu);
    }
    for (u8& p : apu->in_ports) p = 0;
    return true;
}
