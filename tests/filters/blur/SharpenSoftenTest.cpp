// "KRV Sharpen" and "KRV Soften": the documented tables and registration, the cross kernels,
// and the convolution's results on small pictures checked against hand-worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/ChannelBlurRows.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/blur/sharpensoften/SharpenSoftenFilter.h"
#include "image/BuildPixel.h"
#include "params/ParamsTestHost.h"
#include "platform/files/FileDescriptor.h"
#include "shell/FilterShell.h"
#include "shell/presets/PresetFiles.h"
#include "shell/registry/AERegistry.h"
#include "support/TempFolder.h"

using namespace sharpensoften;
using channelblurtest::DocumentedRow;

namespace {

class SharpenSoften : public filtertest::FilterHostTest {};

// The shared rows as "KRV Channel Blur" documents them, with the twins' header, their own
// three rows and the chooser without "Apply PixelChooser".
std::vector<DocumentedRow> DocumentedRows(const char* name) {
  const std::vector<DocumentedRow> channelBlur = channelblurtest::DocumentedRows();
  std::vector<DocumentedRow> rows(channelBlur.begin(), channelBlur.begin() + 8);
  rows[1] = {0x840013, name, 0, 0};
  rows.push_back({0x84002E, "Show Overlay Controls", 0x02, 0});
  rows.push_back({0x01, "Channels", 0x20, 6, "RGBA|RGB|R|G|B|A"});
  rows.push_back({0x02, "Amount", 0x20, 1});
  for (size_t i = 21; i < channelBlur.size(); ++i)
    if (channelBlur[i].id != 0x610022) rows.push_back(channelBlur[i]);
  return rows;
}

std::string Text(const char* s) { return s != nullptr ? s : ""; }

TEST_F(SharpenSoften, TablesEqualTheDocumentedRowsAndTheHostDeclaresThem) {
  const struct {
    int32_t id;
    const char* name;
    std::span<const AEParamInfo> table;
  } members[] = {{SharpenFilterNS::kFilterID, "KRV Sharpen", SharpenFilterNS::sParamArray()},
                 {SoftenFilterNS::kFilterID, "KRV Soften", SoftenFilterNS::sParamArray()}};
  for (const auto& m : members) {
    SCOPED_TRACE(m.name);
    const std::vector<DocumentedRow> documented = DocumentedRows(m.name);
    ASSERT_EQ(documented.size(), 78u);
    ASSERT_EQ(m.table.size(), documented.size());
    for (size_t i = 0; i < m.table.size(); ++i) {
      SCOPED_TRACE("control " + std::to_string(i) + " " + documented[i].name);
      EXPECT_EQ(uint32_t(m.table[i].mParamID), documented[i].id);
      EXPECT_EQ(Text(m.table[i].mName), documented[i].name);
      EXPECT_EQ(m.table[i].mFlags, documented[i].flags);
      EXPECT_EQ(m.table[i].mNumber, documented[i].number);
      if (documented[i].items != nullptr) EXPECT_EQ(Text(m.table[i].mText), documented[i].items);
    }
    filtertest::HostedFilter hosted(uint32_t(m.id));
    ASSERT_EQ(hosted.dispatcher.GlobalSetup(), 0);
    EXPECT_TRUE(AERegistry::IsRegistered(m.id));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    ASSERT_EQ(hosted.effect.Params().Count(), 78);
    // Every control under its own table identifier.
    for (int i = 1; i < 78; ++i) EXPECT_EQ(uint32_t(hosted.effect.Params().Declared(i).uu.id), documented[size_t(i)].id);
    EXPECT_EQ(hosted.Declared(kChannelsID).u.pd.dephault, 1);  // 1-based: "RGBA"
    hosted.Finish();
  }
}

TEST_F(SharpenSoften, AmountRangesFollowTheHost) {
  const struct {
    int32_t id;
    bool finalCut;
    double validMax, sliderMax;
  } cases[] = {{SharpenFilterNS::kFilterID, false, 4000, 100},
               {SharpenFilterNS::kFilterID, true, 4000, 500},
               {SoftenFilterNS::kFilterID, false, 100, 100},
               {SoftenFilterNS::kFilterID, true, 100, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + (c.finalCut ? " Final Cut" : ""));
    filtertest::HostedFilter hosted(uint32_t(c.id), c.finalCut ? testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2)
                                                              : testhost::HostProfile::AfterEffects());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const PF_ParamDef amount = hosted.Declared(kAmountID);
    ASSERT_EQ(amount.param_type, PF_Param_FIX_SLIDER);
    EXPECT_EQ(amount.u.fd.valid_max, testhost::ToFixed(c.validMax));
    EXPECT_EQ(amount.u.fd.slider_max, testhost::ToFixed(c.sliderMax));
    EXPECT_EQ(amount.u.fd.dephault, 0);
    EXPECT_FALSE(hosted.Has(0x74));
    hosted.Finish();
  }
}

