/*
 * Turns 24-bit bus addresses into offsets of a flat LoROM image and reads or writes bytes there.
 * Every put and get goes through romb_offset and an image-size check, and any bad address prints
 * it as bank:offset and aborts the program. Words and longs are stored low byte first, one bus
 * address per byte.
 */
#include "tests/support/rom_builder.h"

#include <cstdio>
#include <cstdlib>

static void romb_fail(const char* what, u32 addr) {
    std::fprintf(stderr, "rom builder: %s at $%02X:%04X\n", what, addr >> 16, addr & 0xFFFF);
    std::abort();
}

RomBuilder romb_new(u32 size) {
    RomBuilder rom;
    rom.image.assign(size, 0);
    return rom;
}

u32 romb_offset(u32 addr) {
    const u32 bank = (addr >> 16) & 0xFF;
    const u32 off = addr & 0xFFFF;
    // Rejects the lower half of any bank and the banks $7E, $7F, $FE and $FF.
    if (off < 0x8000 || (bank & 0x7F) > 0x7D) romb_fail("address outside ROM space", addr);
    // Example: $80:8000 and $00:8000 both give offset 0, and $81:9234 gives $9234. Banks 64 apart
    // alias, so the largest offset is 2 MB - 1.
    return ((bank & 0x3F) << 15) | (off & 0x7FFF);
}

static u8& romb_at(RomBuilder& rom, u32 addr) {
    const u32 o = romb_offset(addr);
    // romb_offset accepts offsets up to 2 MB - 1, so a smaller image catches the rest here.
    if (o >= rom.image.size()) romb_fail("address beyond the image", addr);
    return rom.image[o];
}

void romb_put8(RomBuilder& rom, u32 addr, u8 value) {
    romb_at(rom, addr) = value;
}

void romb_put16(RomBuilder& rom, u32 addr, u16 value) {
    romb_put8(rom, addr, static_cast<u8>(value));
    // The second byte goes to addr + 1, so a word at $80:FFFF aborts because $81:0000 is outside
    // ROM space.
    romb_put8(rom, addr + 1, static_cast<u8>(value >> 8));
}

void romb_put24(RomBuilder& rom, u32 addr, u32 value) {
    romb_put16(rom, addr, static_cast<u16>(value));
    romb_put8(rom, addr + 2, static_cast<u8>(value >> 16));
}

void romb_put_bytes(RomBuilder& rom, u32 addr, std::span<const u8> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) romb_put8(rom, addr + static_cast<u32>(i), bytes[i]);
}

void romb_set_title(RomBuilder& rom, std::string_view title) {
    // A longer title is cut at 21 bytes.
    for (u32 i = 0; i < 21; ++i)
        romb_put8(rom, 0x00FFC0 + i, i < title.size() ? static_cast<u8>(title[i]) : u8{' '});
}

u8 romb_get8(const RomBuilder& rom, u32 addr) {
    const u32 o = romb_offset(addr);
    if (o >= rom.image.size()) romb_fail("address beyond the image", addr);
    return rom.image[o];
}

u16 romb_get16(const RomBuilder& rom, u32 addr) {
    return static_cast<u16>(romb_get8(rom, addr) | romb_get8(rom, addr + 1) << 8);
}

u32 romb_get24(const RomBuilder& rom, u32 addr) {
    return romb_get16(rom, addr) | static_cast<u32>(romb_get8(rom, addr + 2)) << 16;
}
