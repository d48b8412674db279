// Wait loops: a backward jump that lands where the previous one did, with the same registers, starts
// a watched pass from there; the pass runs with every bus access noted (sound/apu.h,
// ApuIdleWatch). When it comes back to its start with the same registers, having written nothing
// (the stack included), read no DSP register and found every timer output it read at 0, it will
// repeat exactly for as long as the ports and timers it read stay as they are, and the sound unit
// counts such passes whole (apu_idle_skip).
#include "sound/apu_internal.h"
#include "sound/spc_internal.h"

// Backward jumps to a loop start let by after a pass there was spoiled.
constexpr u8 SPC_IDLE_REST = 64;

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

void spc_idle_watch(SpcCore& c, u64 next) {
    SpcIdle& idle = c.idle;
    idle.phase = SPC_IDLE_WATCHING;
    idle.start = next;
    idle.serial = c.apu->run_serial;
    idle.steps = 0;
    c.lines = SPC_EVERY_LINE;
    apu_watch_start(c.apu);
}

void spc_idle_stop(SpcCore& c) {
    c.lines = c.apu->slow_lines;
    apu_watch_stop(c.apu);
    c.idle.phase = SPC_IDLE_NONE;
}

void spc_idle_pass_end(SpcCore& c, u64 next) {
    const bool same = spc_idle_same(c, c, c.idle.regs);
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
