#pragma once

#include <cstdint>
#include <vector>

#include "pixelops/blend/PixelApplyMode.h"
#include "pixelops/mix/ChannelProcessMap.h"

// Builds an n-entry levels-and-gamma table over the input range black..white with output
// maximum outWhite (the pixel-map utilities' table). Until those are installed the
// compositor builds the plain gamma curve it needs itself.
using LevelsGammaLookupMaker = void (*)(float gamma, float black, float white, float* table, int n, float outWhite);
void SetLevelsGammaLookupMaker(LevelsGammaLookupMaker maker);

// An offset in pixels: h across, v down.
struct CompositorOffset {
  int32_t h = 0;
  int32_t v = 0;
};

// A coverage matte (a cast shadow's) that composites a flat colour under an image: the
// destination gets the colour with the shaped matte as alpha, and the source, placed at an
// offset, lies over it. The map has the destination's size.
class ProcessMapCompositor : public ChannelProcessMap {
 public:
  ProcessMapCompositor(int height, int width, bool fieldRendering);

  // opacity and sourceAlphaScale are fractions 0..1 in every build; the mode and the float
  // after it are not used (callers pass mode 0). Source columns are read only where the
  // source has them.
  void CompositeColor(const PixWorld& source, const PixWorld& destination, PixelApplyMode mode, float unused,
                      Pix colour, float opacity, float sourceAlphaScale, const CompositorOffset& offset, float gamma);

 private:
  double ShapedAlpha(MapCell m) const;

  std::vector<float> mGammaTable;  // 1025 entries over the matte 0..1
  double mOpacity = 1.0;
};
