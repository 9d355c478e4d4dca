#pragma once

#include <cstdint>

#include "image/PixWorld.h"

class Float32Map;
class Host;
class ProcessMap;

// Which channels take the convolution's result; the others keep the unfiltered pixel.
//   0: all four; 1: red, green, blue; 2: red; 3: green; 4: blue; 5: alpha.
bool PointModeTakesAlpha(int mode);
bool PointModeTakesChannel(int mode, int colour);  // colour 0 red, 1 green, 2 blue

struct FivePointConvolutionParams {
  int mode = 0;
  float weightTop = 0.2f, weightLeft = 0.2f, weightCentre = 0.2f, weightRight = 0.2f, weightBottom = 0.2f;
  // Weight colours by alpha and divide the colour sums by the alpha sum; the alpha result
  // is the weighted alpha sum itself.
  bool premultiplied = true;
  // Outside 0 .. 255 the result is mixed back toward the source with these thresholds.
  float thresholdLow = 0.0f, thresholdHigh = 255.0f;
};

struct NinePointConvolutionParams {
  int mode = 5;
  // Row order: top-left, top, top-right, left, centre, right, bottom-left, bottom, bottom-right.
  uint32_t weights[9] = {113, 113, 113, 113, 120, 113, 113, 113, 113};
  int divisorExponent = 10;  // the weighted sum is divided by 2 to this power
  bool unused = true;
};

// The cross of a pixel and its four neighbours. Rows and columns beyond the image repeat
// the edge. Integer builds round and keep alpha in 0 .. full and colours in 0 .. alpha before
// dividing by alpha.
namespace FivePointConvolution {
void Render(Host* host, const PixWorld& source, const PixWorld& destination, const FivePointConvolutionParams& params);
// The same weighted cross over one float channel (sizes: the smaller of the two maps).
void RenderFloatMap(Host* host, const Float32Map& source, const Float32Map& destination,
                    const FivePointConvolutionParams& params);
// One row of RenderFloatMap from the rows above, at and below it (the caller repeats the
// edge rows; the columns repeat their edges here), for a caller that makes rows as it needs them.
void RenderFloatMapRow(const float* above, const float* line, const float* below, int columns,
                       const FivePointConvolutionParams& params, float* out);
// The same over the values of a process map (rounded in the integer builds).
void RenderProcessMap(Host* host, const ProcessMap& source, ProcessMap& destination,
                      const FivePointConvolutionParams& params);
}  // namespace FivePointConvolution

// A 3×3 weighted sum of alpha (mode 5): colours stay, alpha = Σ w·alpha / 2^exponent. Every
// other mode copies the source, so the destination is always written.
namespace NinePointConvolution {
void Render(Host* host, const PixWorld& source, const PixWorld& destination, const NinePointConvolutionParams& params);
// Float maps take no nine-point pass: the source is copied.
void RenderFloatMap(const Float32Map& source, const Float32Map& destination);
}  // namespace NinePointConvolution