// Presets of either numbering: "Channels" stored under 1, as saved today, or under 0x950001.
TEST_F(SharpenSoften, PresetsLoadChannelsUnderEitherNumbering) {
  krvtest::TempFolder folder;
  for (int32_t id : {SharpenFilterNS::kFilterID, SoftenFilterNS::kFilterID}) {
    SCOPED_TRACE(id);
    filtertest::HostedFilter hosted{uint32_t(id)};
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const std::string plain = (folder.path() / "plain.kvs").string();
    const std::string grouped = (folder.path() / "grouped.kvs").string();
    hosted.SetPopup(kChannelsID, kG);
    filtertest::InCall(hosted, [&](FilterShell& f) {
      FileDescriptor file(plain.c_str());
      EXPECT_TRUE(SavePresetFile(f, file));
    });
    std::ifstream in(plain, std::ios::binary);
    std::string document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = document.find("<ID>1</ID>");
    ASSERT_NE(at, std::string::npos);
    document.replace(at, 10, "<ID>" + std::to_string(0x950001) + "</ID>");
    std::ofstream(grouped, std::ios::binary) << document;

    for (const std::string& path : {plain, grouped}) {
      SCOPED_TRACE(path);
      hosted.SetPopup(kChannelsID, kRGBA);
      filtertest::InCall(hosted, [&](FilterShell& f) {
        FileDescriptor file(path.c_str());
        EXPECT_TRUE(LoadPresetFile(f, file));
      });
      EXPECT_EQ(hosted.effect.Params().ValueAt(hosted.IndexOf(kChannelsID), 0).u.pd.value, kG + 1);
    }
    hosted.Finish();
  }
}

// With the chooser on, the result goes back toward the source by the weights alone and
// straight: where alpha changes, the colours move by the same weight as alpha does.
TEST_F(SharpenSoften, AChooserMapMixesStraightByItsWeights) {
  if constexpr (BuildTraits::kIsInteger) GTEST_SKIP() << "weights read back from rounded alphas are too coarse";
  constexpr int kW = 64, kH = 48;
  constexpr uint32_t kViewModeID = 0x610021, kShapeID = 0x610004;
  // Alpha varies, so a mix weighted by alpha would move colours unlike alpha.
  const colortest::Picture picture = colortest::MakePicture(kW, kH, [](int x, int y) {
    Pix p;
    p.alpha = (x + y) % 3 == 0 ? 0.25f : 1.0f;
    p.red = float(x) / kW, p.green = float(y) / kH, p.blue = float((x * 7 + y * 3) % 10) / 10;
    return p;
  });
  const auto render = [&](int32_t id, bool chooser) {
    filtertest::HostedFilter hosted{uint32_t(id)};
    hosted.BindSource(colortest::LayerOf(picture));
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetSlider(kAmountID, 30.0);
    if (chooser) {
      hosted.SetPopup(kViewModeID, 1);  // on
      hosted.SetPopup(kShapeID, 1);     // a rectangle from the centre, soft at its edge
    }
    testhost::OwnedWorld out;
    EXPECT_EQ(hosted.Render(out), 0);
    std::vector<Pix> pixels = colortest::PixelsOf(out);
    out.Release();
    hosted.Finish();
    return pixels;
  };
  for (int32_t id : {SharpenFilterNS::kFilterID, SoftenFilterNS::kFilterID}) {
    SCOPED_TRACE(id);
    const std::vector<Pix> effect = render(id, false), mixed = render(id, true);
    int sourcePixels = 0, effectPixels = 0, between = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const size_t i = size_t(y * kW + x);
        const Pix& src = picture.pixels[i];
        const Pix& fx = effect[i];
        const Pix& got = mixed[i];
        if (std::abs(fx.alpha - src.alpha) < 0.05f) continue;
        const float w = (got.alpha - src.alpha) / (fx.alpha - src.alpha);
        sourcePixels += w < 1e-6f;
        effectPixels += w > 1 - 1e-6f;
        between += w > 0.01f && w < 0.99f;
        EXPECT_NEAR(got.red, src.red + (fx.red - src.red) * w, 1e-4) << x << "," << y;
        EXPECT_NEAR(got.blue, src.blue + (fx.blue - src.blue) * w, 1e-4) << x << "," << y;
      }
    }
    EXPECT_GT(sourcePixels, 0);
    EXPECT_GT(effectPixels, 0);
    EXPECT_GT(between, 0);
  }
}

