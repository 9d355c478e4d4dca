#include "filters/distort/waterwaves/WaterWavesRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/common/ChooserWeight.h"
#include "filters/distort/common/DisplacementBlend.h"
#include "filters/common/AngleConstants.h"
#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "filters/distort/waterwaves/WaterWavesParamIds.h"
#include "filters/distort/waterwaves/WaterWavesWideLight.h"
#include "filters/distort/waterwaves/WaterWavesWideSlope.h"
#include "params/ValidCount.h"
#include "platform/cpu/CpuFeatures.h"
#include "platform/math/MathConstants.h"
#include "shell/FilterShell.h"
#include "shell/host/AEHost.h"

using namespace WaterWavesFilterNS;

namespace {

// "Spotlight Focus" items to the spotlight's exponent.
constexpr double PARAM_EXP_Map[kFocusItems] = {0.25, 0.8, 1.0, 1.25, 4.0, 8.0};

constexpr float kPixelsPerFrame = 0.00180422f;  // about 1 / sqrt(640 x 480)
constexpr float kByteScale = 0.003921569f;      // 1/255 as the colour parameters scale it
constexpr double kAlmostPi = 3.141592;          // below pi, so the slope colour index stays below 4
// The largest floats on either side of the 32-bit integer range.
constexpr float kIntLow = -2147483648.0f, kIntHigh = 2147483520.0f;

constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr float kWhite = static_cast<float>(kBuildWhiteLevel);

// The colour parameters' channels on 0..1: the 16-bit build widens a byte to its own scale first.
float ColourChannel(uint8_t c) {
#if defined(KRV_BUILD_16BIT)
  const int wide = c == 255 ? 32768 : (c * 257) >> 1;
  return static_cast<float>(wide) * (1.0f / 32768.0f);
#else
  return static_cast<float>(c) * kByteScale;
#endif
}

PixFloat ColourParam(BaseKeyFrame& key, uint32_t id) {
  const Pix32 c = key.GetParamValue(id).Colour();
  PixFloat out;
  out.alpha = ColourChannel(c.alpha);
  out.red = ColourChannel(c.red);
  out.green = ColourChannel(c.green);
  out.blue = ColourChannel(c.blue);
  return out;
}

// A float parameter rounded to a whole number within [low, high], limited before the
// conversion (which a value beyond the integer range leaves undefined); a NaN counts as 0.
// "Average Wavelength" inside its valid range 2 .. 1000: a damaged 0 would divide by zero in
// every wave; not a number reads as the default 20.
float WavelengthWithin(float value) {
  if (std::isnan(value)) return 20.0f;
  return std::clamp(value, 2.0f, 1000.0f);
}

int32_t RoundedWithin(float value, float low, float high) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(roundf(value < low ? low : (value > high ? high : value)));
}

// An angle in turns folded into [0, 1]. Within one turn either way fmodf would give its
// argument back exactly, so the lighting's per-pixel folds skip the call.
float FoldTurn(float a) {
  if (a >= 0.0f) return a < 1.0f ? a : fmodf(a, 1.0f);
  return a > -1.0f ? 1.0f - (-a) : 1.0f - fmodf(-a, 1.0f);
}

// a within [0, period) as the reflect edge folds it: a - period floor(a / period), fmodf
// skipped within one period either way, where it would give its argument back exactly.
float ReflectPhase(float a, float period) {
  if (a >= 0.0f) return a < period ? a : fmodf(a, period);
  return -a < period ? period - (-a) : period - fmodf(-a, period);
}

// The layer time of the call in seconds; 0 without a command's input data (a bare key frame).
float CallTime(Host* host) {
  if (host == nullptr || !host->IsAEHost()) return 0.0f;
  const FilterShell* shell = static_cast<AEHost*>(host)->GetShell();
  const PF_InData* in = shell != nullptr ? shell->GetInData() : nullptr;
  if (in == nullptr || in->time_scale == 0) return 0.0f;
  return static_cast<float>(in->current_time) / static_cast<float>(in->time_scale);
}

