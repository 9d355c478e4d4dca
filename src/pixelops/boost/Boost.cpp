/*
 * Blends two images pixel by pixel with one of four brightening curves. Render prepares what the
 * chosen curve needs, the exponential or root table or the bias fractions, and then runs BoostLine
 * over the shared rows. BoostLine settles transparent pixels and alpha itself and sends each
 * colour channel through CurveAtDepth, which takes an integer route where the build has one and
 * otherwise falls back to Curve on fractions. Steepness and centre are in levels, where 256
 * corresponds to the fraction 1.
 */
#include "pixelops/boost/Boost.h"

#include <algorithm>
#include <cmath>

#include "pixelops/mix/ChannelFraction.h"

#include "image/render/KRVRenderProcess.h"
#include "pixelops/boost/BoostCurves.h"
#include "pixelops/boost/EqualPowerRoots.h"

namespace {

using ChannelFraction::Channel;
using ChannelFraction::kFull;
using ChannelFraction::ToChannel;
inline double Frac(Channel v) { return ChannelFraction::Of(v); }

}  // namespace

// Amount 256 gives a mix-back of 0, 128 gives 0.5 and 0 gives 1, which is the layer's colours
// alone. Modes without a case below stay exponential with the default steepness of 0.2.
Boost::Boost(PixelApplyMode mode, float amount) : mMixBack(1.0f - amount / 256.0f) {
  switch (mode) {
    case kApplyBoostExpo2: mSteepness = 0.03f; break;
    case kApplyBoostEqPowerPlus: mKind = kEqualPowerPositive; break;
    case kApplyBoostEqPowerMinus: mKind = kEqualPowerNegative; break;
    case kApplyBoostBias: mKind = kBias; break;
    default: break;
  }
}

// The block must not be null. Its kind is clamped into the enum, so 7 becomes kBias and -1 becomes
// kExponential. No table is built here; Render does that on first use.
Boost::Boost(const BoostDataBlock* block)
    : mMixBack(block->mixBack),
      mKind(Kind(std::clamp<int32_t>(block->kind, kExponential, kBias))),
      mSteepness(block->steepness),
      mCentre(block->centre),
      mBiasSoftness(block->biasSoftness),
      mOpacity(block->opacity) {}

Boost::~Boost() = default;

BoostExponential::BoostExponential(PixelApplyMode mode) : Boost(mode, 256.0f) { BuildTable(); }
BoostEqualPowerPositive::BoostEqualPowerPositive() : Boost(kApplyBoostEqPowerPlus, 256.0f) {}
BoostEqualPowerNegative::BoostEqualPowerNegative() : Boost(kApplyBoostEqPowerMinus, 256.0f) {}

// Steepness and centre are baked into the entries, and Render builds only when the table is empty,
// so a change to either needs a new call here. The exponent is capped at 80 because exp(80), about
// 5.5e34, still fits single precision.
void Boost::BuildTable() {
#if defined(KRV_BUILD_8BIT)
  // The integer builds' terms are single-precision exponentials of single-precision
  // exponents: their soft maximum truncates, and a term a little low takes a level off.
  mTable.resize(256);
  for (int i = 0; i < 256; ++i) mTable[size_t(i)] = std::exp(std::min((float(i) - mCentre) * mSteepness, 80.0f));
#elif defined(KRV_BUILD_16BIT)
  // Entries lie a sixteenth of a level apart: index 2048 is level 128, and the last index, 4096,
  // is level 256. The extra entry makes room for a full channel.
  mTable.resize(kTableSteps + 1);
  for (int i = 0; i <= kTableSteps; ++i)
    mTable[size_t(i)] = std::exp(std::min(0.0625f * mSteepness * (float(i) - 16.0f * mCentre), 80.0f));
#else
  const double k = mSteepness, c = mCentre;
  mTable.resize(kTableSteps + 1);
  for (int i = 0; i <= kTableSteps; ++i)
    mTable[size_t(i)] = std::exp(std::min(80.0, (double(i) - 16.0 * c) * k / 16.0));
#endif
}

void Boost::BuildRootTable() {
  // In the float build this does nothing, so the root table stays empty and Render's check simply
  // calls it again each time.
  if constexpr (BuildTraits::kIsInteger) EqualPowerRoots::Build(mRoots);
}

// The bias case reads mBiasPoint and mBiasSoft, which Render sets; before the first Render both
// are 0.
double Boost::Curve(double b, double t) const {
  switch (mKind) {
    case kEqualPowerPositive: return BoostCurves::EqualPowerPositive(b, t);
    case kEqualPowerNegative: return BoostCurves::EqualPowerNegative(b, t);
    case kBias: return BoostCurves::Bias(b, t, mBiasPoint, mBiasSoft);
    default: break;
  }
  return BoostChannelExponential(float(b), float(t));
}

