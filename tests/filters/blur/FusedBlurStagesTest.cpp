// "KRV Blur" and "KRV Chroma Luma Blur" with their conversions, channel restores and final mix
// made by the fused blur as it reads and writes: the pixels of the separate steps (each pass on
// its own on the calling thread, each conversion and restore a whole-image step, the road's mix
// after), bit for bit in every depth; sixteen workers give the pixels of one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ChannelBlurTestSupport.h"
#include "compat/Multiprocessing.h"
#include "filters/blur/blur/BlurRenderer.h"
#include "filters/blur/chromaluma/ChromaLumaBlurRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "pixelops/maputil/PixMapMix.h"

namespace {

using channelblurtest::RandomImage;

// Two horizontal segments with a short last tile, and two bands of rows.
constexpr long kWidth = 530, kHeight = 560;

class JobHost : public channelblurtest::RenderHost {};

// The fused route needs the job queue; without one every step runs on its own.
class FusedBlurStages : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBankQueueProvider(&GetGlobalBankQueue);
    MPSetProcessorsForTesting(16);
  }
  void TearDown() override {
    MPSetProcessorsForTesting(0);
    SetBankQueueProvider(nullptr);
  }
};

PixWorld Opaque(PixWorld image) {
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) image.Line(y).pixels[x].alpha = channelblurtest::Level(1.0);
  return image;
}

void ExpectSameBits(const PixWorld& got, const PixWorld& want, const std::string& what) {
  ASSERT_EQ(got.GetWidth(), want.GetWidth());
  for (int y = 0; y < got.GetHeight(); ++y) {
    const Pix* a = got.Line(y).pixels;
    const Pix* b = want.Line(y).pixels;
    for (int x = 0; x < got.GetWidth(); ++x)
      ASSERT_EQ(std::memcmp(&a[x], &b[x], sizeof(Pix)), 0) << what << " at " << x << "," << y;
  }
}

struct Route {
  bool queue = true;  // false: the separate steps
  int stopFrom = -1;  // the first of the renderer's polls answered with stop
};

// The render, then the road's mix where the renderer did not make it; `mixed` tells which.
template <typename Make>
PixWorld RenderAndMix(const PixWorld& source, const Route& route, float mixAmount, bool& mixed, Make&& render) {
  JobHost host;
  host.withQueue = route.queue;
  host.stopFrom = route.stopFrom;
  PixWorld dest(source.GetWidth(), source.GetHeight());
  FusedMix mix;
  mix.offered = mixAmount > 0.0f;
  mix.amount = mixAmount;
  mixed = render(host, dest, mix);
  if (!mixed && mix.offered && route.stopFrom < 0) MixPixMapsAlphaAware(source, dest, mixAmount);
  return dest;
}

struct BlurCase {
  int type, channel;
  float horizontal, vertical;
};

PixWorld RenderBlur(const PixWorld& source, const BlurCase& c, const Route& route, float mixAmount, bool& mixed) {
  return RenderAndMix(source, route, mixAmount, mixed, [&](JobHost& host, PixWorld& dest, const FusedMix& mix) {
    using namespace KRVBlurFilterNS;
    KeyFrame key(&host);
    key.SetParamValue(kBlurTypeID, ParameterValue::FromInt(c.type));
    key.SetParamValue(kChannelID, ParameterValue::FromInt(c.channel));
    key.SetParamValue(kLinkVerticalID, ParameterValue::FromInt(0));
    key.SetParamValue(kHorizontalID, ParameterValue::FromFloat(c.horizontal));
    key.SetParamValue(kVerticalID, ParameterValue::FromFloat(c.vertical));
    BlurParams params(&host, dest);
    BlurRenderer renderer(&host, key, source, dest, params, false);
    return renderer.Render(mix);
  });
}

struct ChromaLumaCase {
  int channel;
  bool blurAlpha;
  float horizontal, vertical;
};

PixWorld RenderChromaLuma(const PixWorld& source, const ChromaLumaCase& c, const Route& route, float mixAmount,
                          bool& mixed) {
  return RenderAndMix(source, route, mixAmount, mixed, [&](JobHost& host, PixWorld& dest, const FusedMix& mix) {
    using namespace ChromaLumaBlurFilterNS;
    KeyFrame key(&host);
    key.SetParamValue(kChannelID, ParameterValue::FromInt(c.channel));
    key.SetParamValue(kLinkVerticalID, ParameterValue::FromInt(0));
    key.SetParamValue(kHorizontalID, ParameterValue::FromFloat(c.horizontal));
    key.SetParamValue(kVerticalID, ParameterValue::FromFloat(c.vertical));
    key.SetParamValue(kBlurAlphaID, ParameterValue::FromInt(c.blurAlpha ? 1 : 0));
    ChromaLumaBlurParams params(&host, dest);
    ChromaLumaBlurRenderer renderer(&host, key, source, dest, params);
    return renderer.Render(mix);
  });
}

bool Fusable(int channel, int lastChannel) { return channel >= 0 && channel <= lastChannel && channel != 4; }

