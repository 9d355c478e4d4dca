#pragma once

// The weighing steps the position modes share, in 24.8 fixed point.
#include <cstdint>

#include "chooser/ChooserRegion.h"
#include "pixelops/processmap/ProcessMap.h"

class PixelChooser;

// A value in 24.8 as a 64-bit offset, limited far beyond any frame (NaN gives 0).
int64_t RegionOffset(double value);
// difference / width as a weight: a fraction in the float build, 1024ths (truncated) in the
// integer builds.
MapCell RegionRamp(int64_t difference, int64_t width);
// The weight of a 24.8 distance d under an edge mode and the region's thresholds.
MapCell RegionDistanceWeight(const ChooserRegion& region, int32_t edgeMode, int64_t d);
// An offset on the stretched axis multiplied by the stretch factor, and an extent divided by it.
int64_t RegionScaled(const ChooserRegion& region, int64_t offset);
int64_t RegionUnscaled(const ChooserRegion& region, int64_t extent);

// The clock wipe's weights of one line, width of them.
void RenderClockWipeLine(const PixelChooser& chooser, uint32_t line, MapCell* weights, int width);
// The angle law of the clock wipe for an angle a in 1/256 degree.
MapCell ClockWipeAngleLaw(const ChooserRegion& region, int64_t a);
// The angle of a pixel's centre around the wipe's centre, in 1/256 degree.
int64_t ClockWipePixelAngle(const PixelChooser& chooser, int line, int x);
