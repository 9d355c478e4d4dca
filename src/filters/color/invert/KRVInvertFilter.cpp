/*
 * Registers the filter, builds its control table and declares its two own parameters, then leaves
 * the pixels to KRVInvertRenderer. Render passes the drawing to RenderRoad as a lambda, and that
 * lambda only inverts: it does not touch the blend amount declared here.
 */
#include "filters/color/invert/KRVInvertFilter.h"

#include <vector>

#include "filters/color/common/ColorParamTable.h"
#include "filters/color/invert/KRVInvertRenderer.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

namespace KRVInvertFilterNS {

namespace {

using familytable::OwnRow;

// The separators take up popup values too, 6 and 11, so HLS is 7 and YIQ is 12 as in
// InvertChannel. Moving an item would change what a stored value means.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kChannelID, "Channel", 16,
           "RGB|RGBA|Red|Green|Blue|Alpha|(-|HLS|Hue|Lightness|Saturation|(-|YIQ|Luminance|In Phase "
           "Chrominance|Quadrature Chrominance"),
    OwnRow(familyparams::kMixWithOriginalID, "Blend with Original", 1),
};

TAEFilterRegistrar<KRVInvertFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // The family's layout with the preset header under identifier 1 and "Channel" in the place
  // of "Show Overlay Controls".
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(colorfamily::CurrentTableLayout("KRV Invert", kOwnRows, std::nullopt, {}, 1));
  return sTable;
}

KRVInvertFilter::KRVInvertFilter() : ColorCorrectionFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

void KRVInvertFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(kChannelID, ParamDescriptor(0u, kParamTypePopup, false));
  map.Declare(familyparams::kMixWithOriginalID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
}

bool KRVInvertFilter::WouldPreserveOpacity() {
  // The separator values 6 and 11 count as preserving, since the renderer copies the pixel for
  // them.
  const int channel = GetParameterPopup(kChannelID);
  return channel != kInvertRGBA && channel != kInvertAlpha;
}

PF_Err KRVInvertFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, [&] {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    KRVInvertRenderer(GetHost(), *keyFrame, source, dest).Render();
  });
}

}  // namespace KRVInvertFilterNS
