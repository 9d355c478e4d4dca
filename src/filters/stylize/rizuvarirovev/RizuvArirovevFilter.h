// "KRV Rizuv Arirovev": a ring of displaced, semi-transparent copies of the layer averaged
// per pixel, after an optional shrink of the layer about its centre; the result is blended
// over the layer in an "Apply Mode" and mixed with it, and the Beat Reactor may drive the
// radius.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/WithBeatReactor.h"
#include "filters/stylize/common/StylizeFilter.h"
#include "filters/stylize/rizuvarirovev/RizuvArirovevParams.h"

class Host;
class Matrix4;
class PixWorld;
struct ShortRect;

namespace RizuvArirovevFilterNS {

inline constexpr int32_t kFilterID = 279;

// The parameters the Beat Reactor may drive, by "Apply Parameter " item.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kRadiusID};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// Gives the pre-scale's image storage of `box`, cleared to transparent; false when it cannot
// be had. Replaceable so tests can refuse it.
using PreScaleAllocator = bool (*)(PixWorld& image, const ShortRect& box);
extern PreScaleAllocator gPreScaleAllocator;

// The source shrunk by `scale` about its centre into `shrunk`, a transparent image of the
// source's bounds, through the polygon resampler. Throws LException with the memory error
// (-108 when none is reported) when the image cannot be had.
void ShrinkAboutCentre(Host* host, const PixWorld& source, float scale, Matrix4* layer, PixWorld& shrunk);

// Whether "Pre Scale" shrinks the source: scale below 0.999, never for a value that is not a number.
inline bool PreScaleShrinks(float scale) { return scale < 0.999f; }

class RizuvArirovevFilter : public WithBeatReactor<StylizeFilter> {
 public:
  RizuvArirovevFilter();

  PF_OutFlags GetMyOutFlags() const override { return OutFlagsForIntegratedAudio(0x100004, this); }
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // Parameter identifier to host index, filled by the first render that ends with the
  // controls declared.
  static StaticHostIndexMap sParamIDToHostIDMap;

 protected:
  StaticHostIndexMap* HostIndexMap() override { return &sParamIDToHostIDMap; }
};

}  // namespace RizuvArirovevFilterNS
