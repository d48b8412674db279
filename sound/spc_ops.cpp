// The sound CPU's step, its run loop and the instruction set: one switch over the 256 opcodes,
// compiled for the record (SpcCore, one instruction at a time) and for a run's registers held in
// locals (SpcRegs, spc_run). The 16-bit, multiply/divide/decimal and bit groups live in their own
// headers (spc_ops_word.h, spc_ops_math.h, spc_ops_bit.h).
#include <array>
#include <type_traits>
#include <utility>

#include "sound/spc_internal.h"
#include "sound/spc_ops_bit.h"
#include "sound/spc_ops_math.h"
#include "sound/spc_ops_word.h"

// The six ALU operations of one opcode row pair: row r (dp, abs, (X), [dp+X], #imm, dp,dp) and
// row r+1 (dp+X, abs+X, abs+Y, [dp]+Y, dp,#imm, (X),(Y)).
#define SPC_ALU_ROWS(row, K)                                                         \
    case row + 0x04: c.a = spc_alu<K>(c, c.a, spc_rd(c, spc_adr_dp(c))); break;      \
    case row + 0x05: c.a = spc_alu<K>(c, c.a, spc_rd(c, spc_adr_abs(c))); break;     \
    case row + 0x06: c.a = spc_alu<K>(c, c.a, spc_rd(c, spc_adr_ix(c))); break;      \
    case row + 0x07: c.a = spc_alu<K>(c, c.a, spc_rd(c, spc_adr_idx_ind(c))); break; \
    case row + 0x08: c.a = spc_alu<K>(c, c.a, spc_op8(c)); break;                    \
    case row + 0x09: {                                                               \
        const SpcAddr src = spc_adr_dp(c);                                           \
        spc_alu_mem_mem<K>(c, spc_adr_dp(c), src);                                   \
        break;                                                                       \
    }                                                                                \
    case row + 0x14: c.a = spc_alu<K>(c, c.a, spc_rd(c, spc_adr_dpx(c))); break;     \
    case row + 0x15: c.a = spc_alu<K>(c, c.a, spc_rd(c, spc_adr_absx(c))); break;    \
    case row + 0x16: c.a = spc_alu<K>(c, c.a, spc_rd(c, spc_adr_absy(c))); break;    \
    case row + 0x17: c.a = spc_alu<K>(c, c.a, spc_rd(c, spc_adr_ind_idx(c))); break; \
    case row + 0x18: {                                                               \
        const u8 imm = spc_op8(c);                                                   \
        spc_alu_mem<K>(c, spc_adr_dp(c), imm);                                       \
        break;                                                                       \
    }                                                                                \
    case row + 0x19:                                                                 \
        spc_alu_mem_mem<K>(c, spc_adr_ix(c), spc_adr_iy(c));                         \
        break;

// The shift or step of one opcode column pair: dp, abs, dp+X and the register.
#define SPC_RMW_ROWS(row, K)                              \
    case row + 0x0B: spc_rmw<K>(c, spc_adr_dp(c)); break;  \
    case row + 0x0C: spc_rmw<K>(c, spc_adr_abs(c)); break; \
    case row + 0x1B: spc_rmw<K>(c, spc_adr_dpx(c)); break;

// One column of the opcode table, each opcode its own case with its number a constant, so that
// the groups' own switches and shifts by the row fold away.
#define SPC_COLUMN(column, op)                                                               \
    case 0x00 + column: op(c, 0x00 + column); break;                                         \
    case 0x10 + column: op(c, 0x10 + column); break;                                         \
    case 0x20 + column: op(c, 0x20 + column); break;                                         \
    case 0x30 + column: op(c, 0x30 + column); break;                                         \
    case 0x40 + column: op(c, 0x40 + column); break;                                         \
    case 0x50 + column: op(c, 0x50 + column); break;                                         \
    case 0x60 + column: op(c, 0x60 + column); break;                                         \
    case 0x70 + column: op(c, 0x70 + column); break;                                         \
    case 0x80 + column: op(c, 0x80 + column); break;                                         \
    case 0x90 + column: op(c, 0x90 + column); break;                                         \
    case 0xA0 + column: op(c, 0xA0 + column); break;                                         \
    case 0xB0 + column: op(c, 0xB0 + column); break;                                         \
    case 0xC0 + column: op(c, 0xC0 + column); break;                                         \
    case 0xD0 + column: op(c, 0xD0 + column); break;                                         \
    case 0xE0 + column: op(c, 0xE0 + column); break;                                         \
    case 0xF0 + column: op(c, 0xF0 + column); break;

