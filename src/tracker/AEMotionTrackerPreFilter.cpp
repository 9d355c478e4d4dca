// Preprocessing of the tracking source: levels, then a Gaussian blur or an unsharp mask.
#include <algorithm>
#include <cmath>
#include <memory>

#include "image/BuildPixel.h"
#include "pixelops/blur/ConvolutionLab.h"
#include "pixelops/filter/LevelsGamma.h"
#include "tracker/AEMotionTrackerFilter.h"

namespace {

// Levels of 0, 255 and gamma 1 change nothing; the tolerances let values that are nearly neutral
// skip the pass, such as a black of 0.05.
bool LevelsNeeded(float black, float white, float gamma) {
  return std::fabs(black) > 0.1f || std::fabs(white - 255.0f) > 0.1f || std::fabs(gamma - 1.0f) > 0.001f;
}

}  // namespace

bool AEMotionTrackerFilter::NeedsPreFilter() {
  return LevelsNeeded(GetFloatParam(kInputBlackID), GetFloatParam(kInputWhiteID), GetFloatParam(kGammaID)) ||
         GetFloatParam(kBlurSharpenID) != 0.0f;
}

// With neutral levels and a zero amount nothing is written and the output keeps its contents, so
// NeedsPreFilter should be asked first.
void AEMotionTrackerFilter::PreFilter(const PixWorld& source, const PixWorld& output, const ShortRect* region) {
  const float black = GetFloatParam(kInputBlackID);
  const float white = GetFloatParam(kInputWhiteID);
  const float gamma = GetFloatParam(kGammaID);
  const float blurSharpen = GetFloatParam(kBlurSharpenID);
  const bool levels = LevelsNeeded(black, white, gamma);
  const ShortRect area = region != nullptr ? *region : source.Box();
  const bool fields = GetFieldRendering();
  // Levels write into the output, so the following filter has to read from there; otherwise it
  // reads the source directly.
  const PixWorld& input = levels ? output : source;

  // The sharpen reads a copy, made once the levels have been applied to the output.
  PixWorld copy;
  // Declared after the copy, so both filters are destroyed before the pixels the sharpen reads.
  std::unique_ptr<GaussianBlur> blur;
  std::unique_ptr<UnSharpMask> sharpen;
  const auto makeSharpen = [&](const PixWorld& from) {
    const float radius = PreFilterSharpenRadius(blurSharpen, from.GetWidth());
    sharpen = std::make_unique<UnSharpMask>(GetHost(), from, output, radius, radius, fields, area, 255, 128, 2,
                                            nullptr, 0);
  };
  if (blurSharpen < 0.0f) {
    // The amount is negative here and the helper flips its sign: -50 on a source 640 wide gives a
    // radius of 2.
    const float radius = PreFilterBlurRadius(blurSharpen, source.GetWidth());
    blur = std::make_unique<GaussianBlur>(GetHost(), input, output, radius, radius, 1, fields, area, true);
  } else if (blurSharpen > 0.0f) {
    // When levels are needed, this first mask only supplies its expansion and is replaced once the
    // copy exists.
    makeSharpen(input);
  }
  if (levels) {
    int dx = 0;
    int dy = 0;
    if (blur) blur->GetBoundingRectExpansion(dx, dy);
    if (sharpen) sharpen->GetBoundingRectExpansion(dx, dy);
    const ShortRect bounds = source.Box();
    // The filter reads pixels around the area, so these need levels too. The widened box is
    // clipped to the source: a top of 10 with dy 4 becomes 6, while a top of 2 stops at a source
    // top of 0.
    const ShortRect widened{int16_t(std::max<int>(bounds.top, area.top - dy)),
                            int16_t(std::max<int>(bounds.left, area.left - dx)),
                            int16_t(std::min<int>(bounds.bottom, area.bottom + dy)),
                            int16_t(std::min<int>(bounds.right, area.right + dx))};
    // Black and white are set on a 0 to 255 scale and are rescaled to the pixels' own white level.
    const float full = float(kBuildWhiteLevel);
    // No host: the levels' strips would ask the host whether to stop from worker threads.
    LevelsGamma(nullptr, source, output, output, nullptr, 0.0f, black / 255.0f * full, white / 255.0f * full, gamma,
                0.0f, full, kOutputAllColours, 0, nullptr, &widened, 0, 0);
    if (sharpen) {
      copy.Size(output, true);
      copy.Duplicate(output);
      makeSharpen(copy);
    }
  }
  // The sign of the amount lets at most one of the two exist, and both run only after the levels.
  if (blur) blur->Render();
  if (sharpen) sharpen->Render();
}
