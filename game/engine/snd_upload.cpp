// Uploads to the sound program: the program itself through the boot ROM, sample blocks, music data
// and the fixed table.
#include "game/engine/eng_regs.h"
#include "game/engine/snd.h"
#include "game/engine/wram_map.h"

namespace {

// Holds the block number that snd_block_upload reads.
constexpr u32 SND_BLOCK = w_fade_to;  // DP $94
constexpr u16 SITE_GROUP_COUNT = 0x8A40;
// Eleven list entries, matching the block bytes 3-13 of a track record.
constexpr u32 SND_LIST_LENGTH = 11;

u16 snd_group_count_of(u8* wram, CpuRegs* cpu, u16 bytes) {
    cpu->a = bytes;
    rc_call_short(wram, cpu, SITE_GROUP_COUNT, snd_group_count);
    return cpu->a;
}

// After a data triple: the program took it (stable 0), port 3 cleared.
void snd_data_taken(u8* wram, CpuRegs* cpu) {
    snd_wait_stable(wram, cpu, SND_TOOK_DATA);
    snd_port_write(wram, cpu, 3, 0);
}

// One block upload preceded by `command` and a ready wait.
void snd_block_with_command(u8* wram, CpuRegs* cpu, u8 command, u8 block) {
    snd_command_number(wram, cpu, command);
    snd_wait_ready(wram, cpu);
    dp_wr8(wram, cpu, SND_BLOCK, block);
    snd_block_upload(wram, cpu);
}

}  // namespace

void snd_ipl_upload(u8* wram, CpuRegs* cpu) {
    // Waits until port 0 reads $AA and port 1 reads $BB, for at most SND_WAIT_POLLS tries.
    for (u32 n = 0; n < SND_WAIT_POLLS; ++n) {
        const u8 p0 = snd_port_read(wram, cpu, 0);
        const u8 p1 = snd_port_read(wram, cpu, 1);
        if (p0 == 0xAA && p1 == 0xBB) break;
    }
    // The destination goes low byte to port 2 and high byte to port 3, then 1 goes to port 1 and
    // $CC to port 0, which must come back.
    snd_port_write(wram, cpu, 2, static_cast<u8>(SND_PROGRAM_DEST));
    snd_port_write(wram, cpu, 3, static_cast<u8>(SND_PROGRAM_DEST >> 8));
    snd_port_write(wram, cpu, 1, 1);
    snd_port_write(wram, cpu, 0, 0xCC);
    snd_poll(wram, cpu, 0, 0xCC);

    const u32 source = dp_rd24(wram, cpu, w_snd_source);
    u8 k = 0;
    // Each byte goes to port 1 with counter k in port 0. Before every byte but the first, the echo
    // of the previous k is awaited and k steps on, so bytes 0, 1 and 2 carry 0, 1 and 2. k wraps
    // in 8 bits.
    for (u16 y = 0; y < SND_PROGRAM_SIZE; ++y) {
        cpu->y = y;
        const u8 byte = rc_read8(wram, (source + y) & 0xFFFFFF);
        if (y != 0) {
            snd_poll(wram, cpu, 0, k);
            ++k;
        }
        snd_port_write(wram, cpu, 1, byte);
        snd_port_write(wram, cpu, 0, k);
    }
    cpu->y = SND_PROGRAM_SIZE;
    snd_poll(wram, cpu, 0, k);
    // The start counter must differ from the last one by more than 1 and never be 0.
    k = k == 252 ? 4 : static_cast<u8>(k + 4);
    // After the last counter's echo, the same destination is sent again, this time with port 1 =
    // 0.
    snd_port_write(wram, cpu, 2, static_cast<u8>(SND_PROGRAM_DEST));
    snd_port_write(wram, cpu, 3, static_cast<u8>(SND_PROGRAM_DEST >> 8));
    snd_port_write(wram, cpu, 1, 0);
    snd_port_write(wram, cpu, 0, k);
    snd_poll(wram, cpu, 0, k);
    eng_set_a8(cpu, k);
}

void snd_command_send(u8* wram, CpuRegs* cpu) {
    // The parameter is taken before snd_command_number overwrites a.
    const u8 param = static_cast<u8>(cpu->a);
    snd_command_number(wram, cpu, SND_CMD_SETTING);
    snd_wait_ready(wram, cpu);
    snd_post(wram, cpu, param, 0, 0);
    eng_set_a8(cpu, SND_TOOK_PARAM);
    snd_wait_port3(wram, cpu);
    snd_port_write(wram, cpu, 3, 0);
    eng_set_a(cpu, SND_TOOK_PARAM);
}