// BBS dp.n,rel (even rows) and BBC dp.n,rel (odd rows), n = row / 2.
template <class C>
[[gnu::always_inline]] static inline void spc_bbs_bbc(C& c, u8 opcode) {
    const u8 bit = (spc_rd(c, spc_adr_dp(c)) >> (opcode >> 5)) & 1;
    spc_branch(c, bit == ((opcode & 0x10) ? 0 : 1));
}

// TCALL n: call through the word at $FFDE - 2n.
template <class C>
[[gnu::always_inline]] static inline void spc_tcall(C& c, u8 n) {
    spc_push16(c, c.pc);
    c.pc = spc_rd16(c, 0xFFDE - 2 * n);
}

// The opcodes a driver runs rarely (the status word on the stack, I and B, table and page calls,
// the bit operations on the carry, TSET1/TCLR1, DIV, the decimal adjusts, SLEEP and STOP). spc_run's
// loop keeps them out of its own switch and runs them on the record, so that the loop stays small
// and its registers stay in registers.
template <class C>
[[gnu::always_inline]] static inline void spc_dispatch_rare(C& c, u8 opcode) {
    switch (opcode) {
    case 0x0D: spc_push(c, spc_psw_of(c)); break;
    case 0x8E: spc_psw_set(c, spc_pop(c)); break;
    case 0xA0: c.flag_i = 1; break;
    case 0xC0: c.flag_i = 0; break;
    case 0x4F: {  // PCALL up
        const u8 offset = spc_op8(c);
        spc_push16(c, c.pc);
        c.pc = static_cast<u16>(0xFF00 | offset);
        break;
    }
    case 0x01: case 0x11: case 0x21: case 0x31: case 0x41: case 0x51: case 0x61: case 0x71:
    case 0x81: case 0x91: case 0xA1: case 0xB1: case 0xC1: case 0xD1: case 0xE1: case 0xF1:
        spc_tcall(c, opcode >> 4);
        break;
    case 0x0F:  // BRK
        spc_push16(c, c.pc);
        spc_push(c, spc_psw_of(c));
        c.flag_b = 1;
        c.flag_i = 0;
        c.pc = spc_rd16(c, 0xFFDE);
        break;
    case 0x7F:  // RETI
        spc_psw_set(c, spc_pop(c));
        c.pc = spc_pop16(c);
        break;
    case 0x0E: case 0x4E: case 0x0A: case 0x2A: case 0x4A: case 0x6A: case 0x8A: case 0xAA:
    case 0xCA: case 0xEA:
        spc_op_bit(c, opcode);
        break;
    case 0x9E: case 0xDF: case 0xBE:
        spc_op_math(c, opcode);
        break;
    case 0xEF:  // SLEEP
    case 0xFF:  // STOP
        c.halted = 1;
        break;
    }
}

