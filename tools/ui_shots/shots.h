// The picture sets of the screenshot tool.
#pragma once

#include "tools/ui_shots/image_out.h"

// Writes OUT_DIR/name.ppm and OUT_DIR/name.png.
void shot_save(const char* name, const ShotImage& img);

void shots_canvas();
void shots_fonts();
void shots_launcher();
void shots_touch();
