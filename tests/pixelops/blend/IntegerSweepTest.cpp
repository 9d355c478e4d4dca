// Every 8-bit top/bottom channel pair (and a sample of 16-bit ones) through every mode,
// against the float build's arithmetic on the same values (the float build is the
// reference).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "image/BuildPixel.h"
#include "pixelops/blend/ApplyPixelLine.h"
#include "pixelops/blend/ApplyPixelLineForms.h"

namespace {

namespace BlendTestDepth {
constexpr bool kEightBit = std::is_same_v<Pix, Pix32>;
}

#if !defined(KRV_BUILD_FLOAT)

// Modes whose integer arithmetic differs on purpose: Subtract wraps, the colour modes and
// the luma masks weigh by 77/150/29, the mid-point choices centre on 128, the bit modes work
// on the bytes, and the dissolves test their own threshold.
bool DiffersByDesign(int m) {
  static const std::set<int> kDiffering = {kApplySubtract,         kApplyHue,           kApplySaturation,
                                           kApplyColor,            kApplyLuminosity,    kApplyLumaMask,
                                           kApplyInverseLumaMask,  kApplyChannelNearerMid, kApplyLumaFartherMid,
                                           kApplyChannelFartherMid, kApplyLumaNearerMid, kApplyAnd,
                                           kApplyOr,               kApplyXor};
  return kDiffering.count(m) || ApplyModeGroups::IsDissolve(m);
}

constexpr double kFull = double(PixelTraits<Pix>::kWhiteLevel);
using Channel = PixelTraits<Pix>::Channel;

// An 8-bit value on this build's scale (255 is full).
Channel FromEight(int v) { return Channel(std::lround(double(v) * kFull / 255.0)); }

PixFloat ToFloat(const Pix& p) {
  auto c = [](Channel v) { return float(double(v) / kFull); };
  return PixFloat{{c(p.alpha), c(p.red), c(p.green), c(p.blue)}};
}

int FloatToSteps(float v) { return int(std::lround(std::clamp(double(v), 0.0, 1.0) * kFull)); }

float Clamped(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The float result with the integer builds' clamping: a mode whose result is faded by the
// amount is clamped before the fade, as the integer builds store it.
void FloatReference(const std::vector<PixFloat>& bottoms, std::vector<PixFloat>& tops, int m, float amount,
                    StdRand& rand) {
  const bool fadesResult = !ApplyModeGroups::LeavesTop(m) && !ApplyModeGroups::ScalesTopAlpha(m) && m != kApplyUnsharp;
  if (amount == 1.0f || !fadesResult) {
    ApplyPixelLineForms::ApplyLine<PixFloat>(bottoms.data(), tops.data(), int(tops.size()), amount, m, rand);
    return;
  }
  ApplyPixelLineForms::ApplyLine<PixFloat>(bottoms.data(), tops.data(), int(tops.size()), m, rand);
  for (size_t i = 0; i < tops.size(); ++i) {
    const PixFloat& b = bottoms[i];
    PixFloat& f = tops[i];
    auto fade = [amount](float from, float to) { return from + (Clamped(to) - from) * amount; };
    f.red = fade(b.red, f.red);
    f.green = fade(b.green, f.green);
    f.blue = fade(b.blue, f.blue);
    f.alpha = m == kApplyAddPremultiplied ? fade(b.alpha, f.alpha) : f.alpha;
  }
}

struct SweepResult {
  int worst = 0;
  int worstTop = 0, worstBottom = 0;
};

// Tops and bottoms from every valueStep-th 8-bit value, a few alphas and amounts; the
// integer result of each mode stays within 2 8-bit steps of the float result.
void SweepAgainstFloat(int valueStep) {
  const int alphaPairs[][2] = {{255, 255}, {128, 200}, {0, 77}, {255, 0}};
  const double amountShares[] = {1.0, 160.0 / 256.0, 77.0 / 256.0};
  const int steps = 255 / valueStep + 1;
  const size_t count = static_cast<size_t>(steps);
  const int tolerance = int(2.0 * kFull / 255.0 + 0.5);
  std::vector<Pix> bottoms(count), tops(count), result(count);
  std::vector<PixFloat> bottomsF(count), topsF(count), resultF(count);
  for (int m = 0; m < kApplyModeCount; ++m) {
    SweepResult worst;
    for (const auto& alphas : alphaPairs) {
      for (int t = 0; t < 256; t += valueStep) {
        for (int i = 0; i < steps; ++i) {
          const int b = i * valueStep;
          tops[size_t(i)] = Pix{{FromEight(alphas[0]), FromEight(t), FromEight(255 - t), FromEight((t * 7) & 255)}};
          bottoms[size_t(i)] =
              Pix{{FromEight(alphas[1]), FromEight(b), FromEight((b + 85) & 255), FromEight(255 - b)}};
          topsF[size_t(i)] = ToFloat(tops[size_t(i)]);
          bottomsF[size_t(i)] = ToFloat(bottoms[size_t(i)]);
        }
        for (double share : amountShares) {
          const ApplyAmount amount = ApplyAmount(std::lround(share * kApplyAmountFull));
          result = tops;
          resultF = topsF;
          StdRand rand(77), randF(77);
          ApplyPixelLineForms::ApplyLine<Pix>(bottoms.data(), result.data(), steps, amount, m, rand);
          FloatReference(bottomsF, resultF, m, float(amount) / float(kApplyAmountFull), randF);
          if (DiffersByDesign(m)) continue;  // run for the sanitizers, not compared
          for (int i = 0; i < steps; ++i) {
            const Pix& r = result[size_t(i)];
            const PixFloat& f = resultF[size_t(i)];
            const int d = std::max({std::abs(r.alpha - FloatToSteps(f.alpha)), std::abs(r.red - FloatToSteps(f.red)),
                                    std::abs(r.green - FloatToSteps(f.green)),
                                    std::abs(r.blue - FloatToSteps(f.blue))});
            // Dividing a premultiplied byte back by an alpha below half through the division
            // table magnifies the product's rounding by 255 / alpha: one step more.
            const bool dividedByLowAlpha = BlendTestDepth::kEightBit &&
                                           (m == kApplyAddAlpha || m == kApplyAddPremultiplied) && r.alpha < 128;
            const int excess = d - (dividedByLowAlpha ? 1 : 0);
            if (excess > worst.worst) worst = SweepResult{excess, t, i * valueStep};
          }
        }
      }
    }
    EXPECT_LE(worst.worst, tolerance) << "mode " << m << " top " << worst.worstTop << " bottom " << worst.worstBottom;
  }
}

#endif

#if defined(KRV_BUILD_8BIT)

TEST(EightBitSweepTest, EveryPairEveryModeStaysNearTheFloatResult) { SweepAgainstFloat(1); }

TEST(EightBitSweepTest, ColourAndAmbientFormsOverEveryPair) {
  // The weighted forms over every colour value and weight; the sanitizers watch them.
  std::vector<Pix32> line(256);
  std::vector<int> weights(256);
  for (int m = 0; m < kApplyModeCount; ++m) {
    for (int c = 0; c < 256; c += 5) {
      const Pix32 colour{{uint8_t(255 - c), uint8_t(c), uint8_t(c / 2), uint8_t(255 - c)}};
      for (int i = 0; i < 256; ++i) {
        line[size_t(i)] = Pix32{{uint8_t(i), uint8_t(255 - i), uint8_t(i), uint8_t(i / 3)}};
        weights[size_t(i)] = (i * 3) - 100;  // negative, in range and over full
      }
      StdRand rand(5);
      ApplyPixelLineForms::ApplyColourLine<Pix32>(line.data(), colour, 256, weights.data(), m, rand);
      if (m != kApplyAlphaAdd && m != kApplyAlphaSubtract) {
        for (int w : weights) ASSERT_LE(w, 256);  // written back limited
      }
      ApplyPixelLineForms::ApplyAmbientLine<Pix32>(line.data(), colour, 256, weights.data(), m, 100, rand);
    }
  }
}

#elif defined(KRV_BUILD_16BIT)

TEST(SixteenBitSweepTest, SampledPairsStayNearTheFloatResult) { SweepAgainstFloat(3); }

#endif

}  // namespace