// The instruction set as one switch, always compiled for one opcode at a time, where it folds to
// its one case: for the record each handler is a small function of its own (spc_op<OP> below), and
// spc_run's loop has each opcode's code in line (spc_run_op) on the registers in locals, except the
// rare opcodes: for those it returns false and runs nothing.
template <class C>
[[gnu::always_inline]] static inline bool spc_dispatch(C& c, u8 opcode) {
    switch (opcode) {
    SPC_ALU_ROWS(0x00, SPC_OR)
    SPC_ALU_ROWS(0x20, SPC_AND)
    SPC_ALU_ROWS(0x40, SPC_EOR)
    SPC_ALU_ROWS(0x60, SPC_CMP)
    SPC_ALU_ROWS(0x80, SPC_ADC)
    SPC_ALU_ROWS(0xA0, SPC_SBC)

    SPC_RMW_ROWS(0x00, SPC_ASL)
    SPC_RMW_ROWS(0x20, SPC_ROL)
    SPC_RMW_ROWS(0x40, SPC_LSR)
    SPC_RMW_ROWS(0x60, SPC_ROR)
    SPC_RMW_ROWS(0x80, SPC_DEC)
    SPC_RMW_ROWS(0xA0, SPC_INC)
    case 0x1C: c.a = spc_asl(c, c.a); break;
    case 0x3C: c.a = spc_rol(c, c.a); break;
    case 0x5C: c.a = spc_lsr(c, c.a); break;
    case 0x7C: c.a = spc_ror(c, c.a); break;
    case 0x9C: c.a = spc_dec(c, c.a); break;
    case 0xBC: c.a = spc_inc(c, c.a); break;
    case 0x1D: c.x = spc_dec(c, c.x); break;
    case 0x3D: c.x = spc_inc(c, c.x); break;
    case 0xDC: c.y = spc_dec(c, c.y); break;
    case 0xFC: c.y = spc_inc(c, c.y); break;

    // Compare X and Y.
    case 0xC8: spc_cmp(c, c.x, spc_op8(c)); break;
    case 0x3E: spc_cmp(c, c.x, spc_rd(c, spc_adr_dp(c))); break;
    case 0x1E: spc_cmp(c, c.x, spc_rd(c, spc_adr_abs(c))); break;
    case 0xAD: spc_cmp(c, c.y, spc_op8(c)); break;
    case 0x7E: spc_cmp(c, c.y, spc_rd(c, spc_adr_dp(c))); break;
    case 0x5E: spc_cmp(c, c.y, spc_rd(c, spc_adr_abs(c))); break;

    // Loads.
    case 0xE4: spc_nz(c, c.a = spc_rd(c, spc_adr_dp(c))); break;
    case 0xF4: spc_nz(c, c.a = spc_rd(c, spc_adr_dpx(c))); break;
    case 0xE5: spc_nz(c, c.a = spc_rd(c, spc_adr_abs(c))); break;
    case 0xF5: spc_nz(c, c.a = spc_rd(c, spc_adr_absx(c))); break;
    case 0xE6: spc_nz(c, c.a = spc_rd(c, spc_adr_ix(c))); break;
    case 0xF6: spc_nz(c, c.a = spc_rd(c, spc_adr_absy(c))); break;
    case 0xE7: spc_nz(c, c.a = spc_rd(c, spc_adr_idx_ind(c))); break;
    case 0xF7: spc_nz(c, c.a = spc_rd(c, spc_adr_ind_idx(c))); break;
    case 0xE8: spc_nz(c, c.a = spc_op8(c)); break;
    case 0xBF:  // MOV A,(X)+
        spc_nz(c, c.a = spc_rd(c, spc_adr_ix(c)));
        ++c.x;
        break;
    case 0xCD: spc_nz(c, c.x = spc_op8(c)); break;
    case 0xF8: spc_nz(c, c.x = spc_rd(c, spc_adr_dp(c))); break;
    case 0xF9: spc_nz(c, c.x = spc_rd(c, spc_adr_dpy(c))); break;
    case 0xE9: spc_nz(c, c.x = spc_rd(c, spc_adr_abs(c))); break;
    case 0x8D: spc_nz(c, c.y = spc_op8(c)); break;
    case 0xEB: spc_nz(c, c.y = spc_rd(c, spc_adr_dp(c))); break;
    case 0xFB: spc_nz(c, c.y = spc_rd(c, spc_adr_dpx(c))); break;
    case 0xEC: spc_nz(c, c.y = spc_rd(c, spc_adr_abs(c))); break;

    // Stores (each reads its destination first, except MOV (X)+,A and MOV dp,dp).
    case 0xC4: spc_st(c, spc_adr_dp(c), c.a); break;
    case 0xD4: spc_st(c, spc_adr_dpx(c), c.a); break;
    case 0xC5: spc_st(c, spc_adr_abs(c), c.a); break;
    case 0xD5: spc_st(c, spc_adr_absx(c), c.a); break;
    case 0xC6: spc_st(c, spc_adr_ix(c), c.a); break;
    case 0xD6: spc_st(c, spc_adr_absy(c), c.a); break;
    case 0xC7: spc_st(c, spc_adr_idx_ind(c), c.a); break;
    case 0xD7: spc_st(c, spc_adr_ind_idx(c), c.a); break;
    case 0xD8: spc_st(c, spc_adr_dp(c), c.x); break;
    case 0xD9: spc_st(c, spc_adr_dpy(c), c.x); break;
    case 0xC9: spc_st(c, spc_adr_abs(c), c.x); break;
    case 0xCB: spc_st(c, spc_adr_dp(c), c.y); break;
    case 0xDB: spc_st(c, spc_adr_dpx(c), c.y); break;
    case 0xCC: spc_st(c, spc_adr_abs(c), c.y); break;
    case 0xAF:  // MOV (X)+,A
        spc_wr(c, spc_adr_ix(c), c.a);
        ++c.x;
        break;
    case 0xFA: {  // MOV dp,dp
        const u8 v = spc_rd(c, spc_adr_dp(c));
        spc_wr(c, spc_adr_dp(c), v);
        break;
    }
    case 0x8F: {  // MOV dp,#imm
        const u8 imm = spc_op8(c);
        spc_st(c, spc_adr_dp(c), imm);
        break;
    }

    // Register moves.
    case 0x7D: spc_nz(c, c.a = c.x); break;
    case 0xDD: spc_nz(c, c.a = c.y); break;
    case 0x5D: spc_nz(c, c.x = c.a); break;
    case 0xFD: spc_nz(c, c.y = c.a); break;
    case 0x9D: spc_nz(c, c.x = c.sp); break;
    case 0xBD: c.sp = c.x; break;

    // Stack.
    case 0x2D: spc_push(c, c.a); break;
    case 0x4D: spc_push(c, c.x); break;
    case 0x6D: spc_push(c, c.y); break;
    case 0xAE: c.a = spc_pop(c); break;
    case 0xCE: c.x = spc_pop(c); break;
    case 0xEE: c.y = spc_pop(c); break;

    // Flags.
    case 0x20: spc_set_p(c, 0); break;
    case 0x40: spc_set_p(c, 1); break;
    case 0x60: c.flag_c = 0; break;
    case 0x80: c.flag_c = 1; break;
    case 0xED: c.flag_c ^= 1; break;
    case 0xE0: spc_set_vh(c, 0, 0); break;

    // Conditional branches on a flag.
    case 0x10: spc_branch(c, !spc_flag_n(c)); break;
    case 0x30: spc_branch(c, spc_flag_n(c)); break;
    case 0x50: spc_branch(c, !spc_flag_v(c)); break;
    case 0x70: spc_branch(c, spc_flag_v(c)); break;
    case 0x90: spc_branch(c, !c.flag_c); break;
    case 0xB0: spc_branch(c, c.flag_c); break;
    case 0xD0: spc_branch(c, !spc_flag_z(c)); break;
    case 0xF0: spc_branch(c, spc_flag_z(c)); break;
    case 0x2F: {  // BRA
        const auto offset = static_cast<i8>(spc_op8(c));
        c.pc = static_cast<u16>(c.pc + offset);
        break;
    }

    // BBS/BBC dp.n,rel.
    SPC_COLUMN(0x03, spc_bbs_bbc)
    case 0x2E: {  // CBNE dp,rel
        const u8 v = spc_rd(c, spc_adr_dp(c));
        spc_branch(c, c.a != v);
        break;
    }
    case 0xDE: {  // CBNE dp+X,rel
        const u8 v = spc_rd(c, spc_adr_dpx(c));
        spc_branch(c, c.a != v);
        break;
    }
    case 0x6E: {  // DBNZ dp,rel
        const SpcAddr address = spc_adr_dp(c);
        const u8 v = static_cast<u8>(spc_rd(c, address) - 1);
        spc_wr(c, address, v);
        spc_branch(c, v != 0);
        break;
    }
    case 0xFE:  // DBNZ Y,rel
        --c.y;
        spc_branch(c, c.y != 0);
        break;

    // Jumps and calls.
    case 0x5F: c.pc = spc_op16(c); break;
    case 0x1F: c.pc = spc_rd16(c, spc_adr_absx(c)); break;  // JMP [abs+X]
    case 0x3F: {  // CALL abs
        const u16 target = spc_op16(c);
        spc_push16(c, c.pc);
        c.pc = target;
        break;
    }
    case 0x6F: c.pc = spc_pop16(c); break;  // RET

    // The groups in their own files.
    SPC_COLUMN(0x02, spc_op_bit)
    case 0x1A: spc_op_word(c, 0x1A); break;
    case 0x3A: spc_op_word(c, 0x3A); break;
    case 0x5A: spc_op_word(c, 0x5A); break;
    case 0x7A: spc_op_word(c, 0x7A); break;
    case 0x9A: spc_op_word(c, 0x9A); break;
    case 0xBA: spc_op_word(c, 0xBA); break;
    case 0xDA: spc_op_word(c, 0xDA); break;
    case 0xCF:
        spc_op_math(c, opcode);
        break;

    case 0x9F:  // XCN
        c.a = static_cast<u8>((c.a >> 4) | (c.a << 4));
        spc_nz(c, c.a);
        break;
    case 0x00: break;  // NOP

    // The rare ones: a run's loop leaves them to the record's own handlers.
    case 0x0D: case 0x8E: case 0xA0: case 0xC0: case 0x4F: case 0x0F: case 0x7F:
    case 0x01: case 0x11: case 0x21: case 0x31: case 0x41: case 0x51: case 0x61: case 0x71:
    case 0x81: case 0x91: case 0xA1: case 0xB1: case 0xC1: case 0xD1: case 0xE1: case 0xF1:
    case 0x0E: case 0x4E: case 0x0A: case 0x2A: case 0x4A: case 0x6A: case 0x8A: case 0xAA:
    case 0xCA: case 0xEA: case 0x9E: case 0xDF: case 0xBE: case 0xEF: case 0xFF:
        if constexpr (std::is_same_v<C, SpcRegs>) return false;
        else spc_dispatch_rare(c, opcode);
        break;
    }
    return true;
}

