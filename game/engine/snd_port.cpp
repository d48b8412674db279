// The port handshakes of the sound-driver protocol.
#include "game/engine/arith.h"
#include "game/engine/eng_regs.h"
#include "game/engine/snd.h"
#include "game/engine/wram_map.h"

namespace {

constexpr u32 SND_COMMAND = w_fade_from;  // DP $92
constexpr u32 SND_PORT3 = w_fade_frames;  // DP $93
constexpr u16 SITE_GROUP_DIV = 0x8A1B;

}  // namespace

// Port p is I/O address $2140 + p, so ports 0-3 are $2140-$2143.
u8 snd_port_read(u8* wram, const CpuRegs* cpu, u8 port) {
    return eng_io_read(wram, cpu, static_cast<u16>(0x2140 + port));
}

void snd_port_write(u8* wram, const CpuRegs* cpu, u8 port, u8 v) {
    eng_io_write(wram, cpu, static_cast<u16>(0x2140 + port), v);
}

// Returns true as soon as a read of `port` equals `value`, and false after SND_WAIT_POLLS reads
// that missed.
bool snd_poll(u8* wram, const CpuRegs* cpu, u8 port, u8 value) {
    for (u32 n = 0; n < SND_WAIT_POLLS; ++n)
        if (snd_port_read(wram, cpu, port) == value) return true;
    return false;
}

void snd_port3_read_stable(u8* wram, CpuRegs* cpu) {
    u8 v;
    // Two reads in a row must agree. The value kept is the first of that pair, and it is taken
    // anyway once n reaches SND_WAIT_POLLS, so there are at most SND_WAIT_POLLS + 1 rounds.
    for (u32 n = 0;; ++n) {
        v = snd_port_read(wram, cpu, 3);
        if (snd_port_read(wram, cpu, 3) == v || n == SND_WAIT_POLLS) break;
    }
    // The stable value goes to DP $93 and to the low byte of a, which snd_wait_stable compares.
    dp_wr8(wram, cpu, SND_PORT3, v);
    eng_set_a8(cpu, v);
}

// A stable read, then plain reads of port 3 until it shows `value`.
bool snd_wait_port3_plain(u8* wram, CpuRegs* cpu, u8 value) {
    snd_port3_read_stable(wram, cpu);
    const bool seen = snd_poll(wram, cpu, 3, value);
    // a ends as `value` whether or not it was seen; only the result tells the two cases apart.
    eng_set_a8(cpu, value);
    return seen;
}

void snd_wait_ready(u8* wram, CpuRegs* cpu) {
    snd_wait_port3_plain(wram, cpu, SND_READY);
}

void snd_wait_port3(u8* wram, CpuRegs* cpu) {
    // The target is a's low byte on entry, as set by snd_wait_ack. It is taken before the stable
    // read overwrites a.
    const u8 value = static_cast<u8>(cpu->a);
    u8 v;
    u32 n = 0;
    do {
        snd_port3_read_stable(wram, cpu);
        // The plain read after each stable read decides. a returns that last read, so it equals
        // the target only when the target was met.
        v = snd_port_read(wram, cpu, 3);
    } while (v != value && ++n < SND_WAIT_POLLS);
    eng_set_a8(cpu, v);
}

// Stable reads of port 3 until the stable value is `value`.
void snd_wait_stable(u8* wram, CpuRegs* cpu, u8 value) {
    u32 n = 0;
    do {
        snd_port3_read_stable(wram, cpu);
    } while (static_cast<u8>(cpu->a) != value && ++n < SND_WAIT_POLLS);
}

