#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "image/DepthTestSupport.h"
#include "image/queue/QueueTestSupport.h"
#include "params/BaseKeyFrame.h"
#include "params/ParamsTestHost.h"
#include "pixelops/alpha/AlphaProcess.h"
#include "pixelops/channel/ProcessMapBlurring.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

constexpr double kFull = double(kBuildWhiteLevel);

class ValuesKeyFrame : public BaseKeyFrame {
 public:
  ValuesKeyFrame() : BaseKeyFrame(ParamDescriptionRef{}) {}
  ParameterValue GetParamValue(uint32_t id) override {
    auto it = mValues.find(id);
    return it == mValues.end() ? ParameterValue() : it->second;
  }
  void SetParamValue(uint32_t id, ParameterValue v) override { mValues[id] = v; }
  void Set(uint32_t id, float v) { mValues[id] = ParameterValue::FromFloat(v); }
  std::map<uint32_t, ParameterValue> mValues;
};

// Records the blurs asked for and leaves the maps as they are.
struct RecordingBlurring : ProcessMapBlurring {
  std::vector<float> horizontal, vertical;
  void BlurMapToMap(ChannelProcessMap&, float h, float v, Host*, bool) override {
    horizontal.push_back(h);
    vertical.push_back(v);
  }
};
struct Installed {
  explicit Installed(ProcessMapBlurring* b) { SetProcessMapBlurring(b); }
  ~Installed() { SetProcessMapBlurring(nullptr); }
};

ValuesKeyFrame Settings(int quality) {
  using namespace AlphaProcessParams;
  ValuesKeyFrame kf;
  kf.SetParamValue(kBlurQuality, ParameterValue::FromInt(quality));
  kf.Set(kOpacity, 100);
  kf.Set(kApplyMode, 0);
  kf.Set(kBlurHorizontal, 3);
  kf.Set(kBlurVertical, 2);
  kf.Set(kPostBlur, 0);
  kf.Set(kLevelsLow, 0);
  kf.Set(kLevelsHigh, 255);
  kf.Set(kGamma, 1);
  return kf;
}

PixWorld Checker(int w, int h) {
  PixWorld image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.Line(y).pixels[x] = MakePix<Pix>(((x / 3 + y / 3) & 1) ? 1.0 : 0.2, 0.4, 0.5, 0.6);
  return image;
}

TEST(AlphaProcess, KeyFrameParametersAndQualityWidening) {
  using namespace AlphaProcessParams;
  ValuesKeyFrame kf = Settings(5);
  kf.Set(kOpacity, 40);
  kf.Set(kApplyMode, 2);
  PixWorld src = Checker(12, 10), dst(12, 10);
  ShortRect area{2, 3, 8, 9};
  AlphaProcess process(nullptr, kf, src, dst, area, kAlphaProcessShadow);
  EXPECT_FLOAT_EQ(process.Opacity(0), 0.4f);
  EXPECT_EQ(process.ApplyMode(0), 5);
  EXPECT_EQ(process.PassArea(0), area);  // quality above 4: the caller's area
  ValuesKeyFrame low = Settings(3);
  AlphaProcess whole(nullptr, low, src, dst, area, kAlphaProcessShadow);
  EXPECT_EQ(whole.PassArea(0), (ShortRect{0, 0, 10, 12}));

  RecordingBlurring recording;
  Installed installed(&recording);
  EXPECT_EQ(process.Render(), 0);
  ASSERT_EQ(recording.horizontal.size(), 1u);
  EXPECT_FLOAT_EQ(recording.horizontal[0], 3 * 1.35f);
  EXPECT_FLOAT_EQ(recording.vertical[0], 2 * 1.35f);
  ValuesKeyFrame six = Settings(6);
  AlphaProcess q6(nullptr, six, src, dst, area, kAlphaProcessShadow);
  EXPECT_EQ(q6.Render(), 0);
  ASSERT_EQ(recording.horizontal.size(), 3u);
  EXPECT_FLOAT_EQ(recording.horizontal[1], 3 * 0.95f);
  EXPECT_FLOAT_EQ(recording.horizontal[2], 3 * 0.95f);
}

// Each blur fills its map with the next marker, so the map a render ends in shows.
struct MarkingBlurring : ProcessMapBlurring {
  std::vector<double> markers;
  size_t next = 0;
  void BlurMapToMap(ChannelProcessMap& map, float, float, Host*, bool) override {
    map.Fill(MapCell(markers[next++ % markers.size()] * double(kMapCellFull)));
  }
};

