// The transitions' shared animation behaviour: the descriptions of the animation controls,
// the layer's time turned into an eased percentage through the holds and eases of
// "Animation Tuning", the two phases of a two-phase wipe, the enabling of the tuning group
// and the ease-curve preview drawn over a frame. It reads, writes and enables everything
// through the filter it serves, which it does not own.
#pragma once

#include <cstdint>

#include "aesdk/aesdk.h"

class FilterShell;
class ParamDescription;
class PixWorld;

class AutoAnimationHelper {
 public:
  explicit AutoAnimationHelper(FilterShell* filter) : mAnimatedFilter(filter) {}
  virtual ~AutoAnimationHelper();

  // Builds the "Animation Tuning" group in code from `position` on, advancing it.
  virtual void InitParamObjects(int& position);
  // Describes the animation controls an earlier description does not cover.
  virtual void InitParameterMap(ParamDescription& map, unsigned flags);
  // Copies the tuning group whose start is control `groupPosition` into the key frame.
  virtual void SetKeyframeValues(int groupPosition);
  // The layer's time (0..100; not a number counts as 100) through RemapPctDone.
  virtual float GetAutoAnimationPercentDone();
  // A percentage 0..100 through the key frame's holds and eases.
  virtual float RemapPctDone(float percent);
  // The same with the four identifiers from `firstID` (hold in, hold out, ease in, ease out);
  // `reverse` exchanges in and out, `unit` takes and returns fractions.
  virtual float RemapPctDone(float x, unsigned firstID, bool reverse, bool unit);
  // Darkens the frame, names the preview and plots the curve, when "View Ease Curve" is on
  // and the render goes on; answers whether it drew.
  virtual bool PreviewEaseCurve(const PixWorld& frame);
  // The group start follows enable or keepGroup; its five controls and its end follow enable.
  virtual void EnableEaseControls(bool enable, bool keepGroup);
  // The seven controls of the group from control `position` on, all enabled or all disabled.
  virtual void EnableEaseControlsLegacy(PF_ParamDef* defs, const PF_ParamUtilsSuite1* suite, bool enable,
                                        int position);

  // The ends of the two phases from "Transition Midpoint" and "Transition Overlap" (the float
  // is not used): first = max(m + w, 0.0001), second = min(m − w, 0.9999).
  void GetPhases(float unused, bool reverse, float& first, float& second);

 protected:
  FilterShell* AnimatedFilter() const { return mAnimatedFilter; }
  // The host's progress of the transition at the current time, in percent, not limited: the
  // filter's GetPercentDone(false, 0, false).
  virtual float HostPercentDone();

 private:
  FilterShell* mAnimatedFilter;
};
