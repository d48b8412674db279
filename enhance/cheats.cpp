// The cheats and the small improvements that rewrite game variables once per frame.
#include "enhance/cheats.h"

#include "enhance/enh.h"
#include "game/engine/wram_map.h"

ClockCheatState clock_cheat_state = {};
u32 sowing_parity = 0;

constexpr u32 MONEY_CHEAT = 999999;   // shown by the game as 9,999,990 G
constexpr u16 STOCK_CHEAT = 999;
constexpr u8 BAG_CHEAT = 99;
constexpr u32 BAG_BYTES = 7;          // five seed bags, cow feed, chicken feed
constexpr u8 TEXT_DELAY_NEXT = 4;     // the text engine's delay at which it moves to the next letter
constexpr u8 FROZEN_FRAMES_MAX = 58;  // one tick below the step's end
constexpr u8 CLOCK_RUNNING = 1;

// Weather codes of w_weather_tomorrow the weather cheat may change: sunny, rain, snow, hurricane
// and storm (not fair, 4, nor the festivals 6..11).
enum : u8 { WEATHER_SUNNY = 0, WEATHER_RAIN = 1, WEATHER_SNOW = 2, WEATHER_HURRICANE = 3, WEATHER_STORM = 5 };
constexpr u8 WINTER = 3;

static void cheat_weather(u8* wram, i32 setting) {
    const u8 w = wram_rd8(wram, w_weather_tomorrow);
    if (w > WEATHER_HURRICANE && w != WEATHER_STORM) return;
    u8 v = w;
    if (setting == 1) v = WEATHER_SUNNY;
    else if (setting == 2) v = wram_rd8(wram, w_season) == WINTER ? WEATHER_SNOW : WEATHER_RAIN;
    else if (setting == 3 && (w == WEATHER_HURRICANE || w == WEATHER_STORM)) v = WEATHER_SUNNY;
    wram_wr8(wram, w_weather_tomorrow, v);
}

// The frozen clock holds the hour, the four-minute step and the step's frame counter while the clock
// runs on the day it was captured; otherwise it captures them afresh. Holding the frame counter too
// keeps the step from rolling over every 60 frames, which would raise the hour's events (noon,
// 17:00, the music stop at 18:00) and flip the palette again and again.
static void cheat_freeze_clock(u8* wram) {
    ClockCheatState& c = clock_cheat_state;
    const u16 s = wram_rd16(wram, w_clock_state);
    const u8 day = wram_rd8(wram, w_day), season = wram_rd8(wram, w_season), year = wram_rd8(wram, w_year);
    if (day == c.frozen_day && season == c.frozen_season && year == c.frozen_year && s == CLOCK_RUNNING &&
        c.frozen_valid) {
        wram_wr16(wram, w_hour, c.frozen_time);
        wram_wr8(wram, w_clock_frames, c.frozen_frames);
        return;
    }
    c.frozen_valid = s == CLOCK_RUNNING ? 1 : 0;
    c.frozen_time = wram_rd16(wram, w_hour);
    const u8 frames = wram_rd8(wram, w_clock_frames);
    c.frozen_frames = frames > FROZEN_FRAMES_MAX ? FROZEN_FRAMES_MAX : frames;
    c.frozen_day = day;
    c.frozen_season = season;
    c.frozen_year = year;
    // Held from this frame on: a counter at 59 would roll the step in this very frame's tick.
    if (c.frozen_valid) wram_wr8(wram, w_clock_frames, c.frozen_frames);
}

static void cheats_in_game(u8* wram, const Settings& s) {
    if (s.Money && wram_rd24(wram, w_money) != MONEY_CHEAT) wram_wr24(wram, w_money, MONEY_CHEAT);
    if (s.Stamina && wram_rd8(wram, w_stamina) < wram_rd8(wram, w_stamina_max))
        wram_wr8(wram, w_stamina, wram_rd8(wram, w_stamina_max));
    if (s.Stock) {
        if (wram_rd16(wram, w_lumber) < STOCK_CHEAT) wram_wr16(wram, w_lumber, STOCK_CHEAT);
        if (wram_rd16(wram, w_fodder) < STOCK_CHEAT) wram_wr16(wram, w_fodder, STOCK_CHEAT);
    }
    if (s.Bags) {
        for (u32 k = 0; k < BAG_BYTES; ++k) {
            const u8 v = wram_rd8(wram, w_seed_bags + k);
            if (v >= 1 && v < BAG_CHEAT) wram_wr8(wram, w_seed_bags + k, BAG_CHEAT);
        }
    }
    if (s.FreezeClock) cheat_freeze_clock(wram);
    if (s.Weather >= 1 && s.Weather <= 3) cheat_weather(wram, s.Weather);
}

// The longer days undo some of the clock's ticks while it runs with no day change pending.
static void day_length(u8* wram, bool in_game, i32 n) {
    ClockCheatState& c = clock_cheat_state;
    if (n < 1 || n > 4) return;
    if (!in_game || (wram_rd16(wram, w_clock_state) & 3) != CLOCK_RUNNING) {
        c.cycle_valid = 0;
        return;
    }
    u8 frames = wram_rd8(wram, w_clock_frames);
    if (c.cycle_valid && frames != c.last_frames) {
        c.cycle = (c.cycle + 1) % DAY_LENGTH_MOD[n];
        if (c.cycle >= DAY_LENGTH_THRESHOLD[n]) {
            frames = static_cast<u8>(frames - 1);
            wram_wr8(wram, w_clock_frames, frames);
        }
    }
    c.last_frames = frames;
    c.cycle_valid = 1;
}

void cheats_frame(u8* wram) {
    const Settings& s = *enh_settings;
    const bool in_game = enh_game_in_progress(wram);
    if (in_game) cheats_in_game(wram, s);
    else clock_cheat_state.frozen_valid = 0;
    if (s.FastText && wram_rd8(wram, w_text_delay) < TEXT_DELAY_NEXT) wram_wr8(wram, w_text_delay, TEXT_DELAY_NEXT);
    day_length(wram, in_game, s.DayLength);
}

// The seed-bag tools and the sowing poses.
constexpr u16 ACTION_TOOL_USE = 10;
constexpr bool sowing_tool(u8 tool) { return (tool >= 5 && tool <= 8) || tool == 12; }
constexpr u16 SOWING_POSE_FIRST = 116, SOWING_POSE_LAST = 119;
constexpr u32 SPRITE_RECORD_SIZE = 36, SPRITE_RECORD_TIMER = 18, SPRITE_RECORDS = 40;

void sowing_frame(u8* wram) {
    if (!enh_settings->OneSeedAtATime) return;
    const u16 pose = wram_rd16(wram, w_player_anim);
    if (wram_rd16(wram, w_player_action) != ACTION_TOOL_USE || !sowing_tool(wram_rd8(wram, w_tool_hand)) ||
        pose < SOWING_POSE_FIRST || pose > SOWING_POSE_LAST)
        return;
    ++sowing_parity;
    const u16 record = wram_rd16(wram, w_action_sprite);
    if ((sowing_parity & 1) != 0 || record >= SPRITE_RECORDS) return;
    const u32 timer = w_sprite_records + SPRITE_RECORD_SIZE * record + SPRITE_RECORD_TIMER;
    const u8 t = wram_rd8(wram, timer);
    if (t >= 2 && t <= 253) wram_wr8(wram, timer, static_cast<u8>(t - 1));
}
