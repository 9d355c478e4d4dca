// "KRV Blur"'s renderer: the radii each kind hands its passes, the amounts read from the key
// frame, the channel modes, and the kinds against a brute-force weighted-sum model.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ChannelBlurTestSupport.h"
#include "filters/blur/blur/BlurRenderer.h"

namespace {

using namespace KRVBlurFilterNS;
using channelblurtest::ExpectMatches;
using channelblurtest::ExpectSamePixels;
using channelblurtest::Level;
using channelblurtest::PlanesOf;
using channelblurtest::RandomImage;

// The sides differ, so exchanging width and height in a pass would not go unnoticed.
constexpr long kWidth = 41, kHeight = 27;

// Adds a switch for field rendering to the shared host; the downsampling factors, the stop request
// and the poll count come from the base.
class BlurHost : public channelblurtest::RenderHost {
 public:
  bool fields = false;
  bool GetFieldRendering() override { return fields; }
};

// The tests fill this by position, as in {type, channel, link, horizontal, vertical}, so the order
// of the fields must stay. Trailing values left out keep their defaults.
struct Settings {
  int type = kBlurGaussian;
  int channel = kRGBA;
  bool link = false;
  float horizontal = 0.0f, vertical = 0.0f;
};

// Writes all five values, so nothing a test relies on here is left to the key frame's own
// defaults.
void Fill(BaseKeyFrame& key, const Settings& s) {
  key.SetParamValue(kBlurTypeID, ParameterValue::FromInt(s.type));
  key.SetParamValue(kChannelID, ParameterValue::FromInt(s.channel));
  key.SetParamValue(kLinkVerticalID, ParameterValue::FromInt(s.link ? 1 : 0));
  key.SetParamValue(kHorizontalID, ParameterValue::FromFloat(s.horizontal));
  key.SetParamValue(kVerticalID, ParameterValue::FromFloat(s.vertical));
}

// The amounts the renderer reads into its snapshot.
std::pair<float, float> Amounts(BlurHost& host, const Settings& s, bool driveVertical = false) {
  KeyFrame key(&host);
  Fill(key, s);
  PixWorld dest(4, 4);
  BlurParams params(&host, dest);
  // Constructing the renderer is what reads the key frame and fills params, so the amounts can be
  // checked without calling Render(). The small dest also stands in as the source, since no pixel
  // is processed.
  BlurRenderer renderer(&host, key, dest, dest, params, driveVertical);
  return {params.mHorizontal, params.mVertical};
}

PixWorld Render(BlurHost& host, const PixWorld& source, const Settings& s) {
  KeyFrame key(&host);
  Fill(key, s);
  // A new world starts at zero in all samples, which is how a render that writes nothing can be
  // recognised later.
  PixWorld dest(source.GetWidth(), source.GetHeight());
  BlurParams params(&host, dest);
  BlurRenderer renderer(&host, key, source, dest, params, false);
  renderer.Render();
  return dest;
}

// Takes the image by value, so the caller's picture keeps its alpha.
PixWorld Opaque(PixWorld image) {
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) image.Line(y).pixels[x].alpha = Level(1.0);
  return image;
}

