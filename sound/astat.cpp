#include "sound/astat.h"

void astat_port_event(AstatPortKind, u8, u8) {}
void astat_sample(i16, i16, bool, u32) {}
void astat_dsp_write(u8, u8) {}
void astat_consume(u32, u32, u32) {}
