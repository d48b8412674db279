// S-DD1: the record, its registers and the per-channel decompression streams.
#include "machine/sdd1.h"

#include <cstdlib>
#include <cstring>

#include "machine/sdd1_internal.h"
#include "snap/cursor.h"

DebugSwitch sdd1_debug = debug_switch("KORVAL_SDD1_DEBUG", DEBUG_WHEN_SET);
static DebugChannel sdd1_reg_lines = sdd1_debug_channel();
static DebugChannel sdd1_stream_lines = sdd1_debug_channel();

Sdd1State* sdd1_create(const u8* rom, u32 rom_size) {
    // calloc zeroes every field, so each stream's buffer starts null and is only allocated by
    // sdd1_dma_next_byte; sdd1_free relies on that.
    auto* s = static_cast<Sdd1State*>(std::calloc(1, sizeof(Sdd1State)));
    if (s == nullptr) return nullptr;
    s->rom = rom;
    // A null image gets size 0, so every mapper lookup fails its size check and reads give 0
    // without touching rom.
    s->rom_size = rom != nullptr ? rom_size : 0;
    sdd1_reset(s);
    sdd1_mmc_print_map(s);
    return s;
}

// Buffer and source are left alone, so the next stream on this channel reuses the buffer; only
// sdd1_free releases it.
static void sdd1_stream_stop(Sdd1Stream& st) {
    st.active = 0;
    st.started = 0;
    st.count = 0;
    st.length = 0;
    st.pos = 0;
}

void sdd1_reset(Sdd1State* s) {
    s->allow = 0;
    s->arm = 0;
    // Page k starts as k, so the four windows of $C0-$FF show the first 4 MiB of the image in
    // order.
    for (u32 k = 0; k < 4; ++k) s->page[k] = static_cast<u8>(k);
    for (Sdd1Stream& st : s->streams) {
        sdd1_stream_stop(st);
        st.source = 0;
    }
    std::memset(s->ch_addr, 0, sizeof s->ch_addr);
    std::memset(s->ch_bank, 0, sizeof s->ch_bank);
    std::memset(s->ch_size, 0, sizeof s->ch_size);
}

void sdd1_free(Sdd1State* s) {
    if (s == nullptr) return;
    for (Sdd1Stream& st : s->streams) std::free(st.buffer);
    std::free(s);
}

u8 sdd1_reg_read(const Sdd1State* s, u32 addr) {
    switch (addr & 0xFFFF) {
    case 0x4800: return s->allow;
    case 0x4801: return s->arm;
    case 0x4804:
    case 0x4805:
    case 0x4806:
    case 0x4807: return s->page[addr & 3];
    default: return 0;
    }
}

void sdd1_reg_write(Sdd1State* s, u32 addr, u8 v) {
    const u32 reg = addr & 0xFFFF;
    debug_line(sdd1_reg_lines, "write $%04X = $%02X\n", reg, v);
    switch (reg) {
    case 0x4800: s->allow = v; break;
    case 0x4801:
        s->arm = v;
        for (u32 n = 0; n < 8; ++n) {
            // With allow $05 and arm $04 only bit 2 survives the AND, so the other seven channels'
            // streams stop; a write here never starts a stream, only sdd1_dma_arm does.
            if (!((s->allow & s->arm) & (1u << n))) sdd1_stream_stop(s->streams[n]);
        }
        break;
    case 0x4804:
    case 0x4805:
    case 0x4806:
    // The mask keeps bit 7 and the low nibble; sdd1_mmc_map uses only the low nibble as the page
    // number.
    case 0x4807: s->page[reg & 3] = v & 0x8F; break;
    default: break;
    }
}

void sdd1_channel_write(Sdd1State* s, u32 addr, u8 v) {
    // Bits 6-4 pick the channel and the low nibble the register: $4352 is channel 5's low address
    // byte.
    const u32 n = (addr >> 4) & 7;
    switch (addr & 0xF) {
    case 0x2: s->ch_addr[n] = static_cast<u16>((s->ch_addr[n] & 0xFF00) | v); break;
    case 0x3: s->ch_addr[n] = static_cast<u16>((s->ch_addr[n] & 0x00FF) | (v << 8)); break;
    case 0x4: s->ch_bank[n] = v; break;
    case 0x5: s->ch_size[n] = static_cast<u16>((s->ch_size[n] & 0xFF00) | v); break;
    case 0x6: s->ch_size[n] = static_cast<u16>((s->ch_size[n] & 0x00FF) | (v << 8)); break;
    default: break;
    }
}

