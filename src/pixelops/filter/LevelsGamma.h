#pragma once

#include "image/PixWorld.h"
#include "pixelops/filter/ChannelChoices.h"

class AEHost;
struct PcParms;

// A levels-and-gamma curve applied source to destination, then the unchosen channels
// restored from the source by the choice (choice 8 applies the curve to alpha instead).
// Levels are on the build's channel scale (0..1, 0..255 or 0..32768); gamma below 0.01
// counts as 0.01. A skip value above 0 applies no curve but still restores channels.
// Raises the memory error when the filter's buffers cannot be had; returns true when the
// host stopped the render.
bool LevelsGamma(Host* host, const PixWorld& source, const PixWorld& destination, const PixWorld& third,
                 const PcParms* parms, float skip, float inBlack, float inWhite, float gamma, float outBlack,
                 float outWhite, OutputChannelChoice choice, unsigned char flag, AEHost* aeHost,
                 const ShortRect* limit, LevelsClipping low, LevelsClipping high);
