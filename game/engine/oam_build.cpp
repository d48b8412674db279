// The OAM builder: the live sprite records in depth order around the player become the 128 hardware
// sprites of the OAM buffer, which is sent to OAM at the next V-blank.
#include "base/hooks.h"
#include "game/engine/eng_regs.h"
#include "game/engine/spr_access.h"

namespace {

constexpr u16 SITE_BUILD_CLEAR = 0x8F03, SITE_BUILD_ORDER = 0x8F06;
constexpr u32 PIECE_SIZE = 5;
constexpr u16 OAM_BYTES = 4 * SPR_OAM_ENTRIES;
constexpr u16 OAM_IMAGE_BYTES = OAM_BYTES + 32;
constexpr u16 FLAG_MIRROR_X = 0x0040, FLAG_MIRROR_Y = 0x0080;
constexpr u8 OAM_DMA_CHANNEL = 4;

// The y field of the record at `off`.
u16 spr_rec_y(const u8* wram, u16 off) {
    return spr_rec16(wram, off, offsetof(SpriteRecord, y));
}

// A piece's hardware attribute byte: vertical and horizontal flip to bits 7 and 6, palette to bits
// 1-3, priority 2, then the record's flag byte toggles any of them.
u8 spr_piece_attr(u8 attr, u16 flags) {
    const u8 own = static_cast<u8>(((attr & 0x10) << 3) | ((attr & 0x20) << 1) | ((attr & 7) << 1) | 0x20);
    return static_cast<u8>(own ^ (flags & 0xFF));
}

// Puts the record's pieces from the last to the first into the OAM buffer from byte `o` on; false
// once the 128 entries are used up.
bool spr_oam_record(u8* wram, CpuRegs* cpu, u16 off, u16& o) {
    const u16 anim = spr_rec16(wram, off, offsetof(SpriteRecord, anim));
    spr_anim_bank_set(wram, cpu, anim);
    const u8 bank = spr_anim_bank(anim);
    const u16 frame = spr_rec16(wram, off, offsetof(SpriteRecord, frame));
    dp_wr16(wram, cpu, SPR_FRAME_PTR, frame);
    const u16 flags = spr_rec16(wram, off, offsetof(SpriteRecord, flags));
    const u16 x = spr_rec16(wram, off, offsetof(SpriteRecord, x));
    const u16 y = spr_rec_y(wram, off);
    dp_wr16(wram, cpu, w_spr_flags, flags);
    dp_wr16(wram, cpu, w_spr_x, x);
    dp_wr16(wram, cpu, w_spr_y, y);
    const u16 cam_x = dp_rd16(wram, cpu, w_camera_x);
    const u16 cam_y = dp_rd16(wram, cpu, w_camera_y);
    const u16 cull_left = static_cast<u16>(wsm_cull_left);
    const u16 cull_right = static_cast<u16>(wsm_cull_right);

    for (i32 k = spr_rec_pieces(wram, off) - 1; k >= 0; --k) {
        const u8 slot = spr_rec8(wram, off, offsetof(SpriteRecord, piece_slots) + k);
        if (slot == SPR_SLOT_PENDING) continue;  // its tile is not resident yet
        if (o == OAM_BYTES) return false;
        const u32 piece = 1 + PIECE_SIZE * k;
        cpu->a = static_cast<u16>(static_cast<i8>(spr_data8(wram, bank, frame, piece + 2)));
        spr_mirror_offset(wram, cpu, FLAG_MIRROR_X);
        const u16 sx = static_cast<u16>(cpu->a + x - cam_x);
        cpu->a = static_cast<u16>(static_cast<i8>(spr_data8(wram, bank, frame, piece + 3)));
        spr_mirror_offset(wram, cpu, FLAG_MIRROR_Y);
        const u16 sy = static_cast<u16>(cpu->a + y - cam_y);

        const u16 e = o / 4;
        const u32 high = w_oam_high_table + 2u * (e >> 3);
        u16 h = wram_rd16(wram, high);
        if (sx > 255) h |= rc_read16(wram, SPR_MASK_X8_TABLE + 2u * (e & 7));
        const bool in_x = sx < cull_right || sx >= cull_left;
        const bool in_y = static_cast<u16>(sy - 240) >= 0xFF00;  // -16 <= sy <= 239
        if (!(in_x && in_y)) continue;

        const u32 entry = w_oam_buffer + o;
        wram_wr8(wram, entry + 0, static_cast<u8>(sx));
        wram_wr8(wram, entry + 1, static_cast<u8>(sy));
        wram_wr16(wram, high, h);
        wram_wr8(wram, entry + 3, spr_piece_attr(spr_data8(wram, bank, frame, piece + 4), flags));
        wram_wr8(wram, entry + 2, spr_cell(wram, slot));
        o = static_cast<u16>(o + 4);
    }
    return true;
}

}  // namespace

