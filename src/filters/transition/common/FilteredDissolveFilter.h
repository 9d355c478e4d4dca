// The frame of the six filtered dissolves (Toner, Spiral Blur, Dazazived Overazuv, Glow, Water
// Waves and Vector Blur Dissolve) on the effect dissolves' road: the descriptions they share
// after their own, the "About" text, the EZ-mode and check-out lists, "Boost Contrast"
// supervised with "Dissolve Apply Mix", and the pieces of a filter step: the accelerated
// strength, the chooser's map, the filter apply mode ramped by the strength and the mix back.
//
// A member derives from FilteredDissolveFilter, passes its Identity (strength rule, tracker
// targets, EZ list), its table and its own descriptions (described first, so they win), and
// overrides RenderFilter; it may also override CaptureRoadValues (its preamble),
// TakesShortcuts (its shortcut condition), EnableFilterControls (its own supervision) and
// RegisterOwnWidgets.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/DescriptorRows.h"
#include "filters/transition/common/EffectDissolveFilter.h"

namespace filtereddissolve {

// The EZ-mode list of the filtered dissolves (Vector Blur Dissolve adds its own before 0x74).
extern const int32_t kEZModeControls[18];
// The check-out list: the end marker alone.
extern const int32_t kCheckOutControls[1];

// The frame's descriptions, which a member's own descriptions (entered before) override:
// "Show Overlay Controls" on, "Animation" "Pct. Done", both apply modes "Normal" with their
// mixes at 100, "Boost Contrast" on, "Mix with Original" 0 and the "Filter Extras" group.
std::span<const familydescriptors::DescriptorRow> FrameDescriptors();

// The about text: "Kervala 7.0.0.377" and two lines, joined by carriage returns.
inline constexpr const char* kAboutText =
    "Kervala 7.0.0.377\rThe KRV 7 effects suite: filtered dissolves.\rAn effect runs over the change of layers.";

// A strength handed on by the road, shaped by "Filter Acceleration" and capped at 1; a result
// that is not a finite number counts as 0.
float GuardedStrength(float shaped);

}  // namespace filtereddissolve

class FilteredDissolveFilter : public EffectDissolveFilter {
 public:
  // `own`: the member's descriptions, entered before the frame's and the shared groups'.
  FilteredDissolveFilter(const effectdissolve::Identity& identity, std::span<const AEParamInfo> table,
                         std::span<const familydescriptors::DescriptorRow> own);
  ~FilteredDissolveFilter() override;

  // The member's descriptions, then the frame's; DescribeSharedGroups follows in the constructor.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err About(char* text) const override;

 protected:
  // "Boost Contrast" with "Dissolve Apply Mix", then the member's rules.
  void EnableOwnControls() final;
  virtual void EnableFilterControls() {}
  // Enables or greys out the control of `id` under its row's name; nothing without a row.
  void EnableRow(uint32_t id, bool enable);

  // Filter step 1: the strength through "Filter Acceleration", capped at 1 (never NaN).
  float AcceleratedStrength(float strength);
  // Filter steps 2 and 3: the chooser's weight map for input; true when the chooser drew its
  // view into output (the step then ends the frame).
  bool ChooserDrewView(const PixWorld& input, const PixWorld& output);
  // Filter steps 6 and 7: "Filter Apply Mode" over input into output with "Filter Apply Mix"
  // ramped by s, then, unless the host asks to stop, input mixed back into output by
  // `mixBack` (0..1): by the chooser's map where there is one, else plainly when not 0.
  void ApplyModeAndMixBack(const PixWorld& input, const PixWorld& output, float s, float mixBack);
  // "Mix with Original" as a fraction, limited to 0..1 (not a number: 0).
  float MixWithOriginal();
  // The share of the input a step at strength s keeps: 1 − (1 − "Mix with Original") × s.
  // Above 0.9999 the input is copied into output and true is answered: the effect is not run.
  bool KeepsInputWhole(float s, const PixWorld& input, const PixWorld& output, float& kept);

 private:
  std::span<const familydescriptors::DescriptorRow> mOwnDescriptors;
};
