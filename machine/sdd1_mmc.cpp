// The S-DD1's memory controller: banks $C0-$FF show four 1 MiB windows of the ROM, each chosen by
// a page register; the rest of the cartridge is ordinary LoROM.
#include <cstdio>

#include "base/env.h"
#include "machine/sdd1.h"
#include "machine/sdd1_internal.h"

static DebugLimit sdd1_mmc_limit{0, 64};

void sdd1_mmc_globals_reset() {
    sdd1_mmc_limit.count = 0;
}

bool sdd1_mmc_map(const Sdd1State* s, u32 addr, u32* offset) {
    addr &= 0xFFFFFF;
    if (addr < 0xC00000) return false;
    const u32 page = s->page[(addr >> 20) & 3] & 0x0F;
    const u32 off = (page << 20) + (addr & 0xFFFFF);
    if (off >= s->rom_size) return false;
    *offset = off;
    return true;
}

u8 sdd1_mmc_read(const Sdd1State* s, u32 addr) {
    u32 off = 0;
    const bool mapped = sdd1_mmc_map(s, addr, &off);
    if (sdd1_debug_enabled() && debug_limit_take(sdd1_mmc_limit)) {
        if (mapped)
            std::fprintf(stderr, "[sdd1] mmc $%06X -> ROM $%06X\n", addr & 0xFFFFFF, off);
        else
            std::fprintf(stderr, "[sdd1] mmc $%06X -> nothing\n", addr & 0xFFFFFF);
    }
    return mapped ? s->rom[off] : 0;
}

u32 sdd1_lorom_map(u32 addr) {
    return (((addr >> 16) & 0x3F) << 15) | (addr & 0x7FFF);
}

u8 sdd1_rom_byte(const Sdd1State* s, u32 addr) {
    addr &= 0xFFFFFF;
    if (addr >= 0xC00000) return sdd1_mmc_read(s, addr);
    if ((addr & 0xFFFF) < 0x8000) return 0;
    const u32 off = sdd1_lorom_map(addr);
    return off < s->rom_size ? s->rom[off] : 0;
}

void sdd1_mmc_print_map(const Sdd1State* s) {
    static constexpr u32 pages[3] = {0xC20000, 0xC28000, 0xCA0000};
    for (u32 start : pages) {
        u32 first = 0;
        u32 last = 0;
        const bool a = sdd1_mmc_map(s, start, &first);
        const bool b = sdd1_mmc_map(s, start + 0xFFF, &last);
        if (a && b)
            std::fprintf(stderr, "[mmc] $%06X-$%06X -> ROM $%06X-$%06X\n", start, start + 0xFFF, first, last);
        else
            std::fprintf(stderr, "[mmc] $%06X-$%06X -> beyond the image\n", start, start + 0xFFF);
    }
}
