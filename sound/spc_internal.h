// Building blocks of the sound-CPU instructions: bus access, operand fetches, addressing modes,
// the stack and the flag rules of the ALU. Only the spc_*.cpp files include this.
#pragma once

#include <bit>
#include <cstring>

#include "sound/apu_internal.h"
#include "sound/spc.h"

// --- bus ---

// An audio-RAM address held in 32 bits, always below $10000: where an address can pass $FFFF it is
// wrapped where it is made (so that indexing with it needs no further widening).
using SpcAddr = u32;

// Plain RAM is read and written in place; the lines marked in `lines` (the unit's `slow_lines`: the
// register page $00F0-$00FF, reads of $FFC0-$FFFF, where the boot ROM may show, and what the DSP
// touches while it runs behind; or every line while a pass is watched) take the full path.
template <class C>
[[gnu::always_inline]] inline u8 spc_rd(C& c, SpcAddr address) {
    if (c.lines[address >> 4] & APU_LINE_SLOW_READ) [[unlikely]]
        return spc_read(c.apu, static_cast<u16>(address));
    return c.apu->ram[address];
}

template <class C>
[[gnu::always_inline]] inline void spc_wr(C& c, SpcAddr address, u8 value) {
    if (c.lines[address >> 4] & APU_LINE_SLOW_WRITE) [[unlikely]]
        spc_write(c.apu, static_cast<u16>(address), value);
    else
        c.apu->ram[address] = value;
}

// A store of a register or an immediate: the destination is read once before it is written.
template <class C>
[[gnu::always_inline]] inline void spc_st(C& c, SpcAddr address, u8 value) {
    spc_rd(c, address);
    spc_wr(c, address, value);
}

// Registers whose loop checks each instruction's bytes before it runs it (SpcRegs): their operand
// fetches read audio RAM in place.
template <class C>
concept SpcCodeChecked = C::code_checked;

template <class C>
[[gnu::always_inline]] inline u8 spc_op8(C& c) {
    if constexpr (SpcCodeChecked<C>) return c.apu->ram[c.pc++];
    else return spc_rd(c, c.pc++);
}

template <class C>
[[gnu::always_inline]] inline u16 spc_op16(C& c) {
    if constexpr (SpcCodeChecked<C> && std::endian::native == std::endian::little) {
        u16 v;
        std::memcpy(&v, c.apu->ram + c.pc, 2);
        c.pc += 2;
        return v;
    } else {
        const u8 lo = spc_op8(c);
        return static_cast<u16>(lo | (spc_op8(c) << 8));
    }
}

template <class C>
[[gnu::always_inline]] inline u16 spc_rd16(C& c, SpcAddr address) {
    const u8 lo = spc_rd(c, address);
    return static_cast<u16>(lo | (spc_rd(c, (address + 1) & 0xFFFF) << 8));
}

// --- addressing ---

// The direct page's first address: P x $100 (a run's registers keep it so, in `page`).
template <class C>
[[gnu::always_inline]] inline SpcAddr spc_page(const C& c) {
    if constexpr (requires { c.page; }) return c.page;
    else return static_cast<SpcAddr>(c.flag_p) << 8;
}
template <class C>
[[gnu::always_inline]] inline u8 spc_flag_p(const C& c) {
    if constexpr (requires { c.page; }) return static_cast<u8>(c.page >> 8);
    else return c.flag_p;
}
template <class C>
[[gnu::always_inline]] inline void spc_set_p(C& c, u8 p) {
    if constexpr (requires { c.page; }) c.page = static_cast<SpcAddr>(p) << 8;
    else c.flag_p = p;
}

