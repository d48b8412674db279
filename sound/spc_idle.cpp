// Wait loops: a backward jump that lands where the previous one did, with the same registers, starts
// a watched pass from there; the pass runs with every bus access noted (sound/apu.h,
// ApuIdleWatch). When it comes back to its start with the same registers, having written nothing
// (the stack included), read no DSP register and found every timer output it read at 0, it will
// repeat exactly for as long as the ports and timers it read stay as they are, and the sound unit
// counts such passes whole (apu_idle_skip).
#include <cstddef>
#include <cstring>

#include "sound/apu_internal.h"
#include "sound/spc_internal.h"

// The registers, pc and flags: the bytes from `a` to `flag_b`.
static_assert(offsetof(SpcCore, flag_b) - offsetof(SpcCore, a) == 13);
static void spc_idle_regs(const SpcCore& c, u64 out[2]) {
    u8 bytes[16] = {};
    std::memcpy(bytes, &c.a, 14);
    std::memcpy(out, bytes, 16);
}

// PUSH, CALL, PCALL, TCALL and BRK.
const u8 SPC_PUSHES[256] = {
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1,  // 0: TCALL 0, PUSH PSW, BRK
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 1
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0,  // 2: PUSH A
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  // 3: CALL
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1,  // 4: PUSH X, PCALL
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 5
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0,  // 6: PUSH Y
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 7
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 8
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 9
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // A
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // B
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // C
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // D
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // E
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // F
};

bool spc_idle_loop_back(SpcCore& c, u64 next) {
    SpcIdle& idle = c.idle;
    u64 regs[2];
    spc_idle_regs(c, regs);
    if (idle.phase == SPC_IDLE_SEEN && idle.pc == c.pc && regs[0] == idle.regs[0] && regs[1] == idle.regs[1]) {
        idle.phase = SPC_IDLE_WATCHING;
        idle.start = next;
        idle.serial = c.apu->run_serial;
        idle.steps = 0;
        c.slow_above = 0;
        apu_watch_start(c.apu);
        return true;
    }
    idle.phase = SPC_IDLE_SEEN;
    idle.pc = c.pc;
    idle.regs[0] = regs[0];
    idle.regs[1] = regs[1];
    return false;
}

void spc_idle_stop(SpcCore& c) {
    c.slow_above = SPC_SLOW_ABOVE;
    apu_watch_stop(c.apu);
    c.idle.phase = SPC_IDLE_NONE;
}

void spc_idle_pass_end(SpcCore& c, u64 next) {
    u64 regs[2];
    spc_idle_regs(c, regs);
    const bool same = regs[0] == c.idle.regs[0] && regs[1] == c.idle.regs[1];
    const bool proven = same && !c.apu->watch.spoiled;
    spc_idle_stop(c);
    if (proven) {
        c.idle.phase = SPC_IDLE_PROVEN;
        c.idle.period = static_cast<u32>(next - c.idle.start);
    }
}

void spc_idle_cancel(SpcCore* core) {
    if (core->idle.phase == SPC_IDLE_WATCHING) spc_idle_stop(*core);
    core->idle.phase = SPC_IDLE_NONE;
}
