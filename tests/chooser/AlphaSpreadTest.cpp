/*
 * Renders a checkerboard through the alpha process at blur quality 3 and checks its alpha against
 * a plain double-precision convolution. The settings travel in a key frame backed by a map, while
 * the expected values come from the kernels of a spread blur built with the same radii and
 * quality. Those kernels are applied horizontally first, then vertically to that result.
 */
#include <gtest/gtest.h>

#include <map>

#include "ChooserTestSupport.h"
#include "chooser/MatteServices.h"
#include "image/DepthTestSupport.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/alpha/AlphaProcess.h"
#include "pixelops/blur/SpreadBlur.h"

// The alpha process below quality 5 blurs through the spread blur over real maps.
namespace {

using namespace ChooserTest;

// An id that was never set reads as a default ParameterValue instead of failing, so a test must
// set each parameter it depends on.
class ValuesKeyFrame : public BaseKeyFrame {
 public:
  ValuesKeyFrame() : BaseKeyFrame(ParamDescriptionRef{}) {}
  ParameterValue GetParamValue(uint32_t id) override {
    auto it = mValues.find(id);
    return it == mValues.end() ? ParameterValue() : it->second;
  }
  void SetParamValue(uint32_t id, ParameterValue v) override { mValues[id] = v; }
  std::map<uint32_t, ParameterValue> mValues;
};

// One pass of taps over values, taps outside dropped from sum and divisor.
std::vector<double> Pass(const std::vector<double>& in, int w, int h, const ConvolutionKernel& k, bool vertical) {
  // The centre tap is c: a length of 5 gives c = 2 and offsets -2 to 2.
  const int n = k.length, c = (n - 1) / 2;
  std::vector<double> out(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double sum = 0, weight = 0;
      for (int i = 0; i < n; ++i) {
        const int sx = vertical ? x : x + i - c, sy = vertical ? y + i - c : y;
        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
        sum += k.weights[size_t(i)] * in[size_t(sy * w + sx)];
        weight += k.weights[size_t(i)];
      }
      // Dividing by the weight actually used keeps a constant image constant up to its edges. With
      // 5 taps at x = 0, just taps 2 to 4 count.
      out[size_t(y * w + x)] = sum / weight;
    }
  return out;
}

TEST(AlphaProcessSpread, QualityThreeMatchesTheSpreadKernels) {
  InstallMatteServices();
  using namespace AlphaProcessParams;
  constexpr int kW = 24, kH = 18;
  ValuesKeyFrame kf;
  kf.SetParamValue(kBlurQuality, ParameterValue::FromInt(3));
  for (auto [id, v] : {std::pair{kOpacity, 100.0f}, std::pair{kApplyMode, 0.0f}, std::pair{kBlurHorizontal, 3.0f},
                       std::pair{kBlurVertical, 2.0f}, std::pair{kPostBlur, 0.0f}, std::pair{kLevelsLow, 0.0f},
                       std::pair{kLevelsHigh, 255.0f}, std::pair{kGamma, 1.0f}})
    kf.SetParamValue(id, ParameterValue::FromFloat(v));
  PixWorld source(kW, kH), destination(kW, kH);
  std::vector<double> alpha;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Cells are 4 wide and 3 high: (4, 0) gives 1 + 0, so alpha 1, and (4, 3) gives 1 + 1, so
      // alpha 0.
      const double a = ((x / 4 + y / 3) & 1) ? 1.0 : 0.0;
      source.Line(y).pixels[x] = MakePix<Pix>(a, 0.5, 0.5, 0.5);
      alpha.push_back(a);
    }
  ShortRect area{0, 0, kH, kW};
  AlphaProcess process(nullptr, kf, source, destination, area, kAlphaProcessShadow);
  ASSERT_EQ(process.Render(), 0);
  // This blur is not rendered here; it supplies the two kernels. Its 3.0, 2.0 and quality 3 must
  // match the key frame above.
  SpreadBlur kernels(nullptr, source, destination, 3.0f, 2.0f, area, 3, 0.0f, 0, 0, nullptr, nullptr, nullptr, 0);
  const std::vector<double> want =
      Pass(Pass(alpha, kW, kH, kernels.FirstKernel(), false), kW, kH, kernels.SecondKernel(), true);
  const double tolerance = BuildTraits::kIsInteger ? 3.0 / 255.0 : 1e-4;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      ASSERT_NEAR(double(destination.Line(y).pixels[x].alpha) / double(kBuildWhiteLevel), want[size_t(y * kW + x)],
                  tolerance)
          << x << "," << y;
}

}  // namespace
