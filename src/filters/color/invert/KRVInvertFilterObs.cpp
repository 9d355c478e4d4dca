/*
 * Keeps the older control list working by translating its "Channel" choice and drawing with the
 * current filter's renderer. Render reads the choice under this filter's own identifier, maps it
 * through CurrentChannel and writes it into the key frame under the current filter's identifier;
 * this has to happen before the renderer runs, because that is where it looks. The mix amount is
 * supplied separately by MixWithOriginalAmount.
 */
#include "filters/color/invert/KRVInvertFilterObs.h"

#include <iterator>
#include <vector>

#include "filters/color/common/ColorParamTable.h"
#include "filters/color/invert/KRVInvertRenderer.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

namespace KRVInvertFilterObsNS {

namespace {

using familytable::OwnRow;
using namespace KRVInvertFilterNS;

constexpr unsigned kOldAlpha = 15;

// The unqualified kChannelID is this namespace's 1, which hides the 0x7C000D brought in by the
// using directive.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kChannelID, "Channel", 16,
           "RGB|Red|Green|Blue|-|HLS|Hue|Lightness|Saturation|-|YIQ|Luminance|In Phase Chrominance|Quadrature "
           "Chrominance|-|Alpha"),
    OwnRow(kMixID, "Mix with Original", 1),
};

// The old list's items in order; the separators at 4, 9 and 14 copy.
constexpr int32_t kCopy = 6;
// The index is the old choice: 5, HLS, becomes 7 and 15, Alpha, becomes 5. The order must match
// the popup text above, which has no RGBA item.
constexpr int32_t kCurrentOfOld[] = {kInvertRGB,   kInvertRed,       kInvertGreen,      kInvertBlue,
                                     kCopy,        kInvertHLS,       kInvertHue,        kInvertLightness,
                                     kInvertSaturation, kCopy,       kInvertYIQ,        kInvertLuminance,
                                     kInvertInPhase, kInvertQuadrature, kCopy,          kInvertAlpha};

TAEFilterRegistrar<KRVInvertFilter> sRegistrar(kFilterID);

}  // namespace

// A negative stored value arrives as a large unsigned one and so copies as well.
int32_t CurrentChannel(unsigned oldChoice) {
  return oldChoice < std::size(kCurrentOfOld) ? kCurrentOfOld[oldChoice] : kCopy;
}

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(colorfamily::ObsoleteTableLayout(kOwnRows));
  return sTable;
}

KRVInvertFilter::KRVInvertFilter() : ColorCorrectionFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

void KRVInvertFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(kChannelID, ParamDescriptor(0u, kParamTypePopup, false));
  map.Declare(kMixID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, colorfamily::kParamTypePercentSlider, 0));
}

bool KRVInvertFilter::WouldPreserveOpacity() { return GetParameterPopup(kChannelID) != kOldAlpha; }

// Percent to a 0..256 scale: 50 gives 128 and 100 gives 256.
float KRVInvertFilter::MixWithOriginalAmount() { return GetParamFloat(kMixID) / 100.0f * 256.0f; }

PF_Err KRVInvertFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, [&] {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    // The shared renderer reads the current filter's identifier.
    keyFrame->SetParamValue(KRVInvertFilterNS::kChannelID,
                            ParameterValue::FromInt(CurrentChannel(GetOption(kChannelID))));
    KRVInvertRenderer(GetHost(), *keyFrame, source, dest).Render();
  });
}

}  // namespace KRVInvertFilterObsNS