void snd_group_count(u8* wram, CpuRegs* cpu) {
    // The dividend goes to scratch+0 and the divisor 3 to scratch+2. A nonzero word left at
    // scratch+0 adds one to a, so a partial last triple counts, e.g. 7 bytes give 2 + 1 = 3
    // triples.
    dp_wr16(wram, cpu, w_scratch + 0, cpu->a);
    dp_wr16(wram, cpu, w_scratch + 2, 3);
    rc_call_short(wram, cpu, SITE_GROUP_DIV, math_div16);
    if (dp_rd16(wram, cpu, w_scratch + 0) != 0) cpu->a = static_cast<u16>(cpu->a + 1);
}

void snd_post(u8* wram, CpuRegs* cpu, u8 b0, u8 b1, u8 b2) {
    snd_port_write(wram, cpu, 0, b0);
    snd_port_write(wram, cpu, 1, b1);
    snd_port_write(wram, cpu, 2, b2);
    // Port 3 is written last, so the three data bytes are in place when the posted marker appears.
    snd_port_write(wram, cpu, 3, SND_POSTED);
}

void snd_post_next(u8* wram, CpuRegs* cpu) {
    // The address is the 24-bit pointer at w_snd_source plus offset y, wrapped to 24 bits. y
    // advances one triple, and x, the count of triples left, is what the upload loops run down to
    // 0.
    const u32 at = dp_rd24(wram, cpu, w_snd_source) + cpu->y;
    const u8 b0 = rc_read8(wram, at & 0xFFFFFF);
    const u8 b1 = rc_read8(wram, (at + 1) & 0xFFFFFF);
    const u8 b2 = rc_read8(wram, (at + 2) & 0xFFFFFF);
    snd_post(wram, cpu, b0, b1, b2);
    cpu->y = static_cast<u16>(cpu->y + 3);
    cpu->x = static_cast<u16>(cpu->x - 1);
}

void snd_wait_ack(u8* wram, CpuRegs* cpu) {
    // a's low byte is the value snd_wait_port3 waits for. Port 3 is cleared after it, then a ready
    // wait follows.
    eng_set_a8(cpu, SND_TOOK_HEADER);
    snd_wait_port3(wram, cpu);
    snd_port_write(wram, cpu, 3, 0);
    snd_wait_ready(wram, cpu);
}

void snd_command(u8* wram, CpuRegs* cpu) {
    snd_wait_ready(wram, cpu);
    snd_post(wram, cpu, dp_rd8(wram, cpu, SND_COMMAND), 0, 0);
    snd_wait_port3_plain(wram, cpu, SND_TOOK_HEADER);
    snd_port_write(wram, cpu, 3, 0);
    eng_set_a(cpu, SND_TOOK_HEADER);
    cpu->flag_c = 1;
}

// Sends command `command` through snd_command.
void snd_command_number(u8* wram, CpuRegs* cpu, u8 command) {
    dp_wr8(wram, cpu, SND_COMMAND, command);
    snd_command(wram, cpu);
}

void snd_command7(u8* wram, CpuRegs* cpu) {
    snd_command_number(wram, cpu, SND_CMD_7);
}

void snd_command12(u8* wram, CpuRegs* cpu) {
    snd_command_number(wram, cpu, SND_CMD_12);
}

void snd_status_busy(u8* wram, CpuRegs* cpu) {
    snd_wait_ready(wram, cpu);
    // Only status bit $10 is kept; snd_status_music keeps $01 and $10.
    eng_set_a(cpu, snd_port_read(wram, cpu, 0) & 0x10);
    cpu->flag_c = 1;
}

void snd_status_music(u8* wram, CpuRegs* cpu) {
    snd_wait_ready(wram, cpu);
    eng_set_a(cpu, snd_port_read(wram, cpu, 0) & 0x11);
    cpu->flag_c = 1;
}

void snd_block_count_inc(u8* wram, CpuRegs* cpu) {
    // The count wraps in 8 bits (255 becomes 0), and a returns it.
    const u8 n = static_cast<u8>(wram_rd8(wram, w_snd_block_count) + 1);
    wram_wr8(wram, w_snd_block_count, n);
    eng_set_a(cpu, n);
}
