/*
 * Turns a line of motion-blur sums into pixels: both public mix-downs only choose the alpha
 * divisor and share one loop.
 */
#include "resample/records/MotionBlurPixel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The float build passes the value through without a clamp; the integer builds round to nearest
// and stop at the channel maximum.
BuildTraits::Channel ToChannel(float value) {
#if defined(KRV_BUILD_FLOAT)
  return value;
#else
  constexpr float kMax = static_cast<float>(std::numeric_limits<BuildTraits::Channel>::max());
  // Written as a negated test so that NaN also becomes 0 instead of reaching the integer cast.
  if (!(value > 0.0f)) return 0;
  return static_cast<BuildTraits::Channel>(std::min(value + 0.5f, kMax));
#endif
}

}  // namespace

MotionBlurPixelLine::MotionBlurPixelLine(int count) : mPixels(static_cast<size_t>(std::max(count, 0))) {}

MotionBlurPixelLine::~MotionBlurPixelLine() = default;

void MotionBlurPixelLine::Reset() { std::fill(mPixels.begin(), mPixels.end(), MotionBlurPixel{}); }

void MotionBlurPixelLine::MixDownOver(Pix* out, float divisor) const {
  for (size_t i = 0; i < mPixels.size(); ++i) {
    const MotionBlurPixel& s = mPixels[i];
    // Skipping these pixels keeps both divisions below away from zero. With 8-bit channels, alpha
    // 255 at 2 of 4 positions sums to 510: the colours divide by 510, and alpha becomes 127.5,
    // stored as 128.
    if (s.weight == 0.0f || divisor == 0.0f) {
      out[i] = Pix::Transparent;
      continue;
    }
    out[i].red = ToChannel(s.red / s.weight);
    out[i].green = ToChannel(s.green / s.weight);
    out[i].blue = ToChannel(s.blue / s.weight);
    out[i].alpha = ToChannel(s.alpha / divisor);
  }
}

void MotionBlurPixelLine::MixDown(Pix* out, int n) const { MixDownOver(out, static_cast<float>(n)); }

void MotionBlurPixelLine::MixDownBinarySplit(Pix* out, int shift) const {
  MixDownOver(out, std::ldexp(1.0f, std::clamp(shift, 0, 30)));
}
