// The Advanced 3D renderer against the card traced in double precision: the defaults give the
// source, a turned card samples where its rays meet it with the boxes of its neighbours, the
// light's levels with the integer forms, the motion-blur average of several poses, the power
// table, the workers and bad poses and images.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Advanced3DReference.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/DistortReference.h"
#include "filters/threed/advanced3d/Advanced3DRenderer.h"
#include "resample/area/AreaResample.h"

namespace {

using namespace advanced3dtest;
using Advanced3DFilterNS::Advanced3DRenderer;
using distorttest::Image;
using distorttest::kInteger;
using distorttest::kWhite;
using distorttest::Px;
using distorttest::TapHost;

// The sides differ so that swapped axes show up, and both are odd, so the layer centre lies at
// (30.5, 23.5) and no pixel index falls exactly on it.
constexpr long kW = 61, kH = 47;

PixWorld Picture(long w = kW, long h = kH) {
  return multipasstest::MakeWorld(w, h, [w, h](long x, long y) { return multipasstest::Smooth(x, y, w, h); });
}

// The output takes the source's size, while w and h reach the renderer separately, so a caller
// with a source of another size than 61 x 47 must pass its size too. The pose list is handed over
// as a bare pointer and count and has to stay alive until Render returns; an empty list is passed
// as a count of zero.
PixWorld RenderPoses(TapHost& host, const PixWorld& source, const std::vector<WorldInfo>& poses, long w = kW,
                     long h = kH) {
  (void)distorttest::kResamplingInstalled;
  KeyFrame key(&host);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  Advanced3DRenderer renderer(&host, key, source, dest, poses.data(), unsigned(poses.size()), unsigned(w),
                              unsigned(h));
  renderer.Render();
  return dest;
}

// The card and the renderer both get the source's own size, because the pose's distance and pivot
// scale with the width: a pose built for another size would describe a different card.
PixWorld RenderCard(TapHost& host, const PixWorld& source, const CardSettings& s) {
  return RenderPoses(host, source, {PoseOf(CardOf(s, double(source.GetWidth()), double(source.GetHeight())))},
                     source.GetWidth(), source.GetHeight());
}

// The expected value comes from the same area resampler, called directly, so a comparison with it
// tests the position and the box sizes handed to the resampler and not its filtering. Coordinates
// are narrowed to float first. Alpha goes to index 0, the order the tests rely on when they read
// p[0] as alpha.
Px Resampled(const PixWorld& source, double x, double y, double hu, double hv) {
  TapHost host;
  AreaResample resampler(&host, source, false);
  Pix p;
  resampler.ResamplePix(float(x), float(y), float(hu), float(hv), p);
  return {double(p.alpha), double(p.red), double(p.green), double(p.blue)};
}

// The largest difference over the four channels, alpha included, so one tolerance bounds each
// channel rather than their sum.
double Distance(const Px& a, const Px& b) {
  double e = 0;
  for (size_t c = 0; c < 4; ++c) e = std::max(e, std::fabs(a[c] - b[c]));
  return e;
}

// True within 1e-4 of a whole number on either side: 12.00005 and 11.99995 both count. There a
// tiny rounding difference between the traced position and the rendered one picks the neighbouring
// pixel.
bool NearBorder(double v) {
  const double f = v - std::floor(v);
  return f < 1e-4 || f > 1 - 1e-4;
}

// Every pixel against the traced card, unlit (level 0): the pixel under the hit in draft,
// the area sample at the traced position with the traced boxes at best quality.
void ExpectTracedCard(const CardSettings& s, const std::string& what) {
  // The settings passed in must give light level 0, as the expected samples carry no light. With
  // the default ambient of 0.5 and diffuse of 0 that means setting specular to 0: 0.5 x 512 - 256
  // = 0.
  const PixWorld source = Picture();
  const Image in = multipasstest::Read(source);
  const Card card = CardOf(s, kW, kH);
  for (int quality : {1, 2}) {
    TapHost host;
    host.quality = quality;
    const Image got = multipasstest::Read(RenderCard(host, source, s));
    int misses = 0, hits = 0;
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        const PixelSample p = SampleOf(card, x, y);
        // Stays all zero, thus transparent, when the ray misses the card or, in draft, when it
        // meets the plane outside the layer.
        Px want{};
        double allowed = 0;
        if (p.hit && quality == 1) {
          // Draft takes one whole pixel, so at a pixel border either neighbour may be right and
          // the position is left out of the comparison.
          if (NearBorder(p.x) || NearBorder(p.y)) continue;
          if (p.x >= 0 && p.x < kW && p.y >= 0 && p.y < kH) want = in.at(long(p.x), long(p.y));
        } else if (p.hit) {
          // The traced position counts from a pixel's top left, while the resampler is given pixel
          // centres, hence the added half.
          want = Resampled(source, p.x + 0.5, p.y + 0.5, p.halfU, p.halfV);
          // One level or 0.2% of white, whichever is larger: 0.51 is below 1 when white is 255, so
          // one level is allowed, while a white of 32768 allows about 65. Draft keeps 0 and must
          // match exactly.
          allowed = std::max(kInteger ? 1.0 : 0.0, 2e-3 * kWhite);
        }
        // Counts pixels that are expected to show the picture, for the check after the loops.
        hits += p.hit && want[0] > 0;
        // The count rises just for pixels out of tolerance, since && evaluates it last, and five
        // messages per quality are enough to fail the test without flooding the log.
        if (Distance(got.at(x, y), want) > allowed && misses++ < 5)
          ADD_FAILURE() << what << " quality " << quality << ": pixel (" << x << ", " << y << ") alpha "
                        << got.at(x, y)[0] << " red " << got.at(x, y)[1] << ", wants " << want[0] << " " << want[1]
                        << " (at " << p.x << ", " << p.y << ")";
      }
    // Guards against a card that misses nearly everywhere, where comparing transparent with
    // transparent would prove little. 61 x 47 / 4 is 716, so at least 717 pixels must show the
    // picture.
    EXPECT_GT(hits, kW * kH / 4) << what;
  }
}

