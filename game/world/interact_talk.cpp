// The talks and questions of the map's places and people: the seasonal screen, the topic list, the
// season question, the candidates' talks, the choice talks, the script talk and the flag message.
#include <array>

#include "game/engine/wram_map.h"
#include "game/farm/animal_access.h"
#include "game/farm/events.h"
#include "game/farm/heart.h"
#include "game/farm/weather.h"
#include "game/flow/modes.h"
#include "game/world/interact.h"
#include "game/world/interact_places.h"
#include "game/world/tile_seq.h"
#include "machine/rc.h"

namespace {

// Set in step 0 of the season talk and cleared in step 2, so it stays set for the whole talk.
constexpr u16 PLAYER_HOLD_SEASON = 0x0100;  // w_player_flags bit 8: the seasonal screen runs
// When set, step 0 starts no opening tile sequence, and step 1 can go ahead as soon as
// w_tile_seq_ptr is zero.
constexpr u16 STATE_NO_SEASON_PICTURE = 0x0010;  // w_state_flags bit 4
// The season answer is MSG_SEASON_FIRST + w_season; season 2, for example, gives message 884.
constexpr u16 MSG_ASK_SEASON = 881, MSG_SEASON_FIRST = 882;
// The heart message is MSG_HEART_LEVEL_FIRST plus the level that heart_level_of leaves in A; level
// 3 gives 937.
constexpr u16 MSG_CANDIDATE_ASK = 35, MSG_HEART_LEVEL_FIRST = 934;
constexpr u16 MSG_FLAG_SET = 1169, MSG_FLAG_CLEAR = 582;
constexpr u16 EVENT6_FLAG_MESSAGE = 0x0002;  // w_event_flags word 6 bit 1
constexpr u8 SCRIPT_TALK_CALLS = 2;
// These SITE_ values are only passed as the site argument of rc_call_long.
constexpr u16 SITE_SEASON_SEQ_BASE = 0xE27A, SITE_SEASON_ROW = 0xE28C, SITE_SEASON_SEQ_DAY = 0xE2B9;
constexpr u16 SITE_SEASON_SEQ_END = 0xE2CB, SITE_HEART_LEVEL = 0xE3A1, SITE_HEART_HAPPINESS = 0xE3B2;

// answer_count limits which entries of answers can be shown; slots past it hold 0 and are never
// read.
struct ChoiceTalk {
    u16 question;
    u8 answer_count;
    u16 answers[5];
};
// The second talk has three answers, so its slots 3 and 4 are padding.
constexpr std::array<ChoiceTalk, 3> CHOICE_TALKS = {{
    {1119, 5, {1120, 1122, 1124, 1121, 1123}},
    {1109, 3, {1110, 1111, 1112, 0, 0}},
    {1113, 5, {1114, 1115, 1116, 1117, 1118}},
}};

// Answer index 0 counts as yes; every other index counts as no.
bool answered_yes(const u8* wram) {
    return wram_rd8(wram, w_msg_answer) == 0;
}

// The sequence number goes to tile_seq_start in A.
void season_seq_start(u8* wram, CpuRegs* cpu, u16 site, u16 sequence) {
    cpu->a = sequence;
    rc_call_long(wram, cpu, site, TILE_SEQ_BANK, tile_seq_start);
}

// The set bits are ORed in before the clear mask is applied, so a bit given in both ends up
// cleared.
void player_flags_change(u8* wram, CpuRegs* cpu, u16 set, u16 clear) {
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>((dp_rd16(wram, cpu, w_player_flags) | set) & ~clear));
}

}  // namespace

// Runs over several frames. Step 0 holds the player and may start the opening sequence `base`.
// Step 1 waits for the tile sequence pointer to reach zero, shows the day's message and starts the
// day sequence. Step 2 waits for the window to close, starts `end` and releases the player.
void interact_season_talk_body(u8* wram, CpuRegs* cpu, u16 base, u16 end) {
    switch (wram_rd8(wram, w_interaction_step)) {
    case 0:
        player_flags_change(wram, cpu, PLAYER_HOLD_SEASON, 0);
        if (!(wram_rd16(wram, w_state_flags) & STATE_NO_SEASON_PICTURE))
            season_seq_start(wram, cpu, SITE_SEASON_SEQ_BASE, base);
        wram_wr8(wram, w_interaction_step, 1);
        return;
    case 1: {
        if (dp_rd16(wram, cpu, w_tile_seq_ptr) != 0) return;
        // weather_pick_talk_row is called before w_day_kind is read below.
        rc_call_long(wram, cpu, SITE_SEASON_ROW, WEATHER_BANK, weather_pick_talk_row);
        const u8 kind = wram_rd8(wram, w_day_kind);
        // The table is two-byte entries, four seasons per day kind: kind 1 in season 3 gives
        // offset 8 + 6 = 14. The sum is a u8 and wraps once kind reaches 32.
        const u8 offset = static_cast<u8>(8 * kind + 2 * wram_rd8(wram, w_season));
        const u16 msg = rc_read16(wram, SEASON_MESSAGES + offset);
        // When the entry is SEASON_NO_MESSAGE, no window opens, but the day sequence still starts
        // and step 2 follows.
        if (msg != SEASON_NO_MESSAGE) interact_show_message(wram, cpu, msg);
        // The day sequence is base + kind + 1; base 39 with kind 1 gives 41.
        season_seq_start(wram, cpu, SITE_SEASON_SEQ_DAY, static_cast<u16>(base + static_cast<u8>(kind + 1)));
        wram_wr8(wram, w_interaction_step, 2);
        return;
    }
    case 2:
        if (interact_message_open(wram, cpu)) return;
        season_seq_start(wram, cpu, SITE_SEASON_SEQ_END, end);
        interact_end(wram, cpu);
        // The hold flag is cleared only after the end sequence has started and the interaction has
        // ended.
        player_flags_change(wram, cpu, 0, PLAYER_HOLD_SEASON);
        return;
    default:
        return;
    }
}