// Iterations alternate between the two maps: two end in the first map, three in the second.
TEST(AlphaProcess, IterationsAlternateBetweenTheMaps) {
  for (int count : {1, 2, 3, 4}) {
    MarkingBlurring marking;
    marking.markers = {0.25, 0.75, 0.5, 1.0};
    Installed installed(&marking);
    ValuesKeyFrame kf = Settings(5);
    PixWorld src = Checker(6, 5), dst(6, 5);
    ShortRect area{0, 0, 5, 6};
    AlphaProcess process(nullptr, kf, src, dst, area, kAlphaProcessShadow);
    process.SetIterations(count);
    ASSERT_EQ(process.Render(), 0);
    EXPECT_EQ(marking.next, size_t(count));
    EXPECT_NEAR(double(dst.Line(2).pixels[3].alpha) / kFull, marking.markers[size_t(count - 1)], 1.0 / 255) << count;
  }
}

// Quality 5 without post blur: the destination's alpha changes only inside the area.
TEST(AlphaProcess, WritesAlphaOnlyInsideTheAreaOfInterest) {
  ValuesKeyFrame kf = Settings(5);
  kf.Set(AlphaProcessParams::kLevelsLow, 100);
  kf.Set(AlphaProcessParams::kLevelsHigh, 140);
  PixWorld src = Checker(24, 20), dst(24, 20);
  ShortRect area{4, 5, 15, 19};
  AlphaProcess process(nullptr, kf, src, dst, area, kAlphaProcessShadow);
  ASSERT_EQ(process.Render(), 0);
  bool changed = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x) {
      const Pix s = src.Line(y).pixels[x], d = dst.Line(y).pixels[x];
      ASSERT_EQ(d.red, s.red);
      const bool inside = y >= 4 && y < 15 && x >= 5 && x < 19;
      if (!inside) ASSERT_EQ(d.alpha, s.alpha) << x << "," << y;
      else changed = changed || d.alpha != s.alpha;
    }
  EXPECT_TRUE(changed);
}

// Source and destination of different sizes: the maps cover what both have.
TEST(AlphaProcess, ImagesOfDifferentSizesStayInBounds) {
  for (int flip = 0; flip < 2; ++flip) {
    ValuesKeyFrame kf = Settings(5);
    PixWorld src = flip ? Checker(30, 8) : Checker(9, 25), dst = flip ? PixWorld(9, 25) : PixWorld(30, 8);
    ShortRect area{0, 0, 25, 30};
    AlphaProcess process(nullptr, kf, src, dst, area, kAlphaProcessShadow);
    EXPECT_EQ(process.Render(), 0);
  }
}

// The pixel chooser's choke: angle and softness from the amount, levels around 127.
TEST(AlphaProcess, ChokeLevelsFromTheAmount) {
  PixWorld image(4, 4);
  ChannelProcessMap map(4, 4, false, true);
  struct Case {
    float amount, low, high;
  } const cases[] = {
      // d = 1: angle 90, softness 29: l = 0.71
      {2.0f, 217 * 0.71f, 255 - 0.71f * (255 - 217)},
      {-2.0f, 37 * 0.71f, 255 - 0.71f * (255 - 37)},
      // d = 0.5: angle 90 sqrt(0.5), softness 61.5
      {1.0f, (127 + 90 * std::sqrt(0.5f)) * 0.385f, 255 - 0.385f * (255 - 127 - 90 * std::sqrt(0.5f))},
      // d = 20: softness 4
      {40.0f, 217 * 0.96f, 255 - 0.96f * 38},
  };
  for (const Case& c : cases) {
    AlphaProcess process(nullptr, image, &map, c.amount, 5, false, 0, 100);
    EXPECT_NEAR(process.LevelsLow(0), c.low, 1e-3) << c.amount;
    EXPECT_NEAR(process.LevelsHigh(0), c.high, 1e-3) << c.amount;
    EXPECT_FLOAT_EQ(process.HorizontalRadius(), std::fabs(c.amount) * 0.5f);
  }
  AlphaProcess overridden(nullptr, image, &map, 2.0f, 5, true, 10, 90);
  EXPECT_NEAR(overridden.LevelsLow(0), 217 * 0.71f + 25.5f, 1e-3);
  EXPECT_NEAR(overridden.LevelsHigh(0), 229.5f - 0.71f * (229.5f - 217), 1e-3);
}

