// The Sparkle Edges renderer on bare key frames: the record read from the key frame, the
// placement against the grid worked out here, the behaviours at the ends of its settings, one
// against sixteen workers and every split of the rows, damaged settings, tiny and empty images.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "SparkleEdgesTestSupport.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/edges/sparkleedges/SparkleColor.h"
#include "filters/edges/sparkleedges/SparkleDraws.h"
#include "filters/edges/sparkleedges/SparkleEdgesPass.h"
#include "filters/edges/sparkleedges/SparkleEdgesRenderer.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

using namespace sparkletest;
using multipasstest::TapHost;

// The destination starts at the source's size, and the key frame, parameter record and renderer
// live only for the call. A test that has to look at the particle records afterwards builds these
// pieces itself.
PixWorld Render(TapHost& host, const SparkleSettings& s, const PixWorld& source, float time = 0.0f,
                const std::function<void(KeyFrame&)>& damage = {}) {
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  KeyFrame key(&host);
  s.Apply(key);
  // Runs after Apply, so the values written here replace the settings' own.
  if (damage) damage(key);
  SparkleEdgesParams params(&host, dest);
  // The time goes into the record before the renderer is built, so both its constructor and Render
  // see it.
  params.mTime = time;
  SparkleEdgesRenderer renderer(&host, key, source, dest, params);
  renderer.Render();
  return dest;
}

// The source with alpha x opacity: the destination before any sparkle.
double LargestFromPrepared(const PixWorld& out, const PixWorld& source, double opacity) {
  double worst = 0;
  for (int y = 0; y < out.GetHeight(); ++y)
    for (int x = 0; x < out.GetWidth(); ++x) {
      // Only alpha is scaled. The colour channels are compared as they stand in the source, so a
      // sparkle shows up as a colour difference even where alpha agrees.
      Px want = At(source, x, y);
      want[0] *= opacity;
      const Px got = At(out, x, y);
      for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::fabs(got[c] - want[c]));
    }
  return worst;
}

TEST(SparkleEdgesRenderer, ReadsTheDefaultsAtTheReferenceFrame) {
  TapHost host;
  // A pixel aspect other than 1 separates the two axes. The effective width is 720 x 0.9 = 648, so
  // the grid is 50 x sqrt(648 / 486) = 57.735 across and 50 x sqrt(486 / 648) = 43.301 down.
  host.pixelAspect = 0.9f;
  PixWorld image(720, 486);
  KeyFrame key(&host);
  SparkleSettings().Apply(key);
  SparkleEdgesParams p(&host, image);
  SparkleEdgesRenderer renderer(&host, key, image, image, p);
  // The allowance is relative, with a small constant added so that a wanted value of 0 still has
  // some. For 57.735 it is about 0.0058.
  auto near = [](double got, double want) { EXPECT_NEAR(got, want, std::fabs(want) * 1e-4 + 1e-7); };
  near(p.mGridX, 57.735);
  near(p.mGridY, 43.301);
  // Half of 57.735 is 28.87, cut to 28, and half of 43.301 is 21.65, cut to 21. With the centre
  // line added that is 57 columns by 43 rows, or 2451 points.
  EXPECT_EQ(p.mHalfColumns, 28);
  EXPECT_EQ(p.mHalfRows, 21);
  EXPECT_EQ(p.mParticleCount, 2451);
  // The constructor alone sizes the records; Render has not been called at this point.
  EXPECT_EQ(p.mParticles.size(), 2451u);
  // The horizontal size is the vertical one divided by the pixel aspect, 5.0 / 0.9 = 5.5556, which
  // keeps a sparkle round on screen.
  near(p.mHSize, 5.5556);
  near(p.mVSize, 5.0);
  near(p.mHEdgeRange, 64.8);
  near(p.mVEdgeRange, 64.8);
  near(p.mEdgeLevel, 0.5);
  near(p.mSensitivity, 0.45);
  near(p.mStrength, 2.0);
  near(p.mViewable, 0.5);
  near(p.mOrbitSpeed, 2.0);
  near(p.mOrbitSize, 5.0);
  // The density kept in the record is the square of the slider, 50 x 50.
  EXPECT_EQ(p.mDensity, 2500);
  EXPECT_EQ(p.mSeed, 0);
  EXPECT_EQ(p.mCompositeOption, kMatteOnTop);
  // Before any pass runs the records already hold an alpha of 1 and no red.
  for (const SparkleParticle& r : p.mParticles) {
    ASSERT_EQ(r.color.alpha, 1.0f);
    ASSERT_EQ(r.color.red, 0.0f);
  }
  // The map blur's radius, before BlurMapToMap widens it by 1.54.
  const double amount = 0.673 * 64.8;
  // Traced: 0.673 x 64.8 = 43.610, less 20 is 23.610, times 2.29 is 54.068, plus 43.68 is 97.748,
  // and 0.43 of that is 42.03.
  near(0.43 * ((amount - 20) * 2.29 + 43.68), 42.03);
}

