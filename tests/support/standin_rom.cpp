// The stand-in cartridge and its sound program.
#include "tests/support/standin_rom.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/engine/snd.h"
#include "sound/dsp.h"

namespace {

constexpr u32 STANDIN_ROM_SIZE = 2 * 1024 * 1024;
constexpr u32 STANDIN_SOUND_PROGRAM = 0xAD8000;
constexpr u32 STANDIN_RESET_BLOCKS = 0x8392B1;
constexpr u32 STANDIN_TABLE = 0xB2D120;
constexpr u32 STANDIN_TABLE_SIZE = 1010;
constexpr u32 STANDIN_CHANNEL_BITS = 0x808B3C;
constexpr u32 STANDIN_SETUP_TABLE = 0x808B44;
constexpr u32 STANDIN_FILL_BYTE = 0x808424;
constexpr u32 STANDIN_OAM_LOW_BYTE = 0x808426;

// A few SPC700 instructions with labels, enough for the sound program. Branch targets are
// resolved when the program is finished.
struct SpcAsm {
    std::vector<u8> code;
    std::array<i32, 16> labels{};
    struct Fixup {
        u32 at;        // offset of the operand byte
        u32 label;
        bool relative; // a branch offset, else an absolute address (two bytes)
    };
    std::vector<Fixup> fixups;
};

// Labels of the program.
enum SpcLabel : u32 { L_IDLE, L_WAIT_CMD, L_BLOCK, L_HEADER, L_COUNT, L_COUNT_SOME, L_HOLD, L_HOLD_END,
                      L_DATA, L_DATA_NEXT, L_PARAM, L_READY_WAIT, L_READY_LOOP, L_ANSWER, L_ANSWER_LOOP,
                      L_COUNT_LABELS };

static_assert(L_COUNT_LABELS <= std::tuple_size_v<decltype(SpcAsm::labels)>);

void op(SpcAsm& a, std::initializer_list<u8> bytes) {
    for (u8 b : bytes) a.code.push_back(b);
}
void here(SpcAsm& a, u32 label) {
    a.labels[label] = static_cast<i32>(a.code.size());
}
void branch(SpcAsm& a, u8 opcode, u32 label) {
    op(a, {opcode, 0});
    a.fixups.push_back({static_cast<u32>(a.code.size() - 1), label, true});
}
void to_label(SpcAsm& a, u8 opcode, u32 label) {  // CALL !abs, JMP !abs
    op(a, {opcode, 0, 0});
    a.fixups.push_back({static_cast<u32>(a.code.size() - 2), label, false});
}
// DBNZ dp,rel
void dbnz_dp(SpcAsm& a, u8 dp, u32 label) {
    op(a, {0x6E, dp, 0});
    a.fixups.push_back({static_cast<u32>(a.code.size() - 1), label, true});
}

void spc_resolve(SpcAsm& a) {
    for (const SpcAsm::Fixup& f : a.fixups) {
        const i32 target = a.labels[f.label];
        if (f.relative) {
            const i32 rel = target - static_cast<i32>(f.at + 1);
            if (rel < -128 || rel > 127) {
                std::fprintf(stderr, "stand-in sound program: branch out of reach at %u\n", f.at);
                std::abort();
            }
            a.code[f.at] = static_cast<u8>(rel);
        } else {
            const u32 addr = STANDIN_SPC_ORIGIN + static_cast<u32>(target);
            a.code[f.at] = static_cast<u8>(addr);
            a.code[f.at + 1] = static_cast<u8>(addr >> 8);
        }
    }
}

// Opcodes used below.
constexpr u8 MOV_DP_IMM = 0x8F, CMP_DP_IMM = 0x78, CMP_A_IMM = 0x68, MOV_A_DP = 0xE4,
             MOV_DP_A = 0xC4, MOV_Y_DP = 0xEB, MOV_DP_Y = 0xCB, MOV_Y_IMM = 0x8D, MOV_X_IMM = 0xCD,
             MOV_SP_X = 0xBD, INC_DP = 0xAB, INC_Y = 0xFC, CALL = 0x3F, RET = 0x6F, JMP = 0x5F,
             BNE = 0xD0, BEQ = 0xF0, BRA = 0x2F, MOVW_DP_YA = 0xDA, MOVW_YA_DP = 0xBA,
             MOV_IND_Y_A = 0xD7, CLRC = 0x60, ADC_A_IMM = 0x88, ADC_DP_IMM = 0x98, DECW = 0x1A,
             INCW = 0x3A, DBNZ_Y = 0xFE;
constexpr u8 PORT0 = 0xF4, PORT1 = 0xF5, PORT2 = 0xF6, PORT3 = 0xF7;

// The tone: voice 0 plays one looping block of a square wave (8 samples up, 8 down) at pitch
// $0400, about 500 Hz, with an envelope that rises at once and then dies away over about 0.4 s
// (ADSR: attack 15, sustain level 7, sustain rate 22), so each key-on sounds a short tone.
constexpr u16 STANDIN_SPC_TONE_DIR = 0x0800;  // the sample directory's page (DIR $08)
constexpr std::array<u8, 9> TONE_BLOCK = {0xB3, 0x77, 0x77, 0x77, 0x77, 0x88, 0x88, 0x88, 0x88};  // shift 11, loop, end

struct DspWrite {
    u8 reg, value;
};
constexpr DspWrite TONE_SETUP[] = {
    {DSP_FLG, 0x20},  // out of reset and mute, no echo writes
    {DSP_DIR, STANDIN_SPC_TONE_DIR >> 8},
    {DSP_MVOLL, 0x60},
    {DSP_MVOLR, 0x60},
    {DSP_V_VOLL, 0x50},
    {DSP_V_VOLR, 0x50},
    {DSP_V_PITCHL, 0x00},
    {DSP_V_PITCHH, 0x04},
    {DSP_V_SRCN, 0},
    {DSP_V_ADSR1, 0x8F},
    {DSP_V_ADSR2, 0xE0 | 22},
};

// MOV $F2,#reg; MOV $F3,#value.
void dsp_write(SpcAsm& a, DspWrite w) {
    op(a, {MOV_DP_IMM, w.reg, 0xF2, MOV_DP_IMM, w.value, 0xF3});
}

std::vector<u8> standin_assemble() {
    SpcAsm a;
    const u8 LOG_CMD = static_cast<u8>(STANDIN_SPC_LAST_COMMAND);
    const u8 LOG_COUNT = static_cast<u8>(STANDIN_SPC_COMMANDS);
    const u8 LOG_PARAM = static_cast<u8>(STANDIN_SPC_LAST_PARAM);
    const u8 GROUPS = static_cast<u8>(STANDIN_SPC_GROUPS_LEFT);
    const u8 PTR = static_cast<u8>(STANDIN_SPC_DATA_PTR);
    const u8 TRIPLES = static_cast<u8>(STANDIN_SPC_DATA_TRIPLES);
    const u8 HEADERS = 0x19;  // header triples still to come

    // Start: port 0 shows no music and no effect; the stack sits where the boot ROM put it; the
    // DSP out of its reset with voice 0 set up for the tone.
    op(a, {MOV_DP_IMM, 0x00, PORT0});
    op(a, {MOV_X_IMM, 0xEF, MOV_SP_X});
    for (const DspWrite& w : TONE_SETUP) dsp_write(a, w);

    // Wait for a command triple and answer it with 4.
    here(a, L_IDLE);
    to_label(a, CALL, L_READY_WAIT);
    here(a, L_WAIT_CMD);
    op(a, {MOV_A_DP, PORT0, MOV_DP_A, LOG_CMD, INC_DP, LOG_COUNT});
    op(a, {MOV_Y_IMM, 4});
    to_label(a, CALL, L_ANSWER);
    op(a, {CMP_A_IMM, 1});
    branch(a, BEQ, L_COUNT);
    op(a, {CMP_A_IMM, 5});
    branch(a, BEQ, L_COUNT);
    op(a, {CMP_A_IMM, 2});
    branch(a, BEQ, L_BLOCK);
    op(a, {CMP_A_IMM, 3});
    branch(a, BEQ, L_BLOCK);
    for (u8 with_param : {4, 8, 9, 10, 11}) {
        op(a, {CMP_A_IMM, with_param});
        branch(a, BEQ, L_PARAM);
    }
    branch(a, BRA, L_IDLE);

    // A parameter triple, answered with 8; after the start of a track (command 8) the tone.
    here(a, L_PARAM);
    to_label(a, CALL, L_READY_WAIT);
    op(a, {MOV_A_DP, PORT0, MOV_DP_A, LOG_PARAM});
    op(a, {MOV_Y_IMM, 8});
    to_label(a, CALL, L_ANSWER);
    op(a, {CMP_DP_IMM, SND_CMD_MUSIC_START, LOG_CMD});
    branch(a, BNE, L_IDLE);
    dsp_write(a, {DSP_KON, 0x01});
    branch(a, BRA, L_IDLE);

    // A block: three header triples, each answered with 4, then its count and data.
    here(a, L_BLOCK);
    op(a, {MOV_DP_IMM, 3, HEADERS});
    here(a, L_HEADER);
    to_label(a, CALL, L_READY_WAIT);
    op(a, {MOV_Y_IMM, 4});
    to_label(a, CALL, L_ANSWER);
    dbnz_dp(a, HEADERS, L_HEADER);

    // The count triple (answered with 4), then that many data triples (answered with 0 each).
    here(a, L_COUNT);
    to_label(a, CALL, L_READY_WAIT);
    op(a, {MOV_A_DP, PORT0, MOV_Y_DP, PORT1, MOVW_DP_YA, GROUPS});
    op(a, {MOV_DP_IMM, static_cast<u8>(STANDIN_SPC_DATA_BUFFER), PTR});
    op(a, {MOV_DP_IMM, static_cast<u8>(STANDIN_SPC_DATA_BUFFER >> 8), static_cast<u8>(PTR + 1)});
    op(a, {MOVW_YA_DP, GROUPS});
    branch(a, BNE, L_COUNT_SOME);
    // A count of 0: the game sends no data and, for music data, clears its port 3 only with its next
    // command's triple, after waiting for ready. So 4 is shown for a while (or until the game
    // clears the port), then the program goes idle and shows ready.
    op(a, {MOV_Y_IMM, 4, MOV_DP_Y, PORT3, MOV_Y_IMM, 0});
    here(a, L_HOLD);
    op(a, {CMP_DP_IMM, 0, PORT3});
    branch(a, BEQ, L_HOLD_END);
    branch(a, DBNZ_Y, L_HOLD);
    here(a, L_HOLD_END);
    to_label(a, JMP, L_IDLE);
    here(a, L_COUNT_SOME);
    op(a, {MOV_Y_IMM, 4});
    to_label(a, CALL, L_ANSWER);
    here(a, L_DATA);
    op(a, {MOVW_YA_DP, GROUPS});
    branch(a, BNE, L_DATA_NEXT);
    to_label(a, JMP, L_IDLE);
    here(a, L_DATA_NEXT);
    to_label(a, CALL, L_READY_WAIT);
    op(a, {MOV_Y_IMM, 0});
    op(a, {MOV_A_DP, PORT0, MOV_IND_Y_A, PTR, INC_Y});
    op(a, {MOV_A_DP, PORT1, MOV_IND_Y_A, PTR, INC_Y});
    op(a, {MOV_A_DP, PORT2, MOV_IND_Y_A, PTR});
    op(a, {MOV_A_DP, PTR, CLRC, ADC_A_IMM, 3, MOV_DP_A, PTR});
    op(a, {ADC_DP_IMM, 0, static_cast<u8>(PTR + 1)});
    op(a, {DECW, GROUPS, INCW, TRIPLES});
    op(a, {MOV_Y_IMM, 0});
    to_label(a, CALL, L_ANSWER);
    branch(a, BRA, L_DATA);

    // Shows 1 (ready) on port 3 and returns once the game has posted a triple (2).
    here(a, L_READY_WAIT);
    op(a, {MOV_DP_IMM, 1, PORT3});
    here(a, L_READY_LOOP);
    op(a, {CMP_DP_IMM, 2, PORT3});
    branch(a, BNE, L_READY_LOOP);
    op(a, {RET});

    // Answers Y on port 3 and returns once the game has cleared its port 3; keeps A.
    here(a, L_ANSWER);
    op(a, {MOV_DP_Y, PORT3});
    here(a, L_ANSWER_LOOP);
    op(a, {CMP_DP_IMM, 0, PORT3});
    branch(a, BNE, L_ANSWER_LOOP);
    op(a, {RET});

    spc_resolve(a);
    if (a.code.size() > STANDIN_SPC_TONE_DIR - STANDIN_SPC_ORIGIN) {
        std::fprintf(stderr, "stand-in sound program: the code runs into the tone's sample\n");
        std::abort();
    }
    // The tone's sample after the code: its directory entry at STANDIN_SPC_TONE_DIR, the block after it.
    a.code.resize(STANDIN_SPC_TONE_DIR - STANDIN_SPC_ORIGIN, 0);
    const u8 lo = static_cast<u8>(STANDIN_SPC_TONE_DIR + 4), hi = static_cast<u8>((STANDIN_SPC_TONE_DIR + 4) >> 8);
    for (u8 b : {lo, hi, lo, hi}) a.code.push_back(b);
    a.code.insert(a.code.end(), TONE_BLOCK.begin(), TONE_BLOCK.end());
    return a.code;
}

const std::vector<u8>& standin_program_bytes() {
    static const std::vector<u8> bytes = standin_assemble();
    return bytes;
}

// Each column of the PPU set-up table holds one register's value for set-ups 0-10; the stand-in
// uses one neutral picture mode for all of them (mode 1, BG1-BG3 and sprites on the main screen).
// Its sprites take their tiles from VRAM $0000, where the game's sprite-tile cache puts them, and
// BG1 and BG2 theirs from $2000.
constexpr std::array<u8, 24> STANDIN_SETUP_COLUMNS = {
    0x60,                    // OBSEL: 16/32-pixel sprites, tiles at VRAM $0000
    0x09,                    // BGMODE: mode 1, BG3 in front
    0x70, 0x74, 0x78, 0x7C,  // BG1SC-BG4SC
    0x22, 0x04,              // BG12NBA, BG34NBA
    0x17, 0x00, 0x00, 0x00,  // TM, TS, TMW, TSW
    0x00, 0x00,              // CGWSEL, CGADSUB
    0x00,                    // SETINI
    0x00, 0x00, 0x00,        // W12SEL, W34SEL, WOBJSEL
    0x00, 0x00, 0x00, 0x00,  // WH0-WH3
    0x00, 0x00,              // WBGLOG, WOBJLOG
};

}  // namespace