// A hard edge choked through the real blur: the centre of the levels moves by the angle, so
// the two signs move the edge opposite ways and far cells keep their values.
TEST(AlphaProcess, ChokeMovesTheEdgeBothWays) {
  PixWorld image(20, 20);
  ChannelProcessMap map(20, 20, false, true);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) map.Set(y, x, x < 10 ? kMapCellFull : 0);
  auto cell = [](const ChannelProcessMap& m, int x) { return double(m.Row(10)[x]) / double(kMapCellFull); };
  ChannelProcessMap positive(20, 20, false, true), negative(20, 20, false, true);
  AlphaProcess up(nullptr, image, &map, 6.0f, 5, false, 0, 100);
  AlphaProcess down(nullptr, image, &map, -6.0f, 5, false, 0, 100);
  EXPECT_FALSE(up.RenderMapToMap(&positive));
  EXPECT_FALSE(down.RenderMapToMap(&negative));
  for (int x = 0; x < 20; ++x) EXPECT_LE(cell(positive, x), cell(negative, x)) << x;
  EXPECT_LT(cell(positive, 9), cell(negative, 9));
  EXPECT_EQ(cell(positive, 0), 1.0);
  EXPECT_EQ(cell(negative, 19), 0.0);
  (void)kFull;
}


// A binary matte: the choke step's result passes the identity levels and apply unchanged.
PixWorld Blobs(int w, int h) {
  PixWorld image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool on = ((x * 7 + y * 3) % 11 < 3) || (x > 12 && x < 18 && y > 4 && y < 15);
      image.Line(y).pixels[x] = MakePix<Pix>(on ? 1.0 : 0.0, 0.3, 0.6, 0.9);
    }
  return image;
}

struct CopyCounting {
  static inline int calls = 0;
  static bool Fail(PixWorld&, const PixWorld&) { return ++calls, false; }
};

struct AlertHost : ParamsTestHost {
  int alerts = 0;
  void PostMemoryAlert() override { ++alerts; }
};

// The choke amount (16.16) grows or shrinks the source's alpha over the area before the
// passes: one full pass each way is the largest (or smallest) alpha of the 3 x 3 block
// around each pixel within the area. The source itself is left as it was.
TEST(AlphaProcess, ChokeAmountGrowsOrShrinksTheSourceAlphaFirst) {
  RecordingBlurring still;  // quality 5 blurs leave the maps
  Installed installed(&still);
  const ShortRect area{3, 4, 17, 22};
  for (int sign : {1, -1}) {
    ValuesKeyFrame kf = Settings(5);
    const PixWorld src = Blobs(26, 20), before = Blobs(26, 20);
    PixWorld dst(26, 20);
    ShortRect a = area;
    AlphaProcess process(nullptr, kf, src, dst, a, kAlphaProcessShadow);
    process.SetChokeAmount(sign * (40 << 16));
    ASSERT_EQ(process.Render(), 0);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 26; ++x) {
        ASSERT_TRUE(SamePixel(src.Line(y).pixels[x], before.Line(y).pixels[x]));
        const bool inside = y >= area.top && y < area.bottom && x >= area.left && x < area.right;
        double want = double(src.Line(y).pixels[x].alpha);
        if (inside) {
          want = sign > 0 ? 0.0 : kFull;
          for (int v = std::max(y - 1, int(area.top)); v <= std::min(y + 1, area.bottom - 1); ++v)
            for (int u = std::max(x - 1, int(area.left)); u <= std::min(x + 1, area.right - 1); ++u) {
              const double n = double(src.Line(v).pixels[u].alpha);
              want = sign > 0 ? std::max(want, n) : std::min(want, n);
            }
        }
        ASSERT_EQ(double(dst.Line(y).pixels[x].alpha), want) << sign << " at " << x << "," << y;
        ASSERT_EQ(dst.Line(y).pixels[x].red, src.Line(y).pixels[x].red);
      }
  }
}