// The linear congruential generator of the wave set: a draw steps first, then gives 0..1.
class WaveRandom {
 public:
  explicit WaveRandom(int32_t seed) : mState(static_cast<uint32_t>(seed)) {}
  float Next() {
    mState = mState * 1103515245u + 12345u;
    return static_cast<float>((mState >> 16) & 0x7FFF) * 3.0518509e-05f;
  }

 private:
  uint32_t mState;
};

// A channel on the build's scale from 0..1: the integer builds clamp and round.
using Level = BuildTraits::Channel;
Level FromUnit(float v) {
  if constexpr (kInteger) {
    const float limited = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;  // a NaN gives 0
    return static_cast<Level>(roundf(limited * kWhite));
  } else {
    return v;
  }
}

float ToUnit(Level c) {
  if constexpr (kInteger) return static_cast<float>(c) / kWhite;
  else return c;
}

// A slope texture level: 0.1 per unit of slope on the float scale, truncated within full
// scale in the integer builds (limited before the conversion, which a steep slope overflows).
Level TextureLevel(float v) {
  if constexpr (kInteger) {
    constexpr float kScale = kBuildWhiteLevel == 255 ? 25.5f : 3276.8f;
    const float level = v * kScale;
    return static_cast<Level>(level > 0.0f ? (level < kWhite ? level : kWhite) : 0.0f);
  } else {
    return v * 0.1f;
  }
}

// The surface's tilt and the slope's azimuth, as the lighting reads them.
void SlopeAngles(float dx, float dy, float& tilt, float& az) {
  tilt = 2.0f * atanf(sqrtf(0.003f * (dx * dx) + 0.003f * (dy * dy)));
  az = atan2f(-dy, dx);
}

}  // namespace

PixFloat WaterWavesFilterNS::SlopeColour(const PixFloat ring[5], float az) {
  const float u = static_cast<float>((static_cast<double>(az) + kAlmostPi) * 4.0 * static_cast<double>(ONE_OVER_PI2));
  // Toward zero, so a sliver below 0 (az at -pi) still takes Left; a NaN slope takes Left too.
  const int i = u > 0.0f ? (u < 4.0f ? static_cast<int>(u) : 3) : 0;
  const float f = u - static_cast<float>(i);
  const PixFloat& a = ring[i];
  const PixFloat& b = ring[i + 1];
  PixFloat out;
  out.alpha = a.alpha * (1.0f - f) + b.alpha * f;
  out.red = a.red * (1.0f - f) + b.red * f;
  out.green = a.green * (1.0f - f) + b.green * f;
  out.blue = a.blue * (1.0f - f) + b.blue * f;
  return out;
}

