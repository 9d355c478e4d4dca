// The time blur over one frame: sets or adds the frame into the snapshot's accumulation
// buffer, or normalises the buffer into the output, as the snapshot's mode says. It knows
// nothing of time; the filter checks the frames out and drives it once per frame.
#pragma once

#include "filters/time/timeblur/KRVTimeBlurParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

class KRVTimeBlurRenderer : public BaseRenderer {
 public:
  // source: the frame to set or add (not read when normalising); dest: the output, which
  // fixes the rows and columns processed.
  KRVTimeBlurRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                      KRVTimeBlurParams& params);

  // One pass over the destination's rows in row blocks on the job queue.
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  KRVTimeBlurParams& mParams;
};
