// The frame of the two filters that keep a buffer from frame to frame ("KRV Zavo Zoder", "KRV
// Zavo Zoder FX"): Premiere Pro CS3's alert, the start of the render, the transfer of a frame
// into the buffer, the mix of the destination, and the momentary "Clear Buffer" box.
#pragma once

#include <cstdint>
#include <span>

#include "filters/time/common/TimeFamilyFilter.h"

class TimeBlendFrame : public TimeFamilyFilter {
 public:
  TimeBlendFrame(int32_t filterId, std::span<const AEParamInfo> table);
  ~TimeBlendFrame() override;

  bool CanReadVersion1SequenceData() override { return false; }

 protected:
  // Under Premiere Pro CS3 (not CS4) dest shows the source with alert 111: true, and the
  // render ends with 0 leaving the buffer alone.
  bool ShowsPremiereCS3Alert(const PixWorld& source, const PixWorld& dest);
  // The stop checks around the chooser's map: false when the render ends here with `result`
  // (kStopped, or the shell's code when a chooser view drew dest).
  bool StartRender(const PixWorld& source, const PixWorld& dest, PF_Err& result);
  // Whether the buffer can take this frame: it exists, the current time is above 0, and it has
  // the source's width, height and depth.
  bool BufferFits(const PixWorld* buffer, const PixWorld& source) const;
  // A new buffer of the source's size holding the source; out of memory throws 4.
  static void RestartBuffer(const PixWorld& source, PixWorld& buffer);
  // The frame transferred into the buffer by "Buffer Transfer" and "Buffer Opacity"; buffer
  // and dest hold the result.
  void Transfer(const PixWorld& source, const PixWorld& dest, PixWorld& buffer);
  // Unless the host asks to stop, "Mix with Original" of dest only; the shell's code.
  PF_Err FinishRender(const PixWorld& source, const PixWorld& dest);
  // On the user's change of a parameter with "Clear Buffer" ticked: the box is unticked again
  // and the answer is true.
  bool ClearBufferAsked();
};