WaterWavesRenderer::WaterWavesRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                       const PixWorld& dest, ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {
  BaseKeyFrame& key = keyFrame;
  auto value = [&key](uint32_t id) { return key.GetParamValue(id).Float(); };

  // 1. Frame size and the wave model's means.
  const float widthUnits = static_cast<float>(mDstWidth) / mScaleX;
  const float heightUnits = static_cast<float>(mDstHeight) / mScaleY;
  const float size = sqrtf(widthUnits * heightUnits);
  const int32_t texture = key.GetParamValue(kViewTextureID).Int();
  // Other values would enter the texture view and write no colour: they count as off.
  mViewTexture = texture == kTextureCombined || texture == kTextureIndependent ? texture : kTextureOff;
  mTime = CallTime(host);
  mWaveCount = ValidCount(keyFrame, kWaveCountID, {0, kMaxWaves});
  mAmplitude = kPixelsPerFrame * size * value(kAmplitudeID);
  mSpeed = value(kSpeedID) / 100.0f * size * kPixelsPerFrame * 640.0f;
  mDirection = static_cast<float>((90.0 - static_cast<double>(value(kDirectionID))) * static_cast<double>(kPi180));
  mDirectionSpread = kPi180 * value(kDirectionSpreadID);
  mWavelength = WavelengthWithin(value(kWavelengthID)) / 200.0f * size * kPixelsPerFrame * 640.0f;
  mWavelengthSpread = value(kWavelengthSpreadID) / 100.0f * mWavelength;

  // 2. Half sizes, inscribed and circumscribed radii.
  const float hw = widthUnits * 0.5f, hh = heightUnits * 0.5f;
  const float rmin = hh > hw ? hw : hh;
  const float rdiag = sqrtf(hw * hw + hh * hh);

  // 3. The spotlight's colour, width and exponent.
  const PixFloat spotColor = ColourParam(key, kSpotColorID);
  mSpotColor[0] = spotColor.red;
  mSpotColor[1] = spotColor.green;
  mSpotColor[2] = spotColor.blue;
  mSpotWidth = value(kSpotWidthID) / 250.0f;
  mInvSpotWidth = 1.0f / (mSpotWidth + 1e-7f);
  int32_t focus = key.GetParamValue(kSpotFocusID).Int();
  if (focus < 0 || focus >= kFocusItems) focus = kFocusNormal;  // damaged projects give up to 255
  mSpotFocus = static_cast<float>(PARAM_EXP_Map[focus]);
  if (focus == kFocusManual) mSpotFocus = static_cast<float>(static_cast<double>(value(kManualFocusID)) * 0.01);

  // 4. The spotlight's position as angles about the frame centre.
  const float px = value(kSpotlightXID) * static_cast<float>(mDstWidth) / mScaleX - hw;
  const float py = value(kSpotlightYID) * static_cast<float>(mDstHeight) / mScaleY - hh;
  mLightAzimuthAngle = -atan2f(py, px);
  const float r = fminf(sqrtf(px * px + py * py), rdiag);
  mLightPolarAngle = rmin < r ? asinf((r - rmin) / (rdiag - rmin)) + kPi2 : asinf(r / rmin);

  // 5. Slope colours around the compass, the first repeated at the end.
  mReflectColors[0] = ColourParam(key, kLeftColorID);
  mReflectColors[1] = ColourParam(key, kBottomColorID);
  mReflectColors[2] = ColourParam(key, kRightColorID);
  mReflectColors[3] = ColourParam(key, kTopColorID);
  mReflectColors[4] = mReflectColors[0];

  // 6.
  mReflections = value(kReflectionsID) / 100.0f;
  mSpotIntensity = value(kSpotIntensityID) / 100.0f;
  mLightingOn = mReflections > 0.0f || mSpotIntensity > 0.0f;
  mAlphaFromWave = key.GetParamValue(kAlphaFromWaveID).Int() != 0;
  mSeed = RoundedWithin(value(kRandomSeedID), kIntLow, kIntHigh);

  // 7. Reflections alone on flat water change nothing.
  if ((mAmplitude == 0.0f && mSpotIntensity == 0.0f) || mWaveCount == 0) {
    mNoEffect = true;
    return;
  }

  // 8. Travel along the compass bearing: 0 up, 90 right.
  mDirection = -mDirection;
  MakeWaves();
  mFrameScale = sqrtf(widthUnits * heightUnits / 307200.0f);
  FoldLightDirection();
  mEdgeTreatment = key.GetParamValue(kEdgeTreatmentID).Int();
  mLightOnly = key.GetParamValue(kLightOnlyID).Int() != 0;
  SetWideSlope(true);
}

void WaterWavesRenderer::SetWideSlope(bool on, bool fused) {
  mWideSlope = on && CpuHasAvx2();
  mFusedSlope = mWideSlope && fused && CpuHasAvx2Fma();
}

