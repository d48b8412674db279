// The night's growth of the field. Filled in with the map's cell routines.
#include "game/farm/field.h"

void field_new_day(u8*, CpuRegs*) {}
void field_winter_clear(u8*, CpuRegs*) {}
void field_winter_check(u8*, CpuRegs*) {}
