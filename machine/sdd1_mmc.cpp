// The S-DD1's memory controller: banks $C0-$FF show four 1 MiB windows of the ROM, each chosen by
// a page register; the rest of the cartridge is ordinary LoROM.
#include "machine/lorom.h"
#include "machine/sdd1.h"
#include "machine/sdd1_internal.h"

static DebugChannel sdd1_mmc_lines = sdd1_debug_channel();
static DebugSwitch sdd1_map_switch = debug_switch("KORVAL_MMC_MAP", DEBUG_WHEN_NOT_0);
static DebugChannel sdd1_map_lines = debug_channel("[mmc] ", &sdd1_map_switch, DEBUG_NO_LIMIT);

// Example: with page[1] = 3, $D12345 is in window 1 (bits 21-20) and lands at ROM $312345; only a
// page register's low nibble counts.
bool sdd1_mmc_map(const Sdd1State* s, u32 addr, u32* offset) {
    addr &= 0xFFFFFF;
    if (addr < 0xC00000) return false;
    const u32 page = s->page[(addr >> 20) & 3] & 0x0F;
    const u32 off = (page << 20) + (addr & 0xFFFFF);
    // An offset past the image is reported unmapped rather than wrapped.
    if (off >= s->rom_size) return false;
    *offset = off;
    return true;
}

u8 sdd1_mmc_read(const Sdd1State* s, u32 addr) {
    u32 off = 0;
    const bool mapped = sdd1_mmc_map(s, addr, &off);
    if (mapped)
        debug_line(sdd1_mmc_lines, "mmc $%06X -> ROM $%06X\n", addr & 0xFFFFFF, off);
    else
        debug_line(sdd1_mmc_lines, "mmc $%06X -> nothing\n", addr & 0xFFFFFF);
    // Unmapped addresses read 0, which also keeps an image of size 0 from being read.
    return mapped ? s->rom[off] : 0;
}

u32 sdd1_lorom_map(u32 addr) {
    return lorom_rom_offset(addr >> 16, addr & 0xFFFF);
}

u8 sdd1_rom_byte(const Sdd1State* s, u32 addr) {
    addr &= 0xFFFFFF;
    if (addr >= 0xC00000) return sdd1_mmc_read(s, addr);
    // Below $8000 a bank has no ROM in this layout, so the decompressor reads 0 there.
    if ((addr & 0xFFFF) < 0x8000) return 0;
    const u32 off = sdd1_lorom_map(addr);
    return off < s->rom_size ? s->rom[off] : 0;
}

void sdd1_mmc_print_map(const Sdd1State* s) {
    if (!debug_on(sdd1_map_lines)) return;
    static constexpr u32 pages[3] = {0xC20000, 0xC28000, 0xCA0000};
    for (u32 start : pages) {
        u32 first = 0;
        u32 last = 0;
        const bool a = sdd1_mmc_map(s, start, &first);
        // Each range is 4 KB; it is printed as mapped only when both its first and last byte fall
        // inside the image.
        const bool b = sdd1_mmc_map(s, start + 0xFFF, &last);
        if (a && b)
            debug_line(sdd1_map_lines, "$%06X-$%06X -> ROM $%06X-$%06X\n", start, start + 0xFFF, first, last);
        else
            debug_line(sdd1_map_lines, "$%06X-$%06X -> beyond the image\n", start, start + 0xFFF);
    }
}