void WaterWavesRenderer::MakeWaves() {
  const int n = mWaveCount;
  WaveRandom random(mSeed);
  float sumLength = 0.0f, sumAmplitude2 = 0.0f, sumDirection = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float r1 = random.Next(), r2 = random.Next(), r3 = random.Next();
    mWaveLengths[i] = (r1 + 1.0f) * mWavelengthSpread + mWavelength;
    sumLength += mWaveLengths[i];
    mWaveAmplitudes[i] = (r2 + 1.0f) * mAmplitude * mWaveLengths[i];
    sumAmplitude2 += mWaveAmplitudes[i] * mWaveAmplitudes[i];
    mWaveDirections[i] =
        static_cast<float>(static_cast<double>((r3 + 1.0f) * mDirectionSpread + mDirection) + kPiDouble);
    sumDirection += mWaveDirections[i];
  }

  const float count = static_cast<float>(n);
  const float lengthScale = mWavelength * count / sumLength;
  const float amplitudeScale = fabsf(mAmplitude / (sqrtf(sumAmplitude2 / (count - 0.6666667f)) + 1e-7f));
  const float directionScale = static_cast<float>((static_cast<double>(mDirection) + kPiDouble) * n /
                                                  static_cast<double>(sumDirection + 1e-7f));
  const float k0 = PI2 / mWavelength;
  const float kSpeed = k0 * mSpeed;

  for (int i = 0; i < n; ++i) {
    const float r4 = random.Next(), r5 = random.Next();
    mWaveLengths[i] *= lengthScale;
    mWaveAmplitudes[i] *= amplitudeScale;
    const float theta = static_cast<float>(static_cast<double>(directionScale * mWaveDirections[i]) - kAlmostPi);
    mWaveDirections[i] = theta;
    const float k = PI2 / mWaveLengths[i];
    const float c = cosf(theta), s = sinf(theta);
    mWaveKx[i] = c * k;
    mWaveKy[i] = s * k;
    // Deep water: speed grows with the square root of the wave number.
    mWaveOmega[i] = sqrtf(k / k0) * kSpeed;
    mWavePhase[i] = mWaveOmega[i] * mTime + r4 * PI2 * c + r5 * PI2 * s;
    mSlopeX[i] = -mWaveAmplitudes[i] * mWaveKx[i];
    mSlopeY[i] = -mWaveAmplitudes[i] * mWaveKy[i];
  }
}

void WaterWavesRenderer::FoldLightDirection() {
  mLightAzimuth = FoldTurn(ONE_OVER_PI2 * mLightAzimuthAngle);
  mLightPolar = FoldTurn(ONE_OVER_PI2 * mLightPolarAngle);
  if (mLightPolar > 0.5f) {
    mLightPolar = 1.0f - mLightPolar;
    mLightAzimuth += 0.5f;
  }
  mLightPolarRadians = PI2 * mLightPolar;
  mSinLightPolar = sinf(mLightPolarRadians);
}

void WaterWavesRenderer::Render() {
  distort::ReadUndistortFraction(*this);
  distort::CopyOrRenderRows(*this, mNoEffect);
}

void WaterWavesRenderer::RenderLine(uint32_t line) {
  const distort::DistortRow at(*this, line);
  const int row = at.row, shared = at.shared;
  const float y = static_cast<float>(row);
  const float ys = y * mInverseScaleY;
  Pix* dest = at.out;
  // The slope texture reads the source pixel at the same place; beyond the source it is
  // transparent.
  const Pix* source = shared > 0 ? &distort::SourcePixel(*this, 0, row) : nullptr;
  static const Pix kNone = Pix::Transparent;
  float xs = 0.0f, x = 0.0f;
  // Runs of up to 64 pixels: their positions (xs a running sum, as the pixels step), then
  // their slopes together, then each pixel.
  constexpr int kRun = 64;
  float run[kRun], dx[kRun], dy[kRun], tilt[kRun], az[kRun];
  for (int first = 0; first < mDstWidth; first += kRun) {
    const int count = mDstWidth - first < kRun ? mDstWidth - first : kRun;
    const int padded = (count + 7) & ~7;
    for (int k = 0; k < count; ++k) {
      run[k] = xs;
      xs += mInverseScaleX;
    }
    for (int k = count; k < padded; ++k) run[k] = run[count - 1];
    RowSlopes(run, ys, padded, dx, dy);
    if (mLightingOn) RunAngles(dx, dy, padded, tilt, az);
    for (int k = 0; k < count; ++k) {
      const int column = first + k;
      Shade(dx[k], dy[k], tilt[k], az[k], run[k], ys, at.weights.At(column),
            column < shared ? source + column : &kNone, dest + column, x, y);
      x += 1.0f;
    }
  }
}

