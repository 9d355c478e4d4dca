// The float build's MinMax histograms cover colours of 0..1 only: an image whose colours leave
// that range is filtered in a copy mapped into it, and the result mapped back.
#pragma once

#if defined(KRV_BUILD_FLOAT)

#include "image/PixWorld.h"

namespace MinMaxFilterNS {

class PixWorldNormalizer {
 public:
  PixWorldNormalizer(const PixWorld& source, const PixWorld& dest);
  ~PixWorldNormalizer();

  // Finds the colour range (starting from 0..0, alpha left out) and, when it leaves 0..1,
  // writes the normalised copy of the source.
  void InitAndNormalize();
  // Maps the normalised result back into the destination; nothing when none was needed.
  void ExpandNormalizedDest();

  bool IsNeeded() const { return mNeeded; }
  // The images the renderer works on.
  const PixWorld& Source() const { return mNeeded ? mNormalizedSource : mSource; }
  const PixWorld& Dest() const { return mNeeded ? mNormalizedDest : mDest; }
  float Minimum() const { return float(mMinimum); }
  float Range() const { return float(mRange); }

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  long mSourceWidth, mDestWidth;
  PixWorld mNormalizedSource;
  PixWorld mNormalizedDest;
  // In double so that a range spanning most of the float scale stays finite.
  double mMinimum = 0.0, mMaximum = 0.0, mRange = 0.0, mScale = 0.0;
  bool mNeeded = false;
};

}  // namespace MinMaxFilterNS

#endif
