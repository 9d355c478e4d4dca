/*
 * Turns each bubble's random draws and the frame's travel into a centre, a radius and a wobble
 * offset. BubbleField settles the count and seeds the generator when built; Next is then called
 * until it returns false. Each call advances the shared generator state, so a bubble can only be
 * reached by walking through those before it. Later steps build on earlier ones: place, drift,
 * wrap, depth, size, deflector, wobble.
 */
#include "filters/particle/bubbles/BubbleMotion.h"

#include <algorithm>
#include <cmath>

#include "filters/common/ChooserWeight.h"
#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"

namespace BubblesFilterNS {

namespace {

constexpr float kPiF = static_cast<float>(kPiDouble);
constexpr double kHalfPi = kPiDouble / 2.0;
constexpr double kTwoPiDouble = 2.0 * kPiDouble;
// Deflector force and radius at or below this do nothing.
constexpr float kDeflectorFloor = 0.000001f;

// A pixel index from a position in pixels: truncated, saturating, not a number as 0, then
// clamped to [0, last].
int32_t IndexOf(float pixels, int32_t last) {
  const int32_t i = TruncateToInt32(double(pixels + 0.5f));
  // The max comes last, so an empty image, where last is -1, still gives 0.
  return std::max(std::min(i, last), 0);
}

}  // namespace

float WrapOnto(float v, float period) {
  if (v >= 0.0f) return std::fmod(v, period);
  return period - std::fmod(-v, period);
}

int32_t BubbleCount(const BubblesParams& params) {
  float amount = params.mBubbleAmount;
  if (!(amount > 0.0f)) return 0;
  amount = std::min(amount, kMaxBubbleAmount);
  // In the full model an amount of 0.3 gives 1.2 and so one bubble; 0.2 gives 0.8 and none.
  const float n = params.mLegacyMotion ? amount : 4.0f * amount;
  return n < 1.0f ? 0 : int32_t(n);
}

// Keeps a reference to params, so the record must outlive the field.
BubbleField::BubbleField(const BubblesParams& params, int32_t width, int32_t height)
    : mParams(params),
      mWidth(std::max(width, 0)),
      mHeight(std::max(height, 0)),
      mW(float(mWidth) / params.mScaleX),
      mH(float(mHeight) / params.mScaleY),
      mK(params.mLegacyMotion ? 1.0f : 2.0f),
      mCount(BubbleCount(params)),
      mState(uint32_t(params.mRandomSeed)) {}

float BubbleField::WeightAt(float x, float y) const {
  const int32_t column = IndexOf(x * mParams.mScaleX, mWidth - 1);
  const int32_t row = IndexOf(y * mParams.mScaleY, mHeight - 1);
  return familychooser::ChooserWeightRow(mParams.mChooserMap, row).At(column);
}

bool BubbleField::Next(PlacedBubble& b) {
  if (mPlaced >= mCount) return false;
  ++mPlaced;
  const BubblesParams& p = mParams;
  const bool legacy = p.mLegacyMotion;
  float* t = b.draws;
  const int draws = legacy ? 4 : 9;
  // The legacy model has to stop at four draws: a bubble starts from the state the last one left,
  // so a fifth draw would change each later bubble.
  for (int i = 0; i < 9; ++i) t[i] = i < draws ? NextBubbleDraw(mState) : 0.0f;

  const float W = mW, H = mH, k = mK;
  const float x0 = t[0] * 2.0f * k * W - k * W;
  const float y0 = t[1] * 2.0f * k * H - k * H;
  const float phase0 = (2.0f * t[3] - 1.0f) * kPiF;
  const float fs = legacy ? 1.0f : 1.0f + p.mSpeedSpread * (2.0f * t[4] - 1.0f);
  const float jitter = legacy ? 0.0f : t[5] * 2.0f * kPiF - kPiF;
  const float fa = legacy ? 1.0f : 1.0f + p.mAmplitudeSpread * (2.0f * t[6] - 1.0f);
  const float ff = legacy ? 1.0f : 1.0f + p.mFrequencySpread * (2.0f * t[7] - 1.0f);
  const float fz = legacy ? 1.0f : 1.0f + p.mSizeSpread * (2.0f * t[8] - 1.0f);

  const float a = jitter * p.mDirectionSpread + p.mDriftAngle;
  const float d = fs * p.mDriftDistance;
  const float x = x0 + std::sin(a) * d;
  const float y = y0 + std::cos(a) * d;
  const float fieldW = 2.0f * k * W, fieldH = 2.0f * k * H;
  const float yw = WrapOnto(y, fieldH);
  const float xs = legacy ? x : WrapOnto(x, fieldW) - k * W;
  // Depth factor: a draw of 0 gives 2 and a draw of 1 gives 2/3. It scales the offset from the
  // frame's centre and the radius alike.
  const float F = 2.0f / (1.0f + 2.0f * t[2]);
  float X = xs * F + 0.5f * W;
  float Y = (yw - k * H) * F + 0.5f * H;

  float R = fz * p.mBubbleRadius * F;
  if (p.mChooserMap != nullptr && p.mModifySize) R *= WeightAt(X, Y);
  R = std::min(R, kMaxBubbleRadius);

  if (p.mDeflectorForce > kDeflectorFloor && p.mDeflectorRadius > kDeflectorFloor) {
    const float dx = p.mDeflectorX - X, dy = p.mDeflectorY - Y;
    // Includes the radius, so only a bubble lying wholly inside the deflector's circle is pushed;
    // size must be final by here.
    const float e = R + std::sqrt(dx * dx + dy * dy);
    float bearing = std::atan2(-dy, dx);
    if (bearing < 0.0f) bearing += kTwoPi;
    const double across = double(a) + kHalfPi;
    const double h = (across - double(bearing)) / kTwoPiDouble;
    // Picks the side away from the deflector. With a = 0 and the deflector directly to the right,
    // bearing is 0 and h is 0.25, so side is -1 and X falls.
    const float side = h - std::floor(h) >= 0.5 ? 1.0f : -1.0f;
    if (p.mDeflectorRadius > e) {
      const float q = 1.0f - e / p.mDeflectorRadius;
      // Eased form of q; the push averages both. At q = 0.25, g is about 0.146 and the mean 0.198.
      const float g = float((std::sin(double(q) * kPiDouble - kHalfPi) + 1.0) / 2.0);
      const float m = (q + g) / 2.0f * p.mDeflectorForce * side * p.mDeflectorRadius;
      X += float(std::sin(across) * double(m));
      Y += float(std::cos(across) * double(m));
    }
  }

  b.wobbleX = b.wobbleY = 0.0f;
  if (p.mWobbleAmplitude > 0.0f) {
    float w = float(std::cos(double(phase0 + ff * p.mWobblePhase))) * fa * p.mWobbleAmplitude;
    // Read at the deflected position, unlike the weight for the size.
    if (p.mChooserMap != nullptr && p.mModifyWobble) w *= WeightAt(X, Y);
    const double across = double(a) + kHalfPi;
    b.wobbleX = float(std::sin(across) * double(F * w));
    b.wobbleY = float(std::cos(across) * double(F * w));
    X += b.wobbleX;
    Y += b.wobbleY;
  }
  b.x = X;
  b.y = Y;
  b.radius = R;
  return true;
}

}  // namespace BubblesFilterNS