// By default the card lies in the image plane, so a ray meets it at its own pixel and neighbours
// are 1 apart, giving a half-size of 1 x 0.519. The default specular of 0.5 leaves no trace: the
// light lies in the card's plane, the base of the power stays below 0.47, and its 99th power
// vanishes.
TEST(Advanced3DRenderer, DefaultsGiveTheSourceInDraftAndItsOwnBoxAtBestQuality) {
  const PixWorld source = Picture();
  TapHost draft;
  draft.quality = 1;
  EXPECT_TRUE(distorttest::SameImages(RenderCard(draft, source, {}), source));

  TapHost best;
  const Image got = multipasstest::Read(RenderCard(best, source, {}));
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x)
      ASSERT_EQ(got.at(x, y), Resampled(source, x + 0.5, y + 0.5, 0.519, 0.519)) << x << ", " << y;
}

TEST(Advanced3DRenderer, TurnedCardSamplesWhereItsRaysMeetIt) {
  // Specular is switched off here and in the calls below because the helper expects unlit samples.
  ExpectTracedCard({.xRot = 20, .yRot = 30, .lens = 60, .anchorZ = 0.3, .specular = 0}, "turned");
  ExpectTracedCard({.zRot = 25, .lens = 30, .posX = 0.2, .posZ = 0.5, .anchorX = 0.3, .anchorY = 0.7, .specular = 0},
                   "moved and spun");
  // Close to the eye: the near part's footprint is small, the far part's large.
  ExpectTracedCard({.xRot = 70, .lens = 90, .anchorZ = -0.4, .specular = 0}, "steep");
}

TEST(Advanced3DRenderer, EdgeOnCardAndCardBehindTheEyeLeaveTheOutputTransparent) {
  const PixWorld source = Picture();
  for (int quality : {1, 2})
    for (const CardSettings& s : {CardSettings{.yRot = 90}, CardSettings{.xRot = -90}, CardSettings{.posZ = -10}}) {
      TapHost host;
      host.quality = quality;
      const Image got = multipasstest::Read(RenderCard(host, source, s));
      for (const Px& p : got.p) ASSERT_EQ(p[0], 0.0) << "quality " << quality << " x " << s.xRot << " y " << s.yRot;
    }
}