template <class C>
[[gnu::always_inline]] inline SpcAddr spc_dp(const C& c, u8 offset) {
    return spc_page(c) | offset;
}
template <class C>
[[gnu::always_inline]] inline SpcAddr spc_adr_dp(C& c) {
    return spc_dp(c, spc_op8(c));
}
template <class C>
[[gnu::always_inline]] inline SpcAddr spc_adr_dpx(C& c) {
    return spc_dp(c, static_cast<u8>(spc_op8(c) + c.x));
}
template <class C>
[[gnu::always_inline]] inline SpcAddr spc_adr_dpy(C& c) {
    return spc_dp(c, static_cast<u8>(spc_op8(c) + c.y));
}
template <class C>
[[gnu::always_inline]] inline SpcAddr spc_adr_abs(C& c) {
    return spc_op16(c);
}
template <class C>
[[gnu::always_inline]] inline SpcAddr spc_adr_absx(C& c) {
    return (spc_op16(c) + c.x) & 0xFFFF;
}
template <class C>
[[gnu::always_inline]] inline SpcAddr spc_adr_absy(C& c) {
    return (spc_op16(c) + c.y) & 0xFFFF;
}
// (X) and (Y): the index register as a direct-page offset.
template <class C>
[[gnu::always_inline]] inline SpcAddr spc_adr_ix(const C& c) {
    return spc_dp(c, c.x);
}
template <class C>
[[gnu::always_inline]] inline SpcAddr spc_adr_iy(const C& c) {
    return spc_dp(c, c.y);
}
// A word in the direct page: the high byte comes from the next offset of the same page.
template <class C>
[[gnu::always_inline]] inline u16 spc_dp_word(C& c, u8 offset) {
    const u8 lo = spc_rd(c, spc_dp(c, offset));
    return static_cast<u16>(lo | (spc_rd(c, spc_dp(c, static_cast<u8>(offset + 1))) << 8));
}
// [dp+X]
template <class C>
[[gnu::always_inline]] inline SpcAddr spc_adr_idx_ind(C& c) {
    return spc_dp_word(c, static_cast<u8>(spc_op8(c) + c.x));
}
// [dp]+Y
template <class C>
[[gnu::always_inline]] inline SpcAddr spc_adr_ind_idx(C& c) {
    return (spc_dp_word(c, spc_op8(c)) + c.y) & 0xFFFF;
}

// --- stack (page 1 is always plain RAM, unless the DSP touches it while it runs behind) ---

template <class C>
[[gnu::always_inline]] inline void spc_push(C& c, u8 value) {
    const SpcAddr address = 0x100 | c.sp;
    if (c.lines[address >> 4] & APU_LINE_DSP_WRITE) [[unlikely]]
        apu_dsp_catch_up(c.apu, c.apu->clock);
    c.apu->ram[address] = value;
    --c.sp;
}
template <class C>
[[gnu::always_inline]] inline u8 spc_pop(C& c) {
    ++c.sp;
    const SpcAddr address = 0x100 | c.sp;
    if (c.lines[address >> 4] & APU_LINE_DSP_READ) [[unlikely]]
        apu_dsp_catch_up(c.apu, c.apu->clock);
    return c.apu->ram[address];
}
template <class C>
[[gnu::always_inline]] inline void spc_push16(C& c, u16 value) {
    spc_push(c, static_cast<u8>(value >> 8));
    spc_push(c, static_cast<u8>(value));
}
template <class C>
[[gnu::always_inline]] inline u16 spc_pop16(C& c) {
    const u8 lo = spc_pop(c);
    return static_cast<u16>(lo | (spc_pop(c) << 8));
}

// --- flags and the ALU ---

// N and Z: the record keeps them as flags; a run's registers (SpcRegs) keep the last result in
// `nz` and work the flags out only where they are read. There Z is set while the low byte is 0 and N
// while bit 7 or bit 8 is, so that any pair of flags can be held (bit 8 for N with Z set).
template <class C>
concept SpcLazyNz = requires(C& c) { c.nz; };

template <class C>
[[gnu::always_inline]] inline void spc_nz(C& c, u8 v) {
    if constexpr (SpcLazyNz<C>) {
        c.nz = v;
    } else {
        c.flag_n = v >> 7;
        c.flag_z = v == 0;
    }
}

template <class C>
[[gnu::always_inline]] inline void spc_set_nz(C& c, u8 n, u8 z) {
    if constexpr (SpcLazyNz<C>) {
        c.nz = static_cast<u16>(n << 8 | (z ^ 1));
    } else {
        c.flag_n = n;
        c.flag_z = z;
    }
}

template <class C>
[[gnu::always_inline]] inline u8 spc_flag_n(const C& c) {
    if constexpr (SpcLazyNz<C>) return (c.nz & 0x180) != 0;
    else return c.flag_n;
}

template <class C>
[[gnu::always_inline]] inline u8 spc_flag_z(const C& c) {
    if constexpr (SpcLazyNz<C>) return static_cast<u8>(c.nz) == 0;
    else return c.flag_z;
}

