// Grazing and the count of cultivated cells. Filled in with the map's cell routines.
#include "game/farm/field.h"

void field_graze_pass(u8*, CpuRegs*) {}
void field_count_planted(u8*, CpuRegs*) {}
