#include "resample/distort/DistortionEdgePin.h"

#include <algorithm>

namespace {

// The release curve: linear up to 0.8 of the release distance x, then a parabola that meets
// it with the same value and reaches 1 at x. Scaled to 0 … 0xFFFF.
class ReleaseCurve {
 public:
  explicit ReleaseCurve(float x) : mX(x) {
    mInner = 0.8f * x;
    const float outer = x - mInner;
    mK1 = static_cast<float>(2.0 / static_cast<double>(outer + 2.0f * mInner));
    mK2 = static_cast<float>(1.0 / static_cast<double>(outer * outer + 2.0f * outer * mInner));
  }

  int32_t operator()(float n) const {
    // At and beyond the release distance (also a zero or unusable width) nothing is held.
    if (!(n < mX)) return DistortionEdgePin::kFullWeight;
    const float remaining = mX - n;
    const float w = n < mInner ? n * mK1 : 1.0f - mK2 * remaining * remaining;
    const float scaled = w * 65536.0f;
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= float(DistortionEdgePin::kFullWeight)) return DistortionEdgePin::kFullWeight;
    return static_cast<int32_t>(scaled);
  }

 private:
  float mX;
  float mInner = 0.0f;
  float mK1 = 0.0f;
  float mK2 = 0.0f;
};

}  // namespace

DistortionEdgePin::~DistortionEdgePin() = default;

void DistortionEdgePin::MakeFixedPinArray(OneDPinMode mode, int count, int32_t* weights, float width) {
  if (count < 0 || weights == nullptr) return;
  const float x = static_cast<float>(count) * width * 0.5f;
  const float a = std::max(x, 1.0f);  // a NaN width gives NaN here: nothing is held
  const ReleaseCurve w(x);
  const float end = static_cast<float>(count);
  for (int i = 0; i <= count; ++i) {
    const float fi = static_cast<float>(i);
    int32_t value = kFullWeight;
    switch (mode) {
      case kOneDPinStart:
        if (fi < a) value = w(fi);
        break;
      case kOneDPinEnd:
        if (!(fi < end - a)) value = w(end - fi);
        break;
      case kOneDPinBothEnds:
        if (fi < a) value = w(fi);
        else if (!(fi < end - a)) value = w(end - fi);
        break;
      case kOneDPinCentre: {
        const int c = count / 2;
        const float fc = static_cast<float>(c);
        if (i < c) {
          if (!(fi < fc - a)) value = w(fc - fi);
        } else if (fi < fc + a) {
          value = w(fi - fc);
        }
        break;
      }
      default:
        break;
    }
    weights[i] = value;
  }
}

void DistortionEdgePin::Build(PinMode mode, int width, int height, float pinWidth) {
  const PinModePair modes = SplitPinMode(mode);
  width = std::max(width, 0);
  height = std::max(height, 0);
  mHorizontal.assign(static_cast<size_t>(width) + 1, kFullWeight);
  mVertical.assign(static_cast<size_t>(height) + 1, kFullWeight);
  MakeFixedPinArray(modes.horizontal, width, mHorizontal.data(), pinWidth);
  MakeFixedPinArray(modes.vertical, height, mVertical.data(), pinWidth);
}
