// The CPU's own registers $4200-$421F: interrupt enables, timers, multiply and divide, DMA start,
// status and the joypads.
#include "machine/bus.h"
#include "machine/dma.h"
#include "machine/machine.h"

void bus_cpureg_write(u16 addr, u8 v) {
    Machine* m = mach_current;
    switch (addr) {
    case 0x4200:
        // $4200 uses bit 7 for NMI, bit 5 for V-IRQ, bit 4 for H-IRQ and bit 0 for auto-joypad;
        // its other bits are ignored.
        m->nmi_enable = (v >> 7) & 1;
        m->virq_enable = (v >> 5) & 1;
        m->hirq_enable = (v >> 4) & 1;
        m->autojoy_enable = v & 1;
        break;
    case 0x4202: m->mul_a = v; break;
    // The product is ready at once, and an 8-by-8-bit product always fits: 200 * 200 = 40000.
    case 0x4203: m->mul_div_result = static_cast<u16>(m->mul_a * v); break;
    case 0x4204: m->dividend = static_cast<u16>((m->dividend & 0xFF00) | v); break;
    case 0x4205: m->dividend = static_cast<u16>((m->dividend & 0x00FF) | (v << 8)); break;
    // Division also finishes inside the write: 1000 / 7 gives quotient 142 and remainder 6.
    // Dividing by 0 gives quotient $FFFF with the dividend as the remainder.
    case 0x4206:
        if (v != 0) {
            m->quotient = static_cast<u16>(m->dividend / v);
            m->mul_div_result = static_cast<u16>(m->dividend % v);
        } else {
            m->quotient = 0xFFFF;
            m->mul_div_result = m->dividend;
        }
        break;
    // The timer positions are 9 bits wide; the high register adds only its bit 0, as bit 8.
    case 0x4207: m->htime = static_cast<u16>(v | (m->htime & 0x100)); break;
    case 0x4208: m->htime = static_cast<u16>((m->htime & 0xFF) | ((v & 1) << 8)); break;
    case 0x4209: m->vtime = static_cast<u16>(v | (m->vtime & 0x100)); break;
    case 0x420A: m->vtime = static_cast<u16>((m->vtime & 0xFF) | ((v & 1) << 8)); break;
    case 0x420B:
        // The whole transfer is done before the write returns.
        dma_start(m->dma, v, false);
        while (dma_step(m->dma)) {
        }
        break;
    case 0x420C:
        // The value is kept so the frame driver can re-arm HDMA at each frame start.
        bus_hdmaen = v;
        dma_start(m->dma, v, true);
        break;
    default: break;
    }
}

u8 bus_cpureg_read(u16 addr) {
    const Machine* m = mach_current;
    switch (addr) {
    case 0x4210: {
        // Bit 7 carries the NMI flag over a fixed $02. The read clears the flag, so a second read
        // gives $02.
        const u8 v = bus_nmi_flag ? 0x82 : 0x02;
        bus_nmi_flag = 0;
        return v;
    }
    // Always reads $80, so a loop waiting on bit 7 ends at once.
    case 0x4212: return 0x80;
    case 0x4214: return static_cast<u8>(m->quotient);
    case 0x4215: return static_cast<u8>(m->quotient >> 8);
    case 0x4216: return static_cast<u8>(m->mul_div_result);
    case 0x4217: return static_cast<u8>(m->mul_div_result >> 8);
    // Each pad word is little-endian across its two registers: the JOY_B bit, 0x8000, appears as
    // bit 7 of $4219.
    case 0x4218: return static_cast<u8>(bus_joypads[0]);
    case 0x4219: return static_cast<u8>(bus_joypads[0] >> 8);
    case 0x421A: return static_cast<u8>(bus_joypads[1]);
    case 0x421B: return static_cast<u8>(bus_joypads[1] >> 8);
    default: return 0;
    }
}

u8 bus_nmi_enabled() {
    return mach_current->nmi_enable;
}

void bus_set_joypads(u16 pad1, u16 pad2) {
    bus_joypads[0] = pad1;
    bus_joypads[1] = pad2;
}
