#pragma once

#include "image/PixWorld.h"
#include "platform/math/Geometry.h"

class Host;

// The timer label of a resize in this build (the names end in blanks).
extern const char* const kResizeTimerName;

// Fills dst with src: a copy when the boxes are equal, else resampled. The integer builds try
// their fast aspect resampler first unless opaque is clear and second set. The flags choose
// the resampler's layer-transparency selector: 1 with opaque, else 0 with second, else 4.
void ResizePixMap(Host* host, const PixWorld& src, const PixWorld& dst, bool opaque, bool second);

// Draws src into dst scaled by percent around centre, through the DVE renderer.
void ZoomPixMap(Host* host, const PixWorld& src, const PixWorld& dst, Vector2& centre, float percent);

// Makes ResizePixMap the image core's resize service (done at start-up; callable again).
void InstallResizeService();