void WaterWavesRenderer::Slope(float xs, float ys, float& dx, float& dy) const {
  float sx = 0.0f, sy = 0.0f;
  for (int i = 0; i < mWaveCount; ++i) {
    const float s = sinf(xs * mWaveKx[i] + ys * mWaveKy[i] - mWavePhase[i]);
    sx += mSlopeX[i] * s;
    sy += mSlopeY[i] * s;
  }
  dx = sx;
  dy = sy;
}

void WaterWavesRenderer::RowSlopes(const float* xs, float ys, int count, float* dx, float* dy) const {
  if (mWideSlope) {
    const WaveSlopeTerms terms{mWaveCount, mWaveKx, mWaveKy, mWavePhase, mSlopeX, mSlopeY};
    if (mFusedSlope) FusedRowSlopes(terms, xs, ys, count, dx, dy);
    else SeparateRowSlopes(terms, xs, ys, count, dx, dy);
    return;
  }
  for (int i = 0; i < count; ++i) Slope(xs[i], ys, dx[i], dy[i]);
}

void WaterWavesRenderer::RunAngles(const float* dx, const float* dy, int count, float* tilt, float* az) const {
  if (mWideSlope) {
    WideRunAngles(dx, dy, count, tilt, az);
    return;
  }
  for (int i = 0; i < count; ++i) SlopeAngles(dx[i], dy[i], tilt[i], az[i]);
}

void WaterWavesRenderer::SlopeTexture(float dx, float dy, const Pix* source, Pix* dest) const {
  dest->alpha = source->alpha;
  if (mViewTexture == kTextureCombined) {
    const float level = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)) * 0.707);
    dest->red = dest->green = dest->blue = TextureLevel(level);
  } else {
    dest->red = TextureLevel(fabsf(dx));
    dest->green = 0;
    dest->blue = TextureLevel(fabsf(dy));
  }
}

void WaterWavesRenderer::Light(float tilt, float az, float t, Pix& pixel) const {
  float rgb[3] = {ToUnit(pixel.red), ToUnit(pixel.green), ToUnit(pixel.blue)};
  // Without reflections the colour is weighted by 0 (a NaN slope spoils keep as well): skipped.
  float colour[3] = {};
  if (mReflections != 0.0f) {
    const PixFloat slope = WaterWavesFilterNS::SlopeColour(mReflectColors, az);
    colour[0] = slope.red;
    colour[1] = slope.green;
    colour[2] = slope.blue;
  }

  float q = 2.0f * tilt * ONE_OVER_PI;
  if (q > 1.0f) q = 1.0f;
  float reflect = mReflections * q, keep;
  if (t == 0.0f) {
    keep = 1.0f - reflect;
  } else if (t == 1.0f) {
    reflect = 0.0f;
    keep = 1.0f;
  } else {
    reflect *= 1.0f - t;
    keep = 1.0f - reflect;
  }
  for (int c = 0; c < 3; ++c) rgb[c] = rgb[c] * keep + colour[c] * q * reflect;

  if (mSpotIntensity != 0.0f) {
    float a = az * ONE_OVER_PI2;
    float e = FoldTurn(tilt * ONE_OVER_PI2);
    if (e > 0.5f) {
      e = 1.0f - e;
      a += 0.5f;
    }
    a = FoldTurn(a) - mLightAzimuth;
    float d = fabsf(a);
    if (d > 0.5f) d = 1.0f - d;
    const float sinE = sinf(e * PI2);
    const float hd = (sinE < mSinLightPolar ? sinE : mSinLightPolar) * d;  // fminf, inline
    const float de = e - mLightPolar;
    const float dist = sqrtf(hd * hd + de * de) * mInvSpotWidth;
    const float g = 1.0f - dist > 0.0f ? 1.0f - dist : 0.0f;  // fmaxf: a NaN gives 0
    // powf(g, 1) is g itself: the default focus skips the call.
    float spot = mSpotIntensity * (mSpotFocus == 1.0f ? g : powf(g, mSpotFocus));
    if (t == 1.0f) spot = 0.0f;
    else if (t != 0.0f) spot *= 1.0f - t;
    for (int c = 0; c < 3; ++c) rgb[c] += spot * mSpotColor[c];
  }

  pixel.red = FromUnit(rgb[0]);
  pixel.green = FromUnit(rgb[1]);
  pixel.blue = FromUnit(rgb[2]);
}

