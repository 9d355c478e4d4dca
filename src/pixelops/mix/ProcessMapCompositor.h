#pragma once

#include <cstdint>
#include <vector>

#include "pixelops/blend/PixelApplyMode.h"
#include "pixelops/mix/ChannelProcessMap.h"

// Entries of the compositor's gamma table: fractions in the float build, alphas on the
// build's pixel scale in the integer builds.
#if defined(KRV_BUILD_FLOAT)
using GammaEntry = float;
// Opacity and source alpha scale: fractions 0..1.
using CompositorScale = float;
#else
using GammaEntry = int;
// Opacity and source alpha scale: on the build's pixel scale (255 or 32768 is full).
using CompositorScale = uint32_t;
#endif

// Builds an n-entry levels-and-gamma table over the input range black..white with output
// maximum outWhite (the pixel-map utilities' table, installed with the shell's services).
// Until one is installed the compositor builds the plain gamma curve it needs itself.
using LevelsGammaLookupMaker = void (*)(float gamma, float black, float white, GammaEntry* table, int n,
                                        float outWhite);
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

  // The mode and the float after it are not used (callers pass mode 0). Source columns are
  // read only where the source has them. The integer builds lay the source over the colour
  // with the integer over of the compositing operations.
  void CompositeColor(const PixWorld& source, const PixWorld& destination, PixelApplyMode mode, float unused,
                      Pix colour, CompositorScale opacity, CompositorScale sourceAlphaScale,
                      const CompositorOffset& offset, float gamma);

  // The matte cell's alpha: opacity x gamma table (the index limited to 0..1024).
  GammaEntry ShapedAlpha(MapCell m) const;

 private:
  void BuildGammaTable(float gamma);
  Pix SourceOverColour(const Pix& s, MapCell cell, const Pix& colour, CompositorScale sourceAlphaScale) const;

  std::vector<GammaEntry> mGammaTable;  // 1025 entries over the matte 0..1
  CompositorScale mOpacity = 0;
};