// The two branches meet at the threshold, as 0.96 x 0.519 = 0.49824. The cap gives 80 x 0.519 =
// 41.52. Not-a-number fails the "less than" test and takes the cap like plus infinity, while minus
// infinity passes that test first and gets the small box.
TEST(Advanced3DRenderer, FootprintsBecomeBoxesWithTheCapForUndefinedOnes) {
  struct Case {
    float footprint, half;
  };
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : {Case{0.5f, 0.49824f}, Case{0.959f, 0.49824f}, Case{1.0f, 0.519f}, Case{10.0f, 5.19f},
                        Case{64.0f, 33.216f}, Case{200.0f, 41.52f}, Case{inf, 41.52f}, Case{nan, 41.52f},
                        Case{-inf, 0.49824f}})
    EXPECT_FLOAT_EQ(Advanced3DRenderer::BoxHalfSize(c.footprint), c.half) << c.footprint;
}

// Written out row by row, the same order as Mat, so the projection test turns the corners by the
// very matrix the reference card uses.
FX_3D_Matrix MatrixOf(const Card& c) {
  return {c.m[0][0], c.m[0][1], c.m[0][2], c.m[1][0], c.m[1][1], c.m[1][2], c.m[2][0], c.m[2][1], c.m[2][2]};
}

// The corners and the centre projected onto the image plane; a corner nearer than depth 1
// leaves the layer's own corners and the centre unprojected.
TEST(Advanced3DRenderer, PolygonCornersProjectUnlessACornerIsTooNear) {
  const Card card = CardOf({.xRot = 10, .yRot = 30, .anchorZ = 0.2}, 640, 480);
  const WorldInfo pose = PoseOf(card);
  const FX_3D_Matrix m = MatrixOf(card);
  FX_D_Point corners[4];
  const FX_D_Point centre = Advanced3DRenderer::GetPolyP(corners, m, pose.centre, 320, 240, 0, 0, pose.distance);
  // Clockwise from the top left with y downwards, in half sides of the 640 x 480 layer. The
  // projected corners must come back in this order, since both loops pair them by index.
  const double layer[4][2] = {{-320, -240}, {320, -240}, {320, 240}, {-320, 240}};
  for (int i = 0; i < 4; ++i) {
    // The corner in eye space, projected: the ray through the projection meets that corner.
    const Vec eye = Add(card.PlanePoint(), Add(Scale(Column(card.m, 0), layer[i][0]), Scale(Column(card.m, 1), layer[i][1])));
    EXPECT_NEAR(corners[i].z, card.distance, 1e-3) << i;
    EXPECT_NEAR(corners[i].x, eye[0] * card.distance / eye[2], 1e-3 * std::fabs(corners[i].x) + 1e-3) << i;
    EXPECT_NEAR(corners[i].y, eye[1] * card.distance / eye[2], 1e-3 * std::fabs(corners[i].y) + 1e-3) << i;
  }
  EXPECT_NEAR(centre.z, card.distance, 1e-3);

  // Too near by a wide margin: the distance is 320 / tan(60 degrees), about 185, and the turn by
  // 80 degrees brings one side 320 x sin(80 degrees), about 315, towards the eye, to a depth near
  // -130.
  const Card near = CardOf({.yRot = 80, .lens = 120}, 640, 480);
  const WorldInfo nearPose = PoseOf(near);
  const FX_3D_Matrix n = MatrixOf(near);
  const FX_D_Point kept = Advanced3DRenderer::GetPolyP(corners, n, nearPose.centre, 320, 240, 0, 0, nearPose.distance);
  EXPECT_EQ(kept.x, nearPose.centre.x);
  EXPECT_EQ(kept.z, nearPose.centre.z);
  // The array still holds the first card's projected corners, so this also shows that the early
  // way out writes the layer's corners and does not leave the array as it was.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(corners[i].x, layer[i][0]);
    EXPECT_EQ(corners[i].y, layer[i][1]);
  }
}

