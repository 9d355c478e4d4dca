#pragma once

#include "image/PixWorld.h"
#include "resample/area/LayerTransparency.h"
#include "resample/displace/DisplaceMixing.h"
#include "resample/mapper/RectangleMapper.h"

// The fast line modes of the integer builds: a mapper whose sample is a pure translation
// (its kind 1..4) renders a destination line through the pixel displacer of that kind.
#if !defined(KRV_BUILD_FLOAT)

struct DisplaceLineSettings {
  LayerTransparency transparency = kLayerNormal;
  displace::PixelDisplacerCompositeType compositeType = displace::kPixelDisplacerMix;
  Pix backgroundColor = displace::Mixer<Pix>::Make(displace::Mixer<Pix>::kFull, 0, 0, 0);
  bool deflicker = false;
  // Pixels without a source are cleared to transparent (several samples are accumulated);
  // otherwise they are left as they are, or get the background colour under type 1.
  bool severalSamples = false;
};

// One destination line of `length` pixels from the source, by the mapper's kind. Returns false
// (and writes nothing) for a mapper of the general kind.
bool ResampleTranslatedLine(const RectangleMapper& mapper, const PixWorld& source, const DisplaceLineSettings& settings,
                            int line, Pix* out, int length);

void ResampleInPlaceLine(const RectangleMapper& mapper, const PixWorld& source, const DisplaceLineSettings& settings,
                         int line, Pix* out, int length);
void ResampleRollLine(const RectangleMapper& mapper, const PixWorld& source, const DisplaceLineSettings& settings,
                      int line, Pix* out, int length);
void ResampleCrawlLine(const RectangleMapper& mapper, const PixWorld& source, const DisplaceLineSettings& settings,
                       int line, Pix* out, int length);
void ResampleShiftLine(const RectangleMapper& mapper, const PixWorld& source, const DisplaceLineSettings& settings,
                       int line, Pix* out, int length);

#endif
