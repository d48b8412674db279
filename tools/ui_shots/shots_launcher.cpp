#include "tools/ui_shots/shots.h"

void shots_launcher() {}
void shots_touch() {}