void snd_block_upload(u8* wram, CpuRegs* cpu) {
    const u8 block = dp_rd8(wram, cpu, SND_BLOCK);
    // Records are 10 bytes. Bytes 0-6 go out in three acknowledged triples headed by the block
    // number, and bytes 7-9 are the 24-bit data source.
    const u32 record = SND_BLOCK_RECORDS + 10u * block;
    u8 r[10];
    for (u32 i = 0; i < 10; ++i) r[i] = rc_read8(wram, record + i);
    snd_post(wram, cpu, block, r[0], r[1]);
    snd_wait_ack(wram, cpu);
    snd_post(wram, cpu, r[2], r[3], r[4]);
    snd_wait_ack(wram, cpu);
    snd_post(wram, cpu, r[5], r[6], 0);
    snd_wait_ack(wram, cpu);

    dp_wr24(wram, cpu, w_snd_source, r[7] | (r[8] << 8) | (static_cast<u32>(r[9]) << 16));
    // The size word at SND_BLOCK_SIZES + 2 x block becomes a triple count, posted low byte then
    // high byte.
    const u16 groups = snd_group_count_of(wram, cpu, rc_read16(wram, SND_BLOCK_SIZES + 2u * block));
    cpu->x = groups;
    snd_post(wram, cpu, static_cast<u8>(groups), static_cast<u8>(groups >> 8), 0);
    cpu->y = 0;
    snd_wait_ack(wram, cpu);
    // A block of no groups sends no data.
    while (cpu->x != 0) {
        snd_post_next(wram, cpu);
        snd_data_taken(wram, cpu);
        snd_wait_ready(wram, cpu);
    }
    // The result is 16-bit, e.g. 5 groups give $0501.
    cpu->a = static_cast<u16>(groups * 256 + 1);
    cpu->flag_c = 1;
}

void snd_banks_upload(u8* wram, CpuRegs* cpu) {
    for (u32 i = 0; i < 10; ++i) {
        // Ten entries of SND_RESET_BLOCKS are read; an entry of 0 is skipped.
        const u8 block = rc_read8(wram, SND_RESET_BLOCKS + i);
        if (block != 0) snd_block_with_command(wram, cpu, SND_CMD_RESET_BLOCK, block);
    }
    cpu->x = 10;
    cpu->flag_c = 1;
}

void snd_table_upload(u8* wram, CpuRegs* cpu) {
    snd_command_number(wram, cpu, SND_CMD_TABLE);
    snd_wait_ready(wram, cpu);
    const u16 groups = snd_group_count_of(wram, cpu, SND_TABLE_SIZE);
    snd_post(wram, cpu, static_cast<u8>(groups), static_cast<u8>(groups >> 8), 0);
    eng_set_a8(cpu, SND_TOOK_HEADER);
    snd_wait_port3(wram, cpu);
    snd_port_write(wram, cpu, 3, 0);
    cpu->y = 0;
    dp_wr24(wram, cpu, w_snd_source, SND_TABLE);
    cpu->x = groups;
    while (cpu->x != 0) {
        // Unlike snd_block_upload, the ready wait here comes before each triple.
        snd_wait_ready(wram, cpu);
        snd_post_next(wram, cpu);
        snd_data_taken(wram, cpu);
    }
}

void snd_music_data_upload(u8* wram, CpuRegs* cpu) {
    const u8 track = wram_rd8(wram, w_music_request);
    snd_command_number(wram, cpu, SND_CMD_MUSIC_DATA);
    snd_wait_ready(wram, cpu);
    const u16 groups = snd_group_count_of(wram, cpu, rc_read16(wram, SND_TRACK_SIZES + 2u * track));
    snd_post(wram, cpu, static_cast<u8>(groups), static_cast<u8>(groups >> 8), 0);
    // This answer is polled with a bound only; the loop goes on whether or not it came.
    snd_poll(wram, cpu, 3, SND_TOOK_HEADER);
    cpu->y = 0;
    // Track records are 14 bytes: bytes 0-2 are the 24-bit data source and bytes 3-13 are the
    // block numbers that snd_music_blocks_upload reads.
    const u32 record = SND_TRACK_RECORDS + 14u * track;
    dp_wr24(wram, cpu, w_snd_source,
            rc_read8(wram, record) | (rc_read8(wram, record + 1) << 8) |
                (static_cast<u32>(rc_read8(wram, record + 2)) << 16));
    cpu->x = groups;
    while (cpu->x != 0) {
        // Clearing port 3 at the top of each round also clears the header answer before the first
        // triple.
        snd_port_write(wram, cpu, 3, 0);
        snd_wait_ready(wram, cpu);
        snd_post_next(wram, cpu);
        snd_data_taken(wram, cpu);
    }
    // a keeps only the high byte of the triple count.
    cpu->a = groups & 0xFF00;
    cpu->flag_c = 1;
}