template <int OP>
static void spc_op(SpcCore& c) {
    spc_dispatch(c, static_cast<u8>(OP));
}

using SpcHandler = void (*)(SpcCore&);

template <size_t... OPS>
static constexpr std::array<SpcHandler, 256> spc_handler_table(std::index_sequence<OPS...>) {
    return {&spc_op<OPS>...};
}

static constexpr std::array<SpcHandler, 256> SPC_HANDLERS =
    spc_handler_table(std::make_index_sequence<256>{});

void spc_adc_mem(SpcCore* core, u16 dst, u16 src) {
    spc_alu_mem_mem<SPC_ADC>(*core, dst, src);
}

void spc_sbc_mem(SpcCore* core, u16 dst, u16 src) {
    spc_alu_mem_mem<SPC_SBC>(*core, dst, src);
}

void spc_execute(SpcCore* core, u8 opcode) {
    SPC_HANDLERS[opcode](*core);
}

// Fetch, trace and execute one instruction of a running core; returns its clocks.
[[gnu::always_inline]] static inline u8 spc_step_running(SpcCore& c) {
    const u16 pc = c.pc;
    const u8 opcode = spc_rd(c, pc);
    c.pc = static_cast<u16>(pc + 1);
    if (spc_trace.enabled != 0) {
        if (spc_trace.enabled < 0) spc_trace_lookup();
        if (spc_trace.enabled > 0) spc_trace_record(pc, opcode);
    }
    c.cycles = SPC_CYCLES[opcode];
    SPC_HANDLERS[opcode](c);
    if (c.halted && spc_trace.enabled > 0) spc_trace_dump(pc, opcode);
    return c.cycles;
}

