// The sound CPU's record, its reset and its step.
#include "sound/spc.h"

#include <cstdarg>
#include <cstdlib>

#include "snap/cursor.h"
#include "sound/apu_internal.h"
#include "sound/spc_internal.h"

SpcCore* spc_create(ApuState* apu) {
    // The calloc'd block is then assigned a default-constructed record, so members take their
    // declared defaults.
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
    // pc comes from the little-endian reset vector at 0xFFFE/0xFFFF. For example, lo 0x00 and hi
    // 0xFF give 0xFF00. spc_read must already see the final memory map.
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
    // Save and load walk this same order, so reordering the list changes the snapshot layout.
    u8* flags[] = {&core->flag_c, &core->flag_z, &core->flag_v, &core->flag_n,
                   &core->flag_i, &core->flag_h, &core->flag_p, &core->flag_b, &core->halted};
    for (u8* f : flags) {
        snap_u8(cur, *f);
        if (cur->loading) *f = *f != 0;  // flags come back as 0 or 1 whatever the buffer held
    }
    if (cur->loading) spc_idle_cancel(core);
}

// Unlike mix_log, this function neither checks stream for null nor flushes it.
void spc_log(std::FILE* stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stream, format, args);
    va_end(args);
}
