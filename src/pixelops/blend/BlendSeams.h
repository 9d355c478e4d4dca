#pragma once

#include <cstdint>
#include <functional>

#include "image/BuildPixel.h"
#include "pixelops/blend/PixelApplyMode.h"

class PixWorld;
class ProcessMap;

// Interfaces through which the image apply reaches work that other parts of the suite do.

// Runs body(top, bottom) over line ranges that together cover rows 0..rows-1 exactly once;
// ranges may run at once on several threads. Errors thrown by a body reach the caller.
class LineRangeRunner {
 public:
  virtual ~LineRangeRunner() = default;
  virtual void Run(long rows, const std::function<void(long top, long bottom)>& body) const = 0;
};

// Every line on the calling thread, in order.
class CallingThreadLines final : public LineRangeRunner {
 public:
  void Run(long rows, const std::function<void(long, long)>& body) const override {
    if (rows > 0) body(0, rows);
  }
};

// The boost modes 29..33 are rendered by the RGB mixer: the base image as its source, the
// result image as its layer and destination, the mode, the opacity on 0..256 and otherwise
// neutral settings.
struct BoostBlendRequest {
  const PixWorld* source;
  const PixWorld* layerAndDestination;
  PixelApplyMode mode;
  float opacity256;
};
using BoostBlendRenderer = void (*)(const BoostBlendRequest& request);
// Installed by the RGB mixer; without one a boost apply fails with kImageServiceMissingErr.
void SetBoostBlendRenderer(BoostBlendRenderer renderer);
BoostBlendRenderer GetBoostBlendRenderer();

// A pixel chooser as unsharp masking uses it: whether it selects every pixel, making its
// weight map, and reading a row of that map (float build 0..1, integer builds 0..1024).
#if defined(KRV_BUILD_FLOAT)
using ChooserWeight = float;
inline constexpr ChooserWeight kChooserWeightFull = 1.0f;
#else
using ChooserWeight = int32_t;
inline constexpr ChooserWeight kChooserWeightFull = 1024;
#endif

class ChooserWeightSource {
 public:
  virtual ~ChooserWeightSource() = default;
  virtual bool SelectsEveryPixel() const = 0;
  // Builds the weight map (not for a target map) and lends it; null when there is none.
  virtual const ProcessMap* MakePixelChooserMap() = 0;
  // Row y of the weight map, at least as wide as the image; null outside the map.
  virtual const ChooserWeight* WeightRow(long y) const = 0;
};
