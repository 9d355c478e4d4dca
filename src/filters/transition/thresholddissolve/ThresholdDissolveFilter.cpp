/*
 * Supplies the threshold dissolve's controls, table and identity, and translates the controls into
 * a ThresholdParams; the base class does the rendering. The base calls FillThresholdParams during
 * a step, after it has settled the strength and found that the original does not fill the whole
 * output.
 */
#include "filters/transition/thresholddissolve/ThresholdDissolveFilter.h"

#include "filters/common/DescriptorRows.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/EffectDissolveTable.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "shell/registry/AERegistry.h"

namespace ThresholdDissolveFilterNS {

namespace {

using namespace effectdissolve;
using namespace familydescriptors;
using namespace thresholddissolve;
using namespace transitionparams;

constexpr const char* kDisplayName = "KRV Threshold Dissolve";
// The item's position, 0 for "Luminance" to 6 for "RGB Channels", is handed on unchanged as the
// threshold mode. Reordering the items would therefore change what saved projects measure, and an
// added item also has to pass the limit in FillThresholdParams.
constexpr const char* kModeItems = "Luminance|Lightness|Saturation|R|G|B|RGB Channels";

// In the order they are described; an earlier description of an identifier wins.
constexpr DescriptorRow kDescriptors[] = {
    WithReservedFlag(PopupRow(kAnimationID, 1)),
    SliderRow(kThresholdLevelID, {0, 100}, {0, 100}, 50),
    SliderRow(kSoftnessID, {0, 100}, {0, 100}, 20),
    CheckboxRow(kClampSoftnessID, true),
    WithReservedFlag(PopupRow(kThresholdModeID, 0)),
    CheckboxRow(kInvertID, false),
    SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
    PopupRow(kFilterApplyModeID, 0),
    SliderRow(kFilterApplyMixID, {0, 100}, {0, 100}, 100),
    PopupRow(kDissolveApplyModeID, 0),
    SliderRow(kDissolveApplyMixID, {0, 100}, {0, 100}, 100),
    CheckboxRow(kBoostContrastID, true),
    GroupRow(kExtrasGroupID, kParamTypeGroupStart),
    GroupRow(kExtrasGroupEndID, kParamTypeGroupEnd),
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
};

constexpr uint32_t kSupervised[] = {kAnimationID, kFilterApplyModeID, kDissolveApplyModeID};

constexpr Identity kIdentity{kFilterID,
                             kDisplayName,
                             355,
                             58,
                             true,
                             StrengthScale::kDoubled,
                             kThresholdEZModeControls,
                             kThresholdDissolveCheckOutParams,
                             kSupervised,
                             {}};

// Rows 16 and 17, after the head.
constexpr AEParamInfo kOwnRows[] = {
    DissolveRow(kThresholdLevelID, "Threshold", 2),
    DissolveRow(kSoftnessID, "Softness", 1),
};
// Rows 21 to 23, first in "Filter Extras".
constexpr AEParamInfo kExtrasRows[] = {
    DissolveRow(kClampSoftnessID, "Clamp Softness", 2, ""),
    DissolvePopupRow(kThresholdModeID, "Threshold", kModeItems),
    DissolveRow(kInvertID, "Invert", 2, ""),
};
// kOwnRows lands after the head and kExtrasRows at the start of the extras group; the row numbers
// noted above them depend on this layout, including the apply and mix rows it switches on.
constexpr DissolveTableLayout kLayout{.displayName = kDisplayName,
                                      .ownRows = kOwnRows,
                                      .extrasRows = kExtrasRows,
                                      .applyRows = true,
                                      .mixRow = true};

TAEFilterRegistrar<ThresholdDissolveFilter> sRegistrar(kFilterID);

}  // namespace

// Holds 19 identifiers and a closing -1, which makes the 20 entries declared in the header; adding
// one means changing the size in both places. Of this filter's own controls it names the level
// (0x7c0001) and the softness (0x7c0006).
const int32_t kThresholdEZModeControls[20] = {0x710038, 0x710039, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae,
                                              0x7100af, 0x7100b1, 0x71003f, 0x7100ba, 0x7100bb, 0x7c0001, 0x7c0006,
                                              0x7100bf, 0x7100c0, 0x7100bc, 0x74,     0x7100bd, -1};
const int32_t kThresholdDissolveCheckOutParams[1] = {-1};

std::span<const AEParamInfo> sParamArray() { return DissolveTable<kLayout>(); }

// The base keeps a span over kDescriptors, which is valid for the filter's whole life because the
// array has static storage.
ThresholdDissolveFilter::ThresholdDissolveFilter() : ThresholdDissolveBase(kIdentity, sParamArray(), kDescriptors) {}

ThresholdDissolveFilter::~ThresholdDissolveFilter() = default;

// Reads the controls afresh at each call and keeps nothing in the filter. The sliders arrive as
// fractions, so the default level of 50 becomes 0.5 and the default softness of 20 becomes 0.2.
void ThresholdDissolveFilter::FillThresholdParams(ThresholdParams& params) {
  // A damaged item beyond the popup's reads as its first, "Luminance".
  const unsigned item = GetOption(kThresholdModeID);
  // The comparison is unsigned, so a negative item, seen as a very large number, falls back to
  // "Luminance" too.
  params.mMode = item <= unsigned(kThresholdEachChannel) ? int32_t(item) : kThresholdLuminance;
  const float level = PercentParam(kThresholdLevelID, 50);
  // The one level goes to the common field and to the three channel fields, so the mode that
  // thresholds R, G and B separately uses the same level for each.
  params.mLevel = params.mRedLevel = params.mGreenLevel = params.mBlueLevel = level;
  params.mSoftness = PercentParam(kSoftnessID, 20);
  params.mConstrain = GetOption(kClampSoftnessID) != 0;
  // Reduced to 0 or 1 before it is copied to the common and the channel flags, whatever nonzero
  // value the option holds.
  const uint8_t invert = GetOption(kInvertID) != 0;
  params.mInvert = params.mInvertRed = params.mInvertGreen = params.mInvertBlue = invert;
}

}  // namespace ThresholdDissolveFilterNS