void snd_music_blocks_upload(u8* wram, CpuRegs* cpu) {
    const u8 track = wram_rd8(wram, w_music_request);
    const u32 record = SND_TRACK_RECORDS + 14u * track;
    wram_wr8(wram, w_snd_block_count, 0);
    wram_wr8(wram, w_snd_music_blocks, 0);
    for (u32 i = 0; i < SND_LIST_LENGTH; ++i) wram_wr8(wram, w_snd_block_list + i, 0);
    u16 entry = 0;
    cpu->y = entry;
    for (u32 i = 3; i < 14; ++i) {
        const u8 block = rc_read8(wram, record + i);
        // Zero bytes are skipped. A zero in the last byte (13) uploads SND_FALLBACK_BLOCK, which
        // is not entered in the list or the counters.
        if (block == 0) {
            if (i == 13) {
                snd_block_with_command(wram, cpu, SND_CMD_BLOCK, SND_FALLBACK_BLOCK);
                cpu->y = static_cast<u16>(entry + 1);
            }
            continue;
        }
        // Example: bytes 3 and 5 set, the rest 0. List entries 0 and 1 get them, both counts end
        // at 2, the fallback goes up last and y = 3.
        wram_wr8(wram, w_snd_block_list + entry, block);
        wram_wr8(wram, w_snd_block_count, static_cast<u8>(wram_rd8(wram, w_snd_block_count) + 1));
        wram_wr8(wram, w_snd_music_blocks, static_cast<u8>(wram_rd8(wram, w_snd_music_blocks) + 1));
        snd_block_with_command(wram, cpu, SND_CMD_BLOCK, block);
        cpu->y = ++entry;
    }
}

void snd_effect_block_upload(u8* wram, CpuRegs* cpu) {
    snd_command_number(wram, cpu, SND_CMD_BLOCK);
    snd_wait_ready(wram, cpu);
    const u8 block = rc_read8(wram, SND_EFFECT_BLOCKS + wram_rd8(wram, w_sfx_request));
    const u8 count = wram_rd8(wram, w_snd_block_count);
    // The block is appended at index w_snd_block_count, and the count then grows by one.
    wram_wr8(wram, w_snd_block_list + count, block);
    wram_wr8(wram, w_snd_block_count, static_cast<u8>(count + 1));
    dp_wr8(wram, cpu, SND_BLOCK, block);
    snd_block_upload(wram, cpu);
    snd_port_write(wram, cpu, 3, 0);
}

void snd_blocks_release(u8* wram, CpuRegs* cpu) {
    // Only a's low byte is used as the first entry.
    const u8 first = static_cast<u8>(cpu->a);
    if (first == 0) {
        // Wait until the music has ended: neither status bit in port 0.
        u8 status;
        bool ready;
        u32 n = 0;
        // Besides a clear status, this wait ends when a ready wait fails or after SND_WAIT_POLLS
        // rounds.
        do {
            ready = snd_wait_port3_plain(wram, cpu, SND_READY);
            status = snd_port_read(wram, cpu, 0);
        } while ((status & 0x11) && ready && ++n < SND_WAIT_POLLS);
    }
    snd_command_number(wram, cpu, SND_CMD_RELEASE);
    snd_wait_ready(wram, cpu);
    snd_post(wram, cpu, first, 0, 0);
    snd_poll(wram, cpu, 3, SND_TOOK_PARAM);
    snd_port_write(wram, cpu, 3, 0);
    // Entries from `first` through 10 are zeroed, none when first is 11 or more. w_snd_block_count
    // is left for callers to set.
    for (u32 i = first; i < SND_LIST_LENGTH; ++i) wram_wr8(wram, w_snd_block_list + i, 0);
    cpu->a = 0;
    cpu->x = SND_LIST_LENGTH;
}
