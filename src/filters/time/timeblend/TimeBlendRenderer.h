// The buffer transfers that composite: the frame laid over the buffer ("Composite Under
// Original") or under it ("Composite Over Original"); the result goes into the buffer and
// into the output.
#pragma once

#include "filters/time/timeblend/TimeBlendParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

class TimeBlendRenderer : public BaseRenderer {
 public:
  // Reads "Buffer Opacity" (limited to 0 ... 1) and "Buffer Transfer" from the key frame into
  // params; the filter sets params.mBuffer.
  TimeBlendRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                    TimeBlendParams& params);

  // One pass over the destination's rows in row blocks on the job queue.
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  TimeBlendParams& mParams;
};
