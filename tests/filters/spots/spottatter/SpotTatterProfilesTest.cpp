/*
 * Fills the profile table for a style and compares it, mostly with exact float equality, with
 * values rebuilt from the rule behind it. Filled sets mTatterStyle, calls FillTatterTable and
 * returns mSegmentCount + 1 entries, the last one closing the cycle; small list helpers build the
 * expected side. Further tests cover styles outside the table, what stays in the buffer after a
 * shorter style, and the edge colour in each pixel format.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "filters/spots/spottatter/SpotTatterParams.h"
#include "image/PixWorld.h"

using namespace SpotTatterFilterNS;

namespace {

// The order is the style number itself: it indexes counts below and picks the profile in
// FillTatterTable, and 17 is the first value outside.
enum Style { kFrame, kSawtooth, kScallop, kInvScallop, kSinusoid, kBrick, kFrieze, kJaggedEdge,
             kRip, kTear, kShred, kPerforate, kRugged, kCurvy, kBrushstroke, kNoisy1, kNoisy2 };

std::vector<float> Filled(int style) {
  PixWorld none;
  SpotTatterParams params(static_cast<Host*>(nullptr), none);
  params.mTatterStyle = style;
  params.FillTatterTable();
  return std::vector<float>(params.mProfile, params.mProfile + params.mSegmentCount + 1);
}

// Hundredths, thousandths: the decimals the profiles are written in.
float Decimal(int units, double scale) { return static_cast<float>(units / scale); }

int SineThousandths(int degrees) {
  return static_cast<int>(std::lround(std::sin(degrees * std::numbers::pi / 180.0) * 1000.0));
}

// The last entry is the turning point and is not repeated: 21 entries become 41. The cast to int
// lets an empty list skip the loop, where an unsigned size - 2 would wrap.
std::vector<float> Mirrored(std::vector<float> half) {
  for (int k = int(half.size()) - 2; k >= 0; --k) half.push_back(half[k]);
  return half;
}

// An even-length palindrome: the centre entry appears twice.
std::vector<float> MirroredWithCentre(std::vector<float> half) {
  for (int k = int(half.size()) - 1; k >= 0; --k) half.push_back(half[k]);
  return half;
}

void Append(std::vector<float>& to, const std::vector<float>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

std::vector<float> Hundredths(std::initializer_list<int> units) {
  std::vector<float> out;
  for (int u : units) out.push_back(Decimal(u, 100.0));
  return out;
}

std::vector<float> Repeat(float value, int count) { return std::vector<float>(count, value); }

}  // namespace

TEST(SpotTatterProfiles, EveryStyleHasItsCountClosesItsCycleAndStaysInRange) {
  const int counts[kTatterStyleCount] = {2, 41, 37, 37, 49, 30, 46, 23, 36, 36, 71, 53, 50, 61, 101, 52, 77};
  for (int style = 0; style < kTatterStyleCount; ++style) {
    const std::vector<float> p = Filled(style);
    ASSERT_EQ(int(p.size()), counts[style]) << "style " << style;
    // The wrap puts the last entry beside the first, so unequal ends would make a jump at each
    // cycle.
    if (style != kRip) {
      EXPECT_EQ(p.back(), p.front()) << "style " << style;
    }
    for (size_t k = 0; k < p.size(); ++k) {
      EXPECT_GE(p[k], 0.0f) << "style " << style << " entry " << k;
      EXPECT_LE(p[k], 1.0f) << "style " << style << " entry " << k;
    }
  }
  // "Rip" is left open by a thousandth; "Brushstroke" is the longest and still fits.
  const std::vector<float> rip = Filled(kRip);
  EXPECT_EQ(rip.front(), 0.038f);
  EXPECT_EQ(rip.back(), 0.039f);
  EXPECT_LE(int(Filled(kBrushstroke).size()), kTatterProfileCapacity);
  EXPECT_EQ(Filled(kFrame), (std::vector<float>{0.5f, 0.5f}));
  std::vector<float> brick = Repeat(0.0f, 14);
  Append(brick, Repeat(1.0f, 15));
  brick.push_back(0.0f);
  EXPECT_EQ(Filled(kBrick), brick);
}

TEST(SpotTatterProfiles, SymmetricStylesFollowTheirRules) {
  std::vector<float> sawtooth, scallop, invScallop;
  for (int k = 0; k <= 20; ++k) sawtooth.push_back(Decimal(5 * k, 100.0));
  for (int k = 0; k <= 18; ++k) scallop.push_back(Decimal(SineThousandths(5 * k), 1000.0));
  // Subtracting in whole thousandths before the division keeps the result a three-place decimal:
  // at 5 degrees 1000 - 87 gives 0.913.
  for (int k = 0; k <= 18; ++k) invScallop.push_back(Decimal(1000 - SineThousandths(5 * k), 1000.0));
  EXPECT_EQ(Filled(kSawtooth), Mirrored(sawtooth));
  EXPECT_EQ(Filled(kScallop), Mirrored(scallop));
  EXPECT_EQ(Filled(kInvScallop), Mirrored(invScallop));

  // Sinusoid: 0.5 up to 1 and back, then down to 0 and back, from the same sines.
  std::vector<float> upper(scallop.begin() + 6, scallop.end());
  // Starting at 35 degrees (0.426) instead of 30 avoids a second 0.5 after the upper half. 25
  // entries above, 23 below and the closing 0.5 make 49.
  std::vector<float> lower(invScallop.begin() + 7, invScallop.end());
  std::vector<float> sinusoid = Mirrored(upper);
  Append(sinusoid, Mirrored(lower));
  sinusoid.push_back(0.5f);
  EXPECT_EQ(Filled(kSinusoid), sinusoid);

  std::vector<float> frieze{0.3f};
  Append(frieze, Repeat(0.7f, 6));
  Append(frieze, Mirrored(Hundredths({75, 80, 85, 90, 95, 100})));
  Append(frieze, Repeat(0.7f, 6));
  Append(frieze, Repeat(0.3f, 6));
  Append(frieze, Mirrored(Hundredths({25, 20, 15, 10, 5, 0})));
  Append(frieze, Repeat(0.3f, 5));
  EXPECT_EQ(Filled(kFrieze), frieze);

  const std::vector<float> hole = Mirrored({0.99f, 0.86242145f, 0.5233157f, 0.3726783f, 0.26296386f,
                                            0.17801753f, 0.112028405f, 0.062315203f, 0.027498828f,
                                            0.006847431f, 0.0f});
  std::vector<float> perforate = hole;
  Append(perforate, Hundredths({91, 96, 94, 98, 95}));
  Append(perforate, hole);
  // 21 + 5 + 21 + 6 gives 53 entries; the final 0.99 equals the hole's first value and closes the
  // cycle.
  Append(perforate, Hundredths({97, 93, 93, 97, 92, 99}));
  EXPECT_EQ(Filled(kPerforate), perforate);

  // Curvy: a symmetric low arch of 46 entries near 0.6·√sin(4k°), then the sine of 12k°.
  std::vector<float> curvy = MirroredWithCentre({0.0f, 0.15846871f, 0.22383547f, 0.273584f, 0.31500706f,
                                       0.35089493f, 0.38265544f, 0.41110796f, 0.43677333f,
                                       0.46000293f, 0.48104423f, 0.500077f, 0.5172351f,
                                       0.53261983f, 0.546309f, 0.5583629f, 0.5688285f, 0.57774234f,
                                       0.5851328f, 0.59102154f, 0.5954249f, 0.59835434f,
                                       0.5998172f});
  for (int k = 0; k <= 45; ++k) {
    EXPECT_NEAR(curvy[k], 0.6 * std::sqrt(std::sin(4 * k * std::numbers::pi / 180.0)), 2e-3) << k;
  }
  // k runs over 14 values, 12 to 168 degrees. The closing 0 is written out since the computed sine
  // of pi is not exactly 0 and the comparison is exact. 46 + 14 + 1 makes 61.
  for (int k = 1; k < 15; ++k) curvy.push_back(float(std::sin(12 * k * std::numbers::pi / 180.0)));
  curvy.push_back(0.0f);
  EXPECT_EQ(Filled(kCurvy), curvy);
}

TEST(SpotTatterProfiles, StyleOutsideTheTableChangesNothing) {
  PixWorld none;
  for (int style : {17, -1, 1000}) {
    SpotTatterParams params(static_cast<Host*>(nullptr), none);
    params.mTatterStyle = kRugged;
    params.FillTatterTable();
    // Copies the whole capacity rather than the 50 entries in use, so a write past the cycle would
    // show too.
    const std::vector<float> before(params.mProfile, params.mProfile + kTatterProfileCapacity);
    params.mTatterStyle = style;
    params.FillTatterTable();
    EXPECT_EQ(params.mSegmentCount, 49) << style;
    EXPECT_EQ(std::vector<float>(params.mProfile, params.mProfile + kTatterProfileCapacity), before)
        << style;
  }
  SpotTatterParams fresh(static_cast<Host*>(nullptr), none);
  fresh.mTatterStyle = 17;
  fresh.FillTatterTable();
  // Without a valid style first there are no segments at all, so a reader that wraps by
  // mSegmentCount would divide by 0.
  EXPECT_EQ(fresh.mSegmentCount, 0);
  EXPECT_EQ(fresh.mLateral, nullptr);
}

TEST(SpotTatterProfiles, ShorterStyleLeavesTheEntriesPastItsCycle) {
  PixWorld none;
  SpotTatterParams params(static_cast<Host*>(nullptr), none);
  params.mTatterStyle = kBrushstroke;
  params.FillTatterTable();
  params.mTatterStyle = kFrame;
  params.FillTatterTable();
  // Frame writes two entries and leaves the rest of Brushstroke in place, so mSegmentCount, not
  // the buffer's contents, tells where the profile ends.
  EXPECT_EQ(params.mSegmentCount, 1);
  EXPECT_EQ(params.mProfile[1], 0.5f);
  EXPECT_EQ(params.mProfile[2], 0.19f);  // Brushstroke's entry 2
  EXPECT_EQ(params.mProfile[100], 0.1f);
}

TEST(SpotTatterParams, EdgeColourInThisBuildsPixels) {
  const Pix colour = EdgeColorOfBuild(Pix32{{255, 125, 90, 75}});
  PixWorld none;
  const SpotTatterParams params(static_cast<Host*>(nullptr), none);
#if defined(KRV_BUILD_FLOAT)
  EXPECT_EQ(colour.alpha, 1.0f);
  EXPECT_EQ(colour.red, 125.0f * 0.00392156886f);
  EXPECT_EQ(colour.green, 90.0f * 0.00392156886f);
  EXPECT_EQ(colour.blue, 75.0f * 0.00392156886f);
  EXPECT_EQ(params.mEdgeColor.alpha, 1.0f);
#elif defined(KRV_BUILD_8BIT)
  EXPECT_EQ(colour.alpha, 255);
  EXPECT_EQ(colour.red, 125);
  EXPECT_EQ(colour.green, 90);
  EXPECT_EQ(colour.blue, 75);
  EXPECT_EQ(params.mEdgeColor.alpha, 255);
#else
  EXPECT_EQ(colour.alpha, 32768);
  // 125 * 32768 / 255 is 16062.7 and 75 gives 9637.6: the conversion cuts off the fraction, as
  // rounding would give 16063 and 9638.
  EXPECT_EQ(colour.red, 16062);
  EXPECT_EQ(colour.green, 11565);
  EXPECT_EQ(colour.blue, 9637);
  EXPECT_EQ(params.mEdgeColor.alpha, 32768);
#endif
  EXPECT_EQ(params.mEdgeColor.red, 0);
  EXPECT_EQ(params.mEdgeColor.green, 0);
  EXPECT_EQ(params.mEdgeColor.blue, 0);
}