// V and H: the record keeps them as flags; a run's registers keep the operands and the low byte of
// the last sum that set them (`vh_a` + `vh_b` + carry = `vh_r`, for ADDW and SUBW their high bytes)
// and work them out only where they are read: V is the sum's signed overflow, H the carry into its
// bit 4 (of a word, bit 12).
template <class C>
concept SpcLazyVh = requires(C& c) { c.vh_r; };

template <class C>
[[gnu::always_inline]] inline void spc_vh_of_sum(C& c, u8 a, u8 b, u8 r) {
    if constexpr (SpcLazyVh<C>) {
        c.vh_a = a, c.vh_b = b, c.vh_r = r;
    } else {
        c.flag_v = ((~(a ^ b) & (a ^ r)) >> 7) & 1;
        c.flag_h = ((a ^ b ^ r) >> 4) & 1;
    }
}

// Any pair of flags: the sums 0 + 0 = 0 (neither), 0 + $10 = 0 (H), 0 + 0 = $80 (V), 0 + $10 = $80.
template <class C>
[[gnu::always_inline]] inline void spc_set_vh(C& c, u8 v, u8 h) {
    if constexpr (SpcLazyVh<C>) {
        c.vh_a = 0, c.vh_b = static_cast<u8>(h << 4), c.vh_r = static_cast<u8>(v << 7);
    } else {
        c.flag_v = v;
        c.flag_h = h;
    }
}

template <class C>
[[gnu::always_inline]] inline u8 spc_flag_v(const C& c) {
    if constexpr (SpcLazyVh<C>) return ((~(c.vh_a ^ c.vh_b) & (c.vh_a ^ c.vh_r)) >> 7) & 1;
    else return c.flag_v;
}

template <class C>
[[gnu::always_inline]] inline u8 spc_flag_h(const C& c) {
    if constexpr (SpcLazyVh<C>) return ((c.vh_a ^ c.vh_b ^ c.vh_r) >> 4) & 1;
    else return c.flag_h;
}

template <class C>
[[gnu::always_inline]] inline u8 spc_adc(C& c, u8 a, u8 b) {
    const int r = a + b + c.flag_c;
    spc_vh_of_sum(c, a, b, static_cast<u8>(r));
    c.flag_c = r > 0xFF;
    spc_nz(c, static_cast<u8>(r));
    return static_cast<u8>(r);
}

template <class C>
[[gnu::always_inline]] inline u8 spc_sbc(C& c, u8 a, u8 b) {
    return spc_adc(c, a, static_cast<u8>(~b));
}

template <class C>
[[gnu::always_inline]] inline void spc_cmp(C& c, u8 a, u8 b) {
    const int r = a - b;
    c.flag_c = r >= 0;
    spc_nz(c, static_cast<u8>(r));
}

enum SpcAlu { SPC_OR, SPC_AND, SPC_EOR, SPC_CMP, SPC_ADC, SPC_SBC };

// One of the six two-operand operations on `a` (the destination) and `b`; CMP returns `a`.
template <int K, class C>
[[gnu::always_inline]] inline u8 spc_alu(C& c, u8 a, u8 b) {
    if constexpr (K == SPC_CMP) {
        spc_cmp(c, a, b);
        return a;
    } else if constexpr (K == SPC_ADC) {
        return spc_adc(c, a, b);
    } else if constexpr (K == SPC_SBC) {
        return spc_sbc(c, a, b);
    } else {
        const u8 r = K == SPC_OR ? (a | b) : K == SPC_AND ? (a & b) : (a ^ b);
        spc_nz(c, r);
        return r;
    }
}

// A memory destination: `b` was read first, then the destination is read (and written unless CMP).
template <int K, class C>
[[gnu::always_inline]] inline void spc_alu_mem(C& c, SpcAddr dst, u8 b) {
    const u8 r = spc_alu<K>(c, spc_rd(c, dst), b);
    if constexpr (K != SPC_CMP) spc_wr(c, dst, r);
}

// Memory to memory: the source is read, then the destination.
template <int K, class C>
[[gnu::always_inline]] inline void spc_alu_mem_mem(C& c, SpcAddr dst, SpcAddr src) {
    const u8 b = spc_rd(c, src);
    spc_alu_mem<K>(c, dst, b);
}