void spr_oam_clear(u8* wram, CpuRegs*) {
    for (u32 e = 0; e < SPR_OAM_ENTRIES; ++e) wram_wr16(wram, w_oam_buffer + 4 * e, 0xF0F0);
    for (u32 b = 0; b < 32; ++b) wram_wr8(wram, w_oam_high_table + b, 0);
}

void spr_oam_clear_alt(u8* wram, CpuRegs* cpu) {
    spr_oam_clear(wram, cpu);
}

void spr_depth_order(u8* wram, CpuRegs* cpu) {
    const u16 player = wram_rd16(wram, w_action_sprite);
    const u16 player_y = spr_rec_y(wram, spr_offset_of(wram, player));
    const u16 count = spr_count_visited(wram, cpu);
    u16 front = 0;
    i32 back = count - 1;
    for (u16 i = 0; i < count; ++i) {
        if (i == player) continue;
        if (spr_rec_y(wram, spr_offset_of(wram, i)) < player_y)
            wram_wr8(wram, w_spr_depth_list + back--, static_cast<u8>(i));
        else
            wram_wr8(wram, w_spr_depth_list + front++, static_cast<u8>(i));
    }
    // With no player record among the visited ones its number lands after the list's used part,
    // which nothing reads; a full list has no place for it.
    if (front < SPR_RECORD_COUNT) wram_wr8(wram, w_spr_depth_list + front, static_cast<u8>(player));
}

void spr_record_offset_from_list(u8* wram, CpuRegs* cpu, u16 position) {
    const u8 record = wram_rd8(wram, w_spr_depth_list + position % SPR_RECORD_COUNT);
    const u16 off = spr_offset_of(wram, record);
    dp_wr16(wram, cpu, w_spr_offset, off);
    cpu->a = off;
}

void spr_mirror_offset(u8* wram, CpuRegs* cpu, u16 mask) {
    if (dp_rd16(wram, cpu, w_spr_flags) & mask) cpu->a = static_cast<u16>(-cpu->a - 16);
}

void spr_mirror_x(u8* wram, CpuRegs* cpu) {
    spr_mirror_offset(wram, cpu, FLAG_MIRROR_X);
}

void spr_mirror_y(u8* wram, CpuRegs* cpu) {
    spr_mirror_offset(wram, cpu, FLAG_MIRROR_Y);
}

void spr_oam_build(u8* wram, CpuRegs* cpu) {
    rc_call_short(wram, cpu, SITE_BUILD_CLEAR, spr_oam_clear);
    rc_call_short(wram, cpu, SITE_BUILD_ORDER, spr_depth_order);
    const u16 count = spr_count_visited(wram, cpu);
    u16 o = 0;
    for (u16 j = 0; j < count; ++j) {
        spr_record_offset_from_list(wram, cpu, j);
        const u16 off = dp_rd16(wram, cpu, w_spr_offset);
        if (spr_rec16(wram, off, offsetof(SpriteRecord, in_use)) == 0) continue;
        if (!spr_oam_record(wram, cpu, off, o)) break;  // more than 128 pieces: the rest are left out
    }

    // The whole image, high table included, goes to OAM from address 0 at the next V-blank.
    const u16 base = 0x4300 + 16 * OAM_DMA_CHANNEL;
    eng_io_write(wram, cpu, 0x2102, 0);
    eng_io_write(wram, cpu, 0x2103, 0);
    eng_io_write(wram, cpu, base + 0, 0x00);
    eng_io_write(wram, cpu, base + 1, 0x04);
    eng_io_write16(wram, cpu, base + 2, static_cast<u16>(w_oam_buffer));
    eng_io_write(wram, cpu, base + 4, static_cast<u8>(w_oam_buffer >> 16));
    eng_io_write16(wram, cpu, base + 5, OAM_IMAGE_BYTES);
    dp_wr8(wram, cpu, w_vblank_dma_mask,
           static_cast<u8>(dp_rd8(wram, cpu, w_vblank_dma_mask) | (1u << OAM_DMA_CHANNEL)));
}