TEST(SparkleEdgesRenderer, LinksAndTheMapViewChangeTheRecord) {
  TapHost host;
  PixWorld image(100, 50);
  SparkleSettings s;
  // With both links off the vertical size and range are read from their own sliders, which is why
  // they can differ from the horizontal ones below.
  s.linkSize = false;
  s.linkRange = false;
  s.vSize = 0;
  s.vRange = 10;
  s.showMap = true;
  s.composite = 200;  // a damaged project's item
  // A half tells rounding from truncation: 12.5 has to become 13, not 12.
  s.seed = 12.5;
  s.viewable = 100;
  KeyFrame key(&host);
  s.Apply(key);
  SparkleEdgesParams p(&host, image);
  SparkleEdgesRenderer renderer(&host, key, image, image, p);
  // A size of 0 is raised to 0.0001, so the size never reaches zero.
  EXPECT_EQ(p.mVSize, 0.0001f);
  EXPECT_GT(p.mHSize, 0.1f);
  // Ranges of 10 and 40 keep their ratio of one to four in the record.
  EXPECT_NEAR(p.mVEdgeRange, p.mHEdgeRange / 4, 1e-4);
  // The map view draws no sparkles, so the constructor leaves the records empty.
  EXPECT_TRUE(p.mParticles.empty());
  EXPECT_EQ(p.mCompositeOption, kMatteOnTop);
  EXPECT_EQ(p.mSeed, 13);
  // The full setting stops just short of 1.
  EXPECT_FLOAT_EQ(p.mViewable, 0.9999f);
}

