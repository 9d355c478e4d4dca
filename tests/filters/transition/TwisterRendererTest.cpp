// Twister's renderer on bare key frames: the twist against a direct evaluation in double
// precision on linear ramps (whose samples are the ramps' values at the sample points), the
// worked values on a 64 × 48 layer with the shading, the back layer and its centring, the
// ends, best quality, damaged values and tiny layers, and 1 against 16 workers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/twister/TwisterIds.h"
#include "filters/transition/twister/TwisterRenderer.h"
#include "params/KeyFrame.h"

namespace {

using namespace TwisterFilterNS;
using multipasstest::Image;
using multipasstest::Px;

class QuietHost : public multipasstest::TapHost {
 public:
  bool ProgressReport(int, int, bool) override { return false; }
};

struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

constexpr double kWhiteLevel = double(kBuildWhiteLevel);

struct Settings {
  double percent = 0.25, cx = 0.5, cy = 0.5, axis = 90;
  bool shading = false;
};

// Red and green rise by 1/100 a pixel across and down; blue is the other ramp.
PixWorld Ramp(long w, long h) {
  return multipasstest::MakeWorld(w, h, [](long x, long y) {
    return Px{1.0, double(x) / 100.0, double(y) / 100.0, 0.5};
  });
}

PixWorld Grey(long w, long h) {
  return multipasstest::MakeWorld(w, h, [](long, long) { return Px{1.0, 0.5, 0.5, 0.5}; });
}

PixWorld Render(QuietHost& host, const Settings& s, const PixWorld& source, const PixWorld* back = nullptr) {
  KeyFrame key(&host);
  key.SetParamValue(transitionparams::kPercentDoneID, ParameterValue::FromFloat(float(100 - 100 * s.percent)));
  key.SetParamValue(kCenterID, ParameterValue::FromFloat(float(s.cx)));
  key.SetParamValue(kCenterID + 1, ParameterValue::FromFloat(float(s.cy)));
  key.SetParamValue(kAxisID, ParameterValue::FromFloat(float(s.axis)));
  key.SetParamValue(kShadingID, ParameterValue::FromInt(s.shading ? 1 : 0));
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  TwisterParams params(&host, dest);
  params.mBackLayer = back;
  TwisterRenderer renderer(&host, key, source, dest, params);
  renderer.Render();
  return dest;
}

// The twist worked out directly in double precision, at factor 1 both ways.
struct Reference {
  enum Face { kCopy, kFront, kBack } face = kCopy;
  double x = 0, y = 0;  // the sample point in pixels
  double q = 1, a = 0, K = 0;
};

Reference Twist(const Settings& s, int w, int h, int px, int py, int backW = 0, int backH = 0) {
  Reference r;
  const double W = w, H = h, cx = s.cx * w, cy = s.cy * h;
  const double theta = (s.axis + 180) * M_PI / 180;
  const double ux = std::cos(theta), uy = std::sin(theta), nx = -uy, ny = ux;
  double nmin = 1e300, nmax = -1e300, umin = 1e300, umax = -1e300;
  for (double X : {0.0, W})
    for (double Y : {0.0, H}) {
      const double n = nx * (X - cx) + ny * (Y - cy), u = ux * (X - cx) + uy * (Y - cy);
      nmin = std::min(nmin, n), nmax = std::max(nmax, n), umin = std::min(umin, u), umax = std::max(umax, u);
    }
  const double D = nmax - nmin;
  r.K = 2 / (umax - umin);
  const double dx = px - cx, dy = py - cy;
  const double a = ux * dx + uy * dy, b = nx * dx + ny * dy;
  r.a = a;
  const double Y = (b - nmin) + D - 2 * s.percent * D;
  if (Y >= D) return r;
  double q = 1;
  if (Y <= 0) {
    r.face = Reference::kBack;
  } else {
    const double P = -std::cos(M_PI * Y / D);
    q = std::fabs(P) < 0.001 ? 1000 : 1 / P;
    r.face = q > 0 ? Reference::kFront : Reference::kBack;
    q = std::fabs(q);
  }
  r.q = q;
  r.x = cx + a * q * ux + b * nx;
  r.y = cy + a * q * uy + b * ny;
  if (r.face == Reference::kBack && backW > 0) {
    r.x += 0.5 * (backW - W);
    r.y += 0.5 * (backH - H);
  }
  return r;
}

double Level(double v) { return BuildTraits::kIsInteger ? v * kWhiteLevel : v; }

// The ramp's red and green at the sample point, where the sample lies well inside the image.
bool Inside(const Reference& r, int w, int h, double margin, double marginY = -1) {
  if (marginY < 0) marginY = margin;
  return r.x >= margin && r.y >= marginY && r.x <= w - 1 - margin && r.y <= h - 1 - marginY;
}

// Steep places: near the twist's front and back edges a hundredth of a pixel moves the sample far.
bool Steep(const Settings& s, int w, int h, int x, int y) {
  const Reference here = Twist(s, w, h, x, y);
  Settings moved = s;
  moved.cx += 0.01 / w;
  const Reference there = Twist(moved, w, h, x, y);
  return here.face != there.face || std::fabs(here.x - there.x) > 0.05 || std::fabs(here.y - there.y) > 0.05 ||
         here.q > 50;
}

TEST(TwisterRenderer, SamplesWhereTheTwistTurnsEachCrossSection) {
  const int w = 97, h = 61;
  const PixWorld source = Ramp(w, h);
  const Image in = multipasstest::Read(source);
  const Settings cases[] = {
      {0.25, 0.5, 0.5, 90, false}, {0.5, 0.5, 0.5, 90, false}, {0.4, 0.3, 0.6, -120, false},
      {0.7, 0.5, 0.5, 0, false},   {0.1, 0.8, 0.2, 33, false}, {0.65, 0.5, 0.5, 200, false},
  };
  // Single precision puts a sample up to a tenth of a pixel from the double one (0.001 of
  // the ramp); a wrong turn or stretch moves it by pixels.
  const double tolerance = Level(BuildTraits::kIsInteger ? 1.5 / 255 + 1e-3 : 1.5e-3);
  int checkedAt[2] = {0, 0};  // draft, best
  for (const Settings& s : cases) {
    for (int quality : {1, 2}) {
      QuietHost host;
      host.quality = quality;
      const Image out = multipasstest::Read(Render(host, s, source));
      int checked = 0, transparent = 0;
      double worst = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const Reference r = Twist(s, w, h, x, y);
          const Px& p = out.at(x, y);
          if (r.face == Reference::kCopy) {
            ASSERT_EQ(p, in.at(x, y)) << x << "," << y;
            continue;
          }
          if (r.face == Reference::kBack) {
            transparent += p[0] == 0;
            continue;
          }
          // Best quality boxes stretch with the turn: keep them inside the ramp as well.
          const double theta = (s.axis + 180) * M_PI / 180;
          const double rx = quality == 2 ? std::min(std::fabs(std::cos(theta) * (1 - r.q)) + 0.5, 64.0) + 1 : 1.5;
          const double ry = quality == 2 ? std::min(std::fabs(std::sin(theta) * (1 - r.q)) + 0.5, 64.0) + 1 : 1.5;
          if (Steep(s, w, h, x, y) || !Inside(r, w, h, rx, ry)) continue;
          ++checked;
          worst = std::max({worst, std::fabs(p[1] - Level(r.x / 100)), std::fabs(p[2] - Level(r.y / 100))});
        }
      if (quality == 1) {
        EXPECT_GT(checked, 0) << s.percent << " " << s.axis;
      }
      checkedAt[quality - 1] += checked;
      EXPECT_LE(worst, tolerance) << s.percent << " " << s.axis << " quality " << quality;
      (void)transparent;
    }
  }
  EXPECT_GT(checkedAt[0], 500);
  EXPECT_GT(checkedAt[1], 100);
}

