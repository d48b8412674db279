// Shared between the presentation files.
#pragma once

// Frees the textures and buffers of the present.
void video_cache_reset();
