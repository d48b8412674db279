// The script interpreter: one instruction of the current actor, and the script pointer.
#include "base/debug_line.h"
#include "game/world/actor.h"

namespace {

DebugSwitch script_debug = debug_switch("TL_SCRIPT_DEBUG", DEBUG_WHEN_NOT_0);
DebugChannel script_lines = debug_channel("script: ", &script_debug, DEBUG_NO_LIMIT);

u32 ascr_ptr(const u8* wram, const CpuRegs* cpu) {
    return dp_rd24(wram, cpu, w_script_ptr);
}

}  // namespace

void ascr_step(u8* wram, CpuRegs* cpu) {
    ascr_step_with_ops(wram, cpu, ASCR_OP_TABLE);
}

// Copies the actor's 24-bit script pointer into w_script_ptr, runs one handler, then writes the
// pointer back. Handlers move the pointer only through w_script_ptr, and the write-back overwrites
// any change made to the actor's own script field during the step.
void ascr_step_with_ops(u8* wram, CpuRegs* cpu, const AscrOpTable& ops) {
    dp_wr16(wram, cpu, w_script_ptr, actor_rd16(wram, cpu, ACTOR_SCRIPT));
    dp_wr8(wram, cpu, w_script_ptr + 2, actor_rd8(wram, cpu, ACTOR_SCRIPT + 2));
    const u8 op = rc_read8(wram, ascr_ptr(wram, cpu));
    if (op < ASCR_OP_COUNT) {
        ops[op](wram, cpu);
    } else {
        // No such instruction: it would make no progress, so the actor's turn ends on it.
        ascr_debug_turn_ended(actor_rd8(wram, cpu, ACTOR_SLOT), "met an opcode above 89");
        ascr_yield(wram, cpu);
    }
    actor_wr16(wram, cpu, ACTOR_SCRIPT, dp_rd16(wram, cpu, w_script_ptr));
    actor_wr8(wram, cpu, ACTOR_SCRIPT + 2, dp_rd8(wram, cpu, w_script_ptr + 2));
}

void ascr_debug_turn_ended(u8 slot, const char* why) {
    // Each slot is reported at most once while its bit in ascr_debug_reported stays set.
    if (!debug_on(script_lines) || ascr_debug_reported.test(slot)) return;
    ascr_debug_reported.set(slot);
    debug_line(script_lines, "the actor in slot %u %s; its turn ends there\n", slot, why);
}

// A yield only bumps ACTOR_WAIT; the pointer stays where the handler left it.
void ascr_yield(u8* wram, CpuRegs* cpu) {
    actor_wr16(wram, cpu, ACTOR_WAIT, static_cast<u16>(actor_rd16(wram, cpu, ACTOR_WAIT) + 1));
}

// Only the low 16 bits are replaced, so a jump stays within the script's bank.
void ascr_jump(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_script_ptr, ascr_fetch_word(wram, cpu));
}

u8 ascr_fetch_byte(u8* wram, const CpuRegs* cpu) {
    return rc_read8(wram, ascr_ptr(wram, cpu));
}

u16 ascr_fetch_word(u8* wram, const CpuRegs* cpu) {
    return rc_read16(wram, ascr_ptr(wram, cpu));
}

// Wraps within 16 bits without carrying into the bank byte; negative counts move back.
void ascr_skip(u8* wram, const CpuRegs* cpu, i32 bytes) {
    dp_wr16(wram, cpu, w_script_ptr, static_cast<u16>(dp_rd16(wram, cpu, w_script_ptr) + bytes));
}

void ascr_skip1(u8* wram, const CpuRegs* cpu) {
    ascr_skip(wram, cpu, 1);
}

void ascr_skip2(u8* wram, const CpuRegs* cpu) {
    ascr_skip(wram, cpu, 2);
}

// Reads the low word first and then the bank byte, consuming three operand bytes.
void ascr_fetch_addr24(u8* wram, const CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_src_ptr, ascr_fetch_word(wram, cpu));
    ascr_skip2(wram, cpu);
    dp_wr8(wram, cpu, w_src_ptr + 2, ascr_fetch_byte(wram, cpu));
    ascr_skip1(wram, cpu);
}