// The worked values: 64 × 48, "Center" in the middle, "Axis" 90, draft, 25 %.
TEST(TwisterRenderer, WorkedValuesOnA64By48Layer) {
  QuietHost host;
  host.quality = 1;
  const PixWorld source = Ramp(64, 48);
  const Image in = multipasstest::Read(source);
  Settings s;
  const Image out = multipasstest::Read(Render(host, s, source));
  for (int y = 0; y < 48; ++y)
    for (int x = 32; x < 64; ++x) ASSERT_EQ(out.at(x, y), in.at(x, y)) << x << "," << y;
  const double level = BuildTraits::kIsInteger ? 1.0 : 1e-4;
  EXPECT_NEAR(out.at(16, 24)[1], in.at(16, 24)[1], level);
  EXPECT_NEAR(out.at(16, 24)[2], in.at(16, 24)[2], level);
  EXPECT_NEAR(out.at(16, 34)[1], Level(0.16), level);
  EXPECT_NEAR(out.at(16, 34)[2], Level(0.381421), BuildTraits::kIsInteger ? 1.0 : 1e-4);
  // The shading on an opaque grey: the positive-u half of the front darkens.
  s.shading = true;
  const Image shaded = multipasstest::Read(Render(host, s, Grey(64, 48)));
  EXPECT_NEAR(shaded.at(16, 14)[1], Level(0.31694), BuildTraits::kIsInteger ? 1.0 : 1e-4);
  EXPECT_NEAR(shaded.at(16, 34)[1], Level(0.5), BuildTraits::kIsInteger ? 0.5 : 1e-6);
  s.shading = false;
  const Image flat = multipasstest::Read(Render(host, s, Grey(64, 48)));
  for (size_t i = 0; i < flat.p.size(); ++i) EXPECT_EQ(shaded.p[i][0], flat.p[i][0]);  // alpha is never shaded
  // Half way without a back layer the turned-over end is transparent and the far end untouched.
  s.shading = false;
  s.percent = 0.5;
  const Image half = multipasstest::Read(Render(host, s, source));
  EXPECT_EQ(half.at(8, 24)[0], 0.0);
  EXPECT_NEAR(half.at(48, 24)[1], in.at(48, 24)[1], level);
}

