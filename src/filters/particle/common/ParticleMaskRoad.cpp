/*
 * Keeps the mask road's shared data as four constant tables joined by control identifier: the rows
 * a filter puts in its own table, their descriptions, the controls tied to After Effects 7, and
 * the labels and rules for enabling. The accessors hand the tables out as views, and one helper
 * applies the version flag to a filter's description map. Nothing here changes at run time.
 */
#include "filters/particle/common/ParticleMaskRoad.h"

#include "filters/common/FamilyParamTable.h"
#include "params/ParamDescription.h"
#include "filters/stylize/gluegun/AEMaskPositionProvider.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"

namespace particlemask {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace gluegunids;

// The order is the order of the controls, and the group rows nest: "Paint Style" opens and ends
// inside "AE Mask". The number after a name counts a popup's items, as in "Choose Path" with 3,
// but a slider's decimals, so it must change with the item string.
constexpr AEParamInfo kRows[] = {
    OwnRow(kApplyAEMaskID, "Apply AE Mask", 0),
    OwnRow(kMaskGroupID, "AE Mask", 0),
    OwnRow(kPaintStyleGroupID, "Paint Style", 0),
    OwnRow(kPaintActionID, "Paint Action", 2, "Plain|Wobbly"),
    OwnRow(kWobbleWidthID, "Wobble Width", 2),
    OwnRow(kWobbleHeightID, "Wobble Height", 2),
    OwnRow(kWobbleSpeedID, "Wobble Speed", 2),
    OwnRow(gluegunids::kRandomSeedID, "Random Seed", 0),
    OwnRow(kStrokeGroupEndID, "", 0),
    OwnRow(kChoosePathID, "Choose Path", 3, "All Paths Separate|All Paths Combined|Choose Single Path"),
    OwnRow(kSinglePathID, "Single Path", 0),
    OwnRow(gluegunids::kPositionID, "Position", 2),
    OwnRow(kPathDirectionID, "Path Direction", 4, "Forward|Backward|Forward_Backward|Backward_Forward"),
    OwnRow(kStrokeWidthID, "Stroke Width", 2),
    OwnRow(kDensityID, "Density", 2),
    OwnRow(kTimeSpanID, "Time Span (secs)", 2),
    OwnRow(kMaskGroupEndID, "", 0),
};

// Matched to the rows by identifier, so the order here differs from theirs. In a slider's row the
// second range lies within the first and the default comes last: "Density" spans 0 to 200, with 2
// to 100 inside it and 25 as default.
constexpr DescriptorRow kDescriptors[] = {
    CheckboxRow(kApplyAEMaskID, false),
    WithReservedFlag(PopupRow(kPathTypeID, 0)),
    GroupRow(kMaskGroupID, kParamTypeGroupStart),
    WithReservedFlag(PopupRow(kChoosePathID, kAllPathsSeparate)),
    MaskPathRow(kSinglePathID),
    WithReservedFlag(PopupRow(kPathDirectionID, 0)),
    AngleRow(gluegunids::kPositionID, {-35999, 35999}, {-360, 360}, 0),
    WithReservedFlag(CheckboxRow(kSinglePhaseID, true)),
    GroupRow(kMaskGroupEndID, kParamTypeGroupEnd),
    Limited(SliderRow(kStrokeWidthID, {0, 1024}, {0, 25}, 4), {0, 500}),
    SliderRow(kDensityID, {0, 200}, {2, 100}, 25),
    SliderRow(kTimeSpanID, {0, 3000}, {0, 20}, 0),
    Limited(SliderRow(kReflectionAmountID, {0, 200}, {0, 150}, 100), {0, 200}),
    SliderRow(kBlobInfluenceID, {0, 100}, {0, 100}, 100),
    GroupRow(kPaintStyleGroupID, kParamTypeGroupStart),
    WithReservedFlag(PopupRow(kPaintActionID, 0)),
    SliderRow(kWobbleWidthID, {0, 1024}, {0, 10}, 2.5f),
    SliderRow(kWobbleHeightID, {0, 1024}, {0, 10}, 2.5f),
    SliderRow(kWobbleSpeedID, {0, 500}, {0, 100}, 25),
    SliderRow(gluegunids::kRandomSeedID, {0, 32000}, {0, 32000}, 0),
    GroupRow(kStrokeGroupEndID, kParamTypeGroupEnd),
};

// The same identifiers as kRows in another order; nothing ties the two lists, so a row added there
// must be added here to carry the flag.
constexpr uint32_t kAfterEffects7[] = {
    kApplyAEMaskID, kMaskGroupID,       kChoosePathID,  kSinglePathID,  kPathDirectionID, gluegunids::kPositionID,
    kMaskGroupEndID, kStrokeWidthID,    kDensityID,     kTimeSpanID,    kPaintStyleGroupID, kPaintActionID,
    kWobbleWidthID, kWobbleHeightID,    kWobbleSpeedID, gluegunids::kRandomSeedID, kStrokeGroupEndID};

// "Apply AE Mask" is absent because it is the switch the others depend on. The three wobble
// sliders and "Random Seed" share the wobbly rule, and group ends have an empty label.
constexpr Control kControls[] = {
    {kMaskGroupID, "AE Mask", Rule::kMask},
    {kChoosePathID, "Choose Path", Rule::kMask},
    {kSinglePathID, "Single Path", Rule::kSinglePath},
    {gluegunids::kPositionID, "Position", Rule::kMask},
    {kPathDirectionID, "Direction", Rule::kMask},
    {kMaskGroupEndID, "", Rule::kMask},
    {kPaintStyleGroupID, "Paint Style", Rule::kMask},
    {kPaintActionID, "Paint Action", Rule::kMask},
    {kWobbleWidthID, "Wobble Width", Rule::kWobbly},
    {kWobbleHeightID, "Wobble Height", Rule::kWobbly},
    {kWobbleSpeedID, "Wobble Speed", Rule::kWobbly},
    {gluegunids::kRandomSeedID, "Random Seed", Rule::kWobbly},
    {kStrokeGroupEndID, "", Rule::kMask},
    {kStrokeWidthID, "Stroke Width", Rule::kMask},
    {kDensityID, "Density", Rule::kMask},
    {kTimeSpanID, "Time Span (secs)", Rule::kMask},
};

}  // namespace

// The views point at constants with static storage, so callers may keep them.
std::span<const AEParamInfo> Rows() { return kRows; }
std::span<const familydescriptors::DescriptorRow> Descriptors() { return kDescriptors; }
std::span<const uint32_t> AfterEffects7Controls() { return kAfterEffects7; }
std::span<const Control> Controls() { return kControls; }

// Adds entries as well as flags: a map without the road's descriptions ends up with 17 default
// ones.
void MarkAfterEffects7Only(ParamDescription& map) {
  for (uint32_t id : AfterEffects7Controls()) map.AddHostFlags(id, kAfterEffects7Only);
}

}  // namespace particlemask
