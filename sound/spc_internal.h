// Building blocks of the sound-CPU instructions: bus access, operand fetches, addressing modes,
// the stack and the flag rules of the ALU. Only the spc_*.cpp files include this.
#pragma once

#include "sound/apu_internal.h"
#include "sound/spc.h"

// --- bus ---

// Plain RAM is read and written in place; the lines marked in `lines` (the unit's `slow_lines`: the
// register page $00F0-$00FF, reads of $FFC0-$FFFF, where the boot ROM may show, and what the DSP
// touches while it runs behind; or every line while a pass is watched) take the full path.
inline u8 spc_rd(SpcCore& c, u16 address) {
    if (c.lines[address >> 4] & APU_LINE_SLOW_READ) [[unlikely]]
        return spc_read(c.apu, address);
    return c.apu->ram[address];
}

inline void spc_wr(SpcCore& c, u16 address, u8 value) {
    if (c.lines[address >> 4] & APU_LINE_SLOW_WRITE) [[unlikely]]
        spc_write(c.apu, address, value);
    else
        c.apu->ram[address] = value;
}

// A store of a register or an immediate: the destination is read once before it is written.
inline void spc_st(SpcCore& c, u16 address, u8 value) {
    spc_rd(c, address);
    spc_wr(c, address, value);
}

inline u8 spc_op8(SpcCore& c) {
    return spc_rd(c, c.pc++);
}

inline u16 spc_op16(SpcCore& c) {
    const u8 lo = spc_op8(c);
    return static_cast<u16>(lo | (spc_op8(c) << 8));
}

inline u16 spc_rd16(SpcCore& c, u16 address) {
    const u8 lo = spc_rd(c, address);
    return static_cast<u16>(lo | (spc_rd(c, static_cast<u16>(address + 1)) << 8));
}

// --- addressing ---

inline u16 spc_dp(const SpcCore& c, u8 offset) {
    return static_cast<u16>((c.flag_p << 8) | offset);
}
inline u16 spc_adr_dp(SpcCore& c) {
    return spc_dp(c, spc_op8(c));
}
inline u16 spc_adr_dpx(SpcCore& c) {
    return spc_dp(c, static_cast<u8>(spc_op8(c) + c.x));
}
inline u16 spc_adr_dpy(SpcCore& c) {
    return spc_dp(c, static_cast<u8>(spc_op8(c) + c.y));
}
inline u16 spc_adr_abs(SpcCore& c) {
    return spc_op16(c);
}
inline u16 spc_adr_absx(SpcCore& c) {
    return static_cast<u16>(spc_op16(c) + c.x);
}
inline u16 spc_adr_absy(SpcCore& c) {
    return static_cast<u16>(spc_op16(c) + c.y);
}
// (X) and (Y): the index register as a direct-page offset.
inline u16 spc_adr_ix(const SpcCore& c) {
    return spc_dp(c, c.x);
}
inline u16 spc_adr_iy(const SpcCore& c) {
    return spc_dp(c, c.y);
}
// A word in the direct page: the high byte comes from the next offset of the same page.
inline u16 spc_dp_word(SpcCore& c, u8 offset) {
    const u8 lo = spc_rd(c, spc_dp(c, offset));
    return static_cast<u16>(lo | (spc_rd(c, spc_dp(c, static_cast<u8>(offset + 1))) << 8));
}
// [dp+X]
inline u16 spc_adr_idx_ind(SpcCore& c) {
    return spc_dp_word(c, static_cast<u8>(spc_op8(c) + c.x));
}
// [dp]+Y
inline u16 spc_adr_ind_idx(SpcCore& c) {
    return static_cast<u16>(spc_dp_word(c, spc_op8(c)) + c.y);
}

// --- stack (page 1 is always plain RAM, unless the DSP touches it while it runs behind) ---

inline void spc_push(SpcCore& c, u8 value) {
    const u16 address = static_cast<u16>(0x100 | c.sp);
    if (c.lines[address >> 4] & APU_LINE_DSP_WRITE) [[unlikely]]
        apu_dsp_catch_up(c.apu, c.apu->clock);
    c.apu->ram[address] = value;
    --c.sp;
}
inline u8 spc_pop(SpcCore& c) {
    ++c.sp;
    const u16 address = static_cast<u16>(0x100 | c.sp);
    if (c.lines[address >> 4] & APU_LINE_DSP_READ) [[unlikely]]
        apu_dsp_catch_up(c.apu, c.apu->clock);
    return c.apu->ram[address];
}
inline void spc_push16(SpcCore& c, u16 value) {
    spc_push(c, static_cast<u8>(value >> 8));
    spc_push(c, static_cast<u8>(value));
}
inline u16 spc_pop16(SpcCore& c) {
    const u8 lo = spc_pop(c);
    return static_cast<u16>(lo | (spc_pop(c) << 8));
}