// The back face shows the back layer, centred on the layer when it is of another size; the
// shading lightens its negative-u half.
TEST(TwisterRenderer, TheBackLayerIsCentred) {
  QuietHost host;
  host.quality = 1;
  const PixWorld source = Grey(64, 48), back = Ramp(40, 30);
  Settings s;
  s.percent = 0.6;
  const Image out = multipasstest::Read(Render(host, s, source, &back));
  int checked = 0;
  double worst = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const Reference r = Twist(s, 64, 48, x, y, 40, 30);
      if (r.face != Reference::kBack || Steep(s, 64, 48, x, y) || !Inside(r, 40, 30, 1.5)) continue;
      ++checked;
      worst = std::max({worst, std::fabs(out.at(x, y)[1] - Level(r.x / 100)),
                        std::fabs(out.at(x, y)[2] - Level(r.y / 100))});
    }
  EXPECT_GT(checked, 50);
  EXPECT_LE(worst, Level(BuildTraits::kIsInteger ? 1.5 / 255 + 1e-3 : 1.5e-3));
  s.shading = true;
  const Image lit = multipasstest::Read(Render(host, s, source, &back));
  int lighter = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const Reference r = Twist(s, 64, 48, x, y, 40, 30);
      if (r.face == Reference::kBack && r.a < -1 && r.q > 1.01 && Inside(r, 40, 30, 1.5)) {
        EXPECT_GE(lit.at(x, y)[3], out.at(x, y)[3]) << x << "," << y;
        lighter += lit.at(x, y)[3] > out.at(x, y)[3];
      }
    }
  EXPECT_GT(lighter, 0);
}

