// The state file's header.
#include <cstring>

#include "game/engine/wram_map.h"
#include "host/rom/state_file.h"

static void put16(u8* p, u16 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}

static void put32(u8* p, u32 v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}

static u16 get16(const u8* p) {
    return static_cast<u16>(p[0] | (p[1] << 8));
}

static u32 get32(const u8* p) {
    return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
           (static_cast<u32>(p[3]) << 24);
}

void state_header_encode(const StateFileHeader* h, u8 out[STATE_HEADER_SIZE]) {
    std::memcpy(out, h->magic, 8);
    put32(out + 8, h->crc32);
    put32(out + 12, h->payload_size);
    u8* r = out + 16;
    put16(r + 0, h->regs.a);
    put16(r + 2, h->regs.x);
    put16(r + 4, h->regs.y);
    r[6] = h->regs.flag_c;
    r[7] = h->regs.flag_n;
    r[8] = h->regs.db;
    r[9] = 0;  // reserved
    put16(r + 10, h->regs.d);
    put16(r + 12, h->regs.s);
    r[14] = h->regs.pb;
    r[15] = h->regs.p;
}

bool state_header_decode(const u8* bytes, u64 size, StateFileHeader* out) {
    if (size < STATE_HEADER_SIZE) return false;
    *out = StateFileHeader{};
    std::memcpy(out->magic, bytes, 8);
    out->crc32 = get32(bytes + 8);
    out->payload_size = get32(bytes + 12);
    const u8* r = bytes + 16;
    out->regs.a = get16(r + 0);
    out->regs.x = get16(r + 2);
    out->regs.y = get16(r + 4);
    out->regs.flag_c = r[6];
    out->regs.flag_n = r[7];
    out->regs.db = r[8];
    out->regs.d = get16(r + 10);
    out->regs.s = get16(r + 12);
    out->regs.pb = r[14];
    out->regs.p = r[15];
    return true;
}

bool state_file_check(const u8* file, u64 size, u32 rom_crc, u64 payload_size, StateFileHeader* out) {
    if (!state_header_decode(file, size, out)) return false;
    // A state is written between two runs of the frame loop, where the game's call stack is empty:
    // its stack pointer at the stack's top, and the direct page and the data bank at 0, where the
    // game keeps them. Other registers would let the game's pushes land on its variables, or its
    // waits on the sound ports read elsewhere for ever.
    const bool regs_ok = out->regs.s == static_cast<u16>(w_stack_top) && out->regs.d == 0 && out->regs.db == 0;
    return std::memcmp(out->magic, STATE_FILE_MAGIC, 8) == 0 && out->crc32 == rom_crc &&
           out->payload_size == payload_size && size - STATE_HEADER_SIZE == payload_size && regs_ok;
}