TEST(SharpenSoftenKernel, MatchesTheDocumentedFigures) {
  const struct {
    Kind kind;
    float amount;
    double neighbour, centre;
  } cases[] = {{Kind::kSharpen, 0, 0, 1},          {Kind::kSharpen, 50, -0.784314, 4.137255},
               {Kind::kSharpen, 100, -1.568627, 7.274510}, {Kind::kSoften, 0, 0, 1},
               {Kind::kSoften, 50, 0.1, 0.6},       {Kind::kSoften, 100, 0.2, 0.2}};
  for (const auto& c : cases) {
    const FivePointConvolutionParams p = KernelFor(c.kind, c.amount);
    SCOPED_TRACE(c.amount);
    for (float w : {p.weightTop, p.weightLeft, p.weightRight, p.weightBottom}) EXPECT_NEAR(w, c.neighbour, 1e-6);
    EXPECT_NEAR(p.weightCentre, c.centre, 1e-6);
    EXPECT_NEAR(double(p.weightTop) * 4 + p.weightCentre, 1.0, 1e-6);
    EXPECT_TRUE(p.premultiplied);
    EXPECT_EQ(p.thresholdLow, 0.0f);
    EXPECT_EQ(p.thresholdHigh, 255.0f);
  }
}

TEST(SharpenSoftenKernel, PreservesOpacityForTheColourChoicesOnly) {
  EXPECT_FALSE(PreservesOpacity(kRGBA));
  EXPECT_FALSE(PreservesOpacity(kA));
  for (int32_t k : {kRGB, kR, kG, kB}) EXPECT_TRUE(PreservesOpacity(k)) << k;
}

// The convolution as the filters run it, on a picture of the build's pixels.
PixWorld Convolve(const PixWorld& source, Kind kind, float amount, int32_t channels) {
  ParamsTestHost host;
  PixWorld dest(source.GetWidth(), source.GetHeight());
  FivePointConvolutionParams p = KernelFor(kind, amount);
  p.mode = channels;
  FivePointConvolution::Render(&host, source, dest, p);
  return dest;
}

Pix Opaque(float r, float g, float b) {
  const double white = double(kBuildWhiteLevel);
  Pix p;
  p.alpha = BuildTraits::Channel(white);
  p.red = BuildTraits::Channel(r * white);
  p.green = BuildTraits::Channel(g * white);
  p.blue = BuildTraits::Channel(b * white);
  return p;
}

PixWorld Uniform(int w, int h, Pix p) {
  PixWorld image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.Line(y).pixels[x] = p;
  return image;
}

TEST(SharpenSoftenRender, AUniformOpaqueImageStaysUniform) {
  const Pix grey = Opaque(0.5f, 0.25f, 0.75f);
  for (Kind kind : {Kind::kSharpen, Kind::kSoften}) {
    const PixWorld out = Convolve(Uniform(7, 5, grey), kind, 100.0f, kRGBA);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        const Pix p = out.Line(y).pixels[x];
        const double tol = BuildTraits::kIsInteger ? 1.0 : 1e-5;
        EXPECT_NEAR(p.red, grey.red, tol);
        EXPECT_NEAR(p.green, grey.green, tol);
        EXPECT_NEAR(p.blue, grey.blue, tol);
        EXPECT_NEAR(p.alpha, grey.alpha, tol);
      }
  }
}

TEST(SharpenSoftenRender, SharpenedDotOvershootsWithoutClampingInFloat) {
  if constexpr (BuildTraits::kIsInteger) GTEST_SKIP() << "the integer builds clamp";
  PixWorld image = Uniform(5, 5, Opaque(0, 0, 0));
  image.Line(2).pixels[2] = Opaque(1, 1, 1);
  const PixWorld out = Convolve(image, Kind::kSharpen, 100.0f, kRGBA);
  EXPECT_NEAR(out.Line(2).pixels[2].red, 7.274510, 1e-5);
  EXPECT_NEAR(out.Line(2).pixels[2].alpha, 1.0, 1e-6);
  for (auto [x, y] : {std::pair{2, 1}, {1, 2}, {3, 2}, {2, 3}}) {
    EXPECT_NEAR(out.Line(y).pixels[x].green, -1.568627, 1e-5);
    EXPECT_NEAR(out.Line(y).pixels[x].alpha, 1.0, 1e-6);
  }
}

