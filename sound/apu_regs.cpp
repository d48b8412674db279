// The sound CPU's bus: audio RAM, the register page $F0-$FF and the boot ROM overlay.
#include "sound/apu_internal.h"

#include "sound/astat.h"
#include "sound/dsp.h"

const u8 APU_IPL_ROM[64] = {
    0xCD, 0xEF, 0xBD, 0xE8, 0x00, 0xC6, 0x1D, 0xD0, 0xFC, 0x8F, 0xAA, 0xF4, 0x8F, 0xBB, 0xF5, 0x78,
    0xCC, 0xF4, 0xD0, 0xFB, 0x2F, 0x19, 0xEB, 0xF4, 0xD0, 0xFC, 0x7E, 0xF4, 0xD0, 0x0B, 0xE4, 0xF5,
    0xCB, 0xF4, 0xD7, 0x00, 0xFC, 0xD0, 0xF3, 0xAB, 0x01, 0x10, 0xEF, 0x7E, 0xF4, 0x10, 0xEB, 0xBA,
    0xF6, 0xDA, 0x00, 0xBA, 0xF4, 0xC4, 0xF4, 0xDD, 0x5D, 0xD0, 0xDB, 0x1F, 0x00, 0x00, 0xC0, 0xFF,
};

// Reads of the register page. $F0, $F1 and the timer targets read as 0; register reads never see
// the RAM beneath them.
static u8 apu_reg_read(ApuState* apu, u8 reg) {
    switch (reg) {
    case 0xF2:
        return apu->dsp_addr;
    case 0xF3:
        apu->watch.spoiled = 1;  // DSP registers change by themselves
        return apu_dsp_read(apu, apu->dsp_addr);
    case 0xF4:
    case 0xF5:
    case 0xF6:
    case 0xF7: {
        const u8 port = reg - 0xF4;
        const u8 value = apu->in_ports[port];
        if (astat_port_logs(ASTAT_PORT_SPC_READ, port, value)) apu_dsp_catch_up(apu, apu->clock);
        astat_port_event(ASTAT_PORT_SPC_READ, port, value);
        ++apu->watch.port_reads[port];
        return value;
    }
    case 0xF8:
    case 0xF9:
        return apu->f8_f9[reg - 0xF8];
    case 0xFD:
    case 0xFE:
    case 0xFF: {
        apu_timers_sync(apu);
        ApuTimer& t = apu->timers[reg - 0xFD];
        const u8 out = t.output;
        t.output = 0;
        apu->watch.timers_read |= static_cast<u8>(1u << (reg - 0xFD));
        if (out != 0) apu->watch.spoiled = 1;
        return out;
    }
    default:  // $F0, $F1, $FA-$FC
        return 0;
    }
}

// $F1: timer enables (a timer switched on from off starts from zero; the dividers run on), port
// clears and the boot ROM overlay.
static void apu_control_write(ApuState* apu, u8 value) {
    for (int t = 0; t < 3; ++t) {
        const u8 on = (value >> t) & 1;
        ApuTimer& timer = apu->timers[t];
        if (on && !timer.enabled) {
            timer.counter = 0;
            timer.output = 0;
        }
        timer.enabled = on;
    }
    if (value & 0x10) apu->in_ports[0] = apu->in_ports[1] = 0;
    if (value & 0x20) apu->in_ports[2] = apu->in_ports[3] = 0;
    apu->ipl_visible = (value >> 7) & 1;
}

static void apu_reg_write(ApuState* apu, u8 reg, u8 value) {
    switch (reg) {
    case 0xF1:
        apu_timers_sync(apu);
        apu_control_write(apu, value);
        break;
    case 0xF2:
        apu->dsp_addr = value;
        break;
    case 0xF3:
        if (apu->dsp_addr < 0x80) apu_dsp_write(apu, apu->dsp_addr, value);
        break;
    case 0xF4:
    case 0xF5:
    case 0xF6:
    case 0xF7:
        if (astat_port_logs(ASTAT_PORT_SPC_WRITE, reg - 0xF4, value)) apu_dsp_catch_up(apu, apu->clock);
        astat_port_event(ASTAT_PORT_SPC_WRITE, reg - 0xF4, value);
        apu->out_ports[reg - 0xF4] = value;
        break;
    case 0xF8:
    case 0xF9:
        apu->f8_f9[reg - 0xF8] = value;
        break;
    case 0xFA:
    case 0xFB:
    case 0xFC:
        apu_timers_sync(apu);
        apu->timers[reg - 0xFA].target = value;
        break;
    default:  // $F0, $FD-$FF: RAM only
        break;
    }
}

// While a pass of a wait loop runs watched (sound/spc.h), every access comes here and is noted; the
// notes outside a watched pass are never looked at. Audio RAM that the DSP touches while it runs
// behind (apu_dsp.cpp) also comes here.
u8 spc_read(ApuState* apu, u16 address) {
    if ((address & 0xFFF0) == 0x00F0) return apu_reg_read(apu, static_cast<u8>(address));
    if (address >= APU_IPL_BASE && apu->ipl_visible) return APU_IPL_ROM[address - APU_IPL_BASE];
    if (apu->slow_lines[address >> 4] & APU_LINE_DSP_READ) apu_dsp_catch_up(apu, apu->clock);
    if (apu->watch.active) apu_watch_ram_read(apu, address);
    return apu->ram[address];
}

void spc_write(ApuState* apu, u16 address, u8 value) {
    apu->watch.spoiled = 1;
    if (apu->slow_lines[address >> 4] & APU_LINE_DSP_WRITE) apu_dsp_catch_up(apu, apu->clock);
    apu->ram[address] = value;
    if ((address & 0xFFF0) == 0x00F0) apu_reg_write(apu, static_cast<u8>(address), value);
}