// A uniform picture lit to one level: a front-facing card with the light straight at it, so
// the level is (ambient + diffuse) x 512 - 256.
Px LitCentre(double ambient, double diffuse, const Px& colour) {
  TapHost host;
  // Draft reads a single pixel, so the result is the colour after lighting with no filtering mixed
  // in.
  host.quality = 1;
  const PixWorld source = multipasstest::MakeWorld(9, 7, [&](long, long) { return colour; });
  // A light depth of 1 leaves no sideways part and makes the light (0, 0, -1), equal to the card's
  // normal turned towards the eye. Their product is 1, so diffuse counts in full.
  const PixWorld out = RenderCard(host, source, {.lightDepth = 1, .ambient = ambient, .diffuse = diffuse, .specular = 0});
  return multipasstest::Read(out).at(4, 3);
}

TEST(Advanced3DRenderer, LightLevelsBrightenAndDarkenWithTheIntegerForms) {
  const Px colour{1.0, 200.0 / 255, 100.0 / 255, 0.0};
  // Read back through an image so that the expected values start from what this build's pixel
  // format stores, not from the exact fractions.
  const Px in = multipasstest::Read(multipasstest::MakeWorld(1, 1, [&](long, long) { return colour; })).at(0, 0);
  // Neutral: ambient 0.5 alone changes nothing.
  EXPECT_EQ(LitCentre(0.5, 0, colour), in);
  // Full light (level 256): white; the 16-bit build's 128 x 256 is not above its white.
  const Px white = LitCentre(0.5, 0.5, colour);
  for (size_t c = 1; c < 4; ++c) EXPECT_EQ(white[c], kWhite == 32768 ? 32767 : kWhite) << c;
  EXPECT_EQ(white[0], in[0]);
  // Level 128 up and down.
  const Px up = LitCentre(0.5, 0.25, colour), down = LitCentre(0.25, 0, colour);
  // The levels are (0.5 + 0.25) x 512 - 256 = 128 and 0.25 x 512 - 256 = -128. The integer forms
  // shift right, which drops the fraction, so the order of multiplying and shifting matters to the
  // last unit.
  for (size_t c = 1; c < 4; ++c) {
    if constexpr (kWhite == 255) {
      EXPECT_EQ(up[c], 127 + ((long(in[c]) * 128) >> 8)) << c;
      EXPECT_EQ(down[c], (long(in[c]) * 128) >> 8) << c;
    } else if constexpr (kWhite == 32768) {
      EXPECT_EQ(up[c], 16383 + ((long(in[c]) * 16384) >> 15)) << c;
      EXPECT_EQ(down[c], (long(in[c]) * 16384) >> 15) << c;
    } else {
      const double k = 128.0 / 255;
      EXPECT_NEAR(up[c], in[c] * (1 - k) + k, 1e-6) << c;
      EXPECT_NEAR(down[c], in[c] * (1 - k), 1e-6) << c;
    }
  }
  // Fixed numbers beside the formulas, for red at 200: 200 x 128 >> 8 is 100, and brightening adds
  // 127 to that.
  if constexpr (kWhite == 255) {
    EXPECT_EQ(up[1], 227);
    EXPECT_EQ(down[1], 100);
  }
  if constexpr (!kInteger) {
    // Channels above 1 stay when brightened.
    const Px bright = LitCentre(0.5, 0.5, {0.5, 1.5, 0.25, -0.5});
    // At full light 0.25 and -0.5 rise to white, 1.5 is not pulled down to it, and alpha keeps its
    // 0.5.
    EXPECT_EQ(bright, (Px{0.5, 1.5, 1.0, 1.0}));
  }
}