u8 spc_step(SpcCore* core) {
    core->cycles = 0;
    if (core->halted) return 1;
    return spc_step_running(*core);
}

// The instructions of a watched pass, one at a time, until the pass ends (back at its start, or
// spoiled) or `limit` comes; the same work as spc_run's loop.
static u64 spc_run_watched(SpcCore& c, u64 next, u64 limit, u64 clock0, u32 cycle0) {
    ApuState* apu = c.apu;
    if (apu->run_serial != c.idle.serial) {
        spc_idle_stop(c);
        return next;
    }
    while (next < limit) {
        apu->clock = next;
        apu->cycle = cycle0 + static_cast<u32>(next - clock0);
        const u16 pc = c.pc;
        if (pc == c.idle.pc && c.idle.steps != 0) {
            spc_idle_pass_end(c, next);
            return next;
        }
        const u8 opcode = spc_rd(c, pc);
        c.pc = static_cast<u16>(pc + 1);
        c.cycles = SPC_CYCLES[opcode];
        if (SPC_PUSHES[opcode]) apu->watch.spoiled = 1;
        SPC_HANDLERS[opcode](c);
        next += c.cycles;
        if (c.halted || apu->watch.spoiled || ++c.idle.steps > SPC_IDLE_MAX_STEPS) {
            spc_idle_spoiled(c);
            return next;
        }
    }
    return next;
}

