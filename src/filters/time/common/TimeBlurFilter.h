// The frame of the two filters that average their own input layer checked out at other times
// ("KRV Ruvo Zize", "KRV Dedir Oridiz Izad"): their common answers, table and handles, the
// check of a checked-out frame, and the frame loop that sets, adds and normalises the frames
// through the time blur renderer and mixes the source back.
#pragma once

#include <cstdint>
#include <span>

#include "filters/time/common/TimeFamilyFilter.h"

class ShellLayer;

class TimeBlurFilter : public TimeFamilyFilter {
 public:
  // The fixed English message of "Compensate" without the host's motion blur.
  static constexpr const char* kCompensateMessage =
      "Motionblur must be enabled for this layer in order to compensate the geometric motionblur";

  TimeBlurFilter(int32_t filterId, std::span<const AEParamInfo> table);
  ~TimeBlurFilter() override;

  // The two handles, only with "Show Overlay Controls" on.
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;

  // Whether a checked-out frame has dest's width and height. A failed checkout (the shell's
  // error status) is thrown as that code, a missing layer as 4.
  bool SanityCheckLayer(ShellLayer* layer, const PixWorld& dest);

  // The time in frames that the layer checkout turns back into `time` host units (it asks
  // for ceil(frames x step)): t / step in single precision, moved to the neighbouring float
  // where the rounding of the quotient would land the checkout on the next unit.
  static float CheckoutFrames(int32_t time, long step);

  // One frame of the average: its host time and weight (already divided by full scale in
  // the integer builds).
  struct Frame {
    int32_t time;
    float weight;
  };

 protected:
  // "Compensate" without the host's motion blur: the message to the host and the source
  // passed through. Answers 0.
  PF_Err PassSourceForCompensate(const PixWorld& source, const PixWorld& dest);
  // The layer checked out at the current time with `checkoutStep` and copied into dest: 0,
  // or 512 for a frame that does not fit. Neither chooser nor mix applies.
  PF_Err RenderSingleFrame(const PixWorld& dest, int32_t checkoutStep);
  // The frames checked out one at a time with `checkoutStep`, averaged into dest, then the
  // mix with the source: the shell's error status, 512 for a frame that does not fit, or
  // kStopped when the host asks to stop after a frame.
  PF_Err BlendFrames(const PixWorld& source, const PixWorld& dest, std::span<const Frame> frames,
                     int32_t checkoutStep);
};