TEST(SharpenSoftenRender, EdgeBesideTransparencyByChannelChoice) {
  if constexpr (BuildTraits::kIsInteger) GTEST_SKIP() << "the integer builds clamp alpha";
  // Column 0 transparent, the rest opaque grey.
  PixWorld image = Uniform(4, 3, Opaque(0.5f, 0.5f, 0.5f));
  for (int y = 0; y < 3; ++y) image.Line(y).pixels[0] = Pix{};
  const float c = 4.0f * 100.0f / 255.0f;
  EXPECT_NEAR(Convolve(image, Kind::kSharpen, 100.0f, kRGBA).Line(1).pixels[1].alpha, 1.0 + c, 1e-5);
  EXPECT_NEAR(Convolve(image, Kind::kSharpen, 100.0f, kRGB).Line(1).pixels[1].alpha, 1.0, 1e-6);
  // The transparent column's weighted alpha is negative: "RGBA" clears it, "R" only its red.
  image.Line(1).pixels[0] = Opaque(0.3f, 0.4f, 0.6f);
  image.Line(1).pixels[0].alpha = 0;
  const Pix clear = Convolve(image, Kind::kSharpen, 100.0f, kRGBA).Line(1).pixels[0];
  EXPECT_EQ(clear.alpha, 0.0f);
  EXPECT_EQ(clear.red, 0.0f);
  EXPECT_EQ(clear.blue, 0.0f);
  const Pix red = Convolve(image, Kind::kSharpen, 100.0f, kR).Line(1).pixels[0];
  EXPECT_EQ(red.red, 0.0f);
  EXPECT_FLOAT_EQ(red.green, 0.4f);
  EXPECT_FLOAT_EQ(red.blue, 0.6f);
  // "A" changes alpha only.
  const PixWorld alphaOnly = Convolve(image, Kind::kSharpen, 100.0f, kA);
  EXPECT_NEAR(alphaOnly.Line(1).pixels[1].alpha, 1.0 + c, 1e-5);
  EXPECT_FLOAT_EQ(alphaOnly.Line(1).pixels[1].red, 0.5f);
}