TEST(Advanced3DRenderer, SpecularPowerTableFollowsPow) {
  const float shininess = float(1.0 / (0.01 + 0.0001));
  const std::vector<float> table = Advanced3DRenderer::BuildPowerTable(shininess);
  // An assertion that ends the test, because the lookups below read through the bare table pointer
  // and by fixed index.
  ASSERT_EQ(table.size(), size_t(Advanced3DRenderer::kPowerTableLength));
  for (int i = 0; i <= 1000; ++i) {
    const double s = double(i) / 1000;
    EXPECT_NEAR(Advanced3DRenderer::TableSpecular(table.data(), float(s)), std::pow(s, double(shininess)), 1e-4) << s;
  }
  // Beyond 1 and undefined: the table's last entries.
  EXPECT_EQ(Advanced3DRenderer::TableSpecular(table.data(), 5.0f), table[16386]);
  EXPECT_EQ(Advanced3DRenderer::TableSpecular(table.data(), std::numeric_limits<float>::quiet_NaN()), table[16386]);

  // The table exists for one shininess across the poses, not for several.
  TapHost host;
  KeyFrame key(&host);
  const PixWorld source = Picture(), dest(kW, kH);
  std::vector<WorldInfo> poses(4, PoseOf(CardOf({}, kW, kH)));
  EXPECT_TRUE(Advanced3DRenderer(&host, key, source, dest, poses.data(), 4, kW, kH).HasPowerTable());
  // One differing pose among four is enough: its shininess is about 5 where the others have about
  // 99, and a single table holds one exponent.
  poses[2] = PoseOf(CardOf({.roughness = 0.2}, kW, kH));
  EXPECT_FALSE(Advanced3DRenderer(&host, key, source, dest, poses.data(), 4, kW, kH).HasPowerTable());
}

// The motion-blur average of poses at draft quality: each hitting pose's lit sample weighted
// by its alpha, the alpha sum over the sample count.
TEST(Advanced3DRenderer, SeveralPosesAverageTheirOnePoseRenders) {
  const PixWorld source = Picture();
  TapHost host;
  host.quality = 1;
  auto pose = [](const CardSettings& s) { return PoseOf(CardOf(s, kW, kH)); };
  // Without specular the light of a pose is the same over the whole card, but it still changes
  // with the turn, so averaging before or after lighting would differ.
  const CardSettings lit{.lightDirection = 30, .lightDepth = 0.4, .ambient = 0.4, .diffuse = 0.5, .specular = 0};
  struct Case {
    const char* name;
    std::vector<WorldInfo> poses;
  };
  auto turned = [&](double yRot, double posX) {
    CardSettings s = lit;
    s.yRot = yRot;
    s.posX = posX;
    return pose(s);
  };
  CardSettings behind = lit;
  behind.posZ = -10;
  const Case cases[] = {
      {"moving", {turned(0, 0), turned(10, 0.05), turned(20, 0.1), turned(30, 0.15)}},
      {"one of four hits", {pose(behind), pose(behind), turned(15, 0), pose(behind)}},
  };
  for (const Case& c : cases) {
    std::vector<Image> singles;
    // Each pose is rendered alone by the same renderer, so this test covers the averaging and
    // leaves sampling and lighting to the tests above.
    for (const WorldInfo& w : c.poses) singles.push_back(multipasstest::Read(RenderPoses(host, source, {w})));
    const Image got = multipasstest::Read(RenderPoses(host, source, c.poses));
    int misses = 0;
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        double colour[3] = {0, 0, 0}, alpha = 0;
        for (const Image& one : singles) {
          const Px& p = one.at(x, y);
          alpha += p[0];
          for (int k = 0; k < 3; ++k) colour[k] += p[0] * p[size_t(k + 1)];
        }
        Px want{};
        if (alpha > 0) {
          // Integer colours round up. The small subtraction keeps a quotient that should be whole,
          // but comes out a hair above 120, from becoming 121.
          for (int k = 0; k < 3; ++k)
            want[size_t(k + 1)] = kInteger ? std::ceil(colour[k] / alpha - 1e-9) : colour[k] / alpha;
          // Both cases hold four poses, and missed poses count in the divisor: one opaque hit of
          // four at 255 gives 255 >> 2 = 63. The colour is divided by the alpha sum instead, so
          // misses do not darken it.
          want[0] = kInteger ? double(long(alpha) >> 2) : alpha / 4;
        }
        if (Distance(got.at(x, y), want) > (kInteger ? 0.0 : 1e-5) && misses++ < 5)
          ADD_FAILURE() << c.name << ": pixel (" << x << ", " << y << ") alpha " << got.at(x, y)[0] << " red "
                        << got.at(x, y)[1] << ", wants " << want[0] << " " << want[1];
      }
  }
}

