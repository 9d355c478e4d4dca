// "KRV Chroma Luma Blur": its radii, amounts, the channels it keeps, damaged channel values,
// and its table and registration through the test host.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ChannelBlurTestSupport.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/channelblur/ChannelBlurFilter.h"
#include "filters/blur/chromaluma/ChromaLumaBlurFilter.h"
#include "filters/blur/chromaluma/ChromaLumaBlurRenderer.h"
#include "params/ParamDescriptionSlots.h"
#include "pixelops/threshold/ColorConversion.h"
#include "shell/registry/AERegistry.h"

namespace {

using namespace ChromaLumaBlurFilterNS;
using channelblurtest::ExpectSamePixels;
using channelblurtest::Level;
using channelblurtest::PlanesOf;
using channelblurtest::RandomImage;

// Renders small synthetic pictures through ChromaLumaBlurRenderer and compares the result plane by
// plane with what each picture's symmetry predicts, so no blur model is needed here. Settings go
// into a key frame through Fill, and Render builds the params and the renderer from that key, then
// returns the destination or only reports the amounts worked out. The pixel tests share this 33 by
// 21 size. The last test leaves pixels aside and drives the parameter table, the registration and
// the stored ids through the hosted filter.
constexpr long kWidth = 33, kHeight = 21;

// Adds a settable field rendering answer to the shared host. The inherited fieldAspect stays 1
// throughout these tests, so a change in the vertical amount when fields is turned on comes from
// this flag alone.
class FieldHost : public channelblurtest::RenderHost {
 public:
  bool fields = false;
  bool GetFieldRendering() override { return fields; }
};

// Tests fill this by position, so the member order matters: {0, true, 10.0f, 50.0f} is channel 0,
// linked, horizontal 10, vertical 50, with blurAlpha left at true.
struct Settings {
  int channel = 0;
  bool link = false;
  float horizontal = 0.0f, vertical = 0.0f;
  bool blurAlpha = true;
};

// Must run before the renderer is constructed: the amounts are already in the params by the time
// the constructor returns, so later changes to the key would come too late for them.
void Fill(BaseKeyFrame& key, const Settings& s) {
  key.SetParamValue(kChannelID, ParameterValue::FromInt(s.channel));
  key.SetParamValue(kLinkVerticalID, ParameterValue::FromInt(s.link ? 1 : 0));
  key.SetParamValue(kHorizontalID, ParameterValue::FromFloat(s.horizontal));
  key.SetParamValue(kVerticalID, ParameterValue::FromFloat(s.vertical));
  key.SetParamValue(kBlurAlphaID, ParameterValue::FromInt(s.blurAlpha ? 1 : 0));
}

// With out set, this copies just the two amounts and returns before any rendering, so the returned
// picture holds no result and the caller should ignore it. Other members of out keep their values.
PixWorld Render(FieldHost& host, const PixWorld& source, const Settings& s, ChromaLumaBlurParams* out = nullptr) {
  KeyFrame key(&host);
  Fill(key, s);
  PixWorld dest(source.GetWidth(), source.GetHeight());
  ChromaLumaBlurParams params(&host, dest);
  ChromaLumaBlurRenderer renderer(&host, key, source, dest, params);
  if (out != nullptr) {
    out->mHorizontal = params.mHorizontal;
    out->mVertical = params.mVertical;
    return dest;
  }
  renderer.Render();
  return dest;
}

TEST(ChromaLumaBlurRenderer, RadiiAndAmounts) {
  EXPECT_NEAR(ChromaLumaRadius(10.0f), 14.292f, 1e-3f);
  // 0.43 and 2.3255813 multiply to about 1, so the product comes down to 20.31 * 0.7037037, or
  // about 14.292, the value checked above.
  EXPECT_FLOAT_EQ(ChromaLumaRadius(10.0f), 20.31f * 0.43f * 0.7037037f * 2.3255813f);
  FieldHost host;
  const PixWorld tiny(4, 4);
  ChromaLumaBlurParams got(&host, tiny);
  // Linked, so the vertical amount of 50 is ignored and the horizontal 10 takes its place.
  Render(host, tiny, {0, true, 10.0f, 50.0f}, &got);
  EXPECT_EQ(got.mVertical, 10.0f);
  // Field rendering halves the vertical amount, 50 to 25, and leaves the horizontal 10 as it is.
  // The link is off here, as otherwise vertical would start from 10.
  host.fields = true;
  Render(host, tiny, {0, false, 10.0f, 50.0f}, &got);
  EXPECT_EQ(got.mHorizontal, 10.0f);
  EXPECT_EQ(got.mVertical, 25.0f);
}

// The comparison is exact on random pixels because the YIQ conversion and its inverse do not
// restore each value. Converting at all for an amount of 0.0099 would show up as a difference.
TEST(ChromaLumaBlurRenderer, TinyAmountsCopyWithoutAYIQRoundTrip) {
  const PixWorld source = RandomImage(kWidth, kHeight, 21);
  FieldHost host;
  for (int channel = 0; channel < 4; ++channel)
    ExpectSamePixels(Render(host, source, {channel, false, 0.0099f, 0.0f}), source, std::to_string(channel));
}

TEST(ChromaLumaBlurRenderer, BlurAlphaOffKeepsTheSourceAlpha) {
  const PixWorld source = RandomImage(kWidth, kHeight, 22);
  FieldHost host;
  const auto out = PlanesOf(Render(host, source, {1, true, 6.0f, 0.0f, false}));
  EXPECT_EQ(out[3].v, PlanesOf(source)[3].v);
  // The same render with alpha blurring on must change the alpha plane; without this check the
  // equality above could hold merely because the blur never reaches alpha.
  const auto blurred = PlanesOf(Render(host, source, {1, true, 6.0f, 0.0f, true}));
  EXPECT_NE(blurred[3].v, PlanesOf(source)[3].v);
}

// Grey has no chroma, so blurring luminance may change the brightness of a pixel but must keep its
// red, green and blue equal. The planes are therefore compared with each other and not with the
// source.
TEST(ChromaLumaBlurRenderer, LuminanceOfAGreyImageStaysGrey) {
  PixWorld source(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Pix& p = source.Line(y).pixels[x];
      // Gives nine levels from 0 to 1 that jump between neighbours, so the blur has work to do: in
      // row 0, x = 1 gives 5 / 8 and x = 2 gives 10 % 9 = 1, so 1 / 8.
      p.red = p.green = p.blue = Level(double((x * 5 + y) % 9) / 8.0);
      p.alpha = Level(1.0);
    }
  FieldHost host;
  const auto out = PlanesOf(Render(host, source, {0, true, 4.0f, 0.0f}));
  // The integer builds keep I and Q as whole levels around a half-level offset.
  const double tolerance = channelblurtest::kInteger ? 2.0 : 1e-5;
  for (size_t i = 0; i < out[0].v.size(); ++i) {
    ASSERT_NEAR(out[1].v[i], out[0].v[i], tolerance) << i;
    ASSERT_NEAR(out[2].v[i], out[0].v[i], tolerance) << i;
  }
}

// A damaged channel value still blurs, then leaves dest holding the blurred YIQ form.
TEST(ChromaLumaBlurRenderer, ADamagedChannelLeavesTheBlurredYIQForm) {
  // One opaque red everywhere: blurring a constant picture leaves it constant, so the plain YIQ
  // conversion of the source serves as the expected result.
  PixWorld source(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Pix& p = source.Line(y).pixels[x];
      p.red = p.alpha = Level(1.0);
      p.green = p.blue = Level(0.0);
    }
  PixWorld yiq(kWidth, kHeight);
  ConvertRGBtoYIQObsolete(nullptr, source, yiq);
  FieldHost host;
  // The popup has four entries, 0 to 3, so 7 matches none of them.
  const auto out = PlanesOf(Render(host, source, {7, true, 10.0f, 0.0f}));
  const auto want = PlanesOf(yiq);
  const double tolerance = channelblurtest::kInteger ? 1.0 : 1e-6;
  for (int k = 0; k < 4; ++k)
    for (size_t i = 0; i < want[size_t(k)].v.size(); ++i)
      ASSERT_NEAR(out[size_t(k)].v[i], want[size_t(k)].v[i], tolerance) << k;
}

// A NaN amount counts as large; the passes leave its direction alone and blur the other:
// columns of one colour each come back as the YIQ round trip alone gives them (the earlier
// pair's inverse is not exact).
TEST(ChromaLumaBlurRenderer, ANaNHorizontalBlursVerticallyOnly) {
  PixWorld source(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Pix& p = source.Line(y).pixels[x];
      // Colours depend on x alone: columns 0, 1 and 3 have red 0.1, 0.9, 0.9 and green 0.7, 0.2,
      // 0.7. A vertical blur changes nothing, while any mixing along a row would go far past the
      // tolerance.
      p.red = Level(x % 2 ? 0.9 : 0.1);
      p.green = Level(x % 3 ? 0.2 : 0.7);
      p.blue = Level(0.5);
      p.alpha = Level(1.0);
    }
  PixWorld roundTrip(kWidth, kHeight);
  ConvertRGBtoYIQObsolete(nullptr, source, roundTrip);
  ConvertYIQtoRGBObsolete(nullptr, roundTrip, roundTrip);
  const auto in = PlanesOf(roundTrip);
  FieldHost host;
  for (int channel = 0; channel < 4; ++channel) {
    // The link must be off, or the vertical amount would take the NaN as well and no direction
    // would be left to blur.
    const auto out = PlanesOf(Render(host, source, {channel, false, std::numeric_limits<float>::quiet_NaN(), 10.0f}));
    for (int k = 0; k < 4; ++k)
      for (size_t i = 0; i < in[size_t(k)].v.size(); ++i)
        ASSERT_NEAR(out[size_t(k)].v[i], in[size_t(k)].v[i], channelblurtest::kInteger ? 1.0 : 1e-5)
            << "channel " << channel << " sample " << k;
    // An infinite amount renders too (the passes limit the radius).
    Render(host, source, {channel, false, std::numeric_limits<float>::infinity(), 10.0f});
  }
}

class ChromaLumaBlurParamsTest : public filtertest::FilterHostTest {};

TEST_F(ChromaLumaBlurParamsTest, TableRegistrationAndStorage) {
  const std::span<const AEParamInfo> table = sParamArray();
  // Fifteen rows come first and the remaining 68 carry the same ids, in the same order, as the
  // Channel Blur rows from 21 on. A row added before them shifts the indices used below.
  ASSERT_EQ(table.size(), 83u);
  const std::span<const AEParamInfo> channel = ChannelBlurFilterNS::sParamArray();
  for (size_t k = 0; k < 68; ++k) EXPECT_EQ(table[15 + k].mParamID, channel[21 + k].mParamID) << k;
  EXPECT_STREQ(table[9].mText, "Luminance|Chroma|In Phase Chrominance|Quadrature Chrominance");
  EXPECT_EQ(table[13].mParamID, kBlurAlphaID);
  EXPECT_STREQ(table[13].mName, "Blur Alpha");

  filtertest::HostedFilter hosted(kFilterID);
  // Setup has to succeed before the stored ids and declarations can be looked up, hence the
  // assertion that ends the test.
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // The stored id is not the table position: Blur Alpha sits in row 13 but is stored as 5. After
  // Effects matches parameters in saved projects by id, so changing these numbers would affect
  // existing projects.
  EXPECT_EQ(hosted.StoredID(kBlurAlphaID), 5u);
  EXPECT_EQ(hosted.StoredID(kChannelID), 1u);
  // After Effects counts popup entries from 1, so this default is the first one, Luminance, which
  // is 0 in the key frame values used above.
  EXPECT_EQ(hosted.Declared(kChannelID).u.pd.dephault, 1);
  // A fixed-point value with 16 fraction bits: 100 << 16 stands for 100.0.
  EXPECT_EQ(hosted.Declared(kHorizontalID).u.fd.slider_max, 100 << 16);
  hosted.Finish();

  SetCurrentParamDesciption(kFilterID, true, true);
  ChromaLumaBlurFilter filter;
  EXPECT_EQ(filter.GetMyOutFlags(), 0);
  EXPECT_FALSE(filter.HasAudioReactor());
  EXPECT_EQ(filter.GetFilterNameStringID(), 209);
  EXPECT_EQ(filter.MapControlIDForHostStorage(14), 116);
}

}  // namespace
