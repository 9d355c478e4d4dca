// A NaN pixel and an infinite one in the source of "KRV Blur" (each kind, colour and YIQ
// modes), "KRV Chroma Luma Blur" and "KRV Unsharp Mask", fused over tiles on the job queue
// and as separate steps on the calling thread: every pixel beyond the blur's reach is finite
// and that of the render of the picture without them. (A host hands on such pixels from
// other effects; their running sums must not carry them over the frame.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ChannelBlurTestSupport.h"
#include "compat/Multiprocessing.h"
#include "filters/blur/blur/BlurRenderer.h"
#include "filters/blur/chromaluma/ChromaLumaBlurRenderer.h"
#include "filters/blur/unsharpmask/KRVUnsharpMaskRenderer.h"
#include "image/queue/GlobalBankQueue.h"

namespace {

using channelblurtest::RandomImage;
using channelblurtest::RenderHost;

// SetUp and TearDown change process-wide settings, so they must stay paired: what a test leaves
// set would carry into later tests of the same program. TearDown also runs after a skip in SetUp,
// so it must not rely on the two settings having been made.
class NonFiniteSource : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp here, so in integer builds neither setting below is made and
    // the test body does not run.
    if constexpr (BuildTraits::kIsInteger) GTEST_SKIP() << "integer channels are always finite";
    SetBankQueueProvider(&GetGlobalBankQueue);
    MPSetProcessorsForTesting(16);
  }
  void TearDown() override {
    MPSetProcessorsForTesting(0);
    SetBankQueueProvider(nullptr);
  }
};

// Both bad pixels of a pair and the squares of kReach around them must fit in this picture with
// plenty left over to compare.
constexpr int kWidth = 96, kHeight = 64;
constexpr float kAmount = 2.0f;
// Further than any of the blurs below reaches at kAmount (the widest, "KRV Chroma Luma
// Blur"'s two triangles of radius 1.65, reach 2 + 2 pixels).
constexpr long kReach = 6;

using Render = std::function<void(RenderHost& host, const PixWorld& source, const PixWorld& dest)>;

// One filter with one setting. The closure captures its settings by value, so it stays valid after
// the loops in Cases() have ended.
struct FilterCase {
  std::string what;
  Render render;
};

// Builds thirteen cases: three kinds by three channels of the first filter, then two channels for
// each of the other two. Each closure sets its parameters in a KeyFrame before handing it to the
// renderer.
std::vector<FilterCase> Cases() {
  std::vector<FilterCase> cases;
  const char* kinds[] = {"Box", "Fast", "Gaussian"};
  // The constant itself indexes kinds, so the names must stand in the order of the constants'
  // values, and a new kind needs a new name there.
  for (int kind : {blurfamily::kBlurBox, blurfamily::kBlurFast, blurfamily::kBlurGaussian})
    for (int channel : {KRVBlurFilterNS::kRGBA, KRVBlurFilterNS::kRed, KRVBlurFilterNS::kLuminance})
      cases.push_back({std::string("KRV Blur ") + kinds[kind] + " channel " + std::to_string(channel),
                       [kind, channel](RenderHost& host, const PixWorld& source, const PixWorld& dest) {
                         using namespace KRVBlurFilterNS;
                         KeyFrame key(&host);
                         key.SetParamValue(kBlurTypeID, ParameterValue::FromInt(kind));
                         key.SetParamValue(kChannelID, ParameterValue::FromInt(channel));
                         key.SetParamValue(kLinkVerticalID, ParameterValue::FromInt(1));
                         key.SetParamValue(kHorizontalID, ParameterValue::FromFloat(kAmount));
                         BlurParams params(&host, dest);
                         BlurRenderer(&host, key, source, dest, params, false).Render();
                       }});
  for (int channel : {0, 1})  // "Luminance", "Chroma"
    cases.push_back({"KRV Chroma Luma Blur channel " + std::to_string(channel),
                     [channel](RenderHost& host, const PixWorld& source, const PixWorld& dest) {
                       using namespace ChromaLumaBlurFilterNS;
                       KeyFrame key(&host);
                       key.SetParamValue(kChannelID, ParameterValue::FromInt(channel));
                       key.SetParamValue(kLinkVerticalID, ParameterValue::FromInt(1));
                       key.SetParamValue(kHorizontalID, ParameterValue::FromFloat(kAmount));
                       key.SetParamValue(kBlurAlphaID, ParameterValue::FromInt(1));
                       ChromaLumaBlurParams params(&host, dest);
                       ChromaLumaBlurRenderer(&host, key, source, dest, params).Render();
                     }});
  for (int channel : {KRVUnsharpMaskFilterNS::kRGB, KRVUnsharpMaskFilterNS::kRGBA})
    cases.push_back({"KRV Unsharp Mask channel " + std::to_string(channel),
                     [channel](RenderHost& host, const PixWorld& source, const PixWorld& dest) {
                       using namespace KRVUnsharpMaskFilterNS;
                       KeyFrame key(&host);
                       key.SetParamValue(kChannelID, ParameterValue::FromInt(channel));
                       key.SetParamValue(kAmountID, ParameterValue::FromFloat(200.0f));
                       key.SetParamValue(kThresholdID, ParameterValue::FromFloat(0.0f));
                       key.SetParamValue(kLinkVerticalID, ParameterValue::FromInt(1));
                       // The same amount as in the other cases, because kReach holds for kAmount
                       // only; a larger radius here would need a larger kReach.
                       key.SetParamValue(kHorizontalRadiusID, ParameterValue::FromFloat(kAmount));
                       KRVUnsharpMaskParams params(&host, dest);
                       KRVUnsharpMaskRenderer(&host, key, source, dest, params).Render();
                     }});
  return cases;
}

