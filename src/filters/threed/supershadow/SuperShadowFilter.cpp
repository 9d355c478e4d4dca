/*
 * Declares the effect's controls and hands each render to SuperShadowRenderer. The registrar ties
 * the class to kFilterID during static initialisation, the constructor passes the row table to the
 * ShadowFilter base and then fills the parameter map, and RenderShadow builds a renderer for that
 * one call. Table rows and map entries name controls by the same identifiers, so the two have to
 * be changed together.
 */
#include "filters/threed/supershadow/SuperShadowFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/slownoise/SlowNoiseParams.h"
#include "filters/threed/common/ShadowParams.h"
#include "filters/threed/supershadow/SuperShadowParams.h"
#include "filters/threed/supershadow/SuperShadowRenderer.h"
#include "params/ParamDescription.h"
#include "platform/math/Geometry.h"
#include "shell/registry/AERegistry.h"

namespace SuperShadowFilterNS {

namespace {

using familytable::OwnRow;
using namespace shadow;
using namespace supershadow;

constexpr uint8_t kParamTypeGroupStart = 23;
constexpr uint8_t kParamTypeGroupEnd = 24;

// Each point has a single row; its vertical half is declared under the next identifier and has no
// row here. The Composite items must keep the order of SuperShadowRenderer::CompositeMode, because
// the renderer compares the popup's number with those values directly.
constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kColorID, "Shadow Color 1", 0),
    OwnRow(kColor2ID, "Shadow Color 2", 0),
    OwnRow(kColor3ID, "Shadow Color 3", 0),
    OwnRow(kPoint1ID, "Shadow Point 1", 0),
    OwnRow(kPoint2ID, "Shadow Point 2", 0),
    OwnRow(kPoint3ID, "Shadow Point 3", 0),
    OwnRow(kFadeOnWhiteID, "Fade on White", 0, ""),
    OwnRow(kStrengthID, "Shadow Strength", 1),
    OwnRow(kDirectionID, "Direction", 0),
    OwnRow(kDistanceID, "Distance", 1),
    OwnRow(kHorizontalBloomID, "Horizontal Bloom", 1),
    OwnRow(kLockBloomID, "Lock Bloom", 0, ""),
    OwnRow(kVerticalBloomID, "Vertical Bloom", 1),
    OwnRow(kCompositeID, "Composite", 4, kCompositeItems),
    OwnRow(kNoiseGroupStartID, "Shadow Noise", 0),
    OwnRow(kSlowNoiseAmountID, "Noise Amount", 1),
    OwnRow(kSlowNoiseBlurID, "Noise Blur", 1),
    OwnRow(kSlowNoiseFrequencyID, "Noise Frequency", 1),
    OwnRow(kSlowNoiseChannelID, "Noise Channel", 9, kSlowNoiseChannelItems),
    OwnRow(kNoiseGroupEndID, "", 0),
    OwnRow(kBlendWithOriginalID, "Blend with Original", 1),
};

TAEFilterRegistrar<SuperShadowFilter> sRegistrar(kFilterID);

ParamDescriptor Slider(float max, float sliderMax, float dephault) {
  return ParamDescriptor(0.0f, max, 0.0f, sliderMax, dephault, kParamTypeSlider, 0);
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned span stays valid for
// the filters that hold it.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = ShadowFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

SuperShadowFilter::SuperShadowFilter() : ShadowFilter(kFilterID, sParamArray()) {
  // Inside a constructor this virtual call reaches this class's version, even for an object of a
  // derived class.
  InitParameterMap(GetParamDescription(), 0);
}

void SuperShadowFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const bool limited = ValuesLimitedToSliderRange();
  map.Declare(kColor2ID, ParamDescriptor(Pix32{{255, 100, 100, 100}}, kParamTypeColour, 0));
  map.Declare(kColor3ID, ParamDescriptor(PixFloat::White, kParamTypeColour, 0));
  const float along[] = {0.25f, 0.5f, 0.75f};
  const uint32_t points[] = {kPoint1ID, kPoint2ID, kPoint3ID};
  for (int i = 0; i < 3; ++i) {
    map.Declare(points[i], ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, along[i], kParamTypePoint, 0));
    // The point identifiers lie two apart to leave room for y. By default a 1920 by 1080 source
    // gets points at x 480, 960 and 1440, all at y 540.
    map.Declare(points[i] + 1, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 0.5f, kParamTypePointVertical, 0));
  }
  map.Declare(kFadeOnWhiteID, ParamDescriptor(0u, kParamTypeCheckbox, false));
  map.Declare(kCompositeID, ParamDescriptor(unsigned(SuperShadowRenderer::kMatteShadowBack), kParamTypePopup, false));
  map.Declare(kNoiseGroupStartID, ParamDescriptor(0u, kParamTypeGroupStart, false));
  // The limited case widens only the slider, from 100 to 200; the value's own maximum stays 1000.
  map.Declare(kSlowNoiseAmountID, Slider(1000.0f, limited ? 200.0f : 100.0f, 0.0f));
  map.Declare(kSlowNoiseBlurID, Slider(1000.0f, 100.0f, 0.0f));
  map.Declare(kSlowNoiseFrequencyID, Slider(1000.0f, 100.0f, 0.0f));
  map.Declare(kSlowNoiseChannelID, ParamDescriptor(unsigned(kSlowNoiseRGBAMono), kParamTypePopup, false));
  map.Declare(kNoiseGroupEndID, ParamDescriptor(0u, kParamTypeGroupEnd, false));
  DescribeShadowControls(map, 100.0f);
}

void SuperShadowFilter::RenderShadow(BaseKeyFrame& keyFrame, const PixWorld& sourceCopy, const PixWorld& dest,
                                     int sourceWidth, int sourceHeight) {
  // The renderer reads its parameters while it is constructed, so it serves this key frame only.
  SuperShadowRenderer renderer(GetHost(), keyFrame, sourceCopy, dest, nullptr, sourceWidth, sourceHeight);
  renderer.Render();
}

}  // namespace SuperShadowFilterNS
