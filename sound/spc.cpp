// The sound CPU's record, its reset and its step.
#include "sound/spc.h"

#include <cstdarg>
#include <cstdlib>

#include "snap/cursor.h"
#include "sound/apu_internal.h"
#include "sound/spc_internal.h"

// clang-format off
const u8 SPC_CYCLES[256] = {
//  0  1  2  3  4  5  6  7  8  9  A  B  C  D   E  F
    2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 5, 4, 5, 4,  6, 8,  // 0
    2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 6, 5, 2, 2,  4, 6,  // 1
    2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 5, 4, 5, 4,  5, 4,  // 2
    2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 6, 5, 2, 2,  3, 8,  // 3
    2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 4, 4, 5, 4,  6, 6,  // 4
    2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 4, 5, 2, 2,  4, 3,  // 5
    2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 4, 4, 5, 4,  5, 5,  // 6
    2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 5, 5, 2, 2,  3, 6,  // 7
    2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 5, 4, 5, 2,  4, 5,  // 8
    2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 5, 5, 2, 2, 12, 5,  // 9
    2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 4, 4, 5, 2,  4, 4,  // A (EI: 2)
    2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 5, 5, 2, 2,  3, 4,  // B
    2, 8, 4, 5, 4, 5, 4, 7, 2, 5, 6, 4, 5, 2,  4, 9,  // C (DI: 2)
    2, 8, 4, 5, 5, 6, 6, 7, 4, 5, 5, 5, 2, 2,  6, 3,  // D
    2, 8, 4, 5, 3, 4, 3, 6, 2, 4, 5, 3, 4, 3,  4, 3,  // E
    2, 8, 4, 5, 4, 5, 5, 6, 3, 4, 5, 4, 2, 2,  4, 3,  // F
};
// clang-format on

SpcCore* spc_create(ApuState* apu) {
    auto* core = static_cast<SpcCore*>(std::calloc(1, sizeof(SpcCore)));
    if (core == nullptr) return nullptr;
    *core = SpcCore{};
    core->apu = apu;
    core->lines = apu->slow_lines;
    return core;
}

void spc_free(SpcCore* core) {
    std::free(core);
}

void spc_reset(SpcCore* core) {
    ApuState* apu = core->apu;
    *core = SpcCore{};
    core->apu = apu;
    core->lines = apu->slow_lines;
    const u8 lo = spc_read(apu, 0xFFFE);
    const u8 hi = spc_read(apu, 0xFFFF);
    core->pc = static_cast<u16>(lo | (hi << 8));
}

u8 spc_psw(const SpcCore* c) {
    return spc_psw_of(*c);
}

void spc_set_psw(SpcCore* c, u8 psw) {
    spc_psw_set(*c, psw);
}

void spc_serialize(SpcCore* core, SnapCursor* cur) {
    snap_u8(cur, core->a);
    snap_u8(cur, core->x);
    snap_u8(cur, core->y);
    snap_u8(cur, core->sp);
    snap_u16(cur, core->pc);
    u8* flags[] = {&core->flag_c, &core->flag_z, &core->flag_v, &core->flag_n,
                   &core->flag_i, &core->flag_h, &core->flag_p, &core->flag_b, &core->halted};
    for (u8* f : flags) {
        snap_u8(cur, *f);
        if (cur->loading) *f = *f != 0;  // flags come back as 0 or 1 whatever the buffer held
    }
    if (cur->loading) spc_idle_cancel(core);
}

void spc_log(std::FILE* stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stream, format, args);
    va_end(args);
}
