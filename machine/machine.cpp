#include "machine/machine.h"

#include <cstdlib>
#include <cstring>

#include "machine/bus.h"
#include "machine/dma.h"
#include "machine/wram.h"
#include "ppu/ppu.h"
#include "sound/apu.h"

Machine* mach_current = nullptr;
u32 mach_frame_count = 0;

static void mach_attach_rom(const u8* rom, i32 size) {
    bus_rom = rom;
    bus_rom_size = (rom != nullptr && size > 0) ? static_cast<u32>(size) : 0;
}

bool mach_create(const u8* rom, i32 rom_size, u8* sram, i32 sram_size) {
    mach_attach_rom(rom, rom_size);
    bus_sram = (sram != nullptr && sram_size > 0) ? sram : nullptr;
    bus_sram_size = bus_sram != nullptr ? static_cast<u32>(sram_size) : 0;

    auto* m = static_cast<Machine*>(std::calloc(1, sizeof(Machine)));
    if (m == nullptr) return false;
    mach_current = m;
    m->wram = mach_wram;
    m->ppu = ppu_create();
    ppu_current = m->ppu;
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
