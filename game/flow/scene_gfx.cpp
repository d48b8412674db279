// Fixed graphics sent at once, outside V-blank: the field maps' shared graphics and the tile block of
// an empty diary panel.
#include "game/engine/eng_regs.h"
#include "game/engine/lz.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/flow/scene.h"

namespace {

// Each SITE_ value is the call-site address handed to rc_call_short or rc_call_long.
// scene_send_now queues at its site and starts the channel at site + 3.
constexpr u16 SITE_GFX_UNPACK = 0xA07C, SITE_GFX_SEND = 0xA09B, SITE_RAW_SEND = 0xA0BA;
constexpr u16 SITE_PANEL_SEND = 0xA11F;
// One 32 x 32 screen of the tile map is $400 words, so a panel's second copy lands one screen
// further on.
constexpr u16 SCREEN_WORDS = 0x400;

}  // namespace

// The unpack is capped at SCENE_IMAGE_BYTES, the 32 KB of w_bg_map_image.
void scene_unpack(u8* wram, CpuRegs* cpu) {
    lz_decompress_within(wram, cpu, SCENE_IMAGE_BYTES);
}

void scene_send_now(u8* wram, CpuRegs* cpu, u32 source, u16 vram, u16 count, u16 site) {
    dp_wr8(wram, cpu, w_dmaq_channel, 0);
    dp_wr8(wram, cpu, w_dmaq_bbus, VDMA_BBUS_VRAM);
    dp_wr24(wram, cpu, w_src_ptr, source);
    // A carries the VMAIN value, X the VRAM word address and Y the byte count into vdma_queue.
    eng_set_a8(cpu, 0x80);
    cpu->x = vram;
    cpu->y = count;
    rc_call_short(wram, cpu, site, vdma_queue);
    rc_call_short(wram, cpu, static_cast<u16>(site + 3), vdma_channel_run);
}

// Only the first 1 KB of the unpacked image is sent. The 4 KB raw block goes straight from the ROM
// without touching w_bg_map_image.
void scene_gfx_load(u8* wram, CpuRegs* cpu) {
    dp_wr24(wram, cpu, w_src_ptr, SCENE_FIELD_GFX);
    dp_wr24(wram, cpu, w_dst_ptr, w_bg_map_image);
    rc_call_long(wram, cpu, SITE_GFX_UNPACK, LZ_BANK, scene_unpack);
    scene_send_now(wram, cpu, w_bg_map_image, SCENE_FIELD_GFX_VRAM, SCENE_FIELD_GFX_BYTES, SITE_GFX_SEND);
    scene_send_now(wram, cpu, SCENE_FIELD_GFX_RAW, SCENE_FIELD_GFX_RAW_VRAM, SCENE_FIELD_GFX_RAW_BYTES,
                   SITE_RAW_SEND);
}

void scene_gfx_set_load(u8* wram, CpuRegs* cpu) {
    const u8 panel = static_cast<u8>(cpu->a);
    const u16 base = rc_read16(wram, SCENE_PANEL_VRAM + 2u * panel);
    // Example: with Y not 0, the rows come from SCENE_PANEL_ROWS + 108, + 144 and + 180. They go
    // to base, base + 32 and base + 64, then to the same three places plus $400.
    const u16 offset = cpu->y != 0 ? SCENE_PANEL_SET_BYTES : 0;
    for (u16 screen = 0; screen < 2; ++screen) {
        for (u16 r = 0; r < 3; ++r) {
            const u32 source = SCENE_PANEL_ROWS + offset + SCENE_PANEL_ROW_BYTES * r;
            const u16 vram = static_cast<u16>(base + SCREEN_WORDS * screen + 32 * r);
            scene_send_now(wram, cpu, source, vram, SCENE_PANEL_ROW_BYTES, SITE_PANEL_SEND);
        }
    }
}
