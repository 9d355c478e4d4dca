#include "filters/transition/common/CrossFade.h"

#include <algorithm>

#include "image/PixWorld.h"
#include "pixelops/composite/CompositePixMaps.h"
#include "pixelops/maputil/PixMapAlpha.h"
#include "pixelops/maputil/RowJobs.h"

namespace effectdissolve {

namespace {

// Pixels faded at a time before they are laid over the reveal.
constexpr long kFadeSpan = 256;

bool SameSize(const PixWorld& a, const PixWorld& b) {
  return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
}

// CopyAndScaleAlpha's row, or the row as it is from 100 % on.
void FadeRow(const Pix* source, Pix* target, long width, float percent) {
  if (percent >= 100.0f) {
    std::copy(source, source + width, target);
  } else {
    CopyAndScaleAlphaRow(source, target, width, percent);
  }
}

}  // namespace

void FadeSource(Host* host, const PixWorld& source, const PixWorld& target, float percent) {
  if (!SameSize(source, target) || source.GetBaseAddress() == nullptr || target.GetBaseAddress() == nullptr) {
    if (percent < 100.0f) {
      CopyAndScaleAlpha(source, target, percent, host);
    } else {
      source.CopyTo(target);
    }
    return;
  }
  const long width = long(target.GetWidth());
  RowJobs::RunRows(host, long(target.GetHeight()), [&](long first, long end) {
    for (long y = first; y < end; ++y) FadeRow(source.Line(int(y)).pixels, target.Line(int(y)).pixels, width, percent);
  });
}

bool FadeSourceOverReveal(Host* host, const PixWorld& source, const PixWorld& reveal, const PixWorld& target,
                          float percent) {
  if (!SameSize(source, target) || !SameSize(reveal, target) || source.GetBaseAddress() == nullptr ||
      reveal.GetBaseAddress() == nullptr || target.GetBaseAddress() == nullptr) {
    return false;
  }
  const long width = long(target.GetWidth());
  RowJobs::RunRows(host, long(target.GetHeight()), [&](long first, long end) {
    for (long y = first; y < end; ++y) {
      const Pix* from = source.Line(int(y)).pixels;
      const Pix* under = reveal.Line(int(y)).pixels;
      Pix* out = target.Line(int(y)).pixels;
#if defined(KRV_BUILD_FLOAT)
      if (percent < 100.0f) {
        CompositeRowByScaledAlpha(from, percent * 0.01f, under, out, int(width));
        continue;
      }
#endif
      // The faded source goes through a small buffer that stays in the nearest cache, so
      // the target is written once, not written, read and written again.
      Pix faded[kFadeSpan];
      for (long x = 0; x < width; x += kFadeSpan) {
        const long count = std::min(kFadeSpan, width - x);
        FadeRow(from + x, faded, count, percent);
        CompositeRowByAlpha(faded, under + x, out + x, int(count));
      }
    }
  });
  return true;
}

}  // namespace effectdissolve
