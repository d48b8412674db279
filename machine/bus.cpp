// The full 24-bit bus, the B bus with the work-RAM port, and bank-0 I/O routing.
#include "machine/bus.h"

#include "machine/cart.h"
#include "machine/dma.h"
#include "machine/lorom.h"
#include "machine/machine.h"
#include "machine/sdd1.h"
#include "machine/wram.h"
#include "ppu/ppu.h"
#include "sound/apu.h"

const u8* bus_rom = nullptr;
u32 bus_rom_size = 0;
u8* bus_sram = nullptr;
u32 bus_sram_size = 0;
u8 bus_nmi_flag = 0;
u8 bus_hdmaen = 0;
u16 bus_joypads[2] = {0, 0};
i32 apu_frame_cycles = 0;
u64 apu_total_cycles = 0;
void (*bus_apu_wait_hook)() = nullptr;
u8 bus_source_tag = BUS_SOURCE_CPU;
// The tag is passed to the picture processor as it is, so the two code sets must match value for
// value.
static_assert(BUS_SOURCE_CPU == PPU_WRITER_CPU && BUS_SOURCE_DMA == PPU_WRITER_DMA);
static_assert(BUS_SOURCE_HDMA == PPU_WRITER_HDMA && BUS_SOURCE_REPLAY == PPU_WRITER_REPLAY);

// Every bus global above goes back to its initial value, including the wait hook, which becomes
// null.
void bus_globals_reset() {
    bus_rom = nullptr;
    bus_rom_size = 0;
    bus_sram = nullptr;
    bus_sram_size = 0;
    bus_nmi_flag = 0;
    bus_hdmaen = 0;
    bus_joypads[0] = bus_joypads[1] = 0;
    apu_frame_cycles = 0;
    apu_total_cycles = 0;
    bus_apu_wait_hook = nullptr;
    bus_source_tag = BUS_SOURCE_CPU;
}

// $4800-$480F belong to a cartridge S-DD1; without one they read 0 and ignore writes.
static u8 bus_cart_reg_read(const Machine* m, u32 off) {
    const Sdd1State* sdd1 = cart_sdd1(m->cart);
    return sdd1 != nullptr ? sdd1_reg_read(sdd1, off) : 0;
}

static void bus_cart_reg_write(Machine* m, u32 off, u8 v) {
    if (Sdd1State* sdd1 = cart_sdd1(m->cart)) sdd1_reg_write(sdd1, off, v);
}

// Null when there is no battery RAM; reads then give 0 and writes are dropped. lorom_sram_index
// receives the RAM's size along with bank and offset.
static u8* bus_sram_byte(u32 bank, u32 off) {
    if (bus_sram == nullptr) return nullptr;
    return &bus_sram[lorom_sram_index(bank, off, bus_sram_size)];
}

u8 bus_read24(Machine* m, u32 addr) {
    const u32 bank = (addr >> 16) & 0xFF;
    const u32 off = addr & 0xFFFF;
    // Banks $7E and $7F map the 128 KiB of work RAM linearly: $7F:1234 masks to index $11234.
    if (bank == 0x7E || bank == 0x7F) return m->wram[addr & 0x1FFFF];
    // Banks with bit 6 clear ($00-$3F and $80-$BF) mirror the first 8 KiB of work RAM and hold the
    // I/O. Their other offsets fall through to the ROM and battery-RAM checks.
    if (!(bank & 0x40)) {
        if (off < 0x2000) return m->wram[off];
        if (off >= 0x2100 && off <= 0x21FF) return bus_b_read(m, static_cast<u8>(off));
        if (off >= 0x4200 && off <= 0x421F) return bus_cpureg_read(static_cast<u16>(off));
        if (off >= 0x4300 && off <= 0x437F) return dma_reg_read(m->dma, static_cast<u16>(off));
        if (off >= 0x4800 && off <= 0x480F) return bus_cart_reg_read(m, off);
    }
    // In banks $C0-$FF an S-DD1 takes the read before the LoROM mapping is consulted.
    if (bank >= 0xC0) {
        if (const Sdd1State* sdd1 = cart_sdd1(m->cart)) return sdd1_mmc_read(sdd1, addr);
    }
    if (lorom_is_rom(bank, off)) return lorom_rom_byte(bus_rom, bus_rom_size, bank, off);
    if (lorom_is_sram(bank, off)) {
        const u8* p = bus_sram_byte(bank, off);
        return p != nullptr ? *p : 0;
    }
    // Unmapped addresses read 0.
    return 0;
}

