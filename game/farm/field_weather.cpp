// Weather damage to the field. Filled in with the map's cell routines.
#include "game/farm/field.h"

void field_weather_damage(u8*, CpuRegs*) {}
void field_weather_row(u8*, CpuRegs*) {}
void field_weather_pass(u8*, CpuRegs*) {}
