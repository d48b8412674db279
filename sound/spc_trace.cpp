// The instruction trace: with KORVAL_SPC_TRACE set, the last 65,536 {pc, opcode} pairs are kept and
// printed when the sound CPU halts, to show where a runaway program went.
#include "sound/spc.h"

#include "base/env.h"

constexpr i8 SPC_TRACE_NOT_LOOKED_UP = -1;

SpcTrace spc_trace = {{}, 0, 0, SPC_TRACE_NOT_LOOKED_UP};

void spc_trace_reset() {
    spc_trace.pos = 0;
    spc_trace.count = 0;
    spc_trace.enabled = SPC_TRACE_NOT_LOOKED_UP;
}

void spc_trace_lookup() {
    // Present at all counts, even empty or "0".
    spc_trace.enabled = env_text("KORVAL_SPC_TRACE") != nullptr ? 1 : 0;
}

void spc_trace_record(u16 pc, u8 opcode) {
    spc_trace.entries[spc_trace.pos] = SpcTraceEntry{pc, opcode};
    ++spc_trace.pos;  // wraps at 65,536
    if (spc_trace.count < SPC_TRACE_LEN) ++spc_trace.count;
}

void spc_trace_dump(u16 pc, u8 opcode) {
    spc_log(stderr, "[spc] HALT at pc=%04x opcode=%02x (%s) after %u traced insns\n", pc, opcode,
            opcode == 0xEF ? "SLEEP" : "STOP", spc_trace.count);
    const u16 first = static_cast<u16>(spc_trace.pos - spc_trace.count);
    for (u32 i = 0; i < spc_trace.count; ++i) {
        const SpcTraceEntry& e = spc_trace.entries[static_cast<u16>(first + i)];
        spc_log(stderr, "[spc] %04x: %02x\n", e.pc, e.opcode);
    }
    spc_trace.count = 0;
}
