// Wait loops: a backward jump that lands where the previous one did, with the same registers, starts
// a watched pass from there; the pass runs with every bus access noted (sound/apu.h,
// ApuIdleWatch). When it comes back to its start with the same registers, having written nothing
// (the stack included), read no DSP register and found every timer output it read at 0, it will
// repeat exactly for as long as the ports and timers it read stay as they are, and the sound unit
// counts such passes whole (apu_idle_skip).
#include "sound/apu_internal.h"
#include "sound/spc_internal.h"

// The registers and flags, byte by byte: the handlers have just stored them so, and a wider load
// would wait for those stores.
static void spc_idle_take(const SpcCore& c, u8 r[12]) {
    r[0] = c.a, r[1] = c.x, r[2] = c.y, r[3] = c.sp;
    r[4] = c.flag_c, r[5] = c.flag_z, r[6] = c.flag_v, r[7] = c.flag_n;
    r[8] = c.flag_i, r[9] = c.flag_h, r[10] = c.flag_p, r[11] = c.flag_b;
}

static bool spc_idle_same(const SpcCore& c, const u8 r[12]) {
    return c.x == r[1] && c.a == r[0] && c.y == r[2] && c.sp == r[3] && c.flag_z == r[5] &&
           c.flag_n == r[7] && c.flag_c == r[4] && c.flag_v == r[6] && c.flag_i == r[8] &&
           c.flag_h == r[9] && c.flag_p == r[10] && c.flag_b == r[11];
}

// Backward jumps to a loop start let by after a pass there was spoiled, and after the registers
// were found changed.
constexpr u8 SPC_IDLE_REST = 64;
constexpr u8 SPC_IDLE_RECHECK = 16;

// Every line marked: a watched pass takes the bus's full path for every access.
static const u8* const SPC_EVERY_LINE = [] {
    static u8 every[APU_LINES];
    for (u8& line : every) line = 0xFF;
    return every;
}();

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
    if (idle.pc == c.pc && idle.rest != 0) {
        --idle.rest;
        return false;
    }
    if (idle.pc != c.pc || idle.phase != SPC_IDLE_SEEN) {
        idle.phase = SPC_IDLE_SEEN;
        idle.pc = c.pc;
        idle.rest = 0;
        spc_idle_take(c, idle.regs);
        return false;
    }
    if (!spc_idle_same(c, idle.regs)) {
        // A loop whose registers change (a count, a pointer) is looked at again a little later.
        idle.rest = SPC_IDLE_RECHECK;
        idle.phase = SPC_IDLE_NONE;
        return false;
    }
    idle.phase = SPC_IDLE_WATCHING;
    idle.start = next;
    idle.serial = c.apu->run_serial;
    idle.steps = 0;
    c.lines = SPC_EVERY_LINE;
    apu_watch_start(c.apu);
    return true;
}

void spc_idle_stop(SpcCore& c) {
    c.lines = c.apu->slow_lines;
    apu_watch_stop(c.apu);
    c.idle.phase = SPC_IDLE_NONE;
}

void spc_idle_pass_end(SpcCore& c, u64 next) {
    const bool same = spc_idle_same(c, c.idle.regs);
    const bool proven = same && !c.apu->watch.spoiled;
    c.lines = c.apu->slow_lines;
    apu_watch_stop(c.apu);
    if (proven) {
        c.idle.phase = SPC_IDLE_PROVEN;
        c.idle.period = static_cast<u32>(next - c.idle.start);
    } else {
        spc_idle_spoiled(c);
    }
}

void spc_idle_spoiled(SpcCore& c) {
    // The loop is left alone for a while; it is watched again later in case it turns idle.
    c.lines = c.apu->slow_lines;
    apu_watch_stop(c.apu);
    c.idle.phase = SPC_IDLE_NONE;
    c.idle.rest = SPC_IDLE_REST;
}

void spc_idle_cancel(SpcCore* core) {
    if (core->idle.phase == SPC_IDLE_WATCHING) spc_idle_stop(*core);
    core->idle.phase = SPC_IDLE_NONE;
}
