// The palette buffers: loading palettes by number and the single-colour writers.
#include "game/engine/palette.h"

#include "machine/rc.h"

namespace {

constexpr u32 PAL_BUFFER_MASK = 0x1FF;  // offsets stay inside a 512-byte buffer

void pal_buffer_wr16(u8* wram, u32 buffer, u32 offset, u16 colour) {
    wram_wr16(wram, buffer + (offset & PAL_BUFFER_MASK), colour);
}

// 256 bytes from the pointer in DP $72-$74 to each buffer + x.
void pal_copy_half(u8* wram, CpuRegs* cpu, u32 first, u32 second) {
    // Takes 256 bytes, 128 colours; x = 0 fills the background half and x = 256 the sprite half,
    // and other x values wrap inside the 512 bytes.
    const u32 src = dp_rd24(wram, cpu, w_src_ptr);
    const u32 x = cpu->x;
    for (u32 i = 0; i < 256; ++i) {
        const u8 v = rc_read8(wram, (src + i) & 0xFFFFFF);
        wram_wr8(wram, first + ((x + i) & PAL_BUFFER_MASK), v);
        // A second of 0 means one buffer only.
        if (second != 0) wram_wr8(wram, second + ((x + i) & PAL_BUFFER_MASK), v);
    }
}

// The common part of the two colour writers: the scratch cells and the byte offset.
u32 pal_colour_offset(u8* wram, CpuRegs* cpu) {
    const u16 index2 = static_cast<u16>(2 * cpu->x);
    // Leaves a, y and 2x in the scratch words, which the fade also uses for its components.
    dp_wr16(wram, cpu, w_scratch + 4, cpu->a);  // DP $82
    dp_wr16(wram, cpu, w_scratch + 0, cpu->y);  // DP $7E
    dp_wr16(wram, cpu, w_scratch + 2, index2);  // DP $80
    // Example: palette 15, colour 10 gives 480 + 20 = 500.
    return (32u * cpu->y + index2) & PAL_BUFFER_MASK;
}

}  // namespace

void pal_load(u8* wram, CpuRegs* cpu, u8 dp) {
    // Three bytes per palette number, low byte of a only; the 24-bit pointer lands in dp, dp + 1
    // and dp + 2.
    const u32 entry = PAL_POINTER_TABLE + 3u * (cpu->a & 0xFF);
    for (u32 i = 0; i < 3; ++i) dp_wr8(wram, cpu, dp + i, rc_read8(wram, entry + i));
}

void pal_current_copy_load(u8* wram, CpuRegs* cpu) {
    pal_copy_half(wram, cpu, w_palette_buffer, w_palette_work);
}

void pal_night_copy_load(u8* wram, CpuRegs* cpu) {
    pal_copy_half(wram, cpu, w_palette_night, 0);
}

void pal_load_scene(u8* wram, CpuRegs* cpu) {
    pal_load(wram, cpu, static_cast<u8>(w_src_ptr));
    cpu->x = 0;
    pal_current_copy_load(wram, cpu);
}

void pal_load_scene_obj(u8* wram, CpuRegs* cpu) {
    pal_load(wram, cpu, static_cast<u8>(w_src_ptr));
    cpu->x = 256;
    pal_current_copy_load(wram, cpu);
}

void pal_colour_write(u8* wram, CpuRegs* cpu) {
    const u32 offset = pal_colour_offset(wram, cpu);
    const bool night = dp_rd8(wram, cpu, PAL_FLAG) != 0;
    pal_buffer_wr16(wram, night ? w_palette_night : w_palette_buffer, offset, cpu->a);
}

void pal_patch_colour_write(u8* wram, CpuRegs* cpu) {
    const u32 offset = pal_colour_offset(wram, cpu);
    if (dp_rd8(wram, cpu, PAL_FLAG) != 0) {
        // At night only the night copy changes; by day both the screen buffer and the working copy
        // the fade steps from get the colour, so a fade does not undo it.
        pal_buffer_wr16(wram, w_palette_night, offset, cpu->a);
        return;
    }
    pal_buffer_wr16(wram, w_palette_buffer, offset, cpu->a);
    pal_buffer_wr16(wram, w_palette_work, offset, cpu->a);
}

void pal_patch3_load(u8* wram, CpuRegs* cpu, u32 table, u16 offset, u16 first, u16 row) {
    for (u16 i = 0; i < 3; ++i) {
        // Three consecutive colour words from table + offset become colours first to first + 2 of
        // palette row, each through the day or night choice above.
        cpu->a = rc_read16(wram, (table + offset + 2u * i) & 0xFFFFFF);
        cpu->x = static_cast<u16>(first + i);
        cpu->y = row;
        pal_patch_colour_write(wram, cpu);
    }
}
