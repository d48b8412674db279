// Stock counters.
#include "game/farm/stock.h"

void item_add_money(u8*, CpuRegs*) {}
