// The interaction handlers, by number. A handler that is not built yet holds interact_none; its
// handler replaces it here.
#include "game/engine/wram_map.h"
#include "game/world/interact.h"
#include "game/world/interact_map.h"

extern const InteractHandlerTable INTERACT_HANDLER_TABLE;
constexpr InteractHandlerTable INTERACT_HANDLER_TABLE = {{
    interact_none,  //  0 none
    interact_take_lumber,  //  1
    interact_none,  //  2 none
    interact_play_seq68,  //  3
    interact_none,  //  4 none
    interact_play_seq17,  //  5
    interact_play_seq18,  //  6
    interact_none,  //  7 none
    interact_none,  //  8 none
    interact_none,  //  9 none
    interact_none,  // 10 none
    interact_none,  // 11 none
    interact_none,  // 12 none
    interact_none,  // 13 none
    interact_none,  // 14 none
    interact_none,  // 15 season_talk
    interact_none,  // 16 bed
    interact_none,  // 17 walk_to_exit
    interact_none,  // 18 season_talk
    interact_none,  // 19 season_talk
    interact_none,  // 20 topic_list
    interact_none,  // 21 take_fodder
    interact_none,  // 22 none
    interact_none,  // 23 none
    interact_none,  // 24 none
    interact_none,  // 25 none
    interact_none,  // 26 none
    interact_none,  // 27 none
    interact_none,  // 28 none
    interact_none,  // 29 spot_item
    interact_none,  // 30 ask_season
    interact_none,  // 31 none
    interact_none,  // 32 none
    interact_none,  // 33 none
    interact_none,  // 34 none
    interact_none,  // 35 none
    interact_none,  // 36 none
    interact_none,  // 37 none
    interact_none,  // 38 candidate_talk
    interact_none,  // 39 take_item
    interact_none,  // 40 take_item
    interact_none,  // 41 take_item
    interact_none,  // 42 take_item
    interact_none,  // 43 take_item
    interact_none,  // 44 take_item
    interact_none,  // 45 candidate_talk
    interact_none,  // 46 animal_dealer
    interact_none,  // 47 take_item
    interact_none,  // 48 take_item
    interact_none,  // 49 take_item
    interact_none,  // 50 take_item
    interact_none,  // 51 candidate_talk
    interact_none,  // 52 take_item
    interact_none,  // 53 sound_pause
    interact_none,  // 54 candidate_talk
    interact_none,  // 55 take_item
    interact_none,  // 56 take_item
    interact_none,  // 57 take_item
    interact_none,  // 58 take_item
    interact_none,  // 59 take_item
    interact_none,  // 60 take_item
    interact_none,  // 61 take_item
    interact_none,  // 62 take_item
    interact_none,  // 63 candidate_talk
    interact_none,  // 64 choice_talk
    interact_none,  // 65 restore_stamina
    interact_none,  // 66 name_cow_a
    interact_none,  // 67 cow_sale
    interact_none,  // 68 chicken_sale
    interact_none,  // 69 name_cow_b
    interact_none,  // 70 shipping_visit
    interact_none,  // 71 build_offer
    interact_none,  // 72 build_done
    interact_none,  // 73 pet_stage_visit
    interact_none,  // 74 spot_item
    interact_none,  // 75 spot_item
    interact_none,  // 76 spot_item
    interact_none,  // 77 spot_item
    interact_none,  // 78 spot_item
    interact_none,  // 79 spot_item
    interact_none,  // 80 spot_item
    interact_none,  // 81 paid_service
    interact_none,  // 82 paid_service
    interact_none,  // 83 take_egg
    interact_none,  // 84 choice_talk
    interact_none,  // 85 choice_talk
    interact_none,  // 86 script_talk
    interact_none,  // 87 flag_message
}};

void interact_none(u8*, CpuRegs*) {}

void interact_run_handler(u8* wram, CpuRegs* cpu) {
    const u8 number = wram_rd8(wram, w_interaction);
    if (number < INTERACT_HANDLER_COUNT) INTERACT_HANDLER_TABLE[number](wram, cpu);
}
