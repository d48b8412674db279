// The DSP block of the machine state: 33,664 bytes, little-endian, every field passed explicitly
// and the unused bytes written as zeros.
#include "snap/cursor.h"
#include "sound/dsp_internal.h"

// The same code saves and loads, the cursor choosing the direction, so the order of these calls is
// the format; each pad byte keeps the next 16-bit field at an even offset, and adding a field
// changes the size of the block.
static void dsp_serialize_voice(DspVoice& v, SnapCursor* cur) {
    snap_u16(cur, v.pitch);
    snap_u16(cur, v.position);
    snap_u8(cur, v.pmon);
    snap_pad(cur, 1);
    for (i16& s : v.samples) snap_i16(cur, s);
    snap_u8(cur, v.srcn);
    snap_pad(cur, 1);
    snap_u16(cur, v.brr_addr);
    snap_u8(cur, v.brr_flags);
    snap_pad(cur, 1);
    snap_i16(cur, v.brr_p1);
    snap_i16(cur, v.brr_p2);
    snap_u8(cur, v.non);
    snap_pad(cur, 1);
    snap_u16(cur, v.attack_period);
    snap_u16(cur, v.decay_period);
    snap_u16(cur, v.sustain_period);
    snap_u16(cur, v.gain_period);
    snap_u16(cur, v.env_counter);
    snap_u8(cur, v.env_state);
    snap_pad(cur, 1);
    snap_u16(cur, v.sustain_boundary);
    snap_u8(cur, v.use_gain);
    snap_u8(cur, v.gain_mode);
    snap_u8(cur, v.gain_direct);
    snap_pad(cur, 1);
    snap_u16(cur, v.gain_level);
    snap_u16(cur, v.env);
    snap_u8(cur, v.key_on);
    snap_u8(cur, v.key_off);
    snap_i16(cur, v.out);
    snap_i8(cur, v.vol_l);
    snap_i8(cur, v.vol_r);
    snap_u8(cur, v.eon);
    snap_pad(cur, 1);
}

void dsp_serialize(DspState* dsp, SnapCursor* cur) {
    // The register file comes first, then the eight voices in order, then the global fields.
    snap_bytes(cur, dsp->regs, sizeof dsp->regs);
    for (DspVoice& v : dsp->voices) dsp_serialize_voice(v, cur);
    snap_u16(cur, dsp->dir_base);
    snap_u8(cur, dsp->key_phase);
    snap_u8(cur, dsp->mute);
    snap_u8(cur, dsp->soft_reset);
    snap_i8(cur, dsp->mvol_l);
    snap_i8(cur, dsp->mvol_r);
    snap_pad(cur, 1);
    snap_i16(cur, dsp->noise);
    snap_u16(cur, dsp->noise_period);
    snap_u16(cur, dsp->noise_counter);
    snap_u8(cur, dsp->echo_write);
    snap_i8(cur, dsp->evol_l);
    snap_i8(cur, dsp->evol_r);
    snap_i8(cur, dsp->efb);
    snap_u16(cur, dsp->esa_base);
    snap_u16(cur, dsp->echo_length);
    snap_u16(cur, dsp->echo_countdown);
    snap_u16(cur, dsp->echo_pos);
    snap_u8(cur, dsp->fir_index);
    for (i8& c : dsp->fir_coef) snap_i8(cur, c);
    snap_pad(cur, 1);
    for (i16& h : dsp->fir_hist_l) snap_i16(cur, h);
    for (i16& h : dsp->fir_hist_r) snap_i16(cur, h);
    // The ring's frames are written in place, left then right, followed by both free-running
    // counts as stored.
    for (StereoFrame& f : dsp->ring) {
        snap_i16(cur, f.left);
        snap_i16(cur, f.right);
    }
    snap_u32(cur, dsp->ring_write);
    snap_u32(cur, dsp->ring_read);
    // Four zero bytes close the block.
    snap_pad(cur, 4);

    if (cur->loading) {
        // Indices are masked where they are used; the ring's counts are also brought back to at
        // most 8,192 waiting frames, keeping the newest.
        dsp->fir_index &= 7;
        dsp->key_phase &= 1;
        // Write 10,000 and read 0 give a read of 1,808, leaving exactly 8,192 frames waiting.
        if (dsp->ring_write - dsp->ring_read > DSP_RING_FRAMES)
            dsp->ring_read = dsp->ring_write - DSP_RING_FRAMES;
    }
}
