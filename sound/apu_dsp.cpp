// The DSP behind the sound CPU. In a long run the sound CPU goes on without stopping for the DSP's
// samples; the DSP makes them in batches (dsp_run_samples) when something could tell the
// difference: the sound CPU touching audio RAM the DSP reads or writes in the stretch (marked per
// 16-byte line, so that the bus takes its full path there), a DSP register it changes or that the
// DSP changes (ENVX, OUTX, ENDX), a port event the statistics log with the frames made so far, the
// end of the stretch and the end of the run. Everything comes out as if each sample had been made
// on its own clock.
#include <cstring>

#include "sound/apu_internal.h"
#include "sound/dsp.h"

// Samples a stretch covers at most: what the DSP touches is marked for that long.
constexpr u64 APU_DSP_STRETCH = 256;

void apu_guard_clear(ApuState* apu) {
    std::memset(apu->slow_lines, 0, sizeof apu->slow_lines);
    apu->slow_lines[(0x00F0 >> 4) - 1] = APU_LINE_CODE;
    apu->slow_lines[0x00F0 >> 4] = APU_LINE_REGS | APU_LINE_CODE;
    apu->slow_lines[(APU_IPL_BASE >> 4) - 1] = APU_LINE_CODE;
    for (u32 line = APU_IPL_BASE >> 4; line < APU_LINES; ++line)
        apu->slow_lines[line] = APU_LINE_IPL | APU_LINE_CODE;
}

// Marks `bits` on the lines of [start, start + len), wrapping at 64 KiB (and APU_LINE_CODE on
// those lines and the one before when reads there take the full path).
static void apu_guard_mark(ApuState* apu, u32 start, u32 len, u8 bits) {
    if (len == 0) return;
    const u8 code = bits & APU_LINE_SLOW_READ ? APU_LINE_CODE : 0;
    const u32 lines = ((start & 15) + len + 15) >> 4;
    if (lines >= APU_LINES) {
        for (u8& line : apu->slow_lines) line |= bits | code;
        return;
    }
    u32 line = (start & 0xFFFF) >> 4;
    apu->slow_lines[(line - 1) & (APU_LINES - 1)] |= code;
    for (u32 i = 0; i < lines; ++i) {
        apu->slow_lines[line] |= bits | code;
        line = (line + 1) & (APU_LINES - 1);
    }
}

void apu_dsp_guard(ApuState* apu) {
    u64 until = apu->dsp_next + APU_DSP_STRETCH * DSP_SAMPLE_CYCLES;
    if (until > apu->dsp_end) until = apu->dsp_end;
    apu->dsp_until = until;
    apu_guard_clear(apu);
    if (until <= apu->dsp_next) return;
    const u32 count = static_cast<u32>((until - apu->dsp_next + DSP_SAMPLE_CYCLES - 1) / DSP_SAMPLE_CYCLES);
    DspReach r;
    dsp_reach(apu->dsp, count, &r);
    if (dsp_reach_conflicts(r)) {
        // The echo writes what a voice reads: every access catches the DSP up.
        apu_guard_mark(apu, 0, 0x10000, APU_LINE_DSP_READ | APU_LINE_DSP_WRITE);
        return;
    }
    const u8 echo = r.echo_written ? APU_LINE_DSP_READ | APU_LINE_DSP_WRITE : APU_LINE_DSP_WRITE;
    for (u32 e = 0; e < 2; ++e) apu_guard_mark(apu, r.echo_start[e], r.echo_len[e], echo);
    for (u32 i = 0; i < r.voice_count; ++i) apu_guard_mark(apu, r.voice_start[i], r.voice_len[i], APU_LINE_DSP_WRITE);
}

void apu_dsp_lazy_start(ApuState* apu, u64 next, u64 end) {
    apu->dsp_lazy = 1;
    apu->dsp_next = next;
    apu->dsp_end = end;
    apu_dsp_guard(apu);
}

void apu_dsp_lazy_stop(ApuState* apu) {
    apu_dsp_catch_up(apu, apu->dsp_end);
    apu->dsp_lazy = 0;
    apu_guard_clear(apu);
}

void apu_dsp_run_to(ApuState* apu, u64 clock) {
    u64 count = (clock - apu->dsp_next + DSP_SAMPLE_CYCLES - 1) / DSP_SAMPLE_CYCLES;
    apu->dsp_next += count * DSP_SAMPLE_CYCLES;
    while (count > 0) {
        const u32 n = count < (1u << 20) ? static_cast<u32>(count) : (1u << 20);
        dsp_run_samples(apu->dsp, n);
        count -= n;
    }
}

// Registers whose writes change what the DSP touches in audio RAM.
static bool apu_dsp_moves_reach(u8 address) {
    const u8 column = address & 0x0F;
    if (column == DSP_V_PITCHL || column == DSP_V_PITCHH || column == DSP_V_SRCN) return true;
    return address == DSP_KON || address == DSP_PMON || address == DSP_DIR || address == DSP_ESA ||
           address == DSP_EDL || address == DSP_FLG;
}

void apu_dsp_write(ApuState* apu, u8 address, u8 value) {
    apu_dsp_catch_up(apu, apu->clock);
    dsp_reg_write(apu->dsp, address, value);
    if (apu->dsp_lazy && apu_dsp_moves_reach(address)) apu_dsp_guard(apu);
}

u8 apu_dsp_read(ApuState* apu, u8 address) {
    address &= 0x7F;
    const u8 column = address & 0x0F;
    if (column == DSP_V_ENVX || column == DSP_V_OUTX || address == DSP_ENDX) apu_dsp_catch_up(apu, apu->clock);
    return dsp_reg_read(apu->dsp, address);
}
