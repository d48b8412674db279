/*
 * Builds the one machine of the process and keeps the process-wide state around it. mach_create
 * attaches the ROM image and battery RAM to the bus globals, allocates a zeroed Machine, creates
 * the picture processor, sound unit and DMA controller, and resets them. mach_reset reuses
 * mach_current, so a successful mach_create must come first. mach_hand_counters copies the frame
 * count and counters into the parts' clocks.
 */
#include "machine/machine.h"

#include <cstdlib>
#include <cstring>

#include "machine/bus.h"
#include "machine/dma.h"
#include "machine/rc.h"
#include "machine/wram.h"
#include "ppu/ppu.h"
#include "sound/apu.h"
#include "sound/astat.h"

Machine* mach_current = nullptr;
u32 mach_frame_count = 0;

void machine_reset_process_state() {
    mach_frame_count = 0;
    std::memset(mach_wram, 0, sizeof mach_wram);
    rc_scratch[0] = rc_scratch[1] = 0;
    mach_side_scene = MACH_SIDE_SCENE_START;
    bus_globals_reset();
    dma_set_vram_observer(nullptr);
}

static void mach_attach_rom(const u8* rom, i32 size) {
    bus_rom = rom;
    // A null image or a size of zero or less leaves the size at 0, so the LoROM decoder's ROM
    // reads give 0.
    bus_rom_size = (rom != nullptr && size > 0) ? static_cast<u32>(size) : 0;
}

bool mach_create(const u8* rom, i32 rom_size, u8* sram, i32 sram_size) {
    mach_attach_rom(rom, rom_size);
    bus_sram = (sram != nullptr && sram_size > 0) ? sram : nullptr;
    bus_sram_size = bus_sram != nullptr ? static_cast<u32>(sram_size) : 0;

    // calloc zeroes every field, so cart starts null and every register, v_line and h_count start
    // at 0.
    auto* m = static_cast<Machine*>(std::calloc(1, sizeof(Machine)));
    if (m == nullptr) return false;
    mach_current = m;
    m->wram = mach_wram;
    m->ppu = ppu_create();
    ppu_current = m->ppu;
    ppu_machine_hdmaen = &bus_hdmaen;
    astat_set_lock(mach_audio_lock, mach_audio_unlock);
    mach_hand_counters(m);
    m->apu = apu_create();
    m->dma = dma_create(m);
    if (m->ppu == nullptr || m->apu == nullptr || m->dma == nullptr) return false;
    ppu_reset(m->ppu);
    apu_reset(m->apu);
    dma_reset(m->dma);
    return true;
}

Machine* mach_reset(const u8* rom, i32 rom_size) {
    Machine* m = mach_current;
    mach_attach_rom(rom, rom_size);
    std::memset(mach_wram, 0, sizeof mach_wram);
    ppu_reset(m->ppu);
    apu_reset(m->apu);
    dma_reset(m->dma);
    bus_nmi_flag = 0;
    m->wram_port_addr = 0;
    m->autojoy_enable = m->hirq_enable = m->virq_enable = m->nmi_enable = 0;
    m->mul_a = 0;
    m->mul_div_result = m->dividend = m->quotient = 0;
    apu_frame_cycles = 0;
    bus_hdmaen = 0;
    bus_joypads[0] = bus_joypads[1] = 0;
    return m;
}

void mach_hand_counters(const Machine* m) {
    ppu_clock.frame = mach_frame_count;
    ppu_clock.v_line = m->v_line;
    ppu_clock.h_count = m->h_count;
    astat_set_machine_frame(mach_frame_count);
}