float Boost::BoostChannelExponential(float x, float y) const {
  // Equal inputs come back unchanged instead of being raised by ln 2 / steepness levels, as the
  // formula below would do.
  if (x == y) return x;
  const double k = mSteepness, c = mCentre;
  double u;
  // The size test keeps a 256-entry table out of this lookup, and the range test keeps the index
  // within 0 to 4096. Values above 1 are computed directly.
  if (mTable.size() == size_t(kTableSteps) + 1 && x >= 0 && x <= 1 && y >= 0 && y <= 1)
    u = mTable[size_t(x * kTableSteps)] + mTable[size_t(y * kTableSteps)];
  else
    u = BoostCurves::ExpoTerm(x, c, k) + BoostCurves::ExpoTerm(y, c, k);
  // With steepness 0.2 and centre 0, levels 128 and 124 give ln(e^25.6 + e^24.8) = 25.97, hence
  // level 129.9 and a result near 0.507. If both terms underflow to 0, the logarithm would be
  // minus infinity, so 0 is returned.
  return u == 0 ? 0.0f : float((c + std::log(u) / k) / 256.0);
}

double Boost::CurveAtDepth(Channel b, Channel t) const {
  // The integer builds' soft maximum works on the channel values through the table and
  // truncates, as the 8-bit and 16-bit blends always have.
#if defined(KRV_BUILD_8BIT)
  if (mKind == kExponential && mTable.size() == 256 && b != t)
    return std::clamp(std::trunc(std::log(mTable[b] + mTable[t]) / mSteepness) + mCentre, 0.0, 255.0) / kFull;
#elif defined(KRV_BUILD_16BIT)
  // Shifting by 3 maps 0..32768 onto the 4097 entries. The result is cut to a whole level and then
  // scaled by 128, so level 200 becomes 25600.
  if (mKind == kExponential && !mTable.empty() && b != t)
    return std::clamp(std::trunc(mCentre + std::log(mTable[b >> 3] + mTable[t >> 3]) / mSteepness) * 128.0, 0.0,
                      32768.0) / kFull;
#endif
#if !defined(KRV_BUILD_FLOAT)
  // The equal-power modes take truncated square roots of the channel values.
  if (mKind == kEqualPowerPositive) return EqualPowerRoots::Positive(mRoots, b, t) / kFull;
  if (mKind == kEqualPowerNegative) return EqualPowerRoots::Negative(mRoots, b, t) / kFull;
#endif
  // Reached in the float build, and in the integer builds for bias, for equal exponential inputs
  // and for an exponential table not yet built.
  return Curve(Frac(b), Frac(t));
}

void Boost::BoostLine(Pix* out, const Pix* layer, const Pix* background, int count) const {
  for (int x = 0; x < count; ++x) {
    // Both pixels are copied before out is written, so out may be the same row as either input.
    const Pix b = background[x], t = layer[x];
    if (t.alpha == 0) {
      out[x] = b;
      continue;
    }
    if (b.alpha == 0) {
      out[x] = t;
      continue;
    }
    Pix o;
#if defined(KRV_BUILD_FLOAT)
    o.alpha = 1.0f - (1.0f - b.alpha) * (1.0f - t.alpha);
#else
    const long full = BuildTraits::kWhiteLevel;
    // The same union of coverages as in the float build: with full at 255, two alphas of 128 give
    // 255 - 127 * 127 / 255 = 192.
    o.alpha = Channel(full - (full - long(b.alpha)) * (full - long(t.alpha)) / full);
#endif
    for (auto c : {&Pix::red, &Pix::green, &Pix::blue}) {
      const Channel bc = b.*c, tc = t.*c;
      double v = CurveAtDepth(bc, tc);
      if (mOpacity != 256.0f) {
        // Opacity scales the distance from the mean of the two inputs. For 0.4 and 0.6 with a
        // curve value of 0.7, opacity 128 gives 0.5 + 0.2 * 0.5 = 0.6.
        const double half = (Frac(bc) + Frac(tc)) / 2;
        v = half + (v - half) * (mOpacity / 256.0);
      }
      // A positive mix-back moves the value towards the layer and a negative one towards the
      // background; -0.25 goes a quarter of the way.
      if (mMixBack > 0) v += (Frac(tc) - v) * mMixBack;
      else if (mMixBack < 0) v += (Frac(bc) - v) * -mMixBack;
      o.*c = ToChannel(v);
    }
    out[x] = o;
  }
}

int Boost::Render(const PixWorld& background, const PixWorld& layer, const PixWorld& output) {
  // An image without pixels ends the call with 0, the same answer as a finished blend.
  if (!background.GetBaseAddress() || !layer.GetBaseAddress() || !output.GetBaseAddress()) return 0;
  // Tables are made before the loop because BoostLine is const and only reads them.
  if (mKind == kExponential && mTable.empty()) BuildTable();
  if ((mKind == kEqualPowerPositive || mKind == kEqualPowerNegative) && mRoots.empty()) BuildRootTable();
  if (mKind == kBias) {
    mBiasPoint = mCentre / 256.0;
    mBiasSoft = mBiasSoftness / 256.0;
  }
  // The three images need not match: work on the rows and columns they share.
  const int rows = int(std::min({background.GetHeight(), layer.GetHeight(), output.GetHeight()}));
  const int width = int(std::min({background.GetWidth(), layer.GetWidth(), output.GetWidth()}));
  for (int y = 0; y < rows; ++y) {
    BoostLine(output.Line(y).pixels, layer.Line(y).pixels, background.Line(y).pixels, width);
    // The host is asked after each row, so on a stop the output holds the blended rows up to and
    // including this one.
    if (mHost && HostSaysStop(mHost)) return 1;
  }
  return 0;
}
