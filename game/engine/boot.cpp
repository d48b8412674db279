// The game's reset.
#include "game/engine/boot.h"

#include <cstring>

#include "game/engine/eng_regs.h"
#include "game/engine/frame.h"
#include "game/engine/snd.h"
#include "game/engine/sprite.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/flow/diary.h"

namespace {

// The registers written twice in a row: each gets its value from boot_ppu_value and then a second
// write of 0.
constexpr bool boot_writes_twice(u16 reg) {
    return reg == 0x2104 || (reg >= 0x210D && reg <= 0x2114) || (reg >= 0x211B && reg <= 0x2120) ||
           reg == 0x2122 || reg == 0x213B;
}

// The value of the first write to a register in $2100-$213F; every register not listed here gets
// 0.
constexpr u8 boot_ppu_value(u16 reg) {
    switch (reg) {
    case 0x2115: return 0x80;
    case 0x2130: return 0x30;
    case 0x2132: return 0xE0;
    default: return 0x00;
    }
}

// Walks the register list in order, handing each write to `add`.
template <typename Add>
constexpr void boot_reg_walk(Add add) {
    // Interrupts, DMA and HDMA are switched off before any other register is written.
    add(0x4200, 0);
    add(0x420B, 0);
    add(0x420C, 0);
    add(0x4201, 0xFF);
    // This loop writes $420B and $420C a second time, after $4201 has been set to $FF.
    for (u16 r = 0x4202; r <= 0x420C; ++r) add(r, 0);
    add(0x420D, 0x01);
    for (u16 r = 0x4210; r <= 0x421F; ++r) add(r, 0);
    for (u16 r = 0x2100; r <= 0x213F; ++r) {
        add(r, boot_ppu_value(r));
        if (boot_writes_twice(r)) add(r, 0);
    }
    for (u16 r = 0x2180; r <= 0x2183; ++r) add(r, 0);
}

// This makes a counting pass with the same walker, so the list size and the walk cannot drift
// apart.
constexpr size_t boot_reg_count() {
    size_t n = 0;
    boot_reg_walk([&](u16, u8) { ++n; });
    return n;
}
// The 117 writes are 3 + 1 + 11 + 1 + 16 writes for $4200-$421F, 64 + 17 for $2100-$213F with the
// write-twice registers, and 4 for the work-RAM port.
static_assert(boot_reg_count() == 117);

// Each entry's third byte stays 0.
constexpr std::array<BootRegWrite, 117> boot_reg_list() {
    std::array<BootRegWrite, 117> list{};
    size_t n = 0;
    boot_reg_walk([&](u16 reg, u8 value) { list[n++] = BootRegWrite{reg, value, 0}; });
    return list;
}

// Call sites of the reset's long calls.
constexpr u16 SITE_IPL = 0x8034, SITE_SETTING = 0x803B, SITE_BANKS = 0x803F, SITE_TABLE = 0x8043;
constexpr u16 SITE_DISPLAY_OFF = 0x8047, SITE_VRAM = 0x804B, SITE_OAM = 0x804F, SITE_CGRAM = 0x8053;
constexpr u16 SITE_SPR_TILES = 0x8057, SITE_SPR_RECORDS = 0x805B, SITE_DIARY = 0x805F;

}  // namespace

const std::array<BootRegWrite, 117> BOOT_REG_INIT = boot_reg_list();

const std::array<u16, 8> BOOT_PAD_CLEAR = {0x0124, 0x0128, 0x0126, 0x012A,
                                           0x0130, 0x0134, 0x0132, 0x0136};

void boot_reset(u8* wram, CpuRegs* cpu) {
    // This saves the caller's stack pointer and the three bytes above it, because the stack moves
    // to w_stack_top and the memset below wipes all of work RAM. Both are put back at the end.
    const u16 given_s = cpu->s;
    u8 above[3];
    for (u16 i = 0; i < 3; ++i) above[i] = wram[(given_s + 1 + i) & RC_STACK_MASK];
    // With the direct page at 0, the dp_wr16 stores below address work RAM from $0000.
    cpu->d = 0;
    cpu->s = static_cast<u16>(w_stack_top & 0xFFFF);
    cpu->flag_c = 0;

    // The registers are written through the data bank, as eng_io_write forms the address from
    // cpu->db.
    for (const BootRegWrite& w : BOOT_REG_INIT) eng_io_write(wram, cpu, w.reg, w.value);
    std::memset(wram, 0, MACH_WRAM_SIZE);
    for (u16 addr : BOOT_PAD_CLEAR) wram_wr16(wram, 0x7E0000u | addr, 0);
    // The 24-bit sound program address is stored as a low word and a high word at w_snd_source.
    dp_wr16(wram, cpu, w_snd_source, static_cast<u16>(SND_PROGRAM));
    dp_wr16(wram, cpu, w_snd_source + 2, static_cast<u16>(SND_PROGRAM >> 16));

    rc_call_long(wram, cpu, SITE_IPL, SND_BANK, snd_ipl_upload);
    // The accumulator is cleared before snd_command_send is called.
    cpu->a = 0;
    rc_call_long(wram, cpu, SITE_SETTING, SND_BANK, snd_command_send);
    rc_call_long(wram, cpu, SITE_BANKS, SND_BANK, snd_banks_upload);
    rc_call_long(wram, cpu, SITE_TABLE, SND_BANK, snd_table_upload);

    rc_call_long(wram, cpu, SITE_DISPLAY_OFF, VDMA_BANK, vdma_display_off);
    rc_call_long(wram, cpu, SITE_VRAM, VDMA_BANK, vdma_vram_clear);
    rc_call_long(wram, cpu, SITE_OAM, VDMA_BANK, vdma_oam_clear);
    rc_call_long(wram, cpu, SITE_CGRAM, VDMA_BANK, vdma_cgram_clear);

    rc_call_long(wram, cpu, SITE_SPR_TILES, SPR_BANK, spr_tiles_reset);
    rc_call_long(wram, cpu, SITE_SPR_RECORDS, SPR_BANK, spr_records_reset);

    rc_call_long(wram, cpu, SITE_DIARY, DIARY_BANK, diary_boot_check);

    // The screen is put in forced blank, then $4200 = $80, then $2100 = 0, which lifts the blank
    // at brightness 0 so the screen stays black.
    eng_io_write(wram, cpu, 0x2100, 0x80);
    eng_io_write(wram, cpu, 0x4200, 0x80);
    eng_io_write(wram, cpu, 0x2100, 0x00);
    frame_next_address = FRAME_TITLE_ADDRESS;

    // The saved bytes and stack pointer return after the memset and calls have overwritten them.
    for (u16 i = 0; i < 3; ++i) wram[(given_s + 1 + i) & RC_STACK_MASK] = above[i];
    cpu->s = given_s;
}
