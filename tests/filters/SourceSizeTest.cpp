// A host may hand a filter a source of another size than its output. Every filter of the
// blur and colour families then renders as if from the source laid at the output's top-left
// corner, transparent where it has no pixels and cut off where it reaches beyond: the frame
// equals the one rendered from that fitted layer at the output's size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/blur/BlurFilter.h"
#include "filters/blur/blur/BlurParams.h"
#include "filters/blur/channelblur/ChannelBlurFilter.h"
#include "filters/blur/chromaluma/ChromaLumaBlurFilter.h"
#include "filters/blur/chromaluma/ChromaLumaBlurParams.h"
#include "filters/blur/common/BlurFamily.h"
#include "filters/blur/directional/DirectionalBlurFilter.h"
#include "filters/blur/directional/DirectionalBlurParams.h"
#include "filters/blur/sharpensoften/SharpenSoftenFilter.h"
#include "filters/blur/spinblur/SpinBlurFilter.h"
#include "filters/blur/spiralblur/SpiralBlurFilter.h"
#include "filters/blur/unsharpmask/KRVUnsharpMaskFilter.h"
#include "filters/blur/vectorblur/VectorBlurFilter.h"
#include "filters/blur/zoomblur/ZoomBlurFilter.h"
#include "filters/blur/zoomblur/ZoomBlurParams.h"
#include "filters/color/brightnesscontrast/BrightnessContrastFilter.h"
#include "filters/color/brightnesscontrast/BrightnessContrastRenderer.h"
#include "filters/color/colorbalancehls/ColorBalanceHLSFilter.h"
#include "filters/color/colorbalancehls/ColorBalanceHLSRenderer.h"
#include "filters/color/colorbalancergb/ColorBalanceRGBFilter.h"
#include "filters/color/colorbalancergb/ColorBalanceRGBRenderer.h"
#include "filters/color/coloroffset/ColorOffsetFilter.h"
#include "filters/color/coloroffset/ColorOffsetRenderer.h"
#include "filters/color/gammapedestalgain/GammaPedestalGainFilter.h"
#include "filters/color/gammapedestalgain/GammaPedestalGainRenderer.h"
#include "filters/color/invert/KRVInvertFilter.h"
#include "filters/color/invert/KRVInvertFilterObs.h"
#include "filters/color/replacecolor/ReplaceColorFilter.h"
#include "filters/color/threshold/ThresholdFilter.h"
#include "filters/color/threshold/ThresholdFilterObs.h"
#include "filters/color/thresholdrgb/ThresholdRGBFilter.h"
#include "filters/color/thresholdrgb/ThresholdRGBFilterObs.h"
#include "filters/color/tint/TintFilter.h"
#include "filters/color/tint/TintRenderer.h"
#include "filters/color/toner/TonerFilter.h"
#include "image/BuildPixel.h"
#include "testhost/LayerSource.h"
#include "testhost/OwnedWorld.h"