TEST(BlurRenderer, HandsEachKindItsRadii) {
  struct Case {
    int type;
    float amount;
    int count;
    float first, second;
  };
  // "Fast" at 10 gives 10 * 0.43 = 4.3 and then twice that. "Gaussian" at 10 first becomes 20.31,
  // giving about 6.146 for both stages, while 1.5 enters unchanged and gives about 0.454. "Box"
  // has a single pass, and the unknown type 3 plans none.
  const Case cases[] = {
      {kBlurBox, 10.0f, 1, 7.4478185f, 0.0f},
      {kBlurFast, 10.0f, 2, 4.3f, 8.6f},
      {kBlurGaussian, 10.0f, 2, 20.31f * 0.43f * 0.7037037f, 20.31f * 0.43f * 0.7037037f},
      {kBlurGaussian, 1.5f, 2, 1.5f * 0.43f * 0.7037037f, 1.5f * 0.43f * 0.7037037f},
      {3, 10.0f, 0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // The vertical amount is twice the horizontal one, so a plan that mixed up the two directions
    // would fail the horizontal checks.
    const BlurPassPlan plan = PlanBlurPasses(c.type, c.amount, 2.0f * c.amount);
    SCOPED_TRACE(testing::Message() << "type " << c.type << " amount " << c.amount);
    ASSERT_EQ(plan.count, c.count);
    if (c.count == 0) continue;
    EXPECT_FLOAT_EQ(plan.horizontal[0], c.first);
    if (c.count == 2) {
      EXPECT_FLOAT_EQ(plan.horizontal[1], c.second);
    }
  }
  EXPECT_NEAR(PlanBlurPasses(kBlurGaussian, 10.0f, 10.0f).vertical[1], 6.1457f, 1e-4f);
  // The shapes of both stages are set even though the vertical amount is 0.
  const BlurPassPlan fast = PlanBlurPasses(kBlurFast, 10.0f, 0.0f);
  EXPECT_EQ(fast.shape[0], BlurShape::kBox);
  EXPECT_EQ(fast.shape[1], BlurShape::kTriangle);
}

TEST(BlurRenderer, ReadsLinkFieldsAndDownsampling) {
  BlurHost host;
  // With the link on, the 50 stored for "Vertical" gives way to the horizontal 10.
  EXPECT_EQ(Amounts(host, {kBlurBox, kRGBA, true, 10.0f, 50.0f}), std::make_pair(10.0f, 10.0f));
  // The Beat Reactor writes "Vertical": the link does not copy over it.
  EXPECT_EQ(Amounts(host, {kBlurBox, kRGBA, true, 10.0f, 50.0f}, true), std::make_pair(10.0f, 50.0f));
  // A field holds half the lines, so 50 becomes 25 vertically and the horizontal 10 stays.
  host.fields = true;
  EXPECT_EQ(Amounts(host, {kBlurBox, kRGBA, false, 10.0f, 50.0f}), std::make_pair(10.0f, 25.0f));
  // Switched off again so that the last case shows downsampling alone: a denominator of 2 halves
  // both directions, 10 to 5 and 50 to 25.
  host.fields = false;
  host.xDen = host.yDen = 2;
  EXPECT_EQ(Amounts(host, {kBlurBox, kRGBA, false, 10.0f, 50.0f}), std::make_pair(5.0f, 25.0f));
}

TEST(BlurRenderer, KindsMatchTheWeightedSumModelOnAnOpaqueImage) {
  const PixWorld source = Opaque(RandomImage(kWidth, kHeight, 11));
  BlurHost host;
  for (int type : {kBlurBox, kBlurFast, kBlurGaussian}) {
    const float h = 6.0f, v = 3.5f;
    // The model takes a horizontal and a vertical amount for each of the four planes, so the same
    // pair is repeated four times.
    const std::array<float, 8> amount = {h, v, h, v, h, v, h, v};
    ExpectMatches(Render(host, source, {type, kRGBA, false, h, v}),
                  channelblurtest::Reference(PlanesOf(source), type, amount, false), "type " + std::to_string(type));
  }
}

// A stop between the stages of "Fast" and "Gaussian" leaves dest with the first stage.
TEST(BlurRenderer, AStopBetweenTheStagesLeavesTheFirst) {
  const PixWorld source = Opaque(RandomImage(kWidth, kHeight, 15));
  for (int type : {kBlurFast, kBlurGaussian}) {
    // A new host for each kind keeps the poll count from adding up across the loop.
    BlurHost host;
    // The stop is requested from the first poll on. The model is therefore limited to one stage
    // per plane, and the count of 1 shows that the renderer asks once between the stages and not
    // again after the stop. "Box" has a single stage and so is not in the loop.
    host.stopFrom = 0;
    const float h = 5.0f, v = 2.5f;
    const std::array<float, 8> amount = {h, v, h, v, h, v, h, v};
    ExpectMatches(Render(host, source, {type, kRGBA, false, h, v}),
                  channelblurtest::Reference(PlanesOf(source), type, amount, false, {1, 1, 1, 1}),
                  "type " + std::to_string(type));
    EXPECT_EQ(host.polls, 1);
  }
}

TEST(BlurRenderer, TinyAmountsCopyExactlyInEveryChannelMode) {
  const PixWorld source = RandomImage(kWidth, kHeight, 12);
  BlurHost host;
  // The range also crosses the separator item. A tiny amount copies the source even there, whereas
  // a larger amount leaves dest untouched, so the copy shortcut has to be decided before the
  // channel mode is looked at.
  for (int channel = kLuminance; channel <= kAlpha; ++channel) {
    ExpectSamePixels(Render(host, source, {kBlurGaussian, channel, false, 0.0099f, 0.0f}), source,
                     "channel " + std::to_string(channel));
  }
}

TEST(BlurRenderer, ChannelModesKeepTheChannelsTheyDoNotBlur) {
  const PixWorld source = RandomImage(kWidth, kHeight, 13);
  const auto in = PlanesOf(source);
  BlurHost host;
  struct Case {
    int channel;
    std::array<bool, 4> kept;  // red, green, blue, alpha
  };
  const Case cases[] = {
      {kAlpha, {true, true, true, false}}, {kRed, {false, true, true, true}},
      {kGreen, {true, false, true, true}}, {kBlue, {true, true, false, true}},
      {kRGB, {false, false, false, true}},
  };
  for (const Case& c : cases) {
    // The link carries the 8 over to the vertical direction, so the 0 given for "Vertical" has no
    // effect.
    const auto out = PlanesOf(Render(host, source, {kBlurFast, c.channel, true, 8.0f, 0.0f}));
    for (int k = 0; k < 4; ++k) {
      // Kept channels must match exactly, without a tolerance, so they cannot take a round trip
      // through a conversion that rounds. A blurred channel has to differ in at least one sample.
      // In the "Alpha" mode the colours stay as they are although their alpha changes.
      if (c.kept[size_t(k)])
        EXPECT_EQ(out[size_t(k)].v, in[size_t(k)].v) << "channel mode " << c.channel << " sample " << k;
      else
        EXPECT_NE(out[size_t(k)].v, in[size_t(k)].v) << "channel mode " << c.channel << " sample " << k;
    }
  }
}

TEST(BlurRenderer, LuminanceOfAGreyImageStaysGrey) {
  PixWorld source(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Pix& p = source.Line(y).pixels[x];
      // Gives eleven grey steps from 0 to 1; at x = 1, y = 1 the sum is 10 and the sample is
      // white.
      p.red = p.green = p.blue = Level(double((x * 7 + y * 3) % 11) / 10.0);
      p.alpha = Level(1.0);
    }
  BlurHost host;
  const auto out = PlanesOf(Render(host, source, {kBlurGaussian, kLuminance, true, 5.0f, 0.0f}));
  // The integer builds keep I and Q as whole levels: the half-level offset of the 8-bit chroma
  // comes back as up to two levels of tint.
  const double tolerance = channelblurtest::kInteger ? 2.0 : 1e-5;
  for (size_t i = 0; i < out[0].v.size(); ++i) {
    ASSERT_NEAR(out[1].v[i], out[0].v[i], tolerance) << i;
    ASSERT_NEAR(out[2].v[i], out[0].v[i], tolerance) << i;
  }
  // Without this check an unblurred copy of the source would pass as grey too.
  EXPECT_NE(out[0].v, PlanesOf(source)[0].v);
}

// The separator item and damaged values above "Alpha" leave dest as it was.
TEST(BlurRenderer, UnchoosableChannelsLeaveDestUntouched) {
  const PixWorld source = RandomImage(kWidth, kHeight, 14);
  BlurHost host;
  // The cast gives the list a single element type, which the loop needs. The amount of 10 is well
  // above the copy shortcut, so the channel value decides the result.
  for (int channel : {int(kSeparator), 11, -1}) {
    // Zeros in the result mean untouched, because dest starts out at zero and the source is not
    // copied into it.
    const PixWorld dest = Render(host, source, {kBlurBox, channel, true, 10.0f, 0.0f});
    const auto out = PlanesOf(dest);
    for (int k = 0; k < 4; ++k)
      for (double v : out[size_t(k)].v) ASSERT_EQ(v, 0.0) << "channel " << channel;
  }
}

// A NaN amount counts as large: no copy shortcut, and the passes leave that direction alone
// while blurring the other.
TEST(BlurRenderer, ANaNHorizontalBlursVerticallyOnly) {
  // Columns of one colour each: a vertical blur cannot change them, a horizontal one would.
  PixWorld source(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Pix& p = source.Line(y).pixels[x];
      // Neighbouring columns alternate between black and white, so even a slight horizontal blur
      // would move the samples far beyond the tolerance, while a vertical one averages equal
      // values.
      p.red = p.green = p.blue = Level(x % 2 ? 1.0 : 0.0);
      p.alpha = Level(1.0);
    }
  BlurHost host;
  // Comparisons with NaN are false, so a test for a small amount does not catch it.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The picture rendered with this amount is dropped; the test asks no more than that the render
  // returns.
  const float inf = std::numeric_limits<float>::infinity();
  for (int type : {kBlurBox, kBlurFast, kBlurGaussian}) {
    const auto out = PlanesOf(Render(host, source, {type, kRGBA, false, nan, 10.0f}));
    const auto in = PlanesOf(source);
    for (int k = 0; k < 4; ++k)
      for (size_t i = 0; i < in[size_t(k)].v.size(); ++i)
        ASSERT_NEAR(out[size_t(k)].v[i], in[size_t(k)].v[i], channelblurtest::kInteger ? 1.0 : 1e-5)
            << "type " << type;
    // An infinite amount renders too (the passes limit the radius).
    Render(host, source, {type, kRGBA, false, inf, 10.0f});
  }
}

}  // namespace