// Placement of every grid point worked out from the grid, the orbit and the draws.
TEST(SparkleEdgesRenderer, PlacementFollowsTheGrid) {
  TapHost host;
  Workers workers(4);
  const PixWorld source = SoftRectangle(96, 64, 12, 8);
  PixWorld dest(96, 64);
  SparkleSettings s;
  // With square pixels a density of 7 gives a grid of 8.57 by 5.72 cells, so the half counts are 4
  // and 2 and there are 9 x 5 = 45 points. They lie 11.2 pixels apart, and without the orbit the
  // outermost columns fall at 3.2 and 92.8, inside the frame.
  s.density = 7;
  s.orbitSize = 400;  // 28 pixels: some points leave the frame
  s.randomness = 60;
  s.seed = 31;
  s.colorA = Pix32{{255, 250, 40, 20}};
  s.colorB = Pix32{{255, 20, 90, 240}};
  KeyFrame key(&host);
  s.Apply(key);
  SparkleEdgesParams p(&host, dest);
  p.mTime = 1.3f;
  SparkleEdgesRenderer renderer(&host, key, source, dest, p);
  // The records get their positions, phases and colours while rendering, so they can be compared
  // only after this call.
  renderer.Render();
  const int a = p.mHalfColumns, b = p.mHalfRows;
  ASSERT_EQ(size_t((2 * a + 1) * (2 * b + 1)), p.mParticles.size());
  float xt[kOrbitSlots], yt[kOrbitSlots];
  // One offset pair for each orbit slot, from the same function the pass offers, at the same time,
  // speed and size as the render.
  SparkleEdgesPass::SetupOrbitTable(xt, yt, p.mTime, p.mOrbitSpeed, p.mOrbitSize, 1, 1);
  // The seed has to equal the one in the settings, or every draw below differs from the
  // renderer's.
  SparkleDraws draws(31);
  const SparkleColorMix mix(p.mColorA, p.mColorB, p.mColorRandomness);
  int visible = 0, hidden = 0;
  for (int i = -b; i <= b; ++i)
    for (int j = -a; j <= a; ++j) {
      // The draws are placed on a grid point first and then read by number in any order, so a
      // point's values do not depend on which points were visited before it.
      draws.At(i, j);
      // Maps a draw between 0 and 1 to a slot from 0 to 19. A draw of 1 gives 19.9999, which
      // truncates to 19, so the index cannot reach 20.
      const int o = int(draws.Unit(1) * 19.9998 + 0.0001);
      // Points are counted outwards from the middle of the frame: j = 0 and i = 0 give (48, 32)
      // before the orbit's offset is added.
      const double x = j * (96.0 / p.mGridX) + 48 + xt[o], y = i * (64.0 / p.mGridY) + 32 + yt[o];
      // Records run row by row from the top left point. With half counts of 4 and 2 the central
      // point is 2 x 9 + 4 = 22.
      const SparkleParticle& r = p.mParticles[size_t((i + b) * (2 * a + 1) + (j + a))];
      // The frame is half open: a point at exactly 0 counts as inside, one at exactly 96 or 64 as
      // outside.
      const bool inside = x >= 0 && x < 96 && y >= 0 && y < 64;
      SCOPED_TRACE(testing::Message() << i << "," << j);
      ASSERT_EQ(r.visible != 0, inside);
      // For a point outside the frame only the flag is compared; its other fields are left
      // unchecked.
      if (!inside) {
        ++hidden;
        continue;
      }
      ++visible;
      EXPECT_NEAR(r.x, x, 1e-4);
      EXPECT_NEAR(r.y, y, 1e-4);
      EXPECT_EQ(r.phase, draws.Unit(2));
      ColorJitter jitter;
      // Draw 3 sets the blend of the two colours, and draws 4 to 9 shift the hue, lightness and
      // saturation of each. Swapping two numbers here would still give plausible colours, but not
      // the renderer's.
      jitter.hueA = draws.Unit(4), jitter.hueB = draws.Unit(5), jitter.lightA = draws.Unit(6);
      jitter.lightB = draws.Unit(7), jitter.satA = draws.Unit(8), jitter.satB = draws.Unit(9);
      const PixFloat c = mix.Mix(draws.Unit(3), jitter);
      // An integer build passes the colour through whole channel levels, so it may be off by half
      // a level.
      const double level = kInteger ? 0.5 / kWhite + 1e-6 : 1e-6;
      EXPECT_NEAR(r.color.red, c.red, level);
      EXPECT_NEAR(r.color.green, c.green, level);
      EXPECT_NEAR(r.color.blue, c.blue, level);
    }
  // Both branches must have been taken, otherwise the loop would have proved only half of the
  // rule.
  EXPECT_GT(visible, 10);
  EXPECT_GT(hidden, 0);
}

