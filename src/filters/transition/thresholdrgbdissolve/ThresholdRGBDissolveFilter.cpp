/*
 * Supplies the settings of a dissolve that thresholds red, green and blue separately; the
 * rendering itself is left to ThresholdDissolveBase. The constant tables describe the controls,
 * and the constructor hands them to the base together with the identity. During a render,
 * FillThresholdParams turns the current control values into a ThresholdParams. EnableOwnControls
 * mirrors the same lock rule in the user interface, so the two methods have to agree on which
 * channels follow red.
 */
#include "filters/transition/thresholdrgbdissolve/ThresholdRGBDissolveFilter.h"

#include "filters/common/DescriptorRows.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/EffectDissolveTable.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "shell/registry/AERegistry.h"

namespace ThresholdRGBDissolveFilterNS {

namespace {

using namespace effectdissolve;
using namespace familydescriptors;
using namespace thresholddissolve;
using namespace transitionparams;

constexpr const char* kDisplayName = "KRV Threshold RGB Dissolve";

// In the order they are described; an earlier description of an identifier wins.
constexpr DescriptorRow kDescriptors[] = {
    WithReservedFlag(PopupRow(kAnimationID, 1)),
    CheckboxRow(kLockThresholdsID, false),
    SliderRow(kRedThresholdID, {0, 100}, {0, 100}, 50),
    SliderRow(kGreenThresholdID, {0, 100}, {0, 100}, 50),
    SliderRow(kBlueThresholdID, {0, 100}, {0, 100}, 50),
    SliderRow(kSoftnessID, {0, 100}, {0, 100}, 20),
    CheckboxRow(kClampSoftnessID, true),
    CheckboxRow(kInvertRedID, false),
    CheckboxRow(kInvertGreenID, false),
    CheckboxRow(kInvertBlueID, false),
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

// The lock checkbox is listed because EnableOwnControls derives the state of the green and blue
// rows from it. A new control that greys out others belongs here too.
constexpr uint32_t kSupervised[] = {kAnimationID, kFilterApplyModeID, kDissolveApplyModeID, kLockThresholdsID};

// Refers to the two -1 terminated lists defined further down, which the header declares, so their
// later position in the file does no harm.
constexpr Identity kIdentity{kFilterID,
                             kDisplayName,
                             356,
                             62,
                             true,
                             StrengthScale::kDoubled,
                             kThresholdEZModeControls,
                             kThresholdRGBDissolveCheckOutParams,
                             kSupervised,
                             {}};

// Rows 16 to 20, after the head.
constexpr AEParamInfo kOwnRows[] = {
    DissolveRow(kLockThresholdsID, "Lock Thresholds", 2, ""), DissolveRow(kRedThresholdID, "Red Threshold", 2),
    DissolveRow(kGreenThresholdID, "Green Threshold", 2),     DissolveRow(kBlueThresholdID, "Blue Threshold", 2),
    DissolveRow(kSoftnessID, "Softness", 1),
};
// Rows 24 to 27, first in "Filter Extras".
constexpr AEParamInfo kExtrasRows[] = {
    DissolveRow(kClampSoftnessID, "Clamp Softness", 2, ""),
    DissolveRow(kInvertRedID, "Invert Red Channel", 2, ""),
    DissolveRow(kInvertGreenID, "Invert Green Channel", 2, ""),
    DissolveRow(kInvertBlueID, "Invert Blue Channel", 2, ""),
};
// Designated initializers have to follow the declaration order of the struct's members. The row
// arrays need static storage because the layout is used as a template argument below.
constexpr DissolveTableLayout kLayout{.displayName = kDisplayName,
                                      .ownRows = kOwnRows,
                                      .extrasRows = kExtrasRows,
                                      .applyRows = true,
                                      .mixRow = true};

TAEFilterRegistrar<ThresholdRGBDissolveFilter> sRegistrar(kFilterID);

}  // namespace

// Nineteen identifiers and the closing -1 fill the 20 elements. The bound is repeated in the
// header, so adding an identifier means changing both.
const int32_t kThresholdEZModeControls[20] = {0x710038, 0x710039, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae,
                                              0x7100af, 0x7100b1, 0x7c0002, 0x7c0003, 0x7c0004, 0x7c0005, 0x7c0006,
                                              0x7100bf, 0x7100c0, 0x7100bc, 0x74,     0x7100bd, -1};
// Holds nothing but the terminator, which makes it an empty list.
const int32_t kThresholdRGBDissolveCheckOutParams[1] = {-1};

// The layout is a template argument, so it and the rows it refers to must remain constant
// expressions.
std::span<const AEParamInfo> sParamArray() { return DissolveTable<kLayout>(); }

ThresholdRGBDissolveFilter::ThresholdRGBDissolveFilter() : ThresholdDissolveBase(kIdentity, sParamArray(), kDescriptors) {}

ThresholdRGBDissolveFilter::~ThresholdRGBDissolveFilter() = default;

// Overwrites the level, softness and inversion settings on every call, so nothing from an earlier
// fill of these members survives. The second argument of the PercentParam calls repeats the slider
// default in kDescriptors (50 for the levels, 20 for softness); change the two together.
void ThresholdRGBDissolveFilter::FillThresholdParams(ThresholdParams& params) {
  const bool locked = GetOption(kLockThresholdsID) != 0;
  params.mMode = kThresholdEachChannel;
  // No control of this effect feeds the common level; the three levels below carry the user's
  // settings.
  params.mLevel = 0.5f;
  params.mRedLevel = PercentParam(kRedThresholdID, 50);
  // Red must be read before this line, since a locked channel copies it. With red at 30, green at
  // 80 and blue at 10, locking gives all three channels the level of red's 30; unlocking brings
  // back 80 and 10, because the sliders are not written.
  params.mGreenLevel = locked ? params.mRedLevel : PercentParam(kGreenThresholdID, 50);
  params.mBlueLevel = locked ? params.mRedLevel : PercentParam(kBlueThresholdID, 50);
  params.mSoftness = PercentParam(kSoftnessID, 20);
  params.mConstrain = GetOption(kClampSoftnessID) != 0;
  // The common inversion stays off, and inversion is chosen per channel below. The lock does not
  // touch these flags, so locked channels can still be inverted independently.
  params.mInvert = 0;
  params.mInvertRed = GetOption(kInvertRedID) != 0;
  params.mInvertGreen = GetOption(kInvertGreenID) != 0;
  params.mInvertBlue = GetOption(kInvertBlueID) != 0;
}

// Red stays out of this method because its slider remains in use while locked, when it drives all
// three channels.
void ThresholdRGBDissolveFilter::EnableOwnControls() {
  const bool locked = IsParameterChecked(kLockThresholdsID);
  EnableParameter(long(kGreenThresholdID), "", !locked, true);
  EnableParameter(long(kBlueThresholdID), "", !locked, true);
}

}  // namespace ThresholdRGBDissolveFilterNS