template <class C>
[[gnu::always_inline]] inline u8 spc_asl(C& c, u8 v) {
    c.flag_c = v >> 7;
    v = static_cast<u8>(v << 1);
    spc_nz(c, v);
    return v;
}
template <class C>
[[gnu::always_inline]] inline u8 spc_rol(C& c, u8 v) {
    const u8 r = static_cast<u8>((v << 1) | c.flag_c);
    c.flag_c = v >> 7;
    spc_nz(c, r);
    return r;
}
template <class C>
[[gnu::always_inline]] inline u8 spc_lsr(C& c, u8 v) {
    c.flag_c = v & 1;
    v = v >> 1;
    spc_nz(c, v);
    return v;
}
template <class C>
[[gnu::always_inline]] inline u8 spc_ror(C& c, u8 v) {
    const u8 r = static_cast<u8>((v >> 1) | (c.flag_c << 7));
    c.flag_c = v & 1;
    spc_nz(c, r);
    return r;
}
template <class C>
[[gnu::always_inline]] inline u8 spc_inc(C& c, u8 v) {
    ++v;
    spc_nz(c, v);
    return v;
}
template <class C>
[[gnu::always_inline]] inline u8 spc_dec(C& c, u8 v) {
    --v;
    spc_nz(c, v);
    return v;
}

enum SpcShift { SPC_ASL, SPC_ROL, SPC_LSR, SPC_ROR, SPC_DEC, SPC_INC };

template <int K, class C>
[[gnu::always_inline]] inline u8 spc_shift(C& c, u8 v) {
    if constexpr (K == SPC_ASL) return spc_asl(c, v);
    else if constexpr (K == SPC_ROL) return spc_rol(c, v);
    else if constexpr (K == SPC_LSR) return spc_lsr(c, v);
    else if constexpr (K == SPC_ROR) return spc_ror(c, v);
    else if constexpr (K == SPC_DEC) return spc_dec(c, v);
    else return spc_inc(c, v);
}

// Read, change, write back.
template <int K, class C>
[[gnu::always_inline]] inline void spc_rmw(C& c, SpcAddr address) {
    spc_wr(c, address, spc_shift<K>(c, spc_rd(c, address)));
}

// --- branches ---

// The offset byte is always fetched; a taken conditional branch costs 2 more clocks.
template <class C>
[[gnu::always_inline]] inline void spc_branch(C& c, bool taken) {
    const auto offset = static_cast<i8>(spc_op8(c));
    if (taken) {
        c.pc = static_cast<u16>(c.pc + offset);
        c.cycles += 2;
    }
}

// --- wait loops (spc_idle.cpp) ---

// Backward jumps to a loop start let by after the registers were found changed there (and after a
// pass there was spoiled: SPC_IDLE_REST in spc_idle.cpp).
constexpr u8 SPC_IDLE_RECHECK = 16;

// A wait loop's registers and flags (SpcIdle::regs) from the record or from a run's registers (`r`);
// I and B come from the record either way, where a run leaves them.
template <class C>
[[gnu::always_inline]] inline void spc_idle_take(const C& r, const SpcCore& c, u8 regs[12]) {
    regs[0] = r.a, regs[1] = r.x, regs[2] = r.y, regs[3] = r.sp;
    regs[4] = r.flag_c, regs[5] = spc_flag_z(r), regs[6] = spc_flag_v(r), regs[7] = spc_flag_n(r);
    regs[8] = c.flag_i, regs[9] = spc_flag_h(r), regs[10] = spc_flag_p(r), regs[11] = c.flag_b;
}

template <class C>
[[gnu::always_inline]] inline bool spc_idle_same(const C& r, const SpcCore& c, const u8 regs[12]) {
    return r.x == regs[1] && r.a == regs[0] && r.y == regs[2] && r.sp == regs[3] &&
           spc_flag_z(r) == regs[5] && spc_flag_n(r) == regs[7] && r.flag_c == regs[4] &&
           spc_flag_v(r) == regs[6] && c.flag_i == regs[8] && spc_flag_h(r) == regs[9] && spc_flag_p(r) == regs[10] &&
           c.flag_b == regs[11];
}

