// Stamina: gains, losses, the collapse and the tired poses.
#include "game/farm/stamina.h"

#include "game/engine/wram_map.h"
#include "machine/rc.h"

namespace {

constexpr u32 DP_AMOUNT = 0x7E0092;      // the amount's byte
constexpr u32 DP_MAX = 0x7E007E;         // w_stamina_max, 16-bit
constexpr u32 DP_SUM = 0x7E0080;         // amount + stamina, 16-bit
constexpr u32 DP_WIDE = 0x7E0082;        // the amount widened to 16 bits

// max >> n as the game's shift loop gives it: 0 once every bit has gone.
u16 shift_down(u16 max, u32 n) {
    return n >= 16 ? 0 : static_cast<u16>(max >> n);
}

}  // namespace

void stamina_change(u8* wram, CpuRegs* cpu) {
    const u8 amount = static_cast<u8>(cpu->a);
    dp_wr8(wram, cpu, DP_AMOUNT, amount);
    const u16 wide = static_cast<u16>(amount | (cpu->flag_n ? 0xFF00 : 0x0000));
    dp_wr16(wram, cpu, DP_WIDE, wide);
    if (wram_rd16(wram, w_event_word(3)) & STAMINA_FROZEN) {
        cpu->a = 8;
        return;
    }
    const u16 max = wram_rd8(wram, w_stamina_max);
    dp_wr16(wram, cpu, DP_MAX, max);
    const u16 sum = static_cast<u16>(wide + wram_rd8(wram, w_stamina));
    dp_wr16(wram, cpu, DP_SUM, sum);

    const u16 flags = dp_rd16(wram, cpu, w_player_flags);
    if (static_cast<i16>(sum) <= 0) {
        dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(flags | STAMINA_FLAG_COLLAPSE));
        wram_wr8(wram, w_stamina, 0);
        wram_wr16(wram, w_player_anim, STAMINA_POSE_COLLAPSE);
        dp_wr16(wram, cpu, w_player_action, STAMINA_ACTION_TIRED);
    } else {
        dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(flags & ~STAMINA_FLAG_COLLAPSE));
        if (sum < max)
            wram_wr8(wram, w_stamina, static_cast<u8>(wram_rd8(wram, w_stamina) + amount));
        else
            wram_wr8(wram, w_stamina, static_cast<u8>(max));
    }

    const u8 level = wram_rd8(wram, w_tiredness);
    const u8 stamina = wram_rd8(wram, w_stamina);
    if (amount & 0x80) {
        // A loss: one tired pose when the stamina has fallen to the next halving.
        if (level == STAMINA_TIRED_CAP) return;
        if (shift_down(max, level + 1u) >= stamina) {
            wram_wr16(wram, w_player_anim, static_cast<u16>(STAMINA_POSE_TIRED + level));
            wram_wr8(wram, w_tiredness, static_cast<u8>(level + 1));
            dp_wr16(wram, cpu, w_player_action, STAMINA_ACTION_TIRED);
            cpu->a = STAMINA_ACTION_TIRED;
        }
        return;
    }
    // A gain: the level is the number of halvings of the maximum the stamina lies below.
    u16 d = static_cast<u16>(max >> 1);
    u8 recomputed = 0;
    while (stamina < d) {
        d >>= 1;
        ++recomputed;
    }
    wram_wr8(wram, w_tiredness, recomputed);
}

void stamina_change_by(u8* wram, CpuRegs* cpu, u16 call_site, i8 amount) {
    const u8 byte = static_cast<u8>(amount);
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | byte);
    cpu->flag_n = byte >> 7;
    rc_call_long(wram, cpu, call_site, STAMINA_BANK, stamina_change);
}