// The integer builds round the weighted sums, limit alpha to the channel range and each
// premultiplied colour to the new alpha before dividing: pinned results of both builds.
TEST(SharpenSoftenRender, IntegerBuildsRoundAndLimitAsPinned) {
  if constexpr (!BuildTraits::kIsInteger) GTEST_SKIP() << "the float build neither rounds nor limits";
  using C = BuildTraits::Channel;
  constexpr bool k8 = kBuildWhiteLevel == 255;
  const C W = C(kBuildWhiteLevel);
  const auto pix = [](long a, long r, long g, long b) {
    Pix p;
    p.alpha = C(a), p.red = C(r), p.green = C(g), p.blue = C(b);
    return p;
  };
  // A white dot on opaque black.
  PixWorld dot = Uniform(5, 5, pix(W, 0, 0, 0));
  dot.Line(2).pixels[2] = pix(W, W, W, W);
  // Two opaque columns beside two others.
  const Pix left = k8 ? pix(W, 101, 51, 0) : pix(W, 12979, 6553, 0);
  const Pix right = k8 ? pix(W, 200, 51, 240) : pix(W, 25700, 6553, 30000);
  PixWorld step = Uniform(4, 3, left);
  for (int y = 0; y < 3; ++y) step.Line(y).pixels[2] = step.Line(y).pixels[3] = right;
  // A transparent column beside opaque grey.
  const long grey = k8 ? 128 : 16448;
  PixWorld edge = Uniform(4, 3, pix(W, grey, grey, grey));
  for (int y = 0; y < 3; ++y) edge.Line(y).pixels[0] = Pix{};

  struct Case {
    const char* what;
    const PixWorld* image;
    Kind kind;
    float amount;
    int x, y;
    long want8[4], want16[4];  // alpha, red, green, blue
  };
  const Case cases[] = {
      {"dot, Sharpen 100", &dot, Kind::kSharpen, 100, 2, 2, {255, 255, 255, 255}, {32768, 32768, 32768, 32768}},
      {"above the dot", &dot, Kind::kSharpen, 100, 2, 1, {255, 0, 0, 0}, {32768, 0, 0, 0}},
      {"step, Soften 50, left", &step, Kind::kSoften, 50, 1, 1, {255, 111, 51, 24}, {32768, 14251, 6553, 3000}},
      {"step, Soften 50, right", &step, Kind::kSoften, 50, 2, 1, {255, 190, 51, 216}, {32768, 24428, 6553, 27000}},
      {"step, Sharpen 25, left", &step, Kind::kSharpen, 25, 1, 1, {255, 62, 51, 0}, {32768, 7990, 6553, 0}},
      {"step, Sharpen 25, right", &step, Kind::kSharpen, 25, 2, 1, {255, 239, 51, 255}, {32768, 30689, 6553, 32768}},
      // Alpha 1 + c limited to white, and the premultiplied grey limited to it: white.
      {"edge, Sharpen 100", &edge, Kind::kSharpen, 100, 1, 1, {255, 255, 255, 255}, {32768, 32768, 32768, 32768}},
      // The division by alpha truncates: a shade below the grey.
      {"edge, Soften 100", &edge, Kind::kSoften, 100, 1, 1, {204, 127, 127, 127}, {26214, 16447, 16447, 16447}},
      // The premultiplied sum rounds up before the division: in 8 bits a shade above the grey.
      {"transparent, Soften 100", &edge, Kind::kSoften, 100, 0, 1, {51, 130, 130, 130}, {6554, 16448, 16448, 16448}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Pix got = Convolve(*c.image, c.kind, c.amount, kRGBA).Line(c.y).pixels[c.x];
    const long* want = k8 ? c.want8 : c.want16;
    EXPECT_EQ(long(got.alpha), want[0]);
    EXPECT_EQ(long(got.red), want[1]);
    EXPECT_EQ(long(got.green), want[2]);
    EXPECT_EQ(long(got.blue), want[3]);
  }
}

// A uniform semi-transparent area through the integer builds' round trip: each tap's colour
// premultiplied as colour x alpha / full scale, the sums rounded, then divided back by alpha
// truncating (the byte table in 8 bits, (2^31 / alpha x colour) >> 16 in 16 bits). Hand-worked
// per depth; the float build gives the source back. Amount 0 is the identity kernel: the
// source comes back exactly in every depth, with no round trip.
TEST(SharpenSoftenRender, SemiTransparentUniformAreaPerDepth) {
  using C = BuildTraits::Channel;
  // 8 bits: 200 x 97 / 255 = 76.08 premultiplied, 76 x 255 / 97 = 199.8; 7 -> 2.66 -> 3 -> 7.9;
  // 241 -> 91.7 -> 92 -> 241.9. 16 bits: 20000 x 12345 / 32768 = 7534.8 -> 7535, and
  // 7535 x 173956 >> 16 = 20000.6; 777 -> 293 -> 777.7; 31111 -> 11721 -> 31111.6.
  const struct {
    double in[4], want[4];  // alpha, red, green, blue
  } depths[] = {{{0.37, 0.61, 0.024, 0.95}, {0.37, 0.61, 0.024, 0.95}},
                {{97, 200, 7, 241}, {97, 199, 7, 241}},
                {{12345, 20000, 777, 31111}, {12345, 20000, 777, 31111}}};
  const auto& depth = depths[kBuildWhiteLevel == 255 ? 1 : kBuildWhiteLevel == 32768 ? 2 : 0];
  Pix in;
  in.alpha = C(depth.in[0]), in.red = C(depth.in[1]), in.green = C(depth.in[2]), in.blue = C(depth.in[3]);
  const double tolerance = BuildTraits::kIsInteger ? 0.0 : 1e-5;
  const struct {
    Kind kind;
    float amount;
  } cases[] = {{Kind::kSharpen, 0},  {Kind::kSoften, 0},  {Kind::kSharpen, 25}, {Kind::kSharpen, 100},
               {Kind::kSoften, 50}, {Kind::kSoften, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind == Kind::kSharpen ? "Sharpen " : "Soften ") + std::to_string(c.amount));
    const PixWorld out = Convolve(Uniform(5, 4, in), c.kind, c.amount, kRGBA);
    const double source[4] = {double(in.alpha), double(in.red), double(in.green), double(in.blue)};
    const double* want = c.amount == 0 ? source : depth.want;
    const double within = c.amount == 0 ? 0.0 : tolerance;
    for (auto [x, y] : {std::pair{0, 0}, {2, 1}, {4, 3}}) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      const Pix got = out.Line(y).pixels[x];
      EXPECT_NEAR(double(got.alpha), want[0], within);
      EXPECT_NEAR(double(got.red), want[1], within);
      EXPECT_NEAR(double(got.green), want[2], within);
      EXPECT_NEAR(double(got.blue), want[3], within);
    }
  }
}

}  // namespace
