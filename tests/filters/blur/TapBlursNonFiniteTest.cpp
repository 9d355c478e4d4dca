// One NaN or infinite pixel in the source of the spiral and zoom blurs (the spin and spiral
// blurs and the two light filters run the spiral renderer): its taps count it as the
// running-sum blurs do (a lane that is not finite as 0, the whole pixel as transparent when its
// alpha is not finite), so the render equals, bit for bit, that of the picture with the pixel
// cleaned that way, and holds no pixel that is not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ChannelBlurReference.h"
#include "MultiPassReference.h"
#include "filters/blur/spiral/SpiralBlurRenderer.h"
#include "filters/blur/zoomblur/ZoomBlurRenderer.h"
#include "params/KeyFrame.h"

namespace {

using multipasstest::TapHost;

constexpr long kWidth = 80, kHeight = 60;
constexpr long kBadX = 30, kBadY = 25;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using Render = std::function<void(TapHost& host, const PixWorld& source, const PixWorld& dest)>;

struct TapCase {
  std::string what;
  Render render;
};

// The falloff, centre, interpolation and gain, which the two blurs keep under the same identifiers.
void SetShared(KeyFrame& key, int interpolation) {
  using namespace SpiralBlurNS;
  static_assert(kCenterXID == ZoomBlurFilterNS::kCenterXID && kGainID == ZoomBlurFilterNS::kGainID);
  key.SetParamValue(kFalloffID, ParameterValue::FromFloat(50.0f));
  key.SetParamValue(kCenterXID, ParameterValue::FromFloat(0.45f));
  key.SetParamValue(kCenterYID, ParameterValue::FromFloat(0.55f));
  key.SetParamValue(kInterpolationID, ParameterValue::FromInt(interpolation));
  key.SetParamValue(kGainID, ParameterValue::FromFloat(1.0f));
}

void RenderSpiral(TapHost& host, const PixWorld& source, const PixWorld& dest, int mode, int kind, float spin,
                  float zoom, int interpolation) {
  using namespace SpiralBlurNS;
  PixWorld scratch(source.GetWidth(), source.GetHeight());
  scratch.Duplicate(source);
  KeyFrame key(&host);
  key.SetParamValue(kKindID, ParameterValue::FromInt(kind));
  key.SetParamValue(kSpinAmountID, ParameterValue::FromFloat(spin));
  key.SetParamValue(kZoomID, ParameterValue::FromFloat(zoom));
  SetShared(key, interpolation);
  SpiralBlurParams params(&host, dest);
  SpiralBlurRenderer(&host, key, params).Render(scratch, dest, mode, 1.0f);
}

void RenderZoom(TapHost& host, const PixWorld& source, const PixWorld& dest, bool premultiplied, int interpolation) {
  using namespace ZoomBlurFilterNS;
  PixWorld scratch(source.GetWidth(), source.GetHeight());
  scratch.Duplicate(source);
  KeyFrame key(&host);
  key.SetParamValue(kKindID, ParameterValue::FromInt(kKindBlur));
  key.SetParamValue(kZoomID, ParameterValue::FromFloat(60.0f));
  SetShared(key, interpolation);
  ZoomBlurParams params(&host, dest);
  ZoomBlurRenderer(&host, key, params).Render(scratch, dest, premultiplied, false, 1.0f);
}

std::vector<TapCase> Cases() {
  using namespace SpiralBlurNS;
  std::vector<TapCase> cases;
  struct Spiral {
    const char* what;
    int mode, kind;
    float spin, zoom;
  };
  const Spiral spirals[] = {
      {"spin 45", kModeSpin, kKindBlur, 45.0f, 0.0f},
      {"spin 360 smear", kModeSpin, kKindSmear, 360.0f, 0.0f},
      {"spiral", kModeSpiral, kKindBlur, 90.0f, 50.0f},
      {"whirl 360", kModeWhirl, kKindSmear, 360.0f, 0.0f},
      {"tornado", kModeTornado, kKindSmear, 120.0f, 80.0f},
  };
  for (const Spiral& s : spirals)
    for (int interpolation : {0, 1})
      cases.push_back({std::string("spiral renderer, ") + s.what + (interpolation == 1 ? ", bilinear" : ", nearest"),
                       [s, interpolation](TapHost& host, const PixWorld& source, const PixWorld& dest) {
                         RenderSpiral(host, source, dest, s.mode, s.kind, s.spin, s.zoom, interpolation);
                       }});
  for (bool premultiplied : {true, false})
    for (int interpolation : {0, 1})
      cases.push_back({std::string("zoom renderer, ") + (premultiplied ? "premultiplied" : "straight") +
                           (interpolation == 1 ? ", bilinear" : ", nearest"),
                       [premultiplied, interpolation](TapHost& host, const PixWorld& source, const PixWorld& dest) {
                         RenderZoom(host, source, dest, premultiplied, interpolation);
                       }});
  return cases;
}

struct Spoil {
  const char* what;
  int channel;  // 0 alpha, 1 red, 2 green, 3 blue
  float value;
};
const Spoil kSpoils[] = {{"NaN red", 1, kNaN}, {"+inf green", 2, kInf}, {"-inf blue", 3, -kInf},
                         {"NaN alpha", 0, kNaN}, {"+inf alpha", 0, kInf}};

auto& ChannelAt(PixWorld& image, long x, long y, int channel) {
  return (&image.Line(int(y)).pixels[x].alpha)[channel];
}

bool Finite(const Pix& p) {
  return std::isfinite(p.alpha) && std::isfinite(p.red) && std::isfinite(p.green) && std::isfinite(p.blue);
}

}  // namespace

TEST(TapBlursNonFinite, ABadPixelCountsAsItsCleanedForm) {
  if constexpr (BuildTraits::kIsInteger) GTEST_SKIP() << "integer channels are always finite";
  const PixWorld clean = channelblurtest::RandomImage(kWidth, kHeight, 173);
  for (const Spoil& spoil : kSpoils) {
    PixWorld spoilt(kWidth, kHeight), cleaned(kWidth, kHeight);
    spoilt.Duplicate(clean);
    cleaned.Duplicate(clean);
    ChannelAt(spoilt, kBadX, kBadY, spoil.channel) = decltype(clean.Line(0).pixels[0].alpha)(spoil.value);
    // A colour lane enters as 0; an alpha that is not finite makes the whole pixel transparent.
    for (int c = 0; c < 4; ++c)
      if (spoil.channel == 0 || c == spoil.channel) ChannelAt(cleaned, kBadX, kBadY, c) = 0;
    for (const TapCase& c : Cases())
      for (int quality : {2, 0}) {
        TapHost host;
        host.quality = quality;
        PixWorld fromSpoilt(kWidth, kHeight), fromCleaned(kWidth, kHeight);
        c.render(host, spoilt, fromSpoilt);
        c.render(host, cleaned, fromCleaned);
        long bad = 0, differing = 0;
        for (long y = 0; y < kHeight; ++y)
          for (long x = 0; x < kWidth; ++x) {
            const Pix& got = fromSpoilt.Line(int(y)).pixels[x];
            if (!Finite(got)) ++bad;
            if (std::memcmp(&got, &fromCleaned.Line(int(y)).pixels[x], sizeof(Pix)) != 0) ++differing;
          }
        const std::string what = c.what + ", " + spoil.what + (quality == 0 ? ", draft" : "");
        EXPECT_EQ(bad, 0) << what;
        EXPECT_EQ(differing, 0) << what;
      }
  }
}
