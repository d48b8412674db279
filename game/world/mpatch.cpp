// Per-map tile patches: the dispatcher by the map's ROM word.
#include "game/world/mpatch.h"

#include "game/engine/wram_map.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_PATCH = 0xAA83;  // the patch routine's call

}  // namespace

// Lookup is by value and every address is distinct, so the order of the entries does not matter.
const std::array<MpatchRoutine, 14> MPATCH_ROUTINES = {{
    {0xAAB6, mpatch_aab6}, {0xAC80, mpatch_ac80}, {0xACCC, mpatch_accc}, {0xAD23, mpatch_ad23},
    {0xAD7A, mpatch_ad7a}, {0xADD5, mpatch_add5}, {0xAE6F, mpatch_ae6f}, {0xAFC0, mpatch_afc0},
    {0xB064, mpatch_b064}, {0xB0A8, mpatch_b0a8}, {0xB121, mpatch_b121}, {0xB1CF, mpatch_b1cf},
    {0xB21E, mpatch_b21e}, {0xB26D, mpatch_b26d},
}};

void mpatch_none(u8*, CpuRegs*) {}

void mpatch_run_for_map(u8* wram, CpuRegs* cpu) {
    const u8 map = dp_rd8(wram, cpu, w_map_id);
    cpu->a = cpu->x = static_cast<u16>(2 * map);
    cpu->flag_c = 0;
    // The map's word sits at $81:A9F6 + 2 x map; map 5 reads $81:AA00.
    const u16 word = rc_read16(wram, MPATCH_MAP_WORDS + 2u * map);
    // Any word that matches none of the fourteen leaves mpatch_none here, so no unknown word is
    // ever called.
    RcRoutine routine = mpatch_none;
    for (const MpatchRoutine& r : MPATCH_ROUTINES)
        if (r.address == word) routine = r.routine;
    rc_call_short(wram, cpu, SITE_PATCH, routine);
}