void sdd1_dma_arm(Sdd1State* s, u32 channel, u32 source, u16 size) {
    const u32 n = channel & 7;
    if (!((s->allow & s->arm) & (1u << n))) return;
    Sdd1Stream& st = s->streams[n];
    st.active = 1;
    st.started = 0;
    st.source = source & 0xFFFFFF;
    // count counts down as bytes go out, while length keeps the armed size for the decompressor.
    st.count = size != 0 ? size : SDD1_MAX_STREAM;
    st.length = st.count;
    st.pos = 0;
    debug_line(sdd1_stream_lines, "stream ch%u from $%06X, %u bytes\n", n, st.source, st.count);
}

bool sdd1_channel_armed(const Sdd1State* s, u32 channel) {
    const Sdd1Stream& st = s->streams[channel & 7];
    return st.active && st.count > 0;
}

u8 sdd1_dma_next_byte(Sdd1State* s, u32 channel) {
    const u32 n = channel & 7;
    Sdd1Stream& st = s->streams[n];
    if (!st.active || st.count == 0) return 0;
    if (!st.started) {
        if (st.buffer == nullptr) st.buffer = static_cast<u8*>(std::malloc(SDD1_MAX_STREAM));
        if (st.buffer == nullptr) {
            // Out of memory: the stream ends without data.
            sdd1_stream_stop(st);
            s->arm &= static_cast<u8>(~(1u << n));
            return 0;
        }
        sdd1_decompress(s, st.source, st.length, st.buffer);
        st.started = 1;
        st.pos = 0;
    }
    // The clamp keeps the index inside the 65,536-byte buffer even if pos runs past its end.
    const u8 v = st.buffer[st.pos < SDD1_MAX_STREAM ? st.pos : SDD1_MAX_STREAM - 1];
    ++st.pos;
    // Ending the stream also clears the channel's $4801 bit, so sdd1_dma_arm refuses it until the
    // game arms it again.
    if (--st.count == 0) {
        sdd1_stream_stop(st);
        s->arm &= static_cast<u8>(~(1u << n));
    }
    return v;
}

u8 sdd1_cpu_read(Sdd1State* s, u32 addr) {
    addr &= 0xFFFFFF;
    for (u32 n = 0; n < 8; ++n) {
        const Sdd1Stream& st = s->streams[n];
        // Only a read exactly at a stream's source address returns decompressed data, and each
        // such read advances that stream; the lowest-numbered matching channel wins.
        if (st.active && st.count > 0 && st.source == addr) return sdd1_dma_next_byte(s, n);
    }
    return sdd1_rom_byte(s, addr);
}

void sdd1_serialize(Sdd1State* s, SnapCursor* cur) {
    snap_u8(cur, s->allow);
    snap_u8(cur, s->arm);
    for (u8& p : s->page) snap_u8(cur, p);
    for (Sdd1Stream& st : s->streams) {
        u32 source_copy = st.source;
        snap_u8(cur, st.active);
        snap_u32(cur, st.source);
        snap_u32(cur, source_copy);
        snap_u32(cur, st.count);
        snap_u8(cur, st.started);
        // When saving or measuring, the fields are only walked and nothing changes.
        if (!cur->loading) continue;
        // Loaded values are brought back into range; a stream restarts from its source.
        st.active &= 1;
        st.source &= 0xFFFFFF;
        if (st.count > SDD1_MAX_STREAM) st.count = SDD1_MAX_STREAM;
        if (st.count == 0) st.active = 0;
        st.length = st.count;
        // Clearing started makes the next byte request decompress again from source, with pos back
        // at 0 while count keeps the remaining bytes.
        st.started = 0;
        st.pos = 0;
    }
    if (cur->loading) {
        // Loaded pages get the same $8F mask that a register write applies.
        for (u8& p : s->page) p &= 0x8F;
    }
}
