// The candidates' labels and the candidate with the most affection.
#include "game/engine/wram_map.h"
#include "game/farm/heart.h"
#include "game/flow/text.h"

namespace {

// A name's first five letters, blanks after a shorter one.
template <std::size_t N>
constexpr HeartLabel label_of(const char (&name)[N]) {
    HeartLabel label{};
    // N counts the terminator, so j + 1 < N keeps only real letters: "Bexa" (N = 5) gives four
    // glyphs and a blank, "Solwen" keeps five letters and drops the n.
    for (std::size_t j = 0; j < label.size(); ++j) label[j] = text_glyph_of(j + 1 < N ? name[j] : ' ');
    return label;
}

}  // namespace

const std::array<HeartLabel, HEART_CANDIDATES> heart_candidate_labels = {
    label_of("Corra"), label_of("Bexa"), label_of("Dalia"), label_of("Ivette"), label_of("Solwen"),
};

void heart_pick_best_candidate(u8* wram, CpuRegs* cpu) {
    u16 best = 0, most = wram_rd16(wram, w_hearts);
    for (u16 k = 1; k < HEART_CANDIDATES; ++k) {
        const u16 v = wram_rd16(wram, w_hearts + 2u * k);
        // Starting from candidate 0, >= lets a later equal value take over: hearts 300, 300, 0, 0,
        // 0 give best 1.
        if (v >= most) {
            most = v;
            best = k;
        }
    }
    dp_wr16(wram, cpu, w_scratch, most);
    const HeartLabel& label = heart_candidate_labels[best];
    for (std::size_t j = 0; j < label.size(); ++j) wram_wr16(wram, w_best_candidate_label + 2 * j, label[j]);
    // x = 10, the label's length in bytes.
    cpu->x = 2 * label.size();
    cpu->y = best;
}