// One opcode in the run loop: its clocks (a constant there) and the instruction; false (and nothing
// run) for the rare ones.
template <int OP>
[[gnu::always_inline]] static inline bool spc_run_op(SpcRegs& r) {
    r.cycles = SPC_CYCLES[OP];
    return spc_dispatch(r, static_cast<u8>(OP));
}

// X(hh) for every opcode $hh.
#define SPC_ALL_OPS(X)                                                                                     \
    X(00) X(01) X(02) X(03) X(04) X(05) X(06) X(07) X(08) X(09) X(0A) X(0B) X(0C) X(0D) X(0E) X(0F)     \
    X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(1A) X(1B) X(1C) X(1D) X(1E) X(1F)     \
    X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(2A) X(2B) X(2C) X(2D) X(2E) X(2F)     \
    X(30) X(31) X(32) X(33) X(34) X(35) X(36) X(37) X(38) X(39) X(3A) X(3B) X(3C) X(3D) X(3E) X(3F)     \
    X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) X(49) X(4A) X(4B) X(4C) X(4D) X(4E) X(4F)     \
    X(50) X(51) X(52) X(53) X(54) X(55) X(56) X(57) X(58) X(59) X(5A) X(5B) X(5C) X(5D) X(5E) X(5F)     \
    X(60) X(61) X(62) X(63) X(64) X(65) X(66) X(67) X(68) X(69) X(6A) X(6B) X(6C) X(6D) X(6E) X(6F)     \
    X(70) X(71) X(72) X(73) X(74) X(75) X(76) X(77) X(78) X(79) X(7A) X(7B) X(7C) X(7D) X(7E) X(7F)     \
    X(80) X(81) X(82) X(83) X(84) X(85) X(86) X(87) X(88) X(89) X(8A) X(8B) X(8C) X(8D) X(8E) X(8F)     \
    X(90) X(91) X(92) X(93) X(94) X(95) X(96) X(97) X(98) X(99) X(9A) X(9B) X(9C) X(9D) X(9E) X(9F)     \
    X(A0) X(A1) X(A2) X(A3) X(A4) X(A5) X(A6) X(A7) X(A8) X(A9) X(AA) X(AB) X(AC) X(AD) X(AE) X(AF)     \
    X(B0) X(B1) X(B2) X(B3) X(B4) X(B5) X(B6) X(B7) X(B8) X(B9) X(BA) X(BB) X(BC) X(BD) X(BE) X(BF)     \
    X(C0) X(C1) X(C2) X(C3) X(C4) X(C5) X(C6) X(C7) X(C8) X(C9) X(CA) X(CB) X(CC) X(CD) X(CE) X(CF)     \
    X(D0) X(D1) X(D2) X(D3) X(D4) X(D5) X(D6) X(D7) X(D8) X(D9) X(DA) X(DB) X(DC) X(DD) X(DE) X(DF)     \
    X(E0) X(E1) X(E2) X(E3) X(E4) X(E5) X(E6) X(E7) X(E8) X(E9) X(EA) X(EB) X(EC) X(ED) X(EE) X(EF)     \
    X(F0) X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(FA) X(FB) X(FC) X(FD) X(FE) X(FF)