// Every channel mode (the separator and a damaged value included) of every kind, with and
// without the mix: the luma and chroma modes convert as they read and write, the colour modes
// put back the channels they do not blur, single-channel modes sum two lanes in float.
TEST_F(FusedBlurStages, BlurMatchesTheSeparateStepsInEveryChannelMode) {
  using namespace KRVBlurFilterNS;
  const PixWorld images[] = {RandomImage(kWidth, kHeight, 31), Opaque(RandomImage(kWidth, kHeight, 32))};
  const float amounts[][2] = {{6.5f, 3.0f}, {0.4f, 11.0f}};  // the second a sub-unit box and triangle
  for (const PixWorld& source : images)
    for (int type : {kBlurBox, kBlurFast, kBlurGaussian})
      for (int channel = kLuminance; channel <= kAlpha + 1; ++channel)
        for (const auto& amount : amounts)
          for (float mixAmount : {0.0f, 64.0f}) {
            const BlurCase c{type, channel, amount[0], amount[1]};
            const std::string what = "type " + std::to_string(type) + " channel " + std::to_string(channel) +
                                     " amounts " + std::to_string(amount[0]) + " mix " + std::to_string(mixAmount);
            bool fusedMixed = false, separateMixed = false;
            const PixWorld fused = RenderBlur(source, c, Route{true}, mixAmount, fusedMixed);
            const PixWorld separate = RenderBlur(source, c, Route{false}, mixAmount, separateMixed);
            EXPECT_FALSE(separateMixed) << what;
            // The sub-unit amounts may leave a direction unblurred, which the fused route does not take.
            if (amount[0] > 1.0f) {
              EXPECT_EQ(fusedMixed, mixAmount > 0.0f && Fusable(channel, kAlpha)) << what;
            }
            ExpectSameBits(fused, separate, what);
          }
}

TEST_F(FusedBlurStages, ChromaLumaMatchesTheSeparateStepsInEveryChannel) {
  const PixWorld images[] = {RandomImage(kWidth, kHeight, 33), Opaque(RandomImage(kWidth, kHeight, 34))};
  for (const PixWorld& source : images)
    for (int channel : {0, 1, 2, 3, 7})
      for (bool blurAlpha : {true, false})
        for (float mixAmount : {0.0f, 64.0f, 250.0f}) {
          const ChromaLumaCase c{channel, blurAlpha, 4.5f, 2.0f};
          const std::string what = "channel " + std::to_string(channel) + (blurAlpha ? " alpha" : "") + " mix " +
                                   std::to_string(mixAmount);
          bool fusedMixed = false, separateMixed = false;
          const PixWorld fused = RenderChromaLuma(source, c, Route{true}, mixAmount, fusedMixed);
          const PixWorld separate = RenderChromaLuma(source, c, Route{false}, mixAmount, separateMixed);
          EXPECT_FALSE(separateMixed) << what;
          EXPECT_EQ(fusedMixed, mixAmount > 0.0f && Fusable(channel, 3)) << what;
          ExpectSameBits(fused, separate, what);
        }
}

// A stop between the two stages leaves what the separate steps leave: the first stage,
// finished by the restores and conversions, unmixed. The separate steps of the YIQ modes poll
// once more before the stages, at the end of their whole-image conversion.
TEST_F(FusedBlurStages, AStopBetweenTheStagesLeavesWhatTheSeparateStepsLeave) {
  using namespace KRVBlurFilterNS;
  const PixWorld source = RandomImage(kWidth, kHeight, 35);
  for (int channel : {kLuminance, kChroma, kQuadrature, kRGBA, kRGB, kRed, kAlpha}) {
    const BlurCase c{kBlurGaussian, channel, 5.0f, 2.5f};
    const int separateStop = channel <= kQuadrature ? 1 : 0;
    bool mixed = true;
    const PixWorld fused = RenderBlur(source, c, Route{true, 0}, 64.0f, mixed);
    EXPECT_FALSE(mixed);
    ExpectSameBits(fused, RenderBlur(source, c, Route{false, separateStop}, 64.0f, mixed),
                   "blur " + std::to_string(channel));
  }
  for (int channel : {0, 1, 3}) {
    const ChromaLumaCase c{channel, false, 5.0f, 2.5f};
    bool mixed = true;
    const PixWorld fused = RenderChromaLuma(source, c, Route{true, 0}, 64.0f, mixed);
    EXPECT_FALSE(mixed);
    ExpectSameBits(fused, RenderChromaLuma(source, c, Route{false, 1}, 64.0f, mixed),
                   "chroma luma " + std::to_string(channel));
  }
}

TEST_F(FusedBlurStages, SixteenWorkersMatchOne) {
  using namespace KRVBlurFilterNS;
  const PixWorld source = RandomImage(kWidth, kHeight, 36);
  auto both = [&](auto&& render, const std::string& what) {
    bool mixed = false;
    MPSetProcessorsForTesting(1);
    const PixWorld one = render(mixed);
    MPSetProcessorsForTesting(16);
    ExpectSameBits(render(mixed), one, what);
  };
  for (int channel : {kLuminance, kRGBA, kGreen})
    for (int type : {kBlurBox, kBlurGaussian})
      both([&](bool& mixed) { return RenderBlur(source, {type, channel, 9.0f, 30.0f}, Route{}, 64.0f, mixed); },
           "blur type " + std::to_string(type) + " channel " + std::to_string(channel));
  for (int channel : {0, 1})
    both([&](bool& mixed) { return RenderChromaLuma(source, {channel, true, 15.0f, 15.0f}, Route{}, 64.0f, mixed); },
         "chroma luma channel " + std::to_string(channel));
}

}  // namespace