void bus_write24(Machine* m, u32 addr, u8 v) {
    const u32 bank = (addr >> 16) & 0xFF;
    const u32 off = addr & 0xFFFF;
    if (bank == 0x7E || bank == 0x7F) {
        m->wram[addr & 0x1FFFF] = v;
        return;
    }
    // In banks with bit 6 clear, every write ends in this block, whether or not an I/O range
    // matched.
    if (!(bank & 0x40)) {
        if (off < 0x2000) {
            m->wram[off] = v;
        } else if (off >= 0x2100 && off <= 0x21FF) {
            bus_b_write(m, static_cast<u8>(off), v);
        } else if (off >= 0x4200 && off <= 0x421F) {
            bus_cpureg_write(static_cast<u16>(off), v);
        } else if (off >= 0x4300 && off <= 0x437F) {
            dma_reg_write(m->dma, static_cast<u16>(off), v);
        } else if (off >= 0x4800 && off <= 0x480F) {
            bus_cart_reg_write(m, off, v);
        }
        return;
    }
    if (lorom_is_sram(bank, off)) {
        if (u8* p = bus_sram_byte(bank, off)) *p = v;
    }
}

u8 bus_b_read(Machine* m, u8 reg) {
    if (reg < 0x40) return static_cast<u8>(ppu_read_reg(m->ppu, reg));
    // $2140-$217F: each address maps to one of four ports by reg & 3, and the read does not run
    // the sound unit.
    if (reg < 0x80) return m->apu->out_ports[reg & 3];
    // $2180 reads through the work-RAM port, then steps its 17-bit address, wrapping from $1FFFF
    // to 0.
    if (reg == 0x80) {
        const u8 v = m->wram[m->wram_port_addr & 0x1FFFF];
        m->wram_port_addr = (m->wram_port_addr + 1) & 0x1FFFF;
        return v;
    }
    return 0;
}

void bus_b_write(Machine* m, u8 reg, u8 v) {
    if (reg < 0x40) {
        ppu_write_reg(m->ppu, reg, v);
        return;
    }
    if (reg < 0x80) {
        apu_port_write(m->apu, reg & 3, v);
        return;
    }
    switch (reg) {
    case 0x80:
        m->wram[m->wram_port_addr & 0x1FFFF] = v;
        m->wram_port_addr = (m->wram_port_addr + 1) & 0x1FFFF;
        break;
    // $2181-$2183 set the port address one byte at a time, and only bit 0 of $2183 counts: writing
    // $34, $12 and $01 gives $11234.
    case 0x81: m->wram_port_addr = (m->wram_port_addr & 0x1FF00) | v; break;
    case 0x82: m->wram_port_addr = (m->wram_port_addr & 0x100FF) | (static_cast<u32>(v) << 8); break;
    case 0x83: m->wram_port_addr = (m->wram_port_addr & 0xFFFF) | (static_cast<u32>(v & 1) << 16); break;
    default: break;
    }
}

// Follows the bank-0 I/O routing of bus_read24 on mach_current, without work RAM; the cart helpers
// get the full address as their offset, the same value bus_read24 passes.
u8 bus_io_read(u16 addr) {
    Machine* m = mach_current;
    if (addr >= 0x2100 && addr <= 0x21FF) return bus_b_read(m, static_cast<u8>(addr));
    if (addr >= 0x4200 && addr <= 0x421F) return bus_cpureg_read(addr);
    if (addr >= 0x4300 && addr <= 0x437F) return dma_reg_read(m->dma, addr);
    if (addr >= 0x4800 && addr <= 0x480F) return bus_cart_reg_read(m, addr);
    return 0;
}

void bus_io_write(u16 addr, u8 v) {
    Machine* m = mach_current;
    if (addr >= 0x2100 && addr <= 0x21FF) {
        bus_b_write(m, static_cast<u8>(addr), v);
    } else if (addr >= 0x4200 && addr <= 0x421F) {
        bus_cpureg_write(addr, v);
    } else if (addr >= 0x4300 && addr <= 0x437F) {
        dma_reg_write(m->dma, addr, v);
    } else if (addr >= 0x4800 && addr <= 0x480F) {
        bus_cart_reg_write(m, addr, v);
    }
}
