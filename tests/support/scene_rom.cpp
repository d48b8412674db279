/*
 * Packs data into the LZ stream format and builds packable test patterns. It also lays scene
 * records, row tables, shared graphics and panel rows into a RomBuilder. srom_pack keeps a Ring
 * that mirrors the bytes the unpacker will have written, and treats untouched ring bytes as zero.
 * Blocks placed with srom_put get addresses that srom_scene writes into a record, and
 * MAP_PARAMS_TABLE points at that record.
 */
#include "tests/support/scene_rom.h"

#include <algorithm>
#include <array>

#include "game/flow/scene.h"
#include "game/world/map_params.h"

namespace {

constexpr u16 RING_SIZE = 2048, RING_START = 0x07DE;
// A reference stores length - 3 in 5 bits, so lengths run from 3 to 34.
constexpr u32 MIN_MATCH = 3, MAX_MATCH = 34;

// The packer's picture of the unpacker's ring while it writes data[i...].
struct Ring {
    std::array<u8, RING_SIZE> bytes{};
    u16 write = RING_START;
};

// The length of the run the unpacker would copy from ring position `pos` for data[i...], at most
// `limit`: a reference may read bytes it writes itself.
u32 match_length(const Ring& ring, std::span<const u8> data, u32 i, u16 pos, u32 limit) {
    u32 k = 0;
    for (; k < limit; ++k) {
        const u16 at = static_cast<u16>((pos + k) % RING_SIZE);
        // behind is how far `at` lies past the write position. When it is less than k, that byte
        // is one this same reference has already produced, so it comes from data. Example: pos =
        // write - 1 reads data[i] at k = 1, which repeats one byte as a run.
        const u16 behind = static_cast<u16>((at - ring.write + RING_SIZE) % RING_SIZE);
        const u8 b = behind < k ? data[i + behind] : ring.bytes[at];
        if (b != data[i + k]) break;
    }
    return k;
}

}  // namespace

std::vector<u8> srom_pack(std::span<const u8> data) {
    const u32 n = static_cast<u32>(data.size());
    // Header: the output length low byte first, then two zero bytes.
    std::vector<u8> out = {static_cast<u8>(n), static_cast<u8>(n >> 8), 0, 0};
    Ring ring;
    u32 i = 0;
    while (i < n) {
        const size_t flag_at = out.size();
        // Placeholder flag byte for the next up to 8 items: bit `item` set means a literal, clear
        // means a reference.
        out.push_back(0);
        for (u32 item = 0; item < 8 && i < n; ++item) {
            const u32 limit = std::min(MAX_MATCH, n - i);
            u32 best = 0;
            u16 best_pos = 0;
            // Searches every ring position and stops early once a match reaches `limit`. Because
            // the test is strictly greater, the lowest position wins a tie.
            for (u16 pos = 0; pos < RING_SIZE && best < limit; ++pos) {
                const u32 len = match_length(ring, data, i, pos, limit);
                if (len > best) {
                    best = len;
                    best_pos = pos;
                }
            }
            u32 len = 1;
            if (best >= MIN_MATCH) {
                len = best;
                out.push_back(static_cast<u8>(best_pos));
                // Second byte: position bits 8-10 in its top 3 bits and length - 3 in the low 5.
                // Example: position $5A3, length 10 gives $A3, $A7.
                out.push_back(static_cast<u8>(((best_pos >> 8) << 5) | (len - MIN_MATCH)));
            } else {
                out[flag_at] = static_cast<u8>(out[flag_at] | (1 << item));
                out.push_back(data[i]);
            }
            // Literals and references both advance the ring by the bytes they produce, keeping it
            // in step with the unpacker.
            for (u32 k = 0; k < len; ++k) {
                ring.bytes[ring.write] = data[i + k];
                ring.write = static_cast<u16>((ring.write + 1) % RING_SIZE);
            }
            i += len;
        }
    }
    return out;
}

std::vector<u8> srom_stream(u16 length, std::span<const u8> items) {
    // Bytes 2-3 are filled with $EE.
    std::vector<u8> out(4 + items.size(), 0xEE);
    out[0] = static_cast<u8>(length);
    out[1] = static_cast<u8>(length >> 8);
    std::copy(items.begin(), items.end(), out.begin() + 4);
    return out;
}