TEST(SparkleEdgesRenderer, OneAndSixteenWorkersAgreeBitForBit) {
  const PixWorld source = SoftRectangle(96, 64, 12, 8);
  // Together the cases use composite options 0 to 3, border options 0 to 3, fading on and off, and
  // the map view once.
  const struct {
    int composite, border;
    double randomness;
    bool fade, showMap;
  } cases[] = {{0, 0, 0, false, false}, {1, 2, 80, true, false}, {2, 1, 20, false, false},
               {3, 3, 0, true, false},  {0, 2, 50, false, true}};
  for (const auto& c : cases) {
    SparkleSettings s;
    s.composite = c.composite;
    s.border = c.border;
    s.randomness = c.randomness;
    s.fade = c.fade;
    s.showMap = c.showMap;
    s.density = 30;
    // A second colour unlike the white default makes the random blend visible in the pixels.
    s.colorB = Pix32{{255, 30, 200, 90}};
    PixWorld one, sixteen;
    {
      // Each worker count has its own scope, so the first one ends before the second takes over.
      // The images are declared outside because they outlive both.
      Workers w(1);
      TapHost host;
      one = Render(host, s, source, 0.7f);
    }
    {
      Workers w(16);
      TapHost host;
      sixteen = Render(host, s, source, 0.7f);
    }
    EXPECT_TRUE(multipasstest::SamePixels(one, sixteen)) << c.composite << " " << c.border;
    // Two untouched images would agree as well, so the render must also differ clearly from the
    // source.
    EXPECT_GT(LargestFromPrepared(one, source, 1.0), 0.2) << "sparkles show " << c.composite;
  }
}

// Every record is filled alike whichever bands split the rows.
TEST(SparkleEdgesRenderer, EverySplitFillsTheSameRecords) {
  const PixWorld source = SoftRectangle(96, 77, 12, 8);
  SparkleSettings s;
  s.density = 40;
  s.orbitSize = 30;
  std::vector<SparkleParticle> first;
  // Heights of 31 and 33 cut the 77 rows into bands of 31, 31, 15 and 33, 33, 11, and 77 leaves
  // them whole. The run with 31 is the reference for the other two.
  for (int height : {31, 33, 77}) {
    TapHost host;
    PixWorld dest(96, 77);
    KeyFrame key(&host);
    s.Apply(key);
    SparkleEdgesParams p(&host, dest);
    p.mTime = 2.1f;
    SparkleEdgesRenderer renderer(&host, key, source, dest, p);
    // Render is not called here, so the map the passes work from has to be prepared by hand first.
    renderer.PrepFloat32Map();
    SparkleEdgesPass strength(&host, &source, &dest, p, kStrengthPass);
    SparkleEdgesPass placement(&host, &source, &dest, p, kPlacementPass);
    // All bands of the strength pass finish before the placement pass begins; only the height of
    // the bands changes between runs, not the order of the passes.
    for (int top = 0; top < 77; top += height) {
      ShortRect band{short(top), 0, short(std::min(77, top + height)), 96};
      strength.RenderBlock(band, 0);
    }
    for (int top = 0; top < 77; top += height) {
      ShortRect band{short(top), 0, short(std::min(77, top + height)), 96};
      placement.RenderBlock(band, 0);
    }
    if (first.empty()) {
      first = p.mParticles;
      continue;
    }
    ASSERT_EQ(first.size(), p.mParticles.size());
    for (size_t k = 0; k < first.size(); ++k) {
      const SparkleParticle &u = first[k], &v = p.mParticles[k];
      ASSERT_EQ(u.visible, v.visible) << height << " record " << k;
      // Fields of a hidden record are not compared, since only its flag matters.
      if (u.visible == 0) continue;
      // Copying the fields into arrays keeps padding out of the comparison. The memcmp then asks
      // for the same bits, which is stricter than == for floats: 0 and -0 would differ.
      const float a[] = {u.x, u.y, u.strength, u.phase, u.color.red, u.color.green, u.color.blue};
      const float b[] = {v.x, v.y, v.strength, v.phase, v.color.red, v.color.green, v.color.blue};
      ASSERT_EQ(std::memcmp(a, b, sizeof a), 0) << height << " record " << k;
    }
  }
  int shown = 0;
  for (const SparkleParticle& r : first) shown += r.visible;
  // Without enough visible records the loop above would have skipped nearly all of its
  // comparisons.
  EXPECT_GT(shown, 20);
}

