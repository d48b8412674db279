// The endless game's watch over the last two days of Year 3 and the host's calls around its snapshot.
#include "enhance/endless.h"

#include <cstdio>

#include "base/env.h"
#include "enhance/enh.h"
#include "enhance/link.h"
#include "game/engine/wram_map.h"
#include "machine/wram.h"

namespace {

// Values as the work RAM holds them: year 2 is the third year (the log below calls it Year 3), and
// days 29 and 30 close that Summer.
constexpr u8 LAST_YEAR = 2, SUMMER = 1, EVE = 29, LAST_DAY = 30;
constexpr u8 MAP_ENDING = 54;
constexpr u8 MODE_FREE_PLAY = 1;
constexpr u16 ENDING_STARTED = 1u << 1;  // event word 2
constexpr u16 ENDING_MUSIC = 1u << 15;   // event word 2, while the ending keeps its music playing
constexpr u16 CLOCK_RUNS = 1u << 0;
constexpr u16 DAY_CHANGE_PENDING = 1u << 1;

bool last_days(const u8* wram) {
    const u8 day = wram_rd8(wram, w_day);
    return wram_rd8(wram, w_year) == LAST_YEAR && wram_rd8(wram, w_season) == SUMMER && (day == EVE || day == LAST_DAY);
}

void debug_line(const u8* wram) {
    // Read from the environment once, at the first call; the line is printed only when the
    // variable is set and only on the last two days.
    static const bool debug = env_text("TL_ENDLESS_DEBUG") != nullptr;
    if (!debug || !last_days(wram)) return;
    const EndlessState& e = endless_state;
    std::fprintf(stderr, "endless: day %u input %u D2 %04X phase %d skip %d have %d\n", wram_rd8(wram, w_day),
                 wram_rd8(wram, w_mode), wram_rd16(wram, w_player_flags), e.watching, e.ending_done,
                 e.have_snapshot);
}

}  // namespace

EndlessState endless_state = {};

void endless_frame(u8* wram) {
    EndlessState& e = endless_state;
    if (!enh_settings->Endless) {
        enh_link.year_suffix_fn = nullptr;
        e = EndlessState{};
        enh_link.ending_shown = 0;
        return;
    }
    enh_link.year_suffix_fn = endless_year_suffix_letter;
    // Off, or any date outside the last two days, clears the whole state each frame, so a snapshot
    // flag, a count or a finished ending never carries into another year.
    if (!last_days(wram)) {
        e = EndlessState{};
        enh_link.ending_shown = 0;
        return;
    }
    const u16 flags = wram_rd16(wram, w_event_word(2));
    // Counts only consecutive frames on the ending map with its music and the clock running, and
    // any other frame sets the count back to 0. The 900th such frame makes frames 900, above 899,
    // and raises skip, which stays up until endless_take_skip clears it.
    if (e.watching) {
        const bool playing = wram_rd8(wram, w_map_id) == MAP_ENDING && (flags & ENDING_MUSIC) &&
                             (wram_rd16(wram, w_clock_state) & CLOCK_RUNS);
        if (playing) {
            if (++e.frames > ENDLESS_ENDING_FRAMES - 1) e.skip = 1;
        } else {
            e.frames = 0;
        }
    } else if (flags & ENDING_STARTED) {
        if (e.have_snapshot && !e.ending_done) {
            e.watching = 1;
            e.frames = 0;
        }
    } else if (wram_rd8(wram, w_day) == LAST_DAY && !e.have_snapshot) {
        e.ending_done = 1;  // no Summer-29 state to go back to: the game's ending stays suppressed
    }
    enh_link.ending_shown = e.ending_done;
}

void endless_reset() {
    endless_state = EndlessState{};
}

// Asked only on Summer 29 of year 2 in free-play mode, before any watch or finished ending; it
// answers true on every call while these hold.
bool endless_want_snapshot() {
    const u8* wram = mach_wram;
    if (enh_settings->Endless) debug_line(wram);
    const EndlessState& e = endless_state;
    return enh_settings->Endless && wram_rd8(wram, w_year) == LAST_YEAR && wram_rd8(wram, w_season) == SUMMER &&
           wram_rd8(wram, w_day) == EVE && !e.watching && !e.ending_done && wram_rd8(wram, w_mode) == MODE_FREE_PLAY;
}

void endless_set_have_snapshot(bool have) {
    endless_state.have_snapshot = have ? 1 : 0;
}

bool endless_take_skip() {
    const bool skip = endless_state.skip != 0;
    endless_state.skip = 0;
    return skip;
}

// Marks the ending done at once, so no further snapshot is asked for and a later ENDING_STARTED
// starts no second watch; the clock word keeps only the pending day change, with its running bit
// cleared.
void endless_after_restore() {
    EndlessState& e = endless_state;
    e.watching = 0;
    enh_link.ending_shown = 1;
    e.ending_done = 1;
    wram_wr16(mach_wram, w_clock_state, DAY_CHANGE_PENDING);
    e.frames = 0;
    std::fprintf(stderr, "endless: the ending was shown; on to Summer 30, Year 3\n");
}
