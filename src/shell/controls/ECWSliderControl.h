// A horizontal slider widget editing one custom value of its owner (which 0), a fraction in
// 0..1, in one of three looks: basic (a bar and a marker), standard (a track and a round thumb)
// and granular (chunks that grow towards the middle, for a fine adjustment around the centre).
// A hidden slider draws nothing and any click sets 0.5.
#pragma once

#include "shell/controls/WheelSliderGeometry.h"
#include "shell/controls/ECWControl.h"

using ecw::ECWSliderStyle;
using ecw::kSliderStyleBasic;
using ecw::kSliderStyleGranular;
using ecw::kSliderStyleStandard;

class ECWSliderControl : public ECWControl {
 public:
  // The value at mouse-down of the slider being dragged.
  static float sOrigSliderFract;

  ECWSliderControl(uint16_t widgetID, FilterShell* filter, const ShortRect& rect, AECustomControl* owner,
                   ECWSliderStyle style, bool hidden);

  void DrawSelf(PF_EventExtra* event) override;
  bool DoMouseDown(PF_EventExtra& event, bool* refresh) override;
  bool DoMouseUp(PF_EventExtra& event, bool* refresh) override;
  bool DoMouseDrag(PF_EventExtra& event, bool* refresh) override;

  ECWSliderStyle GetStyle() const { return mStyle; }
  int32_t GetInset() const { return mInset; }

 private:
  void SetNewValue(PF_EventExtra& event, bool relative);

  ECWSliderStyle mStyle;
  bool mHidden;
  int32_t mInset;
};
