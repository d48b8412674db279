// S-DD1 decompression. The stream is read through five stages:
//
//  - the input: bits most significant first; the first four bits are the header (bitplane type
//    in bits 7-6 of the first byte, context bits in bits 5-4);
//  - eight run-length bit generators, one per code number k: each takes a Golomb codeword of
//    order k from the input: a 0 bit means 2^k more probable symbols in a row; a 1 bit and k more
//    bits give, through the run-count table, a shorter run ended by one less probable symbol;
//  - the probability estimation: each of 32 contexts holds a state of the evolution table (which
//    bit generator serves it, and where to go at the end of a run) and its more probable symbol;
//  - the context model: it picks the context from the bitplane being decoded and the bits decoded
//    before in that bitplane;
//  - the output: in the 2, 4 and 8 bitplane layouts two bytes at a time, their bits decoded
//    alternately from bit 7 down; in the mode-7 layout eight bits per byte, the first into bit 0.
#include "machine/sdd1.h"
#include "machine/sdd1_internal.h"
#include "machine/sdd1_tables.h"

static DebugChannel sdd1_codeword_lines = sdd1_debug_channel();
static DebugChannel sdd1_bit_lines = sdd1_debug_channel();
static DebugChannel sdd1_out_lines = sdd1_debug_channel();

namespace {

struct Sdd1Decoder {
    const Sdd1State* chip;
    bool debug;
    // input
    u32 in_addr;      // address of the byte being read
    u8 in_byte;
    u8 in_next;
    u32 bit_count;    // bits of in_byte already used, 0-7
    // bit generators
    u8 mps_count[8];
    u8 lps_ind[8];
    // probability estimation
    u8 ctx_state[32];
    u8 ctx_mps[32];
    // context model
    u8 bitplanes;     // header bits 7-6 of the first byte
    u8 context_bits;  // header bits 5-4
    u32 bitplane;
    u32 bit_number;
    u16 prev_bits[8];
};

u8 sdd1_in(const Sdd1Decoder& d, u32 addr) {
    return sdd1_rom_byte(d.chip, addr & 0xFFFFFF);
}

void sdd1_in_advance(Sdd1Decoder& d) {
    d.in_addr = (d.in_addr + 1) & 0xFFFFFF;
    d.in_byte = d.in_next;
    d.in_next = sdd1_in(d, d.in_addr + 1);
}

u8 sdd1_codeword(Sdd1Decoder& d, u32 code_length) {
    u8 codeword = static_cast<u8>(d.in_byte << d.bit_count);
    ++d.bit_count;
    if (codeword & 0x80) {
        codeword = static_cast<u8>(codeword | (d.in_next >> (9 - d.bit_count)));
        d.bit_count += code_length;
    }
    if (d.bit_count & 8) {
        sdd1_in_advance(d);
        d.bit_count &= 7;
    }
    if (d.debug) debug_line(sdd1_codeword_lines, "codeword k=%u $%02X\n", code_length, codeword);
    return codeword;
}

// One bit of generator k: 0 for a more probable symbol, 1 for a less probable one.
u8 sdd1_generator_bit(Sdd1Decoder& d, u32 k, bool* end_of_run) {
    if (d.mps_count[k] == 0 && d.lps_ind[k] == 0) {
        const u8 codeword = sdd1_codeword(d, k);
        if (codeword & 0x80) {
            d.lps_ind[k] = 1;
            d.mps_count[k] = SDD1_RUN_COUNT[codeword >> (k ^ 7)];
        } else {
            d.mps_count[k] = static_cast<u8>(1u << k);
        }
    }
    u8 bit;
    if (d.mps_count[k] != 0) {
        bit = 0;
        --d.mps_count[k];
    } else {
        bit = 1;
        d.lps_ind[k] = 0;
    }
    *end_of_run = d.mps_count[k] == 0 && d.lps_ind[k] == 0;
    return bit;
}

u8 sdd1_context_bit(Sdd1Decoder& d, u32 context) {
    const u8 state = d.ctx_state[context];
    const u8 mps = d.ctx_mps[context];
    const u32 k = SDD1_EVOLUTION[state].code_number;
    bool end_of_run = false;
    const u8 bit = sdd1_generator_bit(d, k, &end_of_run);
    if (end_of_run) {
        if (bit) {
            // A less probable symbol in one of the two most uncertain states swaps the symbols.
            if ((state & 0xFE) == 0) d.ctx_mps[context] ^= 1;
            d.ctx_state[context] = SDD1_EVOLUTION[state].next_lps;
        } else {
            d.ctx_state[context] = SDD1_EVOLUTION[state].next_mps;
        }
    }
    return bit ^ mps;
}

u8 sdd1_model_bit(Sdd1Decoder& d) {
    switch (d.bitplanes) {
    case 0x00: d.bitplane ^= 1; break;
    case 0x40:
        d.bitplane ^= 1;
        if ((d.bit_number & 0x7F) == 0) d.bitplane = (d.bitplane + 2) & 7;
        break;
    case 0x80:
        d.bitplane ^= 1;
        if ((d.bit_number & 0x7F) == 0) d.bitplane ^= 2;
        break;
    default: d.bitplane = d.bit_number & 7; break;
    }
    u16& bits = d.prev_bits[d.bitplane & 7];
    u32 context = (d.bitplane & 1) << 4;
    switch (d.context_bits) {
    case 0x00: context |= ((bits & 0x01C0u) >> 5) | (bits & 0x0001u); break;
    case 0x10: context |= ((bits & 0x0180u) >> 5) | (bits & 0x0001u); break;
    case 0x20: context |= ((bits & 0x00C0u) >> 5) | (bits & 0x0001u); break;
    default: context |= ((bits & 0x0180u) >> 5) | (bits & 0x0003u); break;
    }
    const u8 bit = sdd1_context_bit(d, context & 31);
    bits = static_cast<u16>((bits << 1) | bit);
    ++d.bit_number;
    if (d.debug) debug_line(sdd1_bit_lines, "plane %u context %u bit %u\n", d.bitplane, context, bit);
    return bit;
}

}  // namespace

