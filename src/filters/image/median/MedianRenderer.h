// The median of a rectangular window around every pixel, channel by channel: alpha counted
// pixel by pixel, the colours weighted by the pixels' alpha levels (biased by the pixel
// chooser's map where asked), each the lower median of its 256 levels.
#pragma once

#include <cstdint>

#include "filters/image/median/MedianWindow.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

namespace MedianFilterNS {

class MedianRenderer : public BaseKRVDistortionRenderer {
 public:
  // Source and destination have the same size; the map (may be null) belongs to the filter.
  MedianRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                 ChannelProcessMap* map);

  // Every line on the worker tasks (a 1 x 1 window copies the source), then the channels
  // "Channels" leaves alone copied back from the source. True when the render was stopped.
  bool Render();

  // Output line `line` alone.
  void RenderLine(uint32_t line) override;
  // The lines of a group come in order: each run of lines up to the next stop check is
  // rendered at its first line, sharing the window's column histograms down the run.
  void RenderLine(uint32_t line, int32_t groupFirst, int32_t groupLast, KRVRenderLineSequence* job) override;
  bool GetSourceLoopRange(int32_t groupFirst, int32_t groupLast, int32_t* first, int32_t* last) override;

  const MedianWindow& Window() const { return mWindow; }
  bool Biased() const { return mBias; }

 private:
  // Output lines first .. last.
  void RenderLines(int first, int last) const;

  MedianWindow mWindow;
  int32_t mChannels = 0;
  bool mBias = false;
};

}  // namespace MedianFilterNS
