// The float emboss against OpenCV where the two compute the same thing: with whole one-pixel
// offsets (a whole "Relief" along a quarter turn at full resolution) each embossed colour is
// cv::filter2D of the source with +contrast at the tap behind and -contrast at the tap ahead,
// the background as delta and BORDER_REFLECT_101 at the borders, limited to 0..1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>

#include "filters/blur/MultiPassReference.h"
#include "filters/stylize/emboss/EmbossParams.h"
#include "filters/stylize/emboss/EmbossRenderer.h"
#include "params/KeyFrame.h"

namespace {

using multipasstest::Px;
using multipasstest::TapHost;

constexpr int kW = 61, kH = 43;

PixWorld Picture() {
  return multipasstest::MakeWorld(kW, kH, [](long x, long y) {
    Px p = multipasstest::Smooth(x, y, kW, kH);
    if ((x / 7 + y / 5) % 2 == 0) p[1] = 1.0 - p[1];
    return p;
  });
}

PixWorld Emboss(TapHost& host, const PixWorld& source, double direction, double contrast) {
  using namespace EmbossFilterNS;
  KeyFrame key(&host);
  auto f = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
  f(kDirectionID, direction);
  f(kReliefID, 1);
  f(kContrastID, contrast);
  f(kBlendWithOriginalID, 0);
  f(kPCReliefAmountID, 75);
  key.SetParamValue(kChannelsID, ParameterValue::FromInt(kChannelsRGB));
  key.SetParamValue(kBackgroundID, ParameterValue::FromInt(kBackgroundColor));
  key.SetParamValue(kRoughLookID, ParameterValue::FromInt(0));
  key.SetParamValue(kBackgroundColorID, ParameterValue::FromColour(255, 127, 127, 127));
  PixWorld dest(kW, kH);
  EmbossRenderer renderer(&host, key, source, dest, nullptr, nullptr);
  renderer.Render();
  return dest;
}

TEST(EmbossFilter2D, QuarterTurnsAreTheThreeTapKernel) {
  const PixWorld source = Picture();
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  struct Case {
    double direction;
    int behindX, behindY;  // the kernel's +contrast tap about its centre; -contrast opposite
    bool highQuality;
  };
  const Case cases[] = {{0, 0, -1, false}, {90, -1, 0, false}, {180, 0, 1, false}, {270, 1, 0, false},
                        {90, -1, 0, true}, {0, 0, -1, true},   {180, 0, 1, true},  {270, 1, 0, true}};
  const float delta = 127 * 0.003921569f;
  for (double contrast : {100.0, 250.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.direction) + (c.highQuality ? " best " : " draft ") + std::to_string(contrast));
      const float k = float(contrast / 100.0);
      cv::Mat kernel = cv::Mat::zeros(3, 3, CV_32F);
      kernel.at<float>(1 + c.behindY, 1 + c.behindX) = k;
      kernel.at<float>(1 - c.behindY, 1 - c.behindX) = -k;
      cv::Mat want;
      cv::filter2D(in, want, -1, kernel, cv::Point(-1, -1), delta, cv::BORDER_REFLECT_101);
      TapHost host;
      host.quality = c.highQuality ? 2 : 0;
      const PixWorld got = Emboss(host, source, c.direction, contrast);
      // Where the taps are whole and the gain 1 the two differ only in the order of the sums
      // (OpenCV adds delta first): one float step at most. The float cosine or sine of the
      // other quarter turns is not exactly 0 at high quality.
      const bool exact = contrast == 100 && (!c.highQuality || c.direction == 90);
      double worst = 0;
      for (int y = 0; y < kH; ++y) {
        const Pix* row = got.Line(y).pixels;
        const cv::Vec4f* ref = want.ptr<cv::Vec4f>(y);
        for (int x = 0; x < kW; ++x) {
          const float channels[3] = {row[x].red, row[x].green, row[x].blue};
          for (int ch = 0; ch < 3; ++ch)
            worst = std::max(worst, std::fabs(double(channels[ch]) - std::clamp(double(ref[x][ch + 1]), 0.0, 1.0)));
        }
      }
      EXPECT_LE(worst, exact ? 0x1p-23 : 1e-6);
    }
  }
}

}  // namespace
