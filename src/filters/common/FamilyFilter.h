// The family frame over the pixel chooser, on which most family frames (BlurSharpenFilter,
// ColorCorrectionFilter, DistortFilter) are built: FamilyFrame's answers, the chooser's
// supervision and "Apply" target, and the final mix with the source by the chooser's weight.
// The family frames add their own render roads.
#pragma once

#include <span>

#include "chooser/AEPixelChooserFilter.h"
#include "filters/common/FamilyFrame.h"

class FamilyFilter : public FamilyFrame<AEPixelChooserFilter> {
 public:
  using FamilyFrame::FamilyFrame;

  bool UsesNewPCScheme() const override { return true; }

 protected:
  // "Mix with Original" in 256ths: 256 gives the source back. A filter keeping its amount
  // under another identifier answers it instead.
  virtual float MixWithOriginalAmount();
  enum class MixKind { kStraight, kAlphaAware };
  // Mixes dest toward the source: by the chooser's weight map when `byWeightMap` and the map
  // exists, otherwise by `amount` alone when it is not 0.
  void MixTowardSource(const PixWorld& source, const PixWorld& dest, float amount, MixKind kind, bool byWeightMap);
};
