/*
 * Turns a settings key frame into the parameters of the matte and region choosers, plus a path
 * renderer when a mask path is attached. Initialize reads the matte part through MakeMaskParms and
 * the region part through MakeRegionParms, then lets the view mode or the path override them.
 * Levels and threshold both reduce to a ramp between two values, while a range keeps its own ends
 * and an invert flag. The key frame must be filled beforehand, and the view index is written back
 * into it.
 */
#include "chooser/PixelChooserSetup.h"

#include <algorithm>

#include "chooser/AESplineRenderer.h"
#include "chooser/RegionParms.h"
#include "draw/CPathGroup.h"
#include "params/KeyFrame.h"
#include "host/Host.h"

// The first ten items map to themselves; after that the order differs, so item 10 becomes 18 and
// item 13 becomes 15.
const int32_t gConvertMask[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 18, 19, 20, 15, 16, 17};

PixelChoice ConvertMaskChannel(int32_t index) {
  return index >= 0 && index < 16 ? gConvertMask[index] : kChooseAll;
}

namespace {

// Never reached by a channel value: the open end of a levels or threshold ramp.
constexpr float kFarBound = 1448.1547f;

float FloatAt(BaseKeyFrame& kf, uint32_t id) { return kf.GetParamValue(id).Float(); }

PcColor ColourAt(BaseKeyFrame& kf) {
  const Pix32 c = kf.GetParamValue(kMatteColourEntry).Colour();
  return PcColor{c.alpha, c.red, c.green, c.blue};
}

}  // namespace

// The order of a and b carries the direction. From 50 to 200 gives low 50, an open high end and
// softness 150; from 200 to 50 gives an open low end, high 200 and the same softness.
PcParms MakeMaskParms(PixelChoice mode, float a, float b, PcColor colour) {
  PcParms p;
  p.mode = mode;
  const bool hue = mode == kChooseHue;
  if (a <= b) {
    // Hue is measured in degrees, so the 0 to 255 value is rescaled: 127.5 becomes 180. Its open
    // ends are 0 and 360 instead of the far bound.
    p.low = hue ? float(double(a) * 360.0 / 255.0) : a;
    p.high = hue ? 360.0f : kFarBound;
    p.softness = b - a;
  } else {
    p.low = hue ? 0.0f : -kFarBound;
    p.high = hue ? float(double(a) * 360.0 / 255.0) : a;
    p.softness = a - b;
  }
  p.color = colour;
  p.invert = 0;
  return p;
}

#if defined(KRV_BUILD_16BIT)
PcParms MakeMaskParms(PixelChoice mode, float a, float b, Pix64 colour) {
  const auto byte = [](uint16_t v) { return uint8_t(v >= 32768 ? 255 : v >> 7); };
  return MakeMaskParms(mode, a, b, PcColor{byte(colour.alpha), byte(colour.red), byte(colour.green), byte(colour.blue)});
}
#endif

PcParms MakeMaskParms(Host* host, BaseKeyFrame& kf) {
  const PixelChoice mode = ConvertMaskChannel(kf.GetParamValue(kMatteChannelEntry).Int());
  const int32_t type = kf.GetParamValue(kMatteTypeEntry).Int();
  PcParms p;
  p.mode = mode;
  if (type == 0 || type == 1) {
    float a, b;
    if (type == 0) {
      a = FloatAt(kf, kMatteLevelsBlackEntry);
      b = FloatAt(kf, kMatteLevelsWhiteEntry);
    } else {
      const float t = FloatAt(kf, kMatteThresholdEntry);
      // The added 0.1 keeps the two ends apart even at softness 0, where half is 0.05; with equal
      // ends the swap below could not invert the ramp. Threshold 128 with softness 20 runs from
      // 117.95 to 138.05.
      const float half = float(double(FloatAt(kf, kMatteThresholdSoftnessEntry)) + 0.1) / 2;
      a = t - half;
      b = t + half;
    }
    // Swapping the ends turns a rising ramp into a falling one, which is why no invert flag is set
    // here.
    if (kf.GetParamValue(kMatteInvertEntry).Int() != 0) std::swap(a, b);
#if defined(KRV_BUILD_16BIT)
    const Pix32 c = kf.GetParamValue(kMatteColourEntry).Colour();
    using NamedColourScale::Sixteen;
    p = MakeMaskParms(mode, a, b, Pix64{{Sixteen(c.alpha), Sixteen(c.red), Sixteen(c.green), Sixteen(c.blue)}});
#else
    p = MakeMaskParms(mode, a, b, ColourAt(kf));
#endif
  } else if (type == 2) {
    p.color = ColourAt(kf);
    p.low = FloatAt(kf, kMatteRangeFromEntry);
    p.high = FloatAt(kf, kMatteRangeToEntry);
    p.softness = FloatAt(kf, kMatteRangeSoftnessEntry);
    p.invert = kf.GetParamValue(kMatteRangeInvertEntry).Int() != 0 ? 1 : 0;
  }
  p.blur = FloatAt(kf, kMatteBlurEntry);
  p.choke = FloatAt(kf, kMatteChokeEntry);
  p.pixelAspect = host ? host->GetPixelAspect() : 1.0f;
  return p;
}

PixelChooserSetup::PixelChooserSetup(Host* host, KeyFrame& kf, const PixWorld& world) {
  Initialize(host, kf, world.Box());
}

// Defined here because the header only declares AESplineRenderer, and the unique_ptr needs the
// complete type to delete it.
PixelChooserSetup::~PixelChooserSetup() = default;

void PixelChooserSetup::Initialize(Host* host, KeyFrame& kf, const ShortRect& rect) {
  mViewMode = kf.GetParamValue(kViewModeEntry).Int();
  kf.SetParamValue(kViewIndexEntry, ParameterValue::FromInt(mViewMode <= 1 ? 0 : mViewMode - 1));

  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  mMatteParms = MakeMaskParms(host, kf);
  mRegionParms = MakeRegionParms(host, kf, width, height);
  mIntensity = FloatAt(kf, kIntensityEntry);
  // Cleared so that a repeated call does not keep the path renderer of the previous settings.
  mSpline.reset();

  // Off overrides everything: both modes become "All" and no path renderer is built, so mActive
  // ends up 0.
  if (mViewMode == kViewOff) {
    mMatteParms.mode = kChooseAll;
    mRegionParms.mode = kChooseAll;
  } else if (const std::shared_ptr<CPathGroup>& group = kf.GetMaskPathGroup();
             group && group->GetPathCount() > 0 && group->GetPath(0)) {
    const bool fields = host && host->GetFieldRendering();
    const float aspect = host ? host->GetPixelAspect() : 1.0f;
    // With field rendering the height is doubled for the path, so 240 lines become 480.
    mSpline = std::make_unique<AESplineRenderer>(kf, group->GetPath(0), width, fields ? 2 * height : height, aspect);
    // The path's feather replaces the region's own blur and softness; feather 5 at aspect 1 gives
    // a blur of 10.
    mRegionParms.blur = 2.0f * aspect * FloatAt(kf, kRegionFeatherEntry);
    mRegionParms.softness = 0;
  }
  mActive = mMatteParms.mode != kChooseAll || mRegionParms.mode != kChooseAll || mSpline ? 1 : 0;
}