std::span<const u8> standin_sound_program() {
    return standin_program_bytes();
}

u8 standin_table_byte(u32 i) {
    return static_cast<u8>(i * 37 + 11);
}

void standin_rom_checksum(RomBuilder& rom) {
    romb_put16(rom, 0x00FFDC, 0xFFFF);
    romb_put16(rom, 0x00FFDE, 0x0000);
    u32 sum = 0;
    for (u8 b : rom.image) sum += b;
    romb_put16(rom, 0x00FFDC, static_cast<u16>(~sum));
    romb_put16(rom, 0x00FFDE, static_cast<u16>(sum));
}

RomBuilder standin_rom_build() {
    RomBuilder rom = romb_new(STANDIN_ROM_SIZE);
    romb_set_title(rom, STANDIN_TITLE);
    romb_put8(rom, 0x00FFD5, 0x20);  // LoROM
    romb_put8(rom, 0x00FFD6, 0x02);  // ROM, RAM and battery
    romb_put8(rom, 0x00FFD7, 0x0B);  // 2 MiB
    romb_put8(rom, 0x00FFD8, 0x03);  // 8 KB battery RAM
    romb_put8(rom, 0x00FFD9, 0x01);
    romb_put16(rom, 0x00FFFC, 0x8000);  // reset vector

    romb_put_bytes(rom, STANDIN_SOUND_PROGRAM, standin_sound_program());
    for (u32 i = 0; i < 10; ++i) romb_put8(rom, STANDIN_RESET_BLOCKS + i, 0);
    for (u32 i = 0; i < STANDIN_TABLE_SIZE; ++i) romb_put8(rom, STANDIN_TABLE + i, standin_table_byte(i));
    for (u32 n = 0; n < 8; ++n) romb_put8(rom, STANDIN_CHANNEL_BITS + n, static_cast<u8>(1u << n));
    for (u32 c = 0; c < STANDIN_SETUP_COLUMNS.size(); ++c)
        for (u32 s = 0; s < 11; ++s) romb_put8(rom, STANDIN_SETUP_TABLE + 11 * c + s, STANDIN_SETUP_COLUMNS[c]);
    romb_put8(rom, STANDIN_FILL_BYTE, 0x00);
    romb_put8(rom, STANDIN_OAM_LOW_BYTE, 0xF0);

    standin_rom_checksum(rom);
    return rom;
}
