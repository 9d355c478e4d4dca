// The frame every filter of the "KRV Color Correction" family is built on, over the families'
// common base: the identity answers from the family's data and the plain render road (abort
// checks, pixel chooser, preserves-opacity, renderer, straight final mix with the source).
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "filters/color/common/ColorFamily.h"
#include "filters/common/FamilyFilter.h"

class ColorCorrectionFilter : public FamilyFilter {
 public:
  // The family member `filterId` declaring the rows of `table` (control number = row).
  ColorCorrectionFilter(int32_t filterId, std::span<const AEParamInfo> table);
  ~ColorCorrectionFilter() override;

  PF_OutFlags GetMyOutFlags() const override { return mIdentity.outFlags; }
  PF_OutFlags2 GetOutFlags2() const override { return mIdentity.obsolete ? 0 : colorfamily::kOutFlags2Current; }
  const int* GetEZModeControls() const override { return mIdentity.ezModeControls.data(); }
  const int* GetCheckOutControls() const override { return mIdentity.checkOutControls.data(); }
  bool ConvertsKRVSmallNumberParams() override { return mIdentity.smallNumbers; }
  PF_Err About(char* text) const override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;

  // Whether this filter would have the host keep the source's opacity: the colour passes
  // copy alpha, so yes unless a filter's settings say otherwise.
  virtual bool WouldPreserveOpacity() { return true; }

  // A control the filter enables and disables, with the name it carries while enabled.
  struct NamedControl {
    uint32_t id;
    const char* name;
  };

 protected:
  // Enables or disables controls together, passing the host's naming convention on.
  void EnableControls(std::span<const NamedControl> controls, bool enable);

  // The plain road of Render around the filter's renderer, which draws the effect of source
  // into dest. Returns 517 for a stop before the renderer, else the shell's error code.
  PF_Err RenderRoad(const PixWorld& source, const PixWorld& dest, const std::function<void()>& renderer);

 private:
  void MixWithSource(const PixWorld& source, const PixWorld& dest);

  const colorfamily::Identity& mIdentity;
};
