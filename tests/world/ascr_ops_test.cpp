// The script instructions of flow, flags, memory, clock, sound and messages: operand bytes in, work
// RAM and the script pointer out, one table of cases per family.
#include <gtest/gtest.h>

#include <vector>

#include "game/engine/rng.h"
#include "game/flow/modes.h"
#include "tests/support/text_rom.h"
#include "tests/world/ascr_op_fixture.h"

namespace {

TEST_F(AscrOpTest, BranchesJumpWhenTheirTestHolds) {
    // Op 20 tests MASKS_SET[n] for set, and op 85 tests MASKS_TEST[n] for clear (0x4000 in
    // 0xBFFF); op 21 compares only the low byte (0xFF02 matches 2), op 67 compares 16 bits and op
    // 68 all 24.
    struct Case {
        const char* name;
        std::vector<u8> code;
        u32 mem;  // the 24-bit value at MEM
        u8 var;
        // Ranges are inclusive at both ends, yet a byte range ending at 255, a word range ending
        // at 0xFFFF, a long range ending at 0xFFFFFF, or a range whose low end passes its high end
        // never jumps.
        bool jumps;
    } cases[] = {
        {"bit set, mask has it", {20, M0, M1, M2, 1, T_LO, T_HI}, 0x0100, 0, true},
        {"bit set, mask lacks it", {20, M0, M1, M2, 2, T_LO, T_HI}, 0x7FFF, 0, false},
        {"bit clear, clear", {85, M0, M1, M2, 1, T_LO, T_HI}, 0xBFFF, 0, true},
        {"bit clear, set", {85, M0, M1, M2, 0, T_LO, T_HI}, 0x0002, 0, false},
        {"byte equal", {21, M0, M1, M2, 2, T_LO, T_HI}, 0xFF02, 0, true},
        {"byte differs", {21, M0, M1, M2, 2, T_LO, T_HI}, 0x03, 0, false},
        {"byte range 3..5 at 2", {22, M0, M1, M2, 3, 5, T_LO, T_HI}, 2, 0, false},
        {"byte range 3..5 at 3", {22, M0, M1, M2, 3, 5, T_LO, T_HI}, 3, 0, true},
        {"byte range 3..5 at 5", {22, M0, M1, M2, 3, 5, T_LO, T_HI}, 5, 0, true},
        {"byte range 3..5 at 6", {22, M0, M1, M2, 3, 5, T_LO, T_HI}, 6, 0, false},
        {"byte range 0..255 never", {22, M0, M1, M2, 0, 255, T_LO, T_HI}, 7, 0, false},
        {"byte range 7..5 never", {22, M0, M1, M2, 7, 5, T_LO, T_HI}, 6, 0, false},
        {"variable equal, whatever follows", {24, 7, T_LO, T_HI}, 0, 7, true},
        {"variable differs", {24, 7, T_LO, T_HI}, 0, 8, false},
        {"word equal", {67, M0, M1, M2, 0x34, 0x12, T_LO, T_HI}, 0xFF1234, 0, true},
        {"word differs in its high byte", {67, M0, M1, M2, 0x34, 0x12, T_LO, T_HI}, 0x1334, 0, false},
        {"long equal", {68, M0, M1, M2, 0x34, 0x12, 0x05, T_LO, T_HI}, 0x051234, 0, true},
        {"long differs in its top byte", {68, M0, M1, M2, 0x34, 0x12, 0x05, T_LO, T_HI}, 0x061234, 0, false},
        {"word range at hi", {69, M0, M1, M2, 0x00, 0x01, 0xFF, 0x01, T_LO, T_HI}, 0x01FF, 0, true},
        {"word range above hi", {69, M0, M1, M2, 0x00, 0x01, 0xFF, 0x01, T_LO, T_HI}, 0x0200, 0, false},
        {"word range below lo", {69, M0, M1, M2, 0x00, 0x01, 0xFF, 0x01, T_LO, T_HI}, 0x00FF, 0, false},
        {"word range to $FFFF never", {69, M0, M1, M2, 0, 0, 0xFF, 0xFF, T_LO, T_HI}, 0x1234, 0, false},
        {"long range at lo", {70, M0, M1, M2, 0, 0, 1, 0xFF, 0xFF, 2, T_LO, T_HI}, 0x010000, 0, true},
        {"long range at hi", {70, M0, M1, M2, 0, 0, 1, 0xFF, 0xFF, 2, T_LO, T_HI}, 0x02FFFF, 0, true},
        {"long range below lo", {70, M0, M1, M2, 0, 0, 1, 0xFF, 0xFF, 2, T_LO, T_HI}, 0x00FFFF, 0, false},
        {"long range above hi", {70, M0, M1, M2, 0, 0, 1, 0xFF, 0xFF, 2, T_LO, T_HI}, 0x030000, 0, false},
        {"long range to $FFFFFF never", {70, M0, M1, M2, 0, 0, 0, 0xFF, 0xFF, 0xFF, T_LO, T_HI}, 5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wr24(MEM, c.mem);
        set8(7, ACTOR_VAR, c.var);
        // A failed branch steps past its whole operand list, so the fall-through pointer is CODE
        // plus the code's length; no branch yields or writes MEM.
        EXPECT_EQ(step(c.code), c.jumps ? TARGET : CODE + c.code.size());
        EXPECT_EQ(a16(7, ACTOR_WAIT), 0);
        EXPECT_EQ(rd24(MEM), c.mem);
    }
}

TEST_F(AscrOpTest, TheAnswerBranchReadsTheLastChoice) {
    // Op 32 with operand 1 jumps only when the last answer was 1; answer 2 falls through to
    // CODE+4.
    for (u8 answer : {1, 2}) {
        wr8(w_msg_answer, answer);
        EXPECT_EQ(step({32, 1, T_LO, T_HI}), answer == 1 ? TARGET : CODE + 4);
    }
}

TEST_F(AscrOpTest, MemoryInstructionsWriteEachWidthWithTheirLimits) {
    // Byte ops keep the upper bytes (0x5555) and word ops keep the top byte; set and clear take
    // their masks by index from MASKS_SET and MASKS_CLEAR, so clear index 2 turns 0xFFFF into
    // 0x7FFF.
    struct Case {
        const char* name;
        std::vector<u8> code;
        // Byte adds take a signed operand and clamp to 0..255 (3-5 gives 0, 200+100 gives 255);
        // word adds clamp to 0..999 (990+20 gives 999), and 40000 plus 0 comes out 0.
        u32 before, after;  // the 24-bit value at MEM
    } cases[] = {
        {"store byte", {71, M0, M1, M2, 0x5A}, 0x123456, 0x12345A},
        {"store word", {50, M0, M1, M2, 0xCD, 0xAB}, 0x123456, 0x12ABCD},
        {"store long", {72, M0, M1, M2, 0x03, 0x02, 0x01}, 0x123456, 0x010203},
        {"set bits", {35, M0, M1, M2, 1}, 0x120001, 0x120101},
        {"clear bits", {38, M0, M1, M2, 2}, 0x12FFFF, 0x127FFF},
        {"clear bits, second form", {39, M0, M1, M2, 0}, 0x120003, 0x120002},
        {"clear bits, third form", {40, M0, M1, M2, 1}, 0x120100, 0x120000},
        {"add byte 3 - 5", {33, M0, M1, M2, 0xFB}, 0x555503, 0x555500},
        {"add byte 200 + 100", {33, M0, M1, M2, 100}, 0x5555C8, 0x5555FF},
        {"add byte 128 + 127", {33, M0, M1, M2, 127}, 0x555580, 0x5555FF},
        {"add byte 10 - 3", {33, M0, M1, M2, 0xFD}, 0x55550A, 0x555507},
        {"add word 990 + 20", {65, M0, M1, M2, 20, 0}, 0x5503DE, 0x5503E7},
        {"add word 5 - 10", {65, M0, M1, M2, 0xF6, 0xFF}, 0x550005, 0x550000},
        {"add word 10 - 10", {65, M0, M1, M2, 0xF6, 0xFF}, 0x55000A, 0x550000},
        {"add word 500 - 10", {65, M0, M1, M2, 0xF6, 0xFF}, 0x5501F4, 0x5501EA},
        {"add word 40000 + 0", {65, M0, M1, M2, 0, 0}, 0x559C40, 0x550000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wr24(MEM, c.before);
        EXPECT_EQ(step(c.code), CODE + c.code.size());
        EXPECT_EQ(rd24(MEM), c.after);
        EXPECT_EQ(a16(7, ACTOR_WAIT), 0);
    }
}

// An `a` operand reaches the whole bus: the low-RAM mirror of another bank, and the ROM, whose
// bytes a store leaves as they are.
TEST_F(AscrOpTest, AddressOperandsGoThroughTheBus) {
    // 0x800300 reaches 0x7E0300 through the low-RAM mirror; set index 1 ORs 0x0100 into 0x00F0.
    wr16(0x7E0300, 0x00F0);
    step({35, 0x00, 0x03, 0x80, 1});
    EXPECT_EQ(rd16(0x7E0300), 0x01F0);
    romb_put8(rom, 0x84E000, 0x11);
    // A store to ROM leaves the byte at 0x11, and a byte compare then reads that byte and jumps.
    step({71, 0x00, 0xE0, 0x84, 0x22});
    EXPECT_EQ(rc_read8(wram, 0x84E000), 0x11);
    EXPECT_EQ(step({21, 0x00, 0xE0, 0x84, 0x11, T_LO, T_HI}), TARGET);
}

TEST_F(AscrOpTest, MoneyIsHeldWithinThePurse) {
    struct Case {
        // Amounts are 24-bit two's complement, low byte first (0xFFFE0C is -500); the purse clamps
        // to 0..999999.
        u32 purse, amount, after;
    } cases[] = {
        {100, 0xFFFE0C, 0},            // -500: the purse is emptied
        {999000, 5000, 999999},
        {100, 50, 150},
        {1000, 0xFFFC18, 0},           // -1000 leaves exactly 0
    };
    for (const Case& c : cases) {
        wr24(w_money, c.purse);
        const u8 a0 = static_cast<u8>(c.amount), a1 = static_cast<u8>(c.amount >> 8),
                 a2 = static_cast<u8>(c.amount >> 16);
        // Seven bytes: the op, three bytes of 9 and the 24-bit amount.
        EXPECT_EQ(step({66, 9, 9, 9, a0, a1, a2}), CODE + 7);
        EXPECT_EQ(rd24(w_money), c.after) << c.purse << " + " << c.amount;
    }
}

TEST_F(AscrOpTest, FlagsClockAndMusicInstructions) {
    // Op 1 sets the clock state's low byte to 1, clears bit 0 of event word 1 and sets 0x0020 in
    // the state flags; op 2 does the reverse with low byte 0.
    struct Case {
        const char* name;
        std::vector<u8> code;
        u32 place;
        // The hour case shows op 3 writing 17 (0x11) into the low byte and keeping 0x05 above it;
        // op 0 writes 9 into the music request's low byte, keeps 0xAB and moves three bytes.
        u16 before, after;
    } cases[] = {
        {"script flag set", {11, 2}, w_script_flags, 0x0001, 0x8001},
        {"clock runs", {1}, w_clock_state, 0x0106, 0x0101},
        {"clock runs: word 1 bit 0", {1}, w_event_word(1), 0x0009, 0x0008},
        {"clock runs: state bit 5", {1}, w_state_flags, 0x4000, 0x4020},
        {"clock stops", {2}, w_clock_state, 0x0103, 0x0100},
        {"clock stops: word 1 bit 0", {2}, w_event_word(1), 0x0008, 0x0009},
        {"clock stops: state bit 5", {2}, w_state_flags, 0x4020, 0x4000},
        {"hour", {3, 17}, w_hour, 0x0506, 0x0511},
        {"word 1 bit 3 set", {64}, w_event_word(1), 0x0001, 0x0009},
        {"word 1 bit 3 cleared", {78}, w_event_word(1), 0xFFFF, 0xFFF7},
        {"word 3 bit 15", {79}, w_event_word(3), 0x0004, 0x8004},
        {"music: three bytes, the third never read", {0, 9, 0xFF}, w_music_request, 0xAB00, 0xAB09},
        {"nothing", {4}, w_script_flags, 0x1234, 0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wr16(c.place, c.before);
        // Each of these moves past exactly its code and never yields.
        EXPECT_EQ(step(c.code), CODE + c.code.size());
        EXPECT_EQ(rd16(c.place), c.after);
        EXPECT_EQ(a16(7, ACTOR_WAIT), 0);
    }
}

TEST_F(AscrOpTest, RandomDrawsBelowTheBound) {
    // The same seed is restored before the instruction and before a direct rng_range call, so
    // ACTOR_VAR must equal one draw from that state; bounds 0 and 1 both give 0.
    for (u8 bound : {0, 1, 10, 200}) {
        wr24(w_rng_state, 0x123456);
        step({23, bound});
        EXPECT_EQ(script_of(7), CODE + 2);
        wr24(w_rng_state, 0x123456);
        cpu.a = bound;
        rng_range(wram, &cpu);
        EXPECT_EQ(a8(7, ACTOR_VAR), cpu.a) << int(bound);
        EXPECT_LT(a8(7, ACTOR_VAR), bound < 2 ? 1 : bound);
    }
}

// Op 12 holds its actor, one test a frame, until another actor's op 11 sets the mask; then the
// waiting script runs on in that same turn. Op 56 waits for the screen to be lit the same way.
TEST_F(AscrOpTest, WaitingInstructionsHoldUntilTheirFlag) {
    // The waiter holds on op 12 for MASKS_SET[1], then stores 1 to MEM; op 56 starts at waiter+7,
    // then the script stores 2 and op 16 ends it, freeing slot 3.
    const u32 waiter = wrom_script(world, 1, 0, {12, 1, 71, M0, M1, M2, 1, 56, 71, M0, M1, M2, 2, 16});
    const u32 setter = wrom_script(world, 1, 1, {19, 3, 0, 11, 1, 16});
    run_at(3, waiter);
    run_at(9, setter);
    wr16(w_script_flags, 0);
    wr8(MEM, 0);
    for (u32 f = 0; f < 3; ++f) {
        frame();
        EXPECT_EQ(script_of(3), waiter);
        EXPECT_EQ(a16(3, ACTOR_WAIT), 1);  // one yield a frame
    }
    frame();  // the setter runs after the waiter in the pass
    EXPECT_EQ(script_of(3), waiter);
    // On frame 5 the waiter sees the flag, stores 1 and stops on op 56 in the same turn.
    frame();
    EXPECT_EQ(rd8(MEM), 1);
    EXPECT_EQ(script_of(3), waiter + 7);  // now on op 56, the screen still dark
    // Bit 15 of event word 0 is what op 56 waits on here; one frame later the waiter stores 2 and
    // ends.
    wr16(w_event_word(0), 0x8000);
    frame();
    EXPECT_EQ(rd8(MEM), 2);
    EXPECT_EQ(a8(3, ACTOR_IN_USE_FIELD), 0);
}

TEST_F(AscrOpTest, MessageInstructionsOpenTheWindowAndYield) {
    // Ops 28 and 29 open a plain message, and op 84 a script message that also clears the script
    // message timer; each reads message 0x0105 and window position 2 and yields at CODE+4.
    text_rom_add(rom);
    text_rom_message(rom, 0x0105, {0x0041, 0xFFFF});
    struct Case {
        u8 op;
        u8 mode;
    } cases[] = {{28, MODE_MESSAGE}, {29, MODE_MESSAGE}, {84, MODE_SCRIPT_MESSAGE}};
    for (const Case& c : cases) {
        // Mode, timer and id are reset each case so that each op's own writes show.
        wr8(w_mode, MODE_FIELD);
        wr16(w_script_msg_timer, 77);
        wr16(w_msg_id, 0);
        EXPECT_EQ(step({c.op, 0x05, 0x01, 2}), CODE + 4);
        EXPECT_EQ(a16(7, ACTOR_WAIT), 1);
        EXPECT_EQ(rd8(w_mode), c.mode);
        EXPECT_EQ(rd8(w_msg_window_pos), 2);
        EXPECT_EQ(rd16(w_msg_id), 0x0105);
        EXPECT_EQ(rd16(w_script_msg_timer), c.op == 84 ? 0 : 77);
    }
}

}  // namespace
