// The relief's lighting of one row without its spotlights: per pixel the slopes of the height
// map, per normal sample its tilt, direction and face colour, and the samples' mean times
// "Reflections" into the destination row, the unscaled height as its alpha. The loops run
// sixteen lanes wide where the processor has AVX-512, eight where it has AVX2 (the same
// operations in the same order, so the same values) and four wide otherwise.
#pragma once

#include "image/BuildPixel.h"
#include "platform/math/Saturate.h"

namespace ThreeDReliefFilterNS {

// A lit value into the build's channel: the integer builds limit to 0 .. 1 (NaN as 0) and
// round; the float build keeps it as it is.
inline BuildTraits::Channel LitChannel(float v) {
  if constexpr (BuildTraits::kIsInteger) {
    const float limited = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    return BuildTraits::Channel(TruncateToInt32(double(limited) * double(kBuildWhiteLevel) + 0.5));
  } else {
    return v;
  }
}

// Pixels per chunk: the row is lit in runs of this many.
inline constexpr int kShadeChunk = 128;

// Adds the spotlights to one sample's colours over a chunk: columns x0 .. x0 + n - 1, the
// sample's tilt and direction (in turns) per column.
using ShadeLights = void (*)(const void* context, int x0, int n, const float* tilt, const float* turn,
                             float (*colour)[kShadeChunk]);

struct ShadeRowInput {
  const float* up = nullptr;  // the map rows above, at and below the row, edges repeated
  const float* row = nullptr;
  const float* down = nullptr;
  int columns = 0;
  float heightScale = 0.0f;
  float viewFactor = 0.0f;
  float inverseScaleX = 1.0f;
  float scaleX = 1.0f, scaleY = 1.0f;
  float viewY = 0.0f;  // the row's view term, scaled
  float halfWidth = 0.0f;
  int samples = 1;
  float sampleWeight = 1.0f;
  float reflections = 1.0f;
  const float (*sides)[6] = nullptr;  // by channel: Left, Bottom, Right, Top, Left, Left
  const float* front = nullptr;       // by channel
  ShadeLights lights = nullptr;       // null: no light is on
  const void* lightContext = nullptr;
  Pix* out = nullptr;
};

// Lights the row with the widest kernel the processor runs.
void ShadeRow(const ShadeRowInput& in);

// The kernels by width, all giving the same values; a test compares them.
enum class ShadeKernel { kPlain, kAvx2, kAvx512 };
bool ShadeKernelAvailable(ShadeKernel kernel);
// Lights the row with the kernel given; does nothing where the processor lacks it.
void ShadeRowWith(ShadeKernel kernel, const ShadeRowInput& in);

// One "Soften Alpha" pass of the float build over columns first .. end - 1 of a row of
// `columns` alphas, from the rows above, at and below it (edges repeated): 113 around and 120
// in the centre over 1024, summed in double; into out[0 .. end - first). onGrid promises
// alphas that are multiples of 1/1024 in 0 .. 1 (the passed alphas 0 and 1, and one pass's
// results from them): their sums are exact in single precision, which then gives them.
void SoftenRowValues(const float* const rows[3], int columns, int first, int end, float* out, bool onGrid = false);
void SoftenRowWith(ShadeKernel kernel, const float* const rows[3], int columns, int first, int end, float* out,
                   bool onGrid = false);

}  // namespace ThreeDReliefFilterNS
