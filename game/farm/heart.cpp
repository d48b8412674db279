// Hearts, marriage and children.
#include "game/farm/heart.h"

void heart_pick_best_candidate(u8*, CpuRegs*) {}
void heart_daily_marriage_step(u8*, CpuRegs*) {}