// One channel of one pixel to overwrite; the other three channels keep their picture values.
struct BadPixel {
  long x, y;
  int channel;  // 0 alpha, 1 red, 2 green, 3 blue
  float value;
};
struct BadPair {
  const char* what;
  BadPixel nan, inf;
};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
const BadPair kPairs[] = {
    {"NaN red, +inf green", {10, 20, 1, kNaN}, {70, 45, 2, kInf}},
    {"NaN alpha, +inf alpha", {60, 8, 0, kNaN}, {20, 50, 0, kInf}},
};

bool Finite(const Pix& p) {
  return std::isfinite(p.alpha) && std::isfinite(p.red) && std::isfinite(p.green) && std::isfinite(p.blue);
}
// The largest difference over the four channels, read as an array from alpha on, so Pix must keep
// them adjacent in the order alpha, red, green, blue. A NaN difference is dropped, since std::max
// keeps d when the comparison fails: call Finite first.
double Distance(const Pix& a, const Pix& b) {
  double d = 0.0;
  for (int c = 0; c < 4; ++c) d = std::max(d, std::fabs(double((&a.alpha)[c]) - double((&b.alpha)[c])));
  return d;
}

}  // namespace

// Renders the spoilt and the clean picture with the same settings and compares them outside the
// squares: two pairs, thirteen cases and two modes make 52 comparisons.
TEST_F(NonFiniteSource, PixelsBeyondTheReachAreThoseOfTheCleanPicture) {
  const PixWorld clean = RandomImage(kWidth, kHeight, 91);
  for (const BadPair& pair : kPairs) {
    PixWorld spoilt(kWidth, kHeight);
    // A fresh copy for each pair keeps the first pair's bad pixels out of the second's run and
    // leaves clean untouched as the reference.
    spoilt.Duplicate(clean);
    for (const BadPixel& b : {pair.nan, pair.inf}) (&spoilt.Line(int(b.y)).pixels[b.x].alpha)[b.channel] = b.value;
    for (const FilterCase& c : Cases())
      for (bool queue : {true, false}) {
        RenderHost host;
        // Set before both renders, so the reference takes the same path as the spoilt picture.
        host.withQueue = queue;
        PixWorld fromSpoilt(kWidth, kHeight), fromClean(kWidth, kHeight);
        c.render(host, spoilt, fromSpoilt);
        c.render(host, clean, fromClean);
        const std::string what = c.what + ", " + pair.what + (queue ? ", fused on the queue" : ", separate steps");
        long spoiltPixels = 0;
        for (long y = 0; y < kHeight; ++y)
          for (long x = 0; x < kWidth; ++x) {
            // A square test, both distances within kReach: beside (10, 20), pixel (16, 26) is left
            // out while (17, 20) is compared.
            bool near = false;
            for (const BadPixel& b : {pair.nan, pair.inf})
              near = near || (std::labs(x - b.x) <= kReach && std::labs(y - b.y) <= kReach);
            const Pix& got = fromSpoilt.Line(int(y)).pixels[x];
            // Counted rather than asserted per pixel, so a spread over the frame gives one failure
            // with its pixel count.
            if (!near && !(Finite(got) && Distance(got, fromClean.Line(int(y)).pixels[x]) <= 1e-5)) ++spoiltPixels;
          }
        EXPECT_EQ(spoiltPixels, 0) << what;
      }
  }
}