void WaterWavesRenderer::WaterWavesImage(float xs, float ys, const Pix* source, Pix* dest, int row, int column,
                                         float x, float y) const {
  float dx, dy, tilt = 0.0f, az = 0.0f;
  Slope(xs, ys, dx, dy);
  if (mLightingOn) SlopeAngles(dx, dy, tilt, az);
  Shade(dx, dy, tilt, az, xs, ys, familychooser::ChooserWeightRow(mMap, row).At(column), source, dest, x, y);
}

void WaterWavesRenderer::Shade(float dx, float dy, float tilt, float az, float xs, float ys, float weight,
                               const Pix* source, Pix* dest, float x, float y) const {
  if (mViewTexture != kTextureOff) {
    SlopeTexture(dx, dy, source, dest);
    return;
  }

  // The mapped point, moved back toward the pixel by the undistort fraction raised by the
  // chooser's weight; weight 0 leaves the pixel alone (t 1 then means no effect below).
  float t = mMix;
  float sx = (dx * mFrameScale + xs) * mScaleX;
  float sy = (mFrameScale * dy + ys) * mScaleY;
  if (weight == 0.0f) t = 1.0f;
  else if (weight != 1.0f) t = distort::RaiseFraction(t, weight);
  sx = distort::BlendToward(sx, x, t);
  sy = distort::BlendToward(sy, y, t);

  Pix pixel;
  if (mLightOnly) {
    pixel = Pix::Black;
  } else {
    if (mEdgeTreatment == kEdgeReflect) {
      const float period = 2.0f * static_cast<float>(mDstWidth), periodY = 2.0f * static_cast<float>(mDstHeight);
      const float mx = ReflectPhase(sx, period), my = ReflectPhase(sy, periodY);
      sx = mx < static_cast<float>(mDstWidth) ? mx : period - mx;
      sy = my < static_cast<float>(mDstHeight) ? my : periodY - my;
    }
    if (mEdgeTreatment == kEdgeRepeat || mEdgeTreatment == kEdgeReflect) {
      // Written so that a NaN passes through and then samples transparent.
      if (sx > mSrcWidthMinus1F) sx = mSrcWidthMinus1F;
      if (sx < 0.0f) sx = 0.0f;
      if (sy > mSrcHeightMinus1F) sy = mSrcHeightMinus1F;
      if (sy < 0.0f) sy = 0.0f;
    }
    distort::SampleSource(*this, sx, sy, pixel);
  }

  if (mLightingOn) Light(tilt, az, t, pixel);

  if (mAlphaFromWave && t != 1.0f) {
    float a = dy * 0.03f + 0.5f;
    a = a > 0.0f ? (a < 1.0f ? a : 1.0f) : 0.0f;
    const float factor = 1.0f - (1.0f - a) * (1.0f - t);
    if constexpr (kInteger) {
      const float alpha = static_cast<float>(pixel.alpha) * factor;
      pixel.alpha = static_cast<Level>(alpha > 0.0f ? (alpha < kWhite ? alpha : kWhite) : 0.0f);
    } else {
      pixel.alpha *= factor;
    }
  }
  *dest = pixel;
}
