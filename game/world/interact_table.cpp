// The interaction handlers, by number; interact_none holds the numbers the game leaves without one.
#include "game/engine/wram_map.h"
#include "game/world/interact.h"
#include "game/world/interact_map.h"
#include "game/world/interact_places.h"
#include "game/world/interact_trade.h"

// Declaring the table extern before its constexpr definition gives it external linkage; a
// namespace-scope const object would otherwise be internal, and other files could not refer to it.
extern const InteractHandlerTable INTERACT_HANDLER_TABLE;
// An entry's position is its interaction number, so inserting or removing a line moves every
// handler after it to a new number. Template handlers such as interact_take_item<n> or
// interact_spot_item<n> each become a separate function. Their argument need not follow the table
// order: 55 holds item 7 and 56 holds item 6.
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
    interact_season_talk<0, 70>,  // 15
    interact_bed,  // 16
    interact_walk_to_exit,  // 17
    interact_season_talk<39, 71>,  // 18
    interact_season_talk<52, 72>,  // 19
    interact_topic_list,  // 20
    interact_take_fodder,  // 21
    interact_none,  // 22 none
    interact_none,  // 23 none
    interact_none,  // 24 none
    interact_none,  // 25 none
    interact_none,  // 26 none
    interact_none,  // 27 none
    interact_none,  // 28 none
    interact_spot_item<0>,  // 29
    interact_ask_season,  // 30
    interact_none,  // 31 none
    interact_none,  // 32 none
    interact_none,  // 33 none
    interact_none,  // 34 none
    interact_none,  // 35 none
    interact_none,  // 36 none
    interact_none,  // 37 none
    interact_candidate_talk<0>,  // 38
    interact_take_item<0>,  // 39
    interact_take_item<1>,  // 40
    interact_take_item<2>,  // 41
    interact_take_item<3>,  // 42
    interact_take_item<4>,  // 43
    interact_take_item<5>,  // 44
    interact_candidate_talk<2>,  // 45
    interact_animal_dealer,  // 46
    interact_take_item<14>,  // 47
    interact_take_item<15>,  // 48
    interact_take_item<16>,  // 49
    interact_take_item<17>,  // 50
    interact_candidate_talk<3>,  // 51
    interact_take_item<18>,  // 52
    interact_sound_pause,  // 53
    interact_candidate_talk<1>,  // 54
    interact_take_item<7>,  // 55
    interact_take_item<6>,  // 56
    interact_take_item<8>,  // 57
    interact_take_item<13>,  // 58
    interact_take_item<9>,  // 59
    interact_take_item<10>,  // 60
    interact_take_item<11>,  // 61
    interact_take_item<12>,  // 62
    interact_candidate_talk<4>,  // 63
    interact_choice_talk<0>,  // 64
    interact_restore_stamina,  // 65
    interact_name_cow_a,  // 66
    interact_cow_sale,  // 67
    interact_chicken_sale,  // 68
    interact_name_cow_b,  // 69
    interact_shipping_visit,  // 70
    interact_build_offer,  // 71
    interact_build_done,  // 72
    interact_pet_stage_visit,  // 73
    interact_spot_item<1>,  // 74
    interact_spot_item<2>,  // 75
    interact_spot_item<3>,  // 76
    interact_spot_item<4>,  // 77
    interact_spot_item<5>,  // 78
    interact_spot_item<6>,  // 79
    interact_spot_item<7>,  // 80
    interact_paid_service,  // 81
    interact_paid_service_alt,  // 82
    interact_take_egg,  // 83
    interact_choice_talk<1>,  // 84
    interact_choice_talk<2>,  // 85
    interact_script_talk,  // 86
    interact_flag_message,  // 87
}};

// Both arguments are ignored and no state changes. An interaction mapped here never calls
// interact_end, so nothing is shown and the interaction number stays as it is.
void interact_none(u8*, CpuRegs*) {}

// One call runs one step of the current handler. A multi-step handler keeps its progress in
// w_interaction_step between calls, not in this function.
void interact_run_handler(u8* wram, CpuRegs* cpu) {
    // The number is a byte, so it is 0–255 whatever the table's length.
    const u8 number = wram_rd8(wram, w_interaction);
    // Numbers at or past INTERACT_HANDLER_COUNT are skipped silently, which has the same effect as
    // interact_none.
    if (number < INTERACT_HANDLER_COUNT) INTERACT_HANDLER_TABLE[number](wram, cpu);
}