namespace {

// The test's sources are one pixel off this size either way: 28x16 and 30x18.
constexpr int32_t kOutWidth = 29;
constexpr int32_t kOutHeight = 17;

// Straight colour that changes from pixel to pixel, with alpha from clear to opaque.
PF_PixelFloat Picture(int32_t x, int32_t y) {
  // Each divisor is one less than its modulus, so a channel can reach both 0 and 1. The first
  // value is alpha: at (1, 2) it is (7 + 6) % 11 = 2, giving 0.2, beside red 5/12, green 5/16 and
  // blue 5/6.
  return PF_PixelFloat{float((x * 7 + y * 3) % 11) / 10.0f, float((x * 5) % 13) / 12.0f,
                       float((y * 11) % 17) / 16.0f, float((x + 2 * y) % 7) / 6.0f};
}

// The picture at width x height, seen through a window of the output's size: what the
// filter is to render from.
testhost::LayerSource PictureLayer(int32_t width, int32_t height, int32_t windowWidth, int32_t windowHeight) {
  // The window is the layer's stated size; the picture's own size lives only in the pixel
  // function. A 28x16 picture in a 29x17 window gets a clear last column and row, and a 30x18
  // picture in that window loses its last ones.
  testhost::LayerSource layer;
  layer.mWidth = windowWidth;
  layer.mHeight = windowHeight;
  // Captured by value, because the layer keeps this function after the call returns.
  layer.mPixel = [width, height](int32_t, int32_t x, int32_t y) {
    return x < width && y < height ? Picture(x, y) : PF_PixelFloat{0.0f, 0.0f, 0.0f, 0.0f};
  };
  return layer;
}

using Setting = std::function<void(filtertest::HostedFilter&)>;

struct Member {
  const char* name;
  int32_t id;
  // Naming the table links the filter's registrar into this program.
  std::span<const AEParamInfo> (*table)();
  // Parameters that make the filter change the picture. Centres go to the top-left corner:
  // a point is kept relative to the layer's size, which differs between the two renders.
  Setting set;
};

// Nothing is set yet: the returned function does it once RenderInto has an effect that is set up.
Setting Slider(uint32_t id, double value) {
  return [id, value](filtertest::HostedFilter& h) { h.SetSlider(id, value); };
}

// A centre halfway across would lie at 14 on a source 28 wide but at 14.5 on one 29 wide, while 0
// is the same corner on both. The point is set before the wrapped setting runs.
Setting CentredAtTopLeft(Setting then) {
  return [then](filtertest::HostedFilter& h) {
    h.effect.Params().SetPoint(h.IndexOf(blurfamily::kCenterID), 0.0, 0.0);
    then(h);
  };
}

// RenderInto calls the setting unconditionally, so this is a function that does nothing and not an
// empty std::function, which would throw when called.
const Setting kDefaults = [](filtertest::HostedFilter&) {};

// A new row also needs the count in the test raised. Its setting should visibly change the
// picture, since a filter that does nothing exercises little of its renderer, and a filter with a
// centre needs CentredAtTopLeft.
std::vector<Member> Members() {
  return {
      {"Blur", KRVBlurFilterNS::kFilterID, &KRVBlurFilterNS::sParamArray, Slider(KRVBlurFilterNS::kHorizontalID, 3.0)},
      {"Channel Blur", ChannelBlurFilterNS::kFilterID, &ChannelBlurFilterNS::sParamArray,
       Slider(ChannelBlurFilterNS::kRedHorizontalID, 3.0)},
      {"Chroma Luma Blur", ChromaLumaBlurFilterNS::kFilterID, &ChromaLumaBlurFilterNS::sParamArray,
       Slider(ChromaLumaBlurFilterNS::kHorizontalID, 3.0)},
      {"Sharpen", SharpenFilterNS::kFilterID, &SharpenFilterNS::sParamArray, Slider(sharpensoften::kAmountID, 40.0)},
      {"Soften", SoftenFilterNS::kFilterID, &SoftenFilterNS::sParamArray, Slider(sharpensoften::kAmountID, 40.0)},
      {"Directional Blur", DirectionalBlurFilterNS::kFilterID, &DirectionalBlurFilterNS::sParamArray,
       Slider(DirectionalBlurFilterNS::kBlurLengthID, 6.0)},
      {"Spin Blur", SpinBlurFilterNS::kFilterID, &SpinBlurFilterNS::sParamArray,
       CentredAtTopLeft(Slider(SpinBlurFilterNS::kSpinAmountID, 20.0))},
      {"Spiral Blur", KRVSpiralBlurFilterNS::kFilterID, &KRVSpiralBlurFilterNS::sParamArray,
       CentredAtTopLeft(Slider(KRVSpiralBlurFilterNS::kZoomID, 20.0))},
      {"Unsharp Mask", KRVUnsharpMaskFilterNS::kFilterID, &KRVUnsharpMaskFilterNS::sParamArray, kDefaults},
      {"Vector Blur", VectorBlurFilterNS::kFilterID, &VectorBlurFilterNS::sParamArray, kDefaults},
      {"Zoom Blur", ZoomBlurFilterNS::kFilterID, &ZoomBlurFilterNS::sParamArray,
       CentredAtTopLeft(Slider(ZoomBlurFilterNS::kZoomID, 30.0))},
      {"Brightness-Contrast", BrightnessContrastFilterNS::kFilterID, &BrightnessContrastFilterNS::sParamArray,
       Slider(BrightnessContrastFilterNS::kContrastID, 40.0)},
      {"Color Balance HLS", ColorBalanceHLSFilterNS::kFilterID, &ColorBalanceHLSFilterNS::sParamArray,
       Slider(ColorBalanceHLSFilterNS::kHueID, 60.0)},
      {"Color Balance RGB", ColorBalanceRGBFilterNS::kFilterID, &ColorBalanceRGBFilterNS::sParamArray,
       Slider(ColorBalanceRGBFilterNS::kRedID, 40.0)},
      {"Color Offset", ColorOffsetFilterNS::kFilterID, &ColorOffsetFilterNS::sParamArray,
       Slider(ColorOffsetFilterNS::kRedOffsetID, 90.0)},
      {"Gamma-Pedestal-Gain", GammaPedestalGainFilterNS::kFilterID, &GammaPedestalGainFilterNS::sParamArray,
       Slider(GammaPedestalGainFilterNS::kRedGammaID, 2.0)},
      {"Replace Color", ReplaceColorFilterNS::kFilterID, &ReplaceColorFilterNS::sParamArray, kDefaults},
      {"Tint", TintFilterNS::kFilterID, &TintFilterNS::sParamArray, Slider(TintFilterNS::kTintAmountID, 100.0)},
      {"Toner", TonerFilterNS::kFilterID, &TonerFilterNS::sParamArray, kDefaults},
      {"Invert", KRVInvertFilterNS::kFilterID, &KRVInvertFilterNS::sParamArray, kDefaults},
      {"Invert twin", KRVInvertFilterObsNS::kFilterID, &KRVInvertFilterObsNS::sParamArray, kDefaults},
      {"Threshold", ThresholdFilterNS::kFilterID, &ThresholdFilterNS::sParamArray, kDefaults},
      {"Threshold twin", ThresholdFilterObsNS::kFilterID, &ThresholdFilterObsNS::sParamArray, kDefaults},
      {"ThresholdRGB", ThresholdRGBFilterNS::kFilterID, &ThresholdRGBFilterNS::sParamArray, kDefaults},
      {"ThresholdRGB twin", ThresholdRGBFilterObsNS::kFilterID, &ThresholdRGBFilterObsNS::sParamArray, kDefaults},
  };
}

// The rows of a world, pixel bytes only.
std::vector<uint8_t> Pixels(const PF_LayerDef& world) {
  // For example, a row of 29 pixels is 464 bytes at 128 bits a pixel and 116 bytes at 32.
  const size_t rowLength = size_t(world.width) * (kBuildBitsPerPixel / 8);
  std::vector<uint8_t> bytes;
  const auto* base = static_cast<const uint8_t*>(world.data);
  for (int32_t y = 0; y < world.height; ++y) {
    // Rows lie rowbytes apart, which may be more than rowLength. Padding after the pixels is left
    // out, since its contents could differ between equal frames.
    const uint8_t* row = base + ptrdiff_t(y) * world.rowbytes;
    bytes.insert(bytes.end(), row, row + rowLength);
  }
  return bytes;
}

// The filter renders layer into an output of the output size, whatever the layer's size:
// frame set-up, then RENDER into an output the host sized itself.
struct Frame {
  // The result of RENDER alone; the other commands are checked where they are sent.
  PF_Err err = PF_Err_NONE;
  std::vector<uint8_t> pixels;
};

// Each call builds a new hosted filter, so settings made for one render do not reach the next. The
// output stays 29x17 for any layer, which lets the test compare frames byte for byte.
Frame RenderInto(const Member& m, const testhost::LayerSource& layer) {
  filtertest::HostedFilter hosted(uint32_t(m.id));
  hosted.BindSource(layer);
  Frame frame;
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  // Settings look up parameters that Setup declares, and must be in place before the frame
  // commands are sent.
  m.set(hosted);
  EXPECT_EQ(hosted.dispatcher.Send(PF_Cmd_FRAME_SETUP), 0);
  testhost::OwnedWorld out;
  // HostedFilter gave the host this build's world format, so Pixels can take the pixel size from
  // kBuildBitsPerPixel.
  EXPECT_EQ(out.Allocate(hosted.host.Worlds(), kOutWidth, kOutHeight, hosted.host.Profile().mWorldFormat), 0);
  out.Rect() = {0, 0, kOutWidth, kOutHeight};
  // The error is kept for the caller to judge and does not end the sequence: set-down and Finish
  // still run.
  frame.err = hosted.dispatcher.Send(PF_Cmd_RENDER, nullptr, &out.World());
  EXPECT_EQ(hosted.dispatcher.Send(PF_Cmd_FRAME_SETDOWN), 0);
  frame.pixels = Pixels(out.World());
  out.Release();
  hosted.Finish();
  return frame;
}

class SourceSize : public filtertest::FilterHostTest {};

TEST_F(SourceSize, EveryFilterRendersFromTheSourceFittedToItsOutput) {
  const std::vector<Member> members = Members();
  ASSERT_EQ(members.size(), 25u);
  const struct {
    const char* name;
    int32_t delta;
  } sizes[] = {{"one row and column smaller", -1}, {"one row and column larger", 1}};
  for (const Member& m : members) {
    ASSERT_FALSE(m.table().empty());
    // The 30x18 picture cut to the output is rendered once a filter, outside the size loop, and
    // serves as the reference for the larger source.
    const Frame fitted = RenderInto(m, PictureLayer(kOutWidth + 1, kOutHeight + 1, kOutWidth, kOutHeight));
    for (const auto& size : sizes) {
      SCOPED_TRACE(std::string(m.name) + ", source " + size.name);
      const int32_t w = kOutWidth + size.delta, h = kOutHeight + size.delta;
      // Either way the reference comes from a layer of the output's size; for the smaller source
      // it is a 28x16 picture with a clear edge at the right and bottom.
      const Frame reference = size.delta < 0 ? RenderInto(m, PictureLayer(w, h, kOutWidth, kOutHeight)) : fitted;
      // Here the layer itself is w by h, so the filter is handed a size other than its output's.
      const Frame handed = RenderInto(m, PictureLayer(w, h, w, h));
      // Without a good reference the comparison means nothing, so the test stops here; an error
      // from the handed render is reported and the remaining filters still run.
      ASSERT_EQ(reference.err, 0);
      EXPECT_EQ(handed.err, 0);
      // Equality is exact, with no tolerance. Comparing inside EXPECT_TRUE reports a plain false,
      // where EXPECT_EQ would print the byte vectors.
      EXPECT_TRUE(handed.pixels == reference.pixels);
    }
  }
}

}  // namespace