TEST(SparkleEdgesRenderer, LowSensitivityLeavesThePreparedDestination) {
  TapHost host;
  const PixWorld source = SoftRectangle(96, 64, 12, 8);
  SparkleSettings s;
  // As 45 becomes 0.45 in the record, 0.9 becomes 0.009, a band around the edge level too narrow
  // for a sparkle to show on this soft edge.
  s.sensitivity = 0.9;
  s.opacity = 60;
  // Alpha times 0.6 seldom falls on a whole level, so an integer build is allowed half a level of
  // rounding.
  const double tolerance = kInteger ? 0.5 / kWhite + 1e-9 : 1e-6;
  EXPECT_LE(LargestFromPrepared(Render(host, s, source, 0.3f), source, 0.6), tolerance);
  s.composite = kKeyInverse;
  const PixWorld keyed = Render(host, s, source, 0.3f);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      const Px got = At(keyed, x, y), want = At(source, x, y);
      // With no sparkles, this composite option clears alpha everywhere but leaves the source's
      // red in place.
      ASSERT_EQ(got[0], 0.0);
      ASSERT_EQ(got[1], want[1]);
    }
}

TEST(SparkleEdgesRenderer, AnOpaqueLayerSparklesOnlyAtAnEdgeItIsGiven) {
  TapHost host;
  const PixWorld source = Opaque(96, 64);
  SparkleSettings s;
  s.density = 60;
  const double level = kInteger ? 0.5 / kWhite + 1e-9 : 1e-6;
  // With these border options an opaque layer has no alpha edge, neither inside nor at the frame,
  // so nothing may change.
  for (int border : {0, 1, 3}) {
    s.border = border;
    EXPECT_LE(LargestFromPrepared(Render(host, s, source, 0.6f), source, 1.0), level) << border;
  }
  s.border = 2;  // Transparent: the frame's border becomes an edge
  const PixWorld lined = Render(host, s, source, 0.6f);
  double edge = 0, middle = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      const Px got = At(lined, x, y), was = At(source, x, y);
      const double d = std::fabs(got[1] - was[1]) + std::fabs(got[3] - was[3]);
      // Distance to the nearest side of the frame: a pixel at (5, 30) is 5 away and counts towards
      // the edge, one at (48, 32) towards the middle.
      const bool nearBorder = std::min({x, y, 95 - x, 63 - y}) < 8;
      (nearBorder ? edge : middle) = std::max(nearBorder ? edge : middle, d);
    }
  EXPECT_GT(edge, 0.2);
  // The middle may pick up a faint trace of the sparkles, but less than a quarter of what the
  // border shows.
  EXPECT_LT(middle, edge / 4);
  // Above 50 the band around the default level reaches full alpha: every opaque pixel gets
  // some strength. At 50 exactly it reaches it with none.
  s.border = 0;
  // The band now ends at 0.5 + 0.51 = 1.01, so full alpha lies inside it by a hair; hence the low
  // threshold on the next check.
  s.sensitivity = 51;
  EXPECT_GT(LargestFromPrepared(Render(host, s, source, 0.6f), source, 1.0), 0.005);
  s.sensitivity = 100;
  EXPECT_GT(LargestFromPrepared(Render(host, s, source, 0.6f), source, 1.0), 0.2);
  s.sensitivity = 50;
  EXPECT_LE(LargestFromPrepared(Render(host, s, source, 0.6f), source, 1.0), level);
}