// An instruction moved pc back, to r.pc: true when the loop's next pass is to run watched
// (spc_idle_watch). A backward jump to somewhere else than last time notes where it went and the
// registers; one to the same place with the same registers starts the watching.
template <class C>
[[gnu::always_inline]] inline bool spc_idle_loop_back(const C& r, SpcCore& c) {
    SpcIdle& idle = c.idle;
    if (idle.pc == r.pc && idle.rest != 0) {
        --idle.rest;
        return false;
    }
    if (idle.pc != r.pc || idle.phase != SPC_IDLE_SEEN) {
        idle.phase = SPC_IDLE_SEEN;
        idle.pc = r.pc;
        idle.rest = 0;
        spc_idle_take(r, c, idle.regs);
        return false;
    }
    if (!spc_idle_same(r, c, idle.regs)) {
        // A loop whose registers change (a count, a pointer) is looked at again a little later.
        idle.rest = SPC_IDLE_RECHECK;
        idle.phase = SPC_IDLE_NONE;
        return false;
    }
    return true;
}
// Starts a watched pass from c.pc (the record up to date), its first instruction due at `next`.
void spc_idle_watch(SpcCore& c, u64 next);
// At the start of an instruction of a watched pass, pc at the loop's start: ends the pass, proven or
// not.
void spc_idle_pass_end(SpcCore& c, u64 next);
// Ends the watching without a proof.
void spc_idle_stop(SpcCore& c);
// Ends a pass found not to repeat: the loop is let by for a while.
void spc_idle_spoiled(SpcCore& c);
// Opcodes that write the stack, which the bus does not see.
extern const u8 SPC_PUSHES[256];

// --- the status word ---

template <class C>
[[gnu::always_inline]] inline u8 spc_psw_of(const C& c) {
    return static_cast<u8>(spc_flag_n(c) << 7 | spc_flag_v(c) << 6 | spc_flag_p(c) << 5 | c.flag_b << 4 |
                           spc_flag_h(c) << 3 | c.flag_i << 2 | spc_flag_z(c) << 1 | c.flag_c);
}

template <class C>
[[gnu::always_inline]] inline void spc_psw_set(C& c, u8 psw) {
    spc_set_nz(c, (psw >> 7) & 1, (psw >> 1) & 1);
    spc_set_vh(c, (psw >> 6) & 1, (psw >> 3) & 1);
    spc_set_p(c, (psw >> 5) & 1);
    c.flag_b = (psw >> 4) & 1;
    c.flag_i = (psw >> 2) & 1;
    c.flag_c = psw & 1;
}

// --- a run's registers in locals ---

// What spc_run's loop keeps in locals for a whole run: SpcCore's fields of the same names, so that
// the instruction set compiles for either. Nothing outside the loop sees it until it is stored back.
// The I and B flags and `halted` are not here: only rarely run opcodes touch them, and those run on
// the record (spc_dispatch_rare), which keeps them for the whole run.
struct SpcRegs {
    // spc_run's loop runs an instruction here only when its three bytes from pc lie on lines that
    // reads take in place (APU_LINE_CODE clear); the others run on the record. Nothing an instruction does makes such a
    // line one that reads catch the DSP up at before its last operand byte is fetched: lines change
    // only at a DSP register write, which catches the DSP up to the clock first.
    static constexpr bool code_checked = true;
    SpcCore* core;
    ApuState* apu;
    const u8* lines;
    u8 a, x, y, sp;
    u32 pc;  // below $10000: every jump wraps, and a checked instruction's bytes lie below $FFC0
    u16 nz;  // N and Z (spc_nz)
    SpcAddr page;  // P x $100 (spc_page)
    u8 flag_c;
    u8 vh_a, vh_b, vh_r;  // V and H (spc_vh_of_sum)
    u8 cycles;
};

// Field by field, never the record as a whole (see spc_run for the compiler's side of it).
[[gnu::always_inline]] inline void spc_regs_load(SpcRegs& r, SpcCore& c) {
    r.core = &c;
    r.apu = c.apu, r.lines = c.lines;
    r.a = c.a, r.x = c.x, r.y = c.y, r.sp = c.sp, r.pc = c.pc;
    r.nz = static_cast<u16>(c.flag_n << 8 | (c.flag_z ^ 1));
    r.flag_c = c.flag_c, r.page = static_cast<SpcAddr>(c.flag_p) << 8;
    spc_set_vh(r, c.flag_v, c.flag_h);
    r.cycles = c.cycles;
}

[[gnu::always_inline]] inline void spc_regs_store(const SpcRegs& r, SpcCore& c) {
    c.a = r.a, c.x = r.x, c.y = r.y, c.sp = r.sp, c.pc = static_cast<u16>(r.pc);
    c.flag_n = spc_flag_n(r), c.flag_z = spc_flag_z(r);
    c.flag_c = r.flag_c, c.flag_v = spc_flag_v(r), c.flag_h = spc_flag_h(r), c.flag_p = spc_flag_p(r);
    c.cycles = r.cycles;
}