// Step 0 resets w_list_entry to 0 and opens the list, and step 1 reopens it on each call. In step
// 2 the function waits while w_mode is MODE_LIST. A MODE_MESSAGE result goes to step 3, which
// returns to step 1 after the window closes, so the list comes back after every topic. Any other
// mode ends the interaction.
void interact_topic_list(u8* wram, CpuRegs* cpu) {
    switch (wram_rd8(wram, w_interaction_step)) {
    case 0:
        wram_wr8(wram, w_list_entry, 0);
        wram_wr8(wram, w_interaction_step, 1);
        interact_open_list(wram, cpu);
        return;
    case 1:
        interact_open_list(wram, cpu);
        return;
    case 2: {
        const u8 mode = wram_rd8(wram, w_mode);
        if (mode == MODE_LIST) return;
        if (mode == MODE_MESSAGE)
            wram_wr8(wram, w_interaction_step, 3);
        else
            interact_end(wram, cpu);
        return;
    }
    case 3:
        if (interact_message_open(wram, cpu)) return;
        wram_wr8(wram, w_interaction_step, 1);
        return;
    default:
        return;
    }
}

void interact_ask_season(u8* wram, CpuRegs* cpu) {
    const u8 step = wram_rd8(wram, w_interaction_step);
    if (step == 0) {
        interact_show_message(wram, cpu, MSG_ASK_SEASON);
        interact_next_step(wram, cpu);
    } else if (step == 1) {
        if (interact_message_open(wram, cpu)) return;
        // On no, the interaction ends without a second message.
        if (answered_yes(wram))
            interact_show_message(wram, cpu, static_cast<u16>(MSG_SEASON_FIRST + wram_rd8(wram, w_season)));
        interact_end(wram, cpu);
    }
}

// Asking costs one point of farm happiness each time the player answers yes.
void interact_candidate_talk_body(u8* wram, CpuRegs* cpu, u8 candidate) {
    const u8 step = wram_rd8(wram, w_interaction_step);
    if (step == 0) {
        interact_show_message(wram, cpu, MSG_CANDIDATE_ASK);
        interact_next_step(wram, cpu);
    } else if (step == 1) {
        if (interact_message_open(wram, cpu)) return;
        if (answered_yes(wram)) {
            // Each candidate's hearts are a 16-bit word, so candidate 3 is read at w_hearts + 6.
            cpu->a = wram_rd16(wram, w_hearts + 2u * candidate);
            rc_call_long(wram, cpu, SITE_HEART_LEVEL, HEART_BANK, heart_level_of);
            interact_show_message(wram, cpu, static_cast<u16>(MSG_HEART_LEVEL_FIRST + cpu->a));
            farm_happiness_by(wram, cpu, SITE_HEART_HAPPINESS, -1);
        }
        interact_end(wram, cpu);
    }
}

void interact_choice_talk_body(u8* wram, CpuRegs* cpu, u8 number) {
    // Numbers past the table wrap around: 4 selects entry 1.
    const ChoiceTalk& talk = CHOICE_TALKS[number % CHOICE_TALKS.size()];
    const u8 step = wram_rd8(wram, w_interaction_step);
    if (step == 0) {
        interact_show_message(wram, cpu, talk.question);
        interact_next_step(wram, cpu);
    } else if (step == 1) {
        // A B cancel is checked before the window test, so it takes effect even while the question
        // is still open.
        if (interact_cancel_by_b(wram, cpu)) return;
        if (interact_message_open(wram, cpu)) return;
        const u8 answer = wram_rd8(wram, w_msg_answer);
        // An answer at or past answer_count falls back to the first answer; entry 1 with answer 3
        // shows 1110.
        interact_show_message(wram, cpu, talk.answers[answer < talk.answer_count ? answer : 0]);
        interact_end(wram, cpu);
    }
}

// Shows nothing of its own: it returns until interact_count_to reports SCRIPT_TALK_CALLS and then
// ends.
void interact_script_talk(u8* wram, CpuRegs* cpu) {
    if (interact_count_to(wram, cpu, SCRIPT_TALK_CALLS)) interact_end(wram, cpu);
}

void interact_flag_message(u8* wram, CpuRegs* cpu) {
    // The message is shown and the interaction ended in the same call, so the handler never waits
    // on the window.
    interact_show_message(wram, cpu, event_has(wram, 6, EVENT6_FLAG_MESSAGE) ? MSG_FLAG_SET : MSG_FLAG_CLEAR);
    interact_end(wram, cpu);
}
