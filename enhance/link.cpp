// The game link's one instance and its reset.
#include "enhance/link.h"

EnhGameLink enh_link = {};

void enhance_link_reset_process_state() {
    enh_link = EnhGameLink{};
}
