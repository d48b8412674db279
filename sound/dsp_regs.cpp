// The DSP's 128 registers as the sound CPU sees them through $F2/$F3, and what each write sets up.
#include "sound/astat.h"
#include "sound/dsp_internal.h"
#include "sound/dsp_tables.h"

// Reads return the stored byte as it stands, with the address masked to 7 bits, so $80-$FF read
// the same registers as $00-$7F; nothing is worked out again from the voice or DSP fields.
u8 dsp_reg_read(const DspState* dsp, u8 address) {
    return dsp->regs[address & 0x7F];
}

// A write to one of a voice's registers $x0-$x7 or $xF.
static void dsp_reg_voice(DspState* dsp, u32 x, u32 reg, u8 value) {
    DspVoice& v = dsp->voices[x];
    switch (reg) {
    case DSP_V_VOLL:
        v.vol_l = static_cast<i8>(value);
        break;
    case DSP_V_VOLR:
        v.vol_r = static_cast<i8>(value);
        break;
    case DSP_V_PITCHL:
        // The pitch keeps 14 bits: PITCHL replaces the low byte, and PITCHH keeps only its low six
        // bits, so writing $FF to PITCHH and $34 to PITCHL gives $3F34.
        v.pitch = static_cast<u16>((v.pitch & 0x3F00) | value);
        break;
    case DSP_V_PITCHH:
        v.pitch = static_cast<u16>(((value & 0x3F) << 8) | (v.pitch & 0xFF));
        break;
    case DSP_V_SRCN:
        v.srcn = value;
        break;
    case DSP_V_ADSR1:
        // Attack takes the odd DSP_RATE entries, (value & 15) * 2 + 1, from 1 to 31; decay takes
        // the even entries 16 to 30 from bits 4-6.
        v.attack_period = DSP_RATE[(value & 15) * 2 + 1];
        v.decay_period = DSP_RATE[((value >> 4) & 7) * 2 + 16];
        // Bit 7 set selects ADSR, clear selects GAIN; the envelope code reads use_gain on every
        // step, so a write switches modes mid-note.
        v.use_gain = (value & 0x80) ? 0 : 1;
        break;
    case DSP_V_ADSR2:
        v.sustain_period = DSP_RATE[value & 0x1F];
        // Sustain level plus one, times $100: value $E0 gives 7, so $800, and dsp_env_step ends
        // the decay when (env | $FF) + 1 reaches it, that is, with the level anywhere in
        // $700-$7FF.
        v.sustain_boundary = static_cast<u16>(((value >> 5) + 1) * 0x100);
        break;
    case DSP_V_GAIN:
        // Bit 7 clear means direct GAIN, with the level value * 16 (at most $7F0 for $7F);
        // gain_mode and gain_period then keep what the last non-direct write set.
        v.gain_direct = (value & 0x80) ? 0 : 1;
        if (v.gain_direct) {
            v.gain_level = static_cast<u16>(value * 16);
        } else {
            v.gain_mode = (value >> 5) & 3;
            v.gain_period = DSP_RATE[value & 0x1F];
        }
        break;
    case DSP_V_FIR:
        dsp->fir_coef[x] = static_cast<i8>(value);
        break;
    default:  // ENVX, OUTX, $xA, $xB, $xE: the register file only
        break;
    }
}

// One bit per voice into the given voice field.
static void dsp_reg_voice_bits(DspState* dsp, u8 DspVoice::*field, u8 value) {
    // Bit x of the value goes to voice x, so a write sets or clears the field in all eight voices
    // at once.
    for (u32 x = 0; x < 8; ++x) dsp->voices[x].*field = (value >> x) & 1;
}

// A write to one of the global registers in columns $C and $D.
static void dsp_reg_global(DspState* dsp, u8 address, u8 value) {
    switch (address) {
    case DSP_MVOLL:
        dsp->mvol_l = static_cast<i8>(value);
        break;
    case DSP_MVOLR:
        dsp->mvol_r = static_cast<i8>(value);
        break;
    case DSP_EVOLL:
        dsp->evol_l = static_cast<i8>(value);
        break;
    case DSP_EVOLR:
        dsp->evol_r = static_cast<i8>(value);
        break;
    case DSP_KON:
        // KON and KOFF only set the flags here; the voice code takes them on its key-taking
        // samples.
        dsp_reg_voice_bits(dsp, &DspVoice::key_on, value);
        break;
    case DSP_KOFF:
        dsp_reg_voice_bits(dsp, &DspVoice::key_off, value);
        break;
    case DSP_FLG:
        dsp->soft_reset = (value >> 7) & 1;
        dsp->mute = (value >> 6) & 1;
        dsp->echo_write = (value & 0x20) ? 0 : 1;
        dsp->noise_period = DSP_RATE[value & 0x1F];
        break;
    case DSP_EFB:
        dsp->efb = static_cast<i8>(value);
        break;
    case DSP_PMON:
        dsp_reg_voice_bits(dsp, &DspVoice::pmon, value);
        break;
    case DSP_NON:
        dsp_reg_voice_bits(dsp, &DspVoice::non, value);
        break;
    case DSP_EON:
        dsp_reg_voice_bits(dsp, &DspVoice::eon, value);
        break;
    case DSP_DIR:
        dsp->dir_base = static_cast<u16>(value << 8);
        break;
    case DSP_ESA:
        dsp->esa_base = static_cast<u16>(value << 8);
        break;
    case DSP_EDL:
        // (value & 15) * 512, or 1 when the low four bits are 0: $05 gives 2,560.
        dsp->echo_length = static_cast<u16>((value & 15) != 0 ? (value & 15) * 512 : 1);
        break;
    default:  // ENDX and the unused registers: the register file only
        break;
    }
}

void dsp_reg_write(DspState* dsp, u8 address, u8 value) {
    address &= 0x7F;
    // Every write is reported, whatever register it reaches.
    astat_dsp_write(address, value);
    const u32 column = address & 0x0F;
    // Columns 0-7 and $F belong to the voice in the high nibble; $C and $D columns, and the rest,
    // go to the global decoder.
    if (column <= 0x7 || column == 0xF)
        dsp_reg_voice(dsp, address >> 4, column, value);
    else
        dsp_reg_global(dsp, address, value);
    // ENDX is stored as 0 on any write, so writing it clears all its bits whatever the value.
    dsp->regs[address] = address == DSP_ENDX ? 0 : value;
}