// Without memory for the choke's copy: the memory alert, 1, the destination unwritten; no
// copy is asked for without a choke amount.
TEST(AlphaProcess, ChokeCopyWithoutMemoryPostsTheAlert) {
  RecordingBlurring still;
  Installed installed(&still);
  const auto saved = AlphaProcess::sChokeCopyAllocator;
  AlphaProcess::sChokeCopyAllocator = CopyCounting::Fail;
  CopyCounting::calls = 0;
  ValuesKeyFrame kf = Settings(5);
  const PixWorld src = Blobs(12, 9);
  PixWorld dst(12, 9);
  const Pix mark = MakePix<Pix>(0.5, 0.25, 0.5, 0.75);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) dst.Line(y).pixels[x] = mark;
  ShortRect area{0, 0, 9, 12};
  AlertHost host;
  AlphaProcess plain(&host, kf, src, dst, area, kAlphaProcessShadow);
  AlphaProcess choked(&host, kf, src, dst, area, kAlphaProcessShadow);
  choked.SetChokeAmount(-(60 << 16));
  EXPECT_EQ(choked.Render(), 1);
  EXPECT_EQ(host.alerts, 1);
  EXPECT_EQ(CopyCounting::calls, 1);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_TRUE(SamePixel(dst.Line(y).pixels[x], mark));
  EXPECT_EQ(plain.Render(), 0);
  EXPECT_EQ(CopyCounting::calls, 1);
  AlphaProcess::sChokeCopyAllocator = saved;
}

}  // namespace

namespace {

// A source with a smooth alpha and distinct colours, of an odd size.
PixWorld Ramp(int w, int h) {
  PixWorld image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.Line(y).pixels[x] =
          MakePix<Pix>(((x * 7 + y * 3) % 11) / 10.0, (x % 5) / 4.0, (y % 7) / 6.0, ((x + y) % 3) / 2.0);
  return image;
}

bool SameImages(const PixWorld& a, const PixWorld& b) {
  for (int y = 0; y < int(a.GetHeight()); ++y)
    for (int x = 0; x < int(a.GetWidth()); ++x) {
      const Pix p = a.Line(y).pixels[x], q = b.Line(y).pixels[x];
      if (std::memcmp(&p, &q, sizeof p) != 0) return false;
    }
  return true;
}

}  // namespace

// The softening with its copies on the job queue gives what the sequence of the map
// operations gives on one thread: the source's alpha in a map, copied cell by cell, blurred
// at 1.35 x the radii, then the source copied and the map written into its alpha over the
// area.
TEST(AlphaProcess, QueuedSofteningMatchesTheMapOperationsInTurn) {
  ProcessorScope processors(16);
  SetBankQueueProvider(&GetGlobalBankQueue);
  ParamsTestHost host;
  const PixWorld src = Ramp(61, 47);
  for (const ShortRect area : {ShortRect{0, 0, 47, 61}, ShortRect{5, 3, 40, 52}}) {
    ValuesKeyFrame kf = Settings(5);
    PixWorld dst(61, 47);
    ShortRect a = area;
    AlphaProcess process(&host, kf, src, dst, a, kAlphaProcessShadow);
    ASSERT_EQ(process.Render(), 0);

    ChannelProcessMap alpha(47, 61, false, true), blurred(47, 61, false, true);
    alpha.MakeChannelMap(src, kMapChannelAlpha);
    for (int y = 0; y < 47; ++y)
      for (int x = 0; x < 61; ++x) blurred.Set(y, x, alpha.Row(y)[x]);
    const float scale = HostDependent(&host).GetAspectScale();
    blurred.BlurMapToMap(3.0f * scale * 1.35f, 2.0f * scale * 1.35f, &host, &blurred, float(kMapCellFull));
    PixWorld want(61, 47);
    src.CopyTo(want);
    blurred.SetAlpha(want, area, nullptr);
    EXPECT_TRUE(SameImages(dst, want)) << area.top << "," << area.left;
  }
  SetBankQueueProvider(nullptr);
}

// With and without a post blur, sixteen workers give the pixels of one.
TEST(AlphaProcess, SixteenWorkersMatchOne) {
  const PixWorld src = Ramp(53, 38);
  ParamsTestHost host;
  for (const float postBlur : {0.0f, 2.5f}) {
    PixWorld results[2] = {PixWorld(53, 38), PixWorld(53, 38)};
    for (int run = 0; run < 2; ++run) {
      ProcessorScope processors(run == 0 ? 1 : 16);
      SetBankQueueProvider(&GetGlobalBankQueue);
      ValuesKeyFrame kf = Settings(5);
      kf.Set(AlphaProcessParams::kPostBlur, postBlur);
      ShortRect area{2, 4, 33, 50};
      AlphaProcess process(&host, kf, src, results[run], area, kAlphaProcessShadow);
      ASSERT_EQ(process.Render(), 0);
      SetBankQueueProvider(nullptr);
    }
    EXPECT_TRUE(SameImages(results[0], results[1])) << postBlur;
  }
}
