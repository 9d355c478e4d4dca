/*
 * Holds what the filtered dissolves have in common around their own effect: parameter
 * descriptions, control enabling and the helpers of a render step. The constructor enters the
 * descriptions once, in an order that decides which of them win. The render helpers shape the
 * strength, skip the effect when the input would stay practically whole, and blend the result back
 * over the input.
 */
#include "filters/transition/common/FilteredDissolveFilter.h"

#include <cmath>
#include <cstdio>

#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "params/KeyFrame.h"

using namespace effectdissolve;
using namespace familydescriptors;

namespace filtereddissolve {

// The declared size of 18 counts 17 identifiers and the end marker, and must match the declaration
// in the header.
const int32_t kEZModeControls[18] = {0x710038, 0x710039, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad,
                                     0x7100ae, 0x7100af, 0x7100b1, 0x71003f, 0x7100ba, 0x7100bb,
                                     0x7100bf, 0x7100c0, 0x7100bc, 0x74,     0x7100bd, -1};
const int32_t kCheckOutControls[1] = {-1};

namespace {

constexpr DescriptorRow kFrameDescriptors[] = {
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    WithReservedFlag(PopupRow(transitionparams::kAnimationID, 1)),
    PopupRow(kDissolveApplyModeID, 0),
    SliderRow(kDissolveApplyMixID, {0, 100}, {0, 100}, 100),
    CheckboxRow(kBoostContrastID, true),
    GroupRow(kExtrasGroupID, kParamTypeGroupStart),
    PopupRow(kFilterApplyModeID, 0),
    SliderRow(kFilterApplyMixID, {0, 100}, {0, 100}, 100),
    SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
    GroupRow(kExtrasGroupEndID, kParamTypeGroupEnd),
};

}  // namespace

std::span<const DescriptorRow> FrameDescriptors() { return kFrameDescriptors; }

float GuardedStrength(float shaped) { return std::isfinite(shaped) ? shaped : 0.0f; }

}  // namespace filtereddissolve

FilteredDissolveFilter::FilteredDissolveFilter(const effectdissolve::Identity& identity,
                                               std::span<const AEParamInfo> table, std::span<const DescriptorRow> own)
    : EffectDissolveFilter(identity, table), mOwnDescriptors(own) {
  // mOwnDescriptors is already set when this body runs. An override of InitParameterMap in a
  // derived class is not reached from here, so a member's rows must come in through the
  // constructor.
  FilteredDissolveFilter::InitParameterMap(GetParamDescription(), 0);
  DescribeSharedGroups(GetParamDescription());
}

FilteredDissolveFilter::~FilteredDissolveFilter() = default;

void FilteredDissolveFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const bool limited = ValuesLimitedToSliderRange();
  Describe(map, mOwnDescriptors, limited);
  Describe(map, filtereddissolve::FrameDescriptors(), limited);
}

PF_Err FilteredDissolveFilter::About(char* text) const {
  // The caller's buffer must have room for 256 bytes; a longer text would be cut and still end in
  // a zero.
  std::snprintf(text, 256, "%s", filtereddissolve::kAboutText);
  return 0;
}

void FilteredDissolveFilter::EnableOwnControls() {
  // Item 0 of the popup greys the row out. The member's hook runs afterwards, so its rules have
  // the last word.
  EnableRow(kBoostContrastID, GetParameterPopup(kDissolveApplyModeID) != 0);
  EnableFilterControls();
}

void FilteredDissolveFilter::EnableRow(uint32_t id, bool enable) {
  const long control = GetControlNumber(id);
  // The control number indexes the row array below, so a negative or too large one must leave
  // before the name is read.
  if (control < 0 || control >= GetNumberOfParams()) return;
  const char* name = GetAEParamInfoArray()[control].mName;
  EnableParameter(long(id), name != nullptr ? name : "", enable, true);
}

float FilteredDissolveFilter::AcceleratedStrength(float strength) {
  // Guarded on both sides: a strength that is not finite enters the acceleration as 0, and a
  // result that is not finite leaves as 0.
  return filtereddissolve::GuardedStrength(ApplyFilterAcceleration(filtereddissolve::GuardedStrength(strength), 1.0f));
}

bool FilteredDissolveFilter::ChooserDrewView(const PixWorld& input, const PixWorld& output) {
  if (MakePixChooserMap(input, output, false, nullptr, false, false)) return true;
  KeyFrame chooserSettings(GetHost());
  StuffPixelChooserParmsInKeyframe(chooserSettings);
  return false;
}

void FilteredDissolveFilter::ApplyModeAndMixBack(const PixWorld& input, const PixWorld& output, float s,
                                                 float mixBack) {
  ComposeFilterApplyMode(input, output, s);
  // A stop during the composition skips the mix back, so output may then hold an unmixed picture.
  if (StopRequested()) return;
  const float b = filtereddissolve::GuardedStrength(mixBack);
  // The amount is out of 256: a mixBack of 0.3 gives 76.8, which the integer builds cut to 76.
  MixTowardSource(input, output, WholeAmountInBuild(256.0f * b), MixKind::kAlphaAware, true);
}

float FilteredDissolveFilter::MixWithOriginal() {
  return float(double(SettledParam(familyparams::kMixWithOriginalID, 0, 100, 0)) / 100.0);
}

bool FilteredDissolveFilter::KeepsInputWhole(float s, const PixWorld& input, const PixWorld& output, float& kept) {
  // With "Mix with Original" at 25 and s = 0.5, kept is 1 − 0.75 × 0.5 = 0.625 and the effect
  // runs. At s = 0 it is 1 and the input is copied. The caller receives kept in both cases.
  kept = 1.0f - (1.0f - MixWithOriginal()) * s;
  if (kept <= 0.9999f) return false;
  input.CopyTo(output);
  return true;
}