TEST(SparkleEdgesRenderer, DensityZeroIsOneSparkleAtTheCentre) {
  TapHost host;
  PixWorld source(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) source.Line(y).pixels[x] = MakePix({0.5, 0.2, 0.2, 0.2});
  SparkleSettings s;
  // A grid of zero cells has half counts of 0, which still leaves the one point in the middle.
  s.density = 0;
  // Without an orbit the point stays at exactly half of 64 on both axes.
  s.orbitSize = 0;
  s.sensitivity = 100;
  s.viewable = 100;
  KeyFrame key(&host);
  s.Apply(key);
  PixWorld dest(64, 64);
  SparkleEdgesParams p(&host, dest);
  SparkleEdgesRenderer renderer(&host, key, source, dest, p);
  renderer.Render();
  ASSERT_EQ(p.mParticles.size(), 1u);
  EXPECT_EQ(p.mParticles[0].visible, 1);
  EXPECT_FLOAT_EQ(p.mParticles[0].x, 32.0f);
  EXPECT_FLOAT_EQ(p.mParticles[0].y, 32.0f);
  // White at the centre, the source far from it.
  EXPECT_NEAR(At(dest, 32, 32)[1], 1.0, 0.01);
  // This pixel is about 42 pixels from the sparkle, beyond its visible reach.
  EXPECT_NEAR(At(dest, 2, 2)[1], 0.2, 0.01);
}

TEST(SparkleEdgesRenderer, KeyInverseWithoutSparklesIsTransparent) {
  TapHost host;
  const PixWorld source = SoftRectangle(96, 64, 12, 8);
  SparkleSettings s;
  s.composite = kKeyInverse;
  // The sparkles are still placed, but with nothing to show, so their key is empty even where the
  // source is opaque.
  s.strength = 0;
  const PixWorld out = Render(host, s, source, 0.2f);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) ASSERT_EQ(At(out, x, y)[0], 0.0) << x << "," << y;
}

// Under "Scale Strength" the chooser's weight scales the strength: a map of zeros leaves no
// sparkle, a map of ones the sparkles of no map.
TEST(SparkleEdgesRenderer, TheChooserWeightScalesTheStrength) {
  const PixWorld source = SoftRectangle(96, 64, 12, 8);
  SparkleSettings s;
  // Render has no way to pass a weight map, so the pieces are built here. The record holds only a
  // pointer, and the maps outlive each call.
  auto render = [&](const ChannelProcessMap* weights) {
    TapHost host;
    PixWorld dest(96, 64);
    KeyFrame key(&host);
    s.Apply(key);
    SparkleEdgesParams p(&host, dest);
    p.mTime = 0.8f;
    p.mChooserMap = weights;
    SparkleEdgesRenderer renderer(&host, key, source, dest, p);
    renderer.Render();
    return dest;
  };
  // The map takes its rows before its columns: 64 by 96 for an image 96 wide and 64 high.
  ChannelProcessMap none(64, 96, false, true), full(64, 96, false, true);
  none.Fill(0);
  full.Fill(kMapCellFull);
  const PixWorld plain = render(nullptr);
  // Full weight has to act as a factor of exactly 1, since the pixels must match bit for bit.
  EXPECT_TRUE(multipasstest::SamePixels(render(&full), plain));
  const double level = kInteger ? 0.5 / kWhite + 1e-9 : 1e-6;
  EXPECT_LE(LargestFromPrepared(render(&none), source, 1.0), level);
  EXPECT_GT(LargestFromPrepared(plain, source, 1.0), 0.2);
}

