#include "tests/support/scene.h"

#include "machine/bus.h"
#include "machine/machine.h"
#include "machine/rc.h"
#include "sound/apu.h"
#include "sound/dsp.h"

namespace {

u32 scene_next(u32& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

void scene_w(u32 addr, u8 v) {
    rc_write8(mach_current->wram, addr, v);
}

// DMA channel 0 from work RAM $7F:0000 to B register `breg` in `mode`, `size` bytes (0 = 65,536).
void scene_dma(u8 mode, u8 breg, u16 size) {
    scene_w(0x4300, mode);
    scene_w(0x4301, breg);
    scene_w(0x4302, 0x00);
    scene_w(0x4303, 0x00);
    scene_w(0x4304, 0x7F);
    scene_w(0x4305, static_cast<u8>(size));
    scene_w(0x4306, static_cast<u8>(size >> 8));
    scene_w(0x420B, 0x01);
}

}  // namespace

void scene_busy_mode1(Machine* m, u32 seed) {
    u8* wram = m->wram;
    u32 s = seed != 0 ? seed : 1;

    // VRAM: maps of BG1, BG2 and BG3 at words $0000, $0400 and $0800 (32 x 32 each), then tiles.
    for (u32 i = 0; i < 0x10000; ++i) wram[0x10000 + i] = static_cast<u8>(scene_next(s));
    for (u32 i = 0; i < 0x1800; i += 2) {
        // Map entries: any tile of the first 512, any palette, priority and flips.
        wram[0x10000 + i + 1] &= 0xFD;
    }
    scene_w(0x2115, 0x80);
    scene_w(0x2116, 0x00);
    scene_w(0x2117, 0x00);
    scene_dma(0x01, 0x18, 0);

    // CGRAM: 256 colours.
    for (u32 i = 0; i < 512; ++i) wram[0x10000 + i] = static_cast<u8>(scene_next(s) & (i & 1 ? 0x7F : 0xFF));
    scene_w(0x2121, 0x00);
    scene_dma(0x00, 0x22, 512);

    // OAM: 64 sprites on screen (8x8 and 16x16), the rest parked below the picture.
    for (u32 n = 0; n < 128; ++n) {
        u8* o = &wram[0x10000 + n * 4];
        o[0] = static_cast<u8>(scene_next(s));
        o[1] = n < 64 ? static_cast<u8>(scene_next(s) % 216) : 0xF0;
        o[2] = static_cast<u8>(scene_next(s));
        o[3] = static_cast<u8>(scene_next(s) & 0xFF);
    }
    for (u32 i = 0; i < 32; ++i) wram[0x10000 + 512 + i] = static_cast<u8>(scene_next(s) & 0xAA);
    scene_w(0x2102, 0x00);
    scene_w(0x2103, 0x00);
    scene_dma(0x00, 0x04, 544);

    const u8 regs[][2] = {
        {0x00, 0x0F},                             // full brightness
        {0x01, 0x03},                             // sprites 8x8/16x16, tiles at word $6000
        {0x05, 0x09},                             // mode 1, BG3 in front
        {0x07, 0x00}, {0x08, 0x04}, {0x09, 0x08}, // maps
        {0x0B, 0x22}, {0x0C, 0x04},               // tiles: BG1/BG2 $2000, BG3 $4000
        {0x2C, 0x13}, {0x2D, 0x04},               // main: BG1, BG2, OBJ; sub: BG3
        {0x30, 0x02}, {0x31, 0x43},               // colour math: add the sub screen, halved
        {0x26, 0x40}, {0x27, 0xC0}, {0x23, 0x02}, // window 1 on BG1
    };
    for (const auto& r : regs) scene_w(0x2100 + r[0], r[1]);
    for (u32 reg = 0x0D; reg <= 0x14; ++reg) {
        scene_w(0x2100 + reg, static_cast<u8>(scene_next(s)));
        scene_w(0x2100 + reg, static_cast<u8>(scene_next(s) & 3));
    }

    // HDMA channel 6: BG2HOFS, two bytes every line (two entries of 112 repeated lines).
    u32 t = 0x3000;
    for (u32 e = 0; e < 2; ++e) {
        wram[t++] = 0x80 | 112;
        for (u32 l = 0; l < 112; ++l) {
            wram[t++] = static_cast<u8>(l + e * 112);
            wram[t++] = 0;
        }
    }
    wram[t] = 0;
    scene_w(0x4360, 0x02);
    scene_w(0x4361, 0x0F);
    scene_w(0x4362, 0x00);
    scene_w(0x4363, 0x30);
    scene_w(0x4364, 0x7E);
    // HDMA channel 7: COLDATA every line through an indirect table into a gradient.
    for (u32 l = 0; l < 224; ++l) wram[0x4000 + l] = static_cast<u8>(0x20 | ((l >> 3) & 0x1F));
    const u8 table[] = {0x80 | 112, 0x00, 0x40, 0x80 | 112, 0x70, 0x40, 0x00};
    for (u32 i = 0; i < sizeof table; ++i) wram[0x3400 + i] = table[i];
    scene_w(0x4370, 0x40);
    scene_w(0x4371, 0x32);
    scene_w(0x4372, 0x00);
    scene_w(0x4373, 0x34);
    scene_w(0x4374, 0x7E);
    scene_w(0x4377, 0x7E);
    scene_w(0x420C, 0xC0);
}

void scene_eight_voices(Machine* m) {
    ApuState* apu = m->apu;
    DspState* dsp = apu->dsp;
    // A looping one-block square wave at $1000, directory at $0200.
    const u8 square[9] = {0xC3, 0x77, 0x77, 0x77, 0x77, 0x99, 0x99, 0x99, 0x99};
    for (u32 i = 0; i < 9; ++i) apu->ram[0x1000 + i] = square[i];
    apu->ram[0x200] = 0x00;
    apu->ram[0x201] = 0x10;
    apu->ram[0x202] = 0x00;
    apu->ram[0x203] = 0x10;
    dsp_reg_write(dsp, DSP_DIR, 0x02);
    for (u32 x = 0; x < 8; ++x) {
        const u8 base = static_cast<u8>(x * 0x10);
        const u16 pitch = static_cast<u16>(0x0400 + x * 0x0180);
        dsp_reg_write(dsp, base + DSP_V_VOLL, static_cast<u8>(0x10 + x * 4));
        dsp_reg_write(dsp, base + DSP_V_VOLR, static_cast<u8>(0x30 - x * 4));
        dsp_reg_write(dsp, base + DSP_V_PITCHL, static_cast<u8>(pitch));
        dsp_reg_write(dsp, base + DSP_V_PITCHH, static_cast<u8>(pitch >> 8));
        dsp_reg_write(dsp, base + DSP_V_SRCN, 0);
        dsp_reg_write(dsp, base + DSP_V_ADSR1, 0x8F);  // ADSR: fast attack
        dsp_reg_write(dsp, base + DSP_V_ADSR2, 0xE8);
    }
    dsp_reg_write(dsp, DSP_FLG, 0x20);
    dsp_reg_write(dsp, DSP_MVOLL, 0x7F);
    dsp_reg_write(dsp, DSP_MVOLR, 0x7F);
    dsp_reg_write(dsp, DSP_KON, 0xFF);
}