// --- flags and the ALU ---

inline void spc_nz(SpcCore& c, u8 v) {
    c.flag_n = v >> 7;
    c.flag_z = v == 0;
}

inline u8 spc_adc(SpcCore& c, u8 a, u8 b) {
    const int r = a + b + c.flag_c;
    c.flag_v = ((~(a ^ b) & (a ^ r)) >> 7) & 1;
    c.flag_h = ((a ^ b ^ r) >> 4) & 1;
    c.flag_c = r > 0xFF;
    spc_nz(c, static_cast<u8>(r));
    return static_cast<u8>(r);
}

inline u8 spc_sbc(SpcCore& c, u8 a, u8 b) {
    return spc_adc(c, a, static_cast<u8>(~b));
}

inline void spc_cmp(SpcCore& c, u8 a, u8 b) {
    const int r = a - b;
    c.flag_c = r >= 0;
    spc_nz(c, static_cast<u8>(r));
}

enum SpcAlu { SPC_OR, SPC_AND, SPC_EOR, SPC_CMP, SPC_ADC, SPC_SBC };

// One of the six two-operand operations on `a` (the destination) and `b`; CMP returns `a`.
template <int K>
inline u8 spc_alu(SpcCore& c, u8 a, u8 b) {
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
template <int K>
inline void spc_alu_mem(SpcCore& c, u16 dst, u8 b) {
    const u8 r = spc_alu<K>(c, spc_rd(c, dst), b);
    if constexpr (K != SPC_CMP) spc_wr(c, dst, r);
}

// Memory to memory: the source is read, then the destination.
template <int K>
inline void spc_alu_mem_mem(SpcCore& c, u16 dst, u16 src) {
    const u8 b = spc_rd(c, src);
    spc_alu_mem<K>(c, dst, b);
}

inline u8 spc_asl(SpcCore& c, u8 v) {
    c.flag_c = v >> 7;
    v = static_cast<u8>(v << 1);
    spc_nz(c, v);
    return v;
}
inline u8 spc_rol(SpcCore& c, u8 v) {
    const u8 r = static_cast<u8>((v << 1) | c.flag_c);
    c.flag_c = v >> 7;
    spc_nz(c, r);
    return r;
}
inline u8 spc_lsr(SpcCore& c, u8 v) {
    c.flag_c = v & 1;
    v = v >> 1;
    spc_nz(c, v);
    return v;
}
inline u8 spc_ror(SpcCore& c, u8 v) {
    const u8 r = static_cast<u8>((v >> 1) | (c.flag_c << 7));
    c.flag_c = v & 1;
    spc_nz(c, r);
    return r;
}
inline u8 spc_inc(SpcCore& c, u8 v) {
    ++v;
    spc_nz(c, v);
    return v;
}
inline u8 spc_dec(SpcCore& c, u8 v) {
    --v;
    spc_nz(c, v);
    return v;
}

// Read, change, write back.
template <u8 (*F)(SpcCore&, u8)>
inline void spc_rmw(SpcCore& c, u16 address) {
    spc_wr(c, address, F(c, spc_rd(c, address)));
}

// --- branches ---

// The offset byte is always fetched; a taken conditional branch costs 2 more clocks.
inline void spc_branch(SpcCore& c, bool taken) {
    const auto offset = static_cast<i8>(spc_op8(c));
    if (taken) {
        c.pc = static_cast<u16>(c.pc + offset);
        c.cycles += 2;
    }
}

// --- wait loops (spc_idle.cpp) ---

// An instruction moved pc back, to c.pc, with the next one due at clock `next`: true when this
// starts a watched pass of a loop.
bool spc_idle_loop_back(SpcCore& c, u64 next);
// At the start of an instruction of a watched pass, pc at the loop's start: ends the pass, proven or
// not.
void spc_idle_pass_end(SpcCore& c, u64 next);
// Ends the watching without a proof.
void spc_idle_stop(SpcCore& c);
// Ends a pass found not to repeat: the loop is let by for a while.
void spc_idle_spoiled(SpcCore& c);
// Opcodes that write the stack, which the bus does not see.
extern const u8 SPC_PUSHES[256];

// --- instruction groups kept out of the main switch ---

// 16-bit: MOVW, INCW, DECW, ADDW, SUBW, CMPW (spc_ops_word.cpp).
void spc_op_word(SpcCore& c, u8 opcode);
// MUL, DIV, DAA, DAS (spc_ops_math.cpp).
void spc_op_math(SpcCore& c, u8 opcode);
// SET1/CLR1 dp.n, TSET1, TCLR1 and the carry-bit operations on mem.bit (spc_ops_bit.cpp).
void spc_op_bit(SpcCore& c, u8 opcode);
