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

  // Where the chooser applies this frame by "Apply PixelChooser" (Post-Effect, Pre-Effect,
  // Both): nowhere while its setup is inactive or its view mode is off.
  struct ChooserPlacement {
    bool beforeEffect = false;
    bool afterEffect = false;
  };
  ChooserPlacement PlaceChooser(const PixWorld& dest);
  // `image` gets pixels of its own in the bounds of `like`; out of memory is thrown.
  static void AllocateLike(const PixWorld& like, PixWorld& image);
  // The effect's input where the chooser applies before the effect: the source with its alpha
  // times the weight map, in `input` (allocated here).
  void MaskSourceByChooser(const PixWorld& source, PixWorld& input);
  // The effect in dest laid over the untouched source, into dest; `scratch` (sized like dest,
  // its pixels free to overwrite) holds the effect's copy.
  void CompositeEffectOverSource(const PixWorld& source, const PixWorld& dest, const PixWorld& scratch);
};
