// The NMI entry, the IRQ handler and the frame waits and fades.
#include "game/engine/nmi.h"

#include "base/hooks.h"
#include "game/engine/eng_regs.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"

namespace {

constexpr u16 NMI_HANDLER_RETURN = 0x8690;  // return address of the handler's call of the V-blank work
constexpr u16 WAIT_FRAME_PC = 0x8654;       // where nmi_wait_frame waits
constexpr u16 WAIT_FRAMES_PC = 0x866C;      // where nmi_wait_frames waits
constexpr u16 SITE_FADE_BRIGHTNESS = 0x86B9;

// Interrupt frame: pb, then the interrupted address high and low byte, then the status byte.
void nmi_push_frame(u8* wram, CpuRegs* cpu, u16 pc, u8 status) {
    rc_push8(wram, cpu, cpu->pb);
    rc_push16(wram, cpu, pc);
    rc_push8(wram, cpu, status);
}

// The console's return from interrupt after the handler has pulled its registers: the status byte,
// the interrupted address (not needed here) and pb.
u8 nmi_pull_frame(u8* wram, CpuRegs* cpu) {
    const u8 status = rc_pull8(wram, cpu);
    eng_apply_pulled_status(cpu, status);
    cpu->s = static_cast<u16>(cpu->s + 2);
    cpu->pb = rc_pull8(wram, cpu);
    return status;
}

// The body of the NMI handler: registers saved, NMI and auto-read enabled, the V-blank work run as
// a short call, registers restored. The handler runs with its own program bank (0) as data bank.
void nmi_handler_body(u8* wram, CpuRegs* cpu) {
    rc_push16(wram, cpu, cpu->a);
    rc_push16(wram, cpu, cpu->x);
    rc_push16(wram, cpu, cpu->y);
    rc_push16(wram, cpu, cpu->d);
    rc_push8(wram, cpu, cpu->db);
    cpu->db = 0;
    eng_set_a(cpu, 0x00A1);
    eng_io_write(wram, cpu, 0x4200, 0xA1);
    cpu->flag_n = 1;
    cpu->p = static_cast<u8>((cpu->p & 0x41) | 0xA0);
    rc_push16(wram, cpu, NMI_HANDLER_RETURN);
    nmi_vblank(wram, cpu);
    cpu->s = static_cast<u16>(cpu->s + 2);
    cpu->db = rc_pull8(wram, cpu);
    cpu->d = rc_pull16(wram, cpu);
    cpu->y = rc_pull16(wram, cpu);
    cpu->x = rc_pull16(wram, cpu);
    cpu->a = rc_pull16(wram, cpu);
}

// One wait: $4200 = $A1, the flag cleared, then the NMI entry.
void nmi_wait_once(u8* wram, CpuRegs* cpu, u16 pc, u8 status) {
    eng_io_write(wram, cpu, 0x4200, 0xA1);
    dp_wr8(wram, cpu, w_vblank_flag, 0);
    nmi_enter(wram, cpu, pc, status);
}

}  // namespace

void nmi_enter(u8* wram, CpuRegs* cpu, u16 pc, u8 status) {
    const u8 entry_p = cpu->p;
    if (host_frame_hook_ptr != nullptr) host_frame_hook_ptr(wram);
    nmi_push_frame(wram, cpu, pc, status);
    cpu->pb = 0;
    cpu->p = static_cast<u8>((status & 0xF3) | CPU_P_I);
    nmi_handler_body(wram, cpu);
    nmi_pull_frame(wram, cpu);
    cpu->p = entry_p;
}

void nmi_vector(u8* wram, CpuRegs* cpu) {
    nmi_handler_body(wram, cpu);
    cpu->p = nmi_pull_frame(wram, cpu);
}

void nmi_irq(u8* wram, CpuRegs* cpu) {
    rc_push8(wram, cpu, cpu->db);
    rc_push16(wram, cpu, cpu->a);
    rc_push16(wram, cpu, cpu->x);
    rc_push16(wram, cpu, cpu->y);
    eng_set_a8(cpu, eng_io_read(wram, cpu, 0x4211));
    cpu->y = rc_pull16(wram, cpu);
    cpu->x = rc_pull16(wram, cpu);
    cpu->a = rc_pull16(wram, cpu);
    cpu->db = rc_pull8(wram, cpu);
    cpu->p = nmi_pull_frame(wram, cpu);
}

void nmi_wait_frame(u8* wram, CpuRegs* cpu) {
    const u8 entry_p = cpu->p;
    rc_push8(wram, cpu, cpu->p);
    rc_push16(wram, cpu, cpu->a);
    nmi_wait_once(wram, cpu, WAIT_FRAME_PC, static_cast<u8>((cpu->p & 0x59) | 0xA0));
    cpu->a = rc_pull16(wram, cpu);
    eng_apply_pulled_status(cpu, rc_pull8(wram, cpu));
    cpu->p = entry_p;
}

void nmi_wait_frames(u8* wram, CpuRegs* cpu) {
    const u8 entry_p = cpu->p;
    rc_push8(wram, cpu, cpu->p);
    do {
        rc_push16(wram, cpu, cpu->a);
        nmi_wait_once(wram, cpu, WAIT_FRAMES_PC, static_cast<u8>((cpu->p & 0x59) | 0xA0));
        cpu->a = static_cast<u16>(rc_pull16(wram, cpu) - 1);
    } while (cpu->a != 0);
    eng_apply_pulled_status(cpu, rc_pull8(wram, cpu));
    cpu->p = entry_p;
}

void nmi_fade(u8* wram, CpuRegs* cpu, bool fade_in) {
    eng_index8(cpu);
    const u8 from = dp_rd8(wram, cpu, w_fade_from);
    if (from != 0xFF) dp_wr8(wram, cpu, w_fade_level, from);
    dp_wr8(wram, cpu, w_fade_wait, dp_rd8(wram, cpu, w_fade_frames));
    for (;;) {
        const u8 level = dp_rd8(wram, cpu, w_fade_level);
        eng_set_a8(cpu, level);
        rc_call_long(wram, cpu, SITE_FADE_BRIGHTNESS, VDMA_BANK, vdma_brightness_set);
        if (level == dp_rd8(wram, cpu, w_fade_to)) break;
        dp_wr8(wram, cpu, w_fade_level, static_cast<u8>(fade_in ? level + 1 : level - 1));
        u8 wait;
        do {
            nmi_wait_frame(wram, cpu);
            wait = static_cast<u8>(dp_rd8(wram, cpu, w_fade_wait) - 1);
            dp_wr8(wram, cpu, w_fade_wait, wait);
        } while (wait != 0);
        dp_wr8(wram, cpu, w_fade_wait, dp_rd8(wram, cpu, w_fade_frames));
    }
    const u16 lit = wram_elem(w_event_flags) & 0xFFFF;
    if (fade_in)
        rc_word7f_set_bits(wram, cpu, static_cast<u16>(lit), 0x8000);
    else
        rc_word7f_clear_bits(wram, cpu, static_cast<u16>(lit), 0x8000);
}

void nmi_fade_in(u8* wram, CpuRegs* cpu) {
    nmi_fade(wram, cpu, true);
}

void nmi_fade_out(u8* wram, CpuRegs* cpu) {
    nmi_fade(wram, cpu, false);
}
