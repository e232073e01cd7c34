// The scan floor of collision_bench: the fastest plain scan of two frames'
// pixels, the yardstick that pp_collision's scan is measured against. It calls
// nothing of the sprite engine, and the build compiles it at -O3 whatever the
// level of the rest, so that every build is measured against the same floor.
#ifndef TOVO_SCAN_FLOOR_H
#define TOVO_SCAN_FLOOR_H

#include <SDL/SDL.h>  // Required for: Uint16, Uint32

// Whether some pixel is not the key in both of two width x height frames
// stored row after row with no padding.
bool scan_floor(const Uint16* mine, const Uint16* theirs, Uint16 key, int width, int height);
bool scan_floor(const Uint32* mine, const Uint32* theirs, Uint32 key, int width, int height);

#endif