// A short run (a few instructions, as between the events of a clock-by-clock run) on the record's
// own handlers: loading the registers into locals would cost more than it saves.
constexpr u64 SPC_SHORT_RUN = 64;

static u64 spc_run_record(SpcCore& c, u64 next, u64 limit, u64 clock0, u32 cycle0) {
    ApuState* apu = c.apu;
    while (next < limit) {
        apu->clock = next;
        apu->cycle = cycle0 + static_cast<u32>(next - clock0);
        const u16 pc = c.pc;
        const u8 opcode = spc_rd(c, pc);
        c.pc = static_cast<u16>(pc + 1);
        c.cycles = SPC_CYCLES[opcode];
        SPC_HANDLERS[opcode](c);
        next += c.cycles;
        if (c.halted) break;
        // Back to an earlier address: perhaps a wait loop.
        if (c.pc <= pc) [[unlikely]] {
            if (spc_idle_loop_back(c, c)) {
                spc_idle_watch(c, next);
                next = spc_run_watched(c, next, limit, clock0, cycle0);
                if (c.idle.phase == SPC_IDLE_PROVEN || c.halted) return next;
            }
        }
    }
    return next;
}

// A long run with the registers in locals and the instruction set inlined: each opcode's code is
// followed by its own fetch and jump to the next one (with GCC and Clang through a table of the
// code's addresses, elsewhere through one switch), so that the processor predicts each jump from
// the opcode it follows. Without the straight-line vectorizer here: it packs the eight flag bytes
// into one word for their copies into and out of the record and then rebuilds that word after
// every instruction; without cross-jumping and global common subexpressions, which would merge the
// opcodes' fetches back into one.
[[gnu::optimize("no-tree-slp-vectorize", "no-crossjumping", "no-gcse"), gnu::noinline]] static u64 spc_run_locals(
    SpcCore& c, u64 next, u64 limit, u64 clock0, u32 cycle0) {
    ApuState* apu = c.apu;
    // The registers live in locals from here on; the record is brought up to date only where
    // something else looks at it (a rare opcode, a watched pass of a wait loop, the end of the run).
    SpcRegs r;
    spc_regs_load(r, c);
    u32 pc;  // of the instruction being run
    u8 opcode;
#if defined(__GNUC__)
#define SPC_OP_ADDRESS(hh) &&op_##hh,
    static void* const op_code[256] = {SPC_ALL_OPS(SPC_OP_ADDRESS)};
#define SPC_JUMP() goto* op_code[opcode]
#else
#define SPC_JUMP() goto dispatch
#endif
    // The next instruction, unless the run is over. The bus reads the unit's `clock`, never its
    // `cycle`: that is set once, on the way out.
#define SPC_NEXT()                                                    \
    do {                                                              \
        if (next >= limit) goto out;                                  \
        r.apu->clock = next;                                          \
        pc = r.pc;                                                    \
        if (r.lines[pc >> 4] & APU_LINE_CODE) [[unlikely]] goto slow; \
        opcode = r.apu->ram[pc];                                      \
        r.pc = pc + 1;                                                \
        SPC_JUMP();                                                   \
    } while (0)
    // An opcode's code: the rare ones go to the record.
#define SPC_OP(hh)                                          \
    op_##hh:                                                \
    if (!spc_run_op<0x##hh>(r)) [[unlikely]] goto on_record; \
    next += r.cycles;                                       \
    if (r.pc <= pc) [[unlikely]] goto back;                 \
    SPC_NEXT();

    SPC_NEXT();
#if !defined(__GNUC__)
#define SPC_OP_CASE(hh) \
    case 0x##hh: goto op_##hh;
dispatch:
    switch (opcode) { SPC_ALL_OPS(SPC_OP_CASE) }
#endif
    SPC_ALL_OPS(SPC_OP)

slow:
    // Code on lines the bus takes its full path for (the register page, the boot ROM's place, what
    // the DSP writes): fetched through the bus and run on the record.
    opcode = spc_rd(r, static_cast<u16>(pc));
    r.pc = static_cast<u16>(pc + 1);
    r.cycles = SPC_CYCLES[opcode];
on_record:
    spc_regs_store(r, c);
    spc_execute(&c, opcode);
    spc_regs_load(r, c);
    next += r.cycles;
    if (c.halted) goto out;
    if (r.pc <= pc) goto back;
    SPC_NEXT();

back:
    // Back to an earlier address: perhaps a wait loop.
    if (spc_idle_loop_back(r, c)) {
        spc_regs_store(r, c);
        apu->cycle = cycle0 + static_cast<u32>(apu->clock - clock0);
        spc_idle_watch(c, next);
        next = spc_run_watched(c, next, limit, clock0, cycle0);
        if (c.idle.phase == SPC_IDLE_PROVEN || c.halted) return next;
        spc_regs_load(r, c);
    }
    SPC_NEXT();

out:
    spc_regs_store(r, c);
    apu->cycle = cycle0 + static_cast<u32>(apu->clock - clock0);
    return next;
}

static u64 spc_run_with(SpcCore* core, u64 next, u64 limit, bool locals) {
    SpcCore& c = *core;
    ApuState* apu = c.apu;
    const u64 clock0 = apu->clock;
    const u32 cycle0 = apu->cycle;
    if (c.halted) return next;
    if (spc_trace.enabled != 0) {
        // Tracing (or not looked up yet): one instruction at a time through the full step.
        spc_idle_cancel(core);
        while (next < limit && !c.halted) {
            apu->clock = next;
            apu->cycle = cycle0 + static_cast<u32>(next - clock0);
            next += spc_step(core);
        }
        return next;
    }
    if (c.idle.phase == SPC_IDLE_WATCHING) {
        next = spc_run_watched(c, next, limit, clock0, cycle0);
        if (c.idle.phase == SPC_IDLE_PROVEN || c.halted) return next;
    }
    if (!locals) return spc_run_record(c, next, limit, clock0, cycle0);
    return spc_run_locals(c, next, limit, clock0, cycle0);
}

u64 spc_run(SpcCore* core, u64 next, u64 limit) {
    return spc_run_with(core, next, limit, limit > next + SPC_SHORT_RUN);
}

u64 spc_run_in_locals(SpcCore* core, u64 next, u64 limit) {
    return spc_run_with(core, next, limit, true);
}
