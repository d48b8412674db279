// The PPU set-up of a scene: picture-mode registers from the game's set-up table, each kept in a
// work-RAM shadow.
#include <array>

#include "game/engine/eng_regs.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"

namespace {

constexpr u32 SHADOW_TILEMAP_ADDR = 0x7E19E2;  // 4 x u16: VRAM word address of BG1-BG4's tile map
constexpr u32 SHADOW_OBJ_ADDR = 0x7E19EA;      // u16: VRAM word address of the sprite tiles
constexpr u32 SHADOW_CLEARED = 0x7E19C0;       // 16 bytes cleared by every set-up
constexpr u32 SHADOW_M7SEL = 0x7E19D0;
constexpr u32 SHADOW_COLDATA = 0x7E19E0;

constexpr VdmaModeRecord OBSEL_RECORD = {0x8B44, 0x19B7, 0x01};
constexpr VdmaModeRecord BGMODE_RECORD = {0x8B4F, 0x19B8, 0x05};
constexpr std::array<VdmaModeRecord, 4> SCREEN_BASE_RECORDS = {{
    {0x8B5A, 0x19BA, 0x07}, {0x8B65, 0x19BB, 0x08}, {0x8B70, 0x19BC, 0x09}, {0x8B7B, 0x19BD, 0x0A},
}};
constexpr std::array<VdmaModeRecord, 2> NAME_BASE_RECORDS = {{
    {0x8B86, 0x19BE, 0x0B}, {0x8B91, 0x19BF, 0x0C},
}};
// Windows, window logic, layer enables and colour math, in the order the set-up writes them.
constexpr std::array<VdmaModeRecord, 15> WINDOW_RECORDS = {{
    {0x8BE9, 0x19D1, 0x23}, {0x8BF4, 0x19D2, 0x24}, {0x8BFF, 0x19D3, 0x25}, {0x8C36, 0x19D8, 0x2A},
    {0x8C41, 0x19D9, 0x2B}, {0x8C0A, 0x19D4, 0x26}, {0x8C15, 0x19D5, 0x27}, {0x8C20, 0x19D6, 0x28},
    {0x8C2B, 0x19D7, 0x29}, {0x8B9C, 0x19DA, 0x2C}, {0x8BA7, 0x19DB, 0x2D}, {0x8BB2, 0x19DC, 0x2E},
    {0x8BBD, 0x19DD, 0x2F}, {0x8BC8, 0x19DE, 0x30}, {0x8BD3, 0x19DF, 0x31},
}};
constexpr VdmaModeRecord SETINI_RECORD = {0x8BDE, 0x19E1, 0x33};

}  // namespace

void vdma_regs_write(u8* wram, CpuRegs* cpu, const VdmaModeRecord& record) {
    const u16 s = cpu->x;
    // The record's column plus the set-up number picks one byte in bank $80, and the columns lie
    // 11 bytes apart. For example, BGMODE's column $8B4F with set-up 3 reads $80:8B52.
    const u8 v = rc_read8(wram, (static_cast<u32>(VDMA_BANK) << 16) | static_cast<u16>(record.column + s));
    wram_wr8(wram, 0x7E0000 | record.shadow, v);
    eng_io_write(wram, cpu, static_cast<u16>(0x2100 + (record.reg & 0xFF)), v);
    eng_set_a8(cpu, v);
}

void vdma_ppu_mode_setup(u8* wram, CpuRegs* cpu) {
    const u8 saved_p = cpu->p;
    const u8 s = static_cast<u8>(cpu->a);
    // x carries the set-up number into every vdma_regs_write that follows.
    wram_wr8(wram, w_ppu_setup, s);
    cpu->x = s;

    vdma_regs_write(wram, cpu, OBSEL_RECORD);
    // OBSEL bits 0-2 give the sprite-tile base in $2000-word steps; for example, OBSEL 3 gives
    // $6000.
    wram_wr16(wram, SHADOW_OBJ_ADDR, static_cast<u16>((cpu->a & 7) << 13));
    vdma_regs_write(wram, cpu, BGMODE_RECORD);
    for (u32 k = 0; k < 4; ++k) wram_wr8(wram, SHADOW_TILEMAP_ADDR + 2 * k, 0);
    for (u32 k = 0; k < SCREEN_BASE_RECORDS.size(); ++k) {
        vdma_regs_write(wram, cpu, SCREEN_BASE_RECORDS[k]);
        // BGnSC bits 2-7 give the tile-map base in $400-word steps, so value & $FC is the
        // address's high byte. For example, $58 gives $5800, and the low bytes were zeroed
        // beforehand.
        wram_wr8(wram, SHADOW_TILEMAP_ADDR + 2 * k + 1, static_cast<u8>(cpu->a & 0xFC));
    }
    for (const VdmaModeRecord& r : NAME_BASE_RECORDS) vdma_regs_write(wram, cpu, r);
    // This clears the shadows at $7E:19C0-$19CF.
    for (u32 k = 0; k < 16; ++k) wram_wr8(wram, SHADOW_CLEARED + k, 0);
    // The offsets are cleared only while the shadow shows forced blank. Each of these registers
    // takes two writes, the low byte and then the high byte.
    if (dp_rd8(wram, cpu, w_inidisp) & 0x80) {
        for (u16 reg = 0x210D; reg <= 0x2114; ++reg) {
            eng_io_write(wram, cpu, reg, 0);
            eng_io_write(wram, cpu, reg, 0);
        }
    }
    wram_wr8(wram, SHADOW_M7SEL, 0);
    eng_io_write(wram, cpu, 0x211A, 0);
    for (const VdmaModeRecord& r : WINDOW_RECORDS) vdma_regs_write(wram, cpu, r);
    // COLDATA $E0 selects all three colour planes at intensity 0, which makes the fixed colour
    // black.
    wram_wr8(wram, SHADOW_COLDATA, 0xE0);
    eng_io_write(wram, cpu, 0x2132, 0xE0);
    vdma_regs_write(wram, cpu, SETINI_RECORD);
    cpu->p = saved_p;
}