TEST(TwisterRenderer, TheEnds) {
  QuietHost host;
  const PixWorld source = Ramp(31, 17), same = Grey(31, 17), other = Grey(20, 10);
  const Image in = multipasstest::Read(source);
  Settings s;
  s.percent = 0;
  EXPECT_EQ(multipasstest::Read(Render(host, s, source, &same)).p, in.p);
  s.percent = 1;
  EXPECT_EQ(multipasstest::Read(Render(host, s, source, &same)).p, multipasstest::Read(same).p);
  for (const Px& p : multipasstest::Read(Render(host, s, source)).p) EXPECT_EQ(p[0], 0.0);
  // A back layer of another size goes through the pass: grey where it covers, else clear.
  int grey = 0, clear = 0;
  for (const Px& p : multipasstest::Read(Render(host, s, source, &other)).p) {
    grey += p[0] == kWhiteLevel;
    clear += p[0] == 0;
  }
  EXPECT_GT(grey, 0);
  EXPECT_GT(clear, 0);
}

// Moving "Center" along the axis changes nothing.
TEST(TwisterRenderer, CenterAlongTheAxisChangesNothing) {
  QuietHost host;
  host.quality = 1;
  const PixWorld source = Ramp(64, 48);
  Settings a, b;
  a.percent = b.percent = 0.4;
  b.cx = 0.3;  // "Axis" 90 runs along x
  const Image x = multipasstest::Read(Render(host, a, source)), y = multipasstest::Read(Render(host, b, source));
  double worst = 0;
  int far = 0;
  for (size_t i = 0; i < x.p.size(); ++i)
    for (int k = 0; k < 4; ++k) {
      const double d = std::fabs(x.p[i][k] - y.p[i][k]);
      worst = std::max(worst, d);
      far += d > Level(0.01);
    }
  EXPECT_LE(far, 8) << worst;
}

// Damaged values and layers below one parameter unit render a defined picture.
TEST(TwisterRenderer, DamagedValuesAndTinyLayersRenderADefinedPicture) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int w, h;
    float aspect, axis, percent, cx;
  } cases[] = {
      {1, 1, 1.0f, 0, 50, 0.5f},     {1, 9, 0.9f, 0, 50, 0.5f},     {1, 9, 0.9f, 180, 50, 0.5f},
      {9, 1, 1.0f, 90, 50, 0.5f},    {19, 13, 1.0f, nan, 50, 0.5f}, {19, 13, 1.0f, 1e30f, 50, 0.5f},
      {19, 13, 1.0f, 30, nan, nan},  {19, 13, 1.0f, -1e30f, -1e30f, 1e30f},
  };
  for (const Case& c : cases)
    for (int quality : {1, 2}) {
      QuietHost host;
      host.quality = quality;
      host.pixelAspect = c.aspect;
      const PixWorld source = Ramp(c.w, c.h), back = Grey(3, 2);
      KeyFrame key(&host);
      key.SetParamValue(transitionparams::kPercentDoneID, ParameterValue::FromFloat(c.percent));
      key.SetParamValue(kCenterID, ParameterValue::FromFloat(c.cx));
      key.SetParamValue(kCenterID + 1, ParameterValue::FromFloat(0.5f));
      key.SetParamValue(kAxisID, ParameterValue::FromFloat(c.axis));
      key.SetParamValue(kShadingID, ParameterValue::FromInt(1));
      PixWorld dest(c.w, c.h);
      TwisterParams params(&host, dest);
      params.mBackLayer = &back;
      TwisterRenderer renderer(&host, key, source, dest, params);
      renderer.Render();
      for (const Px& p : multipasstest::Read(dest).p)
        for (double v : p) EXPECT_TRUE(v >= 0 && v <= kWhiteLevel) << c.w << "x" << c.h << " " << c.axis;
    }
}

TEST(TwisterRenderer, OneAndSixteenWorkersAgree) {
  const PixWorld source = Ramp(211, 157), back = Grey(150, 100);
  for (int quality : {1, 2}) {
    Settings s;
    s.percent = 0.5;
    s.axis = -120;
    s.shading = true;
    QuietHost host;
    host.quality = quality;
    PixWorld one = [&] {
      Workers w(1);
      return Render(host, s, source, &back);
    }();
    PixWorld sixteen = [&] {
      Workers w(16);
      return Render(host, s, source, &back);
    }();
    EXPECT_EQ(multipasstest::Read(one).p, multipasstest::Read(sixteen).p) << quality;
  }
}

}  // namespace
