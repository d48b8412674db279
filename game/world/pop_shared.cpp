// Per-map population: the spawns, date tests, flag setters and player reset the handlers share.
#include "game/world/actor.h"
#include "game/world/pop_access.h"
#include "machine/rc.h"

namespace {

// Holds the helpers the population handlers share. Spawns go through actor_spawn at one fixed call
// site. There are tests of the calendar against an exact day or 6:00 in the first frame, and bit
// setters for the story words in bank 7F. pop_spawn_slot0 keeps the ending step, and pop_body_60
// resets the player on the scene maps. The setters go through rc_word7f_set_bits and
// rc_word7f_clear_bits with a fixed word address or one given by the caller.
constexpr u16 SITE_SPAWN = 0xC4C6;  // pop_spawn's long call of actor_spawn
constexpr u16 STORY_WORD_2 = 0x1F5E;
constexpr u16 STORY_WORD_7 = 0x1F68;
constexpr u16 PLAYER_UNDER_CONTROL = 0x0001;
constexpr u16 PLAYER_CARRIES = 0x0002;

}  // namespace

void pop_spawn(u8* wram, CpuRegs* cpu, u16 slot, u16 group, u16 script) {
    actor_spawn_call(wram, cpu, actor_spawn, SITE_SPAWN, slot, group, script);
}

// next_step goes both into A's low byte and into w_ending_step, and the stored step is what
// pop_map_61 reads on its next run.
void pop_spawn_slot0(u8* wram, CpuRegs* cpu, u16 group, u16 script, u8 next_step) {
    pop_spawn(wram, cpu, 0, group, script);
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | next_step);
    wram_wr8(wram, w_ending_step, next_step);
}

// True only on that exact season and day, before the given hour; other days and the year are not
// checked against it.
bool pop_date_before(const u8* wram, u8 season, u8 day, u8 hour) {
    return pop_season(wram) == season && pop_day(wram) == day && pop_hour(wram) < hour;
}

// True only at 6:00, with minute step 0 and frame 0, which is a single frame each day.
bool pop_is_day_start(const u8* wram) {
    return pop_hour(wram) == 6 && wram_rd8(wram, w_minute_step) == 0 && wram_rd8(wram, w_clock_frames) == 0;
}

bool pop_is_summer_day_start(const u8* wram, u8 year, u8 day) {
    return pop_year(wram) == year && pop_season(wram) == POP_SUMMER && pop_day(wram) == day &&
           pop_is_day_start(wram);
}

void pop_flag68_or(u8* wram, CpuRegs* cpu, u16 mask) {
    rc_word7f_set_bits(wram, cpu, STORY_WORD_7, mask);
}

void pop_flag5e_bit15(u8* wram, CpuRegs* cpu, bool on) {
    if (on)
        rc_word7f_set_bits(wram, cpu, STORY_WORD_2, 0x8000);
    else
        rc_word7f_clear_bits(wram, cpu, STORY_WORD_2, 0x8000);
}

void pop_flag_or(u8* wram, CpuRegs* cpu, u16 address, u16 mask) {
    rc_word7f_set_bits(wram, cpu, address, mask);
}

// The spawn uses slot 0 and script 0; afterwards A's low byte is cleared and w_story_days is reset
// to 0.
void pop_flag_and_spawn(u8* wram, CpuRegs* cpu, u16 address, u16 mask, u16 group) {
    rc_word7f_set_bits(wram, cpu, address, mask);
    pop_spawn(wram, cpu, 0, group, 0);
    cpu->a &= 0xFF00;
    wram_wr8(wram, w_story_days, 0);
}

// Puts the clock at the given hour with minute step 0 and refills stamina to its maximum. The
// player flags end with only PLAYER_UNDER_CONTROL set, and facing, direction, animation, clock
// state and carried item are all zeroed.
void pop_body_60(u8* wram, CpuRegs* cpu, u8 hour) {
    wram_wr8(wram, w_hour, hour);
    wram_wr16(wram, w_minute_step, 0);
    wram_wr16(wram, w_player_anim_state, 0);
    dp_wr16(wram, cpu, w_player_flags, 0);
    dp_wr16(wram, cpu, w_player_action, 0);
    wram_wr8(wram, w_stamina, wram_rd8(wram, w_stamina_max));
    wram_wr8(wram, w_player_idle_timer, 0);
    dp_wr16(wram, cpu, w_player_flags, PLAYER_UNDER_CONTROL);
    dp_wr16(wram, cpu, w_player_action, 0);
    dp_wr16(wram, cpu, w_player_facing, 0);
    wram_wr16(wram, w_player_dir, 0);
    wram_wr16(wram, w_player_anim, 0);
    wram_wr8(wram, w_clock_state, 0);
    wram_wr8(wram, w_item_carried, 0);
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) & ~PLAYER_CARRIES));
}