TEST(Advanced3DRenderer, OneAndSixteenWorkersGiveTheSamePixels) {
  // Neither side divides evenly by 16 (157 = 9 x 16 + 13), so sixteen workers cannot all get equal
  // shares of rows.
  const PixWorld source = Picture(203, 157);
  auto pose = [](const CardSettings& s) { return PoseOf(CardOf(s, 203, 157)); };
  const CardSettings lit{.xRot = 15, .yRot = 35, .lens = 50, .diffuse = 0.4};
  CardSettings later = lit;
  later.yRot = 45;
  // One pose and a set of four, so that both the plain render and the average are compared between
  // worker counts.
  const std::vector<WorldInfo> sets[] = {{pose(lit)}, {pose(lit), pose(later), pose(lit), pose(later)}};
  for (int quality : {1, 2})
    for (const auto& poses : sets) {
      TapHost host;
      host.quality = quality;
      MPSetProcessorsForTesting(1);
      const PixWorld one = RenderPoses(host, source, poses, 203, 157);
      MPSetProcessorsForTesting(16);
      const PixWorld sixteen = RenderPoses(host, source, poses, 203, 157);
      // Called after both renders and before the check, so that neither 1 nor 16 stays set for the
      // tests that follow.
      MPSetProcessorsForTesting(0);
      EXPECT_TRUE(distorttest::SameImages(one, sixteen)) << "quality " << quality << ", poses " << poses.size();
    }
}

// Not-a-number and infinite channels, in the float build.
template <class P>
void PoisonPixels(P& a, P& b) {
  // This has to be a template: just there is the branch not taken left uninstantiated, and integer
  // pixels could not be built from these floats.
  if constexpr (!PixelTraits<P>::kIsInteger) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    a = P{{nan, inf, -inf, nan}};
    b = P{{inf, nan, 1e30f, -1e30f}};
  }
}

// Undefined poses and pixels, a card seen nearly edge-on (neighbours at undefined distances),
// lens extremes, far positions, the smallest and empty images: rendered without a fault.
TEST(Advanced3DRenderer, BadPosesAndImagesRender) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  PixWorld source = Picture();
  PoisonPixels(source.Line(3).pixels[5], source.Line(20).pixels[30]);
  std::vector<WorldInfo> poses;
  // A lens of 0 still gives a finite distance, since CardOf adds 0.0001 to the half angle: 61 / (2
  // x 0.0001) is about 305000.
  for (const CardSettings& s :
       {CardSettings{.yRot = 89.9999}, CardSettings{.xRot = 90.00001, .lens = 179}, CardSettings{.lens = 0},
        CardSettings{.posX = 10000, .posY = -10000, .posZ = -10000}, CardSettings{.posZ = 10000, .anchorZ = 10000}})
    poses.push_back(PoseOf(CardOf(s, kW, kH)));
  // Damaged after the pose is built, so that each bad value reaches the renderer directly. It
  // becomes poses[5], which the mixed render below combines with usable poses.
  WorldInfo broken = poses[0];
  broken.normal.x = nan;
  broken.centre.z = inf;
  broken.shininess = nan;
  broken.distance = nan;
  poses.push_back(broken);
  for (int quality : {1, 2}) {
    TapHost host;
    host.quality = quality;
    // The images are discarded: the test passes when the renders return. After the single poses
    // come a mixed set, a 1 x 1 image, an empty image, whose card has distance 0 and so an
    // infinite inverse, and a render with no poses.
    for (const WorldInfo& w : poses) (void)RenderPoses(host, source, {w});
    (void)RenderPoses(host, source, {poses[0], poses[1], poses[2], poses[5]});
    (void)RenderPoses(host, Picture(1, 1), {PoseOf(CardOf({.yRot = 30}, 1, 1))}, 1, 1);
    (void)RenderPoses(host, PixWorld(0, 0), {PoseOf(CardOf({}, 0, 0))}, 0, 0);
    (void)RenderPoses(host, source, {}, kW, kH);
  }
}

}  // namespace