TEST(SparkleEdgesRenderer, DamagedSettingsAndSizesStayDefined) {
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), 1e30f, -1e30f};
  const uint32_t sliders[] = {kDensityID,      kHSizeID,          kVSizeID,           kEdgeOffsetID,
                              kEdgeSensitivityID, kHEdgeRangeID,  kVEdgeRangeID,      kStrengthID,
                              kColorRandomnessID, kOrbitSpeedID,  kOrbitSizeID,       kViewableID,
                              kFlashFrequencyID,  kSourceOpacityID, kRandomSeedID};
  const PixWorld source = SoftRectangle(40, 30, 6, 5);
  for (float v : bad) {
    TapHost host;
    SparkleSettings s;
    // Unlinked, so that the damaged vertical size and range are really read.
    s.linkSize = false;
    s.linkRange = false;
    const PixWorld out = Render(host, s, source, 3.5f, [&](KeyFrame& key) {
      for (uint32_t id : sliders) key.SetParamValue(id, ParameterValue::FromFloat(v));
      key.SetParamValue(kCompositeOptionsID, ParameterValue::FromInt(255));
      key.SetParamValue(kBorderOptionsID, ParameterValue::FromInt(-7));
    });
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        for (double c : At(out, x, y)) ASSERT_TRUE(std::isfinite(c)) << v << " " << x << "," << y;
    // The particle count stays within the grid of the largest density.
    TapHost other;
    KeyFrame key(&other);
    s.Apply(key);
    for (uint32_t id : sliders) key.SetParamValue(id, ParameterValue::FromFloat(v));
    PixWorld dest(40, 30);
    SparkleEdgesParams p(&other, dest);
    SparkleEdgesRenderer renderer(&other, key, source, dest, p);
    // For 40 by 30 the bound is 233 x 175 = 40775 points: 115.47 + 1 is cut to 116 and 86.60 + 1
    // to 87, each doubled plus one. The added 1 leaves a little room over the exact grid.
    EXPECT_LE(p.mParticleCount, (2 * int(0.5 * 200 * std::sqrt(40.0 / 30) + 1) + 1) *
                                    (2 * int(0.5 * 200 * std::sqrt(30.0 / 40) + 1) + 1));
  }
  for (int item = 0; item < 256; ++item) {
    TapHost host;
    SparkleSettings s;
    s.composite = item;
    s.border = item;
    // Even items go through the sparkles, odd ones through the map view.
    s.showMap = item % 2 == 1;
    const PixWorld out = Render(host, s, source, 0.5f);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        for (double c : At(out, x, y)) ASSERT_TRUE(std::isfinite(c)) << item;
  }
}

TEST(SparkleEdgesRenderer, ThinTinyAndEmptyImages) {
  for (auto [w, h] : {std::pair{3840, 1}, {1, 2160}, {1, 1}, {0, 0}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    TapHost host;
    PixWorld source(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) source.Line(y).pixels[x] = MakePix({(x + y) % 2 ? 1.0 : 0.3, 0.5, 0.5, 0.5});
    SparkleSettings s;
    s.density = 200;
    s.sensitivity = 100;
    PixWorld dest(w, h);
    KeyFrame key(&host);
    s.Apply(key);
    SparkleEdgesParams p(&host, dest);
    SparkleEdgesRenderer renderer(&host, key, source, dest, p);
    renderer.Render();
    // An empty image has no pixels to check; it must get through construction and Render and own
    // no records.
    if (w == 0) {
      EXPECT_TRUE(p.mParticles.empty());
      continue;
    }
    EXPECT_EQ(size_t(p.mParticleCount), p.mParticles.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (double c : At(dest, x, y)) ASSERT_TRUE(std::isfinite(c));
  }
}

// A stop asked for before the first pass leaves the destination as it was.
TEST(SparkleEdgesRenderer, AStopEndsTheRender) {
  TapHost host;
  // The host asks for the stop from its very first answer on.
  host.stopFrom = 0;
  const PixWorld source = SoftRectangle(96, 64, 12, 8);
  PixWorld dest(96, 64);
  KeyFrame key(&host);
  SparkleSettings().Apply(key);
  SparkleEdgesParams p(&host, dest);
  SparkleEdgesRenderer renderer(&host, key, source, dest, p);
  renderer.Render();
  // The new destination is transparent while the source is opaque inside its rectangle, so any
  // alpha above 0 would show that a pass had written to it.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) ASSERT_EQ(At(dest, x, y)[0], 0.0);
}

}  // namespace