void sdd1_decompress(const Sdd1State* s, u32 source, u32 length, u8* out) {
    const u32 n = (length == 0 || length > SDD1_MAX_STREAM) ? SDD1_MAX_STREAM : length;
    Sdd1Decoder d{};
    d.chip = s;
    d.debug = debug_on(sdd1_out_lines);
    d.in_addr = source & 0xFFFFFF;
    d.in_byte = sdd1_in(d, d.in_addr);
    d.in_next = sdd1_in(d, d.in_addr + 1);
    d.bit_count = 4;
    d.bitplanes = d.in_byte & 0xC0;
    d.context_bits = d.in_byte & 0x30;
    switch (d.bitplanes) {
    case 0x00: d.bitplane = 1; break;
    case 0x40: d.bitplane = 7; break;
    case 0x80: d.bitplane = 3; break;
    default: d.bitplane = 0; break;
    }

    u32 i = 0;
    if (d.bitplanes == 0xC0) {
        while (i < n) {
            u8 v = 0;
            for (u32 b = 0; b < 8; ++b) v = static_cast<u8>(v | (sdd1_model_bit(d) << b));
            out[i++] = v;
        }
    } else {
        while (i < n) {
            u8 first = 0;
            u8 second = 0;
            for (u32 b = 0x80; b != 0; b >>= 1) {
                if (sdd1_model_bit(d)) first = static_cast<u8>(first | b);
                if (sdd1_model_bit(d)) second = static_cast<u8>(second | b);
            }
            out[i++] = first;
            if (i < n) out[i++] = second;
        }
    }
    if (d.debug)
        debug_line(sdd1_out_lines, "decompressed %u bytes from $%06X, header $%02X\n", n, source & 0xFFFFFF,
                   static_cast<u8>(d.bitplanes | d.context_bits));
}