std::vector<u8> srom_pattern(u32 size, u32 seed) {
    std::vector<u8> out(size);
    u32 x = seed * 2654435761u + 12345;
    for (u32 i = 0; i + 1 < size; i += 2) {
        // A new word now and then, else the word two before or a run of the last one.
        if (i % 16 == 0) x = x * 1103515245u + 12345;
        // Within each 16-byte group x and (i / 16) % 5 stay fixed, so the group is 8 copies of one
        // 14-bit word.
        const u16 word = static_cast<u16>(((x >> 8) + (i / 16) % 5) & 0x3FFF);
        out[i] = static_cast<u8>(word);
        out[i + 1] = static_cast<u8>(word >> 8);
    }
    // An odd size ends with the seed's low byte.
    if (size % 2) out[size - 1] = static_cast<u8>(seed);
    return out;
}

u32 srom_put(RomBuilder& rom, u32& cursor, std::span<const u8> bytes) {
    if ((cursor & 0xFFFF) < 0x8000) cursor |= 0x8000;
    // Example: cursor $90:FF00 with $200 bytes moves to $91:8000.
    if ((cursor & 0xFFFF) + bytes.size() > 0x10000) cursor = ((cursor & 0xFF0000) + 0x10000) | 0x8000;
    const u32 at = cursor;
    romb_put_bytes(rom, at, bytes);
    cursor += static_cast<u32>(bytes.size());
    return at;
}

std::vector<u8> srom_field_gfx() {
    return srom_pattern(SCENE_FIELD_GFX_BYTES, 77);
}

std::vector<u8> srom_field_gfx_raw() {
    std::vector<u8> raw(SCENE_FIELD_GFX_RAW_BYTES);
    for (u32 i = 0; i < raw.size(); ++i) raw[i] = static_cast<u8>(i * 7 + (i >> 8));
    return raw;
}

u8 srom_panel_byte(u32 i) {
    return static_cast<u8>(0x30 + i);
}

void srom_default(RomBuilder& rom) {
    for (u32 c = 0; c < 5; ++c) {
        romb_put16(rom, SCENE_ROW_BYTES_TABLE + 2 * c, SROM_ROW_BYTES[c]);
        // Example: width class 1 gives 64 bytes a row and a span of 4096.
        romb_put16(rom, SCENE_ROW_SPAN_TABLE + 2 * c, static_cast<u16>(64 * SROM_ROW_BYTES[c]));
    }
    romb_put_bytes(rom, SCENE_FIELD_GFX, srom_pack(srom_field_gfx()));
    romb_put_bytes(rom, SCENE_FIELD_GFX_RAW, srom_field_gfx_raw());
    for (u32 p = 0; p < 2; ++p) romb_put16(rom, SCENE_PANEL_VRAM + 2 * p, SROM_PANEL_VRAM[p]);
    for (u32 i = 0; i < 2u * SCENE_PANEL_SET_BYTES; ++i) romb_put8(rom, SCENE_PANEL_ROWS + i, srom_panel_byte(i));
}

void srom_scene(RomBuilder& rom, u8 n, const SromScene& scene) {
    std::vector<u8> rec;
    auto put16 = [&rec](u16 v) {
        rec.push_back(static_cast<u8>(v));
        rec.push_back(static_cast<u8>(v >> 8));
    };
    // Scenes below SCENE_FIRST_SHORT get the setup byte, the state word and the four camera
    // limits; the others omit them.
    const bool full = n < SCENE_FIRST_SHORT;
    if (full) {
        rec.push_back(scene.setup);
        put16(scene.state);
    }
    rec.push_back(scene.width_class);
    rec.push_back(scene.class_b);
    rec.push_back(static_cast<u8>(scene.gfx.size()));
    rec.push_back(scene.map_count_override != 0xFF ? scene.map_count_override : static_cast<u8>(scene.maps.size()));
    if (full)
        for (u16 limit : scene.camera) put16(limit);
    // Graphics blocks come first, then tile-map blocks, 5 bytes each: a VRAM word, then the ROM
    // address as 24 bits, low byte first.
    for (const auto* blocks : {&scene.gfx, &scene.maps}) {
        for (const SromBlock& b : *blocks) {
            put16(b.vram);
            put16(static_cast<u16>(b.data));
            rec.push_back(static_cast<u8>(b.data >> 16));
        }
    }
    // The table keeps only the low 16 bits, so records must stay in SROM_RECORDS' bank. Example:
    // scene 3 goes at $80:E0C0.
    const u32 record = SROM_RECORDS + 64u * n;
    romb_put16(rom, MAP_PARAMS_TABLE + 2u * n, static_cast<u16>(record));
    romb_put_bytes(rom, record, rec);
}
