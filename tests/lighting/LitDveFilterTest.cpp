// A test-only filter that declares the light identifiers of the 3D layer path and draws its
// layer through the DVE, as a transition's zoom would: through the module's entry point in the
// test host, key frames that move its light over time render lit frames.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The filter's header first: its light group names are also the light settings' names.
#include "LitTestFilter.h"
#include "LitDveSupport.h"
#include "LitPass.h"
#include "params/KeyFrame.h"
#include "compat/Multiprocessing.h"
#include "testhost/Scene.h"

namespace {

using namespace littest;

// The light identifiers: lights 1 to 3, the ambient and the eye, the 3D placements.
std::vector<uint32_t> LightIDs() {
  std::vector<uint32_t> ids;
  for (uint32_t id = 455; id <= 496; ++id) ids.push_back(id);
  for (uint32_t id : {547u, 548u, 549u, 2070u, 53u, 40u, 41u, 42u}) ids.push_back(id);
  for (uint32_t id = 707; id <= 712; ++id) ids.push_back(id);
  for (uint32_t id = 2078; id <= 2093; ++id) ids.push_back(id);
  for (uint32_t id = 0x7D70001; id <= 0x7D70009; ++id) ids.push_back(id);
  for (uint32_t id = 0x7D70800; id <= 0x7D70802; ++id) ids.push_back(id);
  return ids;
}

// Identifiers the light settings read as whole numbers (switches, types, modes, placements).
bool IsWholeNumber(uint32_t id) { return id == 2070 || (id >= 2078 && id <= 2093) || id >= 0x7D70800; }
bool IsColour(uint32_t id) { return id == 466 || id == 480 || id == 494; }

float DefaultOf(uint32_t id) {
  switch (id) {
    case 53: return 100;                          // ambient
    case 40: case 41: return 0.5f;                // eye at the centre
    case 42: return 2;                            // two frame widths away
    case 456: case 470: case 484: return 100;     // mix
    case 463: case 477: case 491: return 60;      // cone
    default: return 0;
  }
}

// The filter's render: its values over a neutral layer, drawn through the DVE (white lights).
PF_Err RenderThroughDve(FilterShell& filter, const PixWorld& source, const PixWorld& dest) {
  BaseKeyFrame* key = filter.GetKeyFrame();
  if (key == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  TestKeyFrame frame;
  dvetest::SetNeutralLayer(frame);
  for (uint32_t id : LightIDs()) {
    const float v = key->GetParamValue(id).Float();
    if (IsColour(id)) frame.SetParamValue(id, ParameterValue::FromBits(0xFFFFFFFF));
    else if (IsWholeNumber(id)) frame.SetParamValue(id, ParameterValue::FromInt(int32_t(std::lround(v))));
    else frame.SetParamValue(id, ParameterValue::FromFloat(v));
  }
  const int w = int(dest.GetWidth()), h = int(dest.GetHeight());
  const Matrix4 m = dvetest::LayerMatrix(filter.GetHost(), frame, w, h);
  InstallDVELighting();
  DVE dve(filter.GetHost(), frame, m, dest, false);
  dve.DrawDVE(source, false, kFaceFlipNone, nullptr);
  return 0;
}

void UseLitDveFilter() {
  LitFilterSetup& setup = LitFilter();
  setup.rows.clear();
  for (uint32_t id : LightIDs()) {
    AEParamInfo row;
    row.mParamID = id;
    row.mName = "Light value";
    setup.rows.push_back(row);
    const float d = DefaultOf(id);
    setup.ownDescriptions.push_back(
        {id, ParamDescriptor(-100000.0f, 100000.0f, -1000.0f, 1000.0f, d, kParamTypeSlider, 0)});
  }
  setup.render = &RenderThroughDve;
}

struct Frame {
  PF_Err err = 0;
  int width = 0, height = 0;
  std::vector<Pix> pixels;
};

class LitDveFilter : public LitFilterTest {
 protected:
  void SetUp() override {
    LitFilterTest::SetUp();
    UseLitDveFilter();
  }
  void TearDown() override {
    GetDVEServices().createLighting = nullptr;
    LitFilterTest::TearDown();
  }
};

constexpr int kW = 48, kH = 32;

// The column where the lit frame is brightest, on the middle row.
double BrightestColumn(const Frame& f) {
  double best = -1, column = -1;
  const int y = f.height / 2;
  for (int x = 0; x < f.width; ++x) {
    const Pix& p = f.pixels[size_t(y) * size_t(f.width) + size_t(x)];
    const double v = double(p.red) + double(p.green) + double(p.blue);
    if (v > best) best = v, column = x;
  }
  return column;
}

TEST_F(LitDveFilter, AKeyedLightMovesAcrossTheFrame) {
  LitHost hosted(LitProfile());
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t, int32_t) { return PF_PixelFloat{1.0f, 0.2f, 0.2f, 0.2f}; };
  hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(layer));
  hosted.EnsureSetUp();
  auto set = [&](uint32_t id, double v, std::optional<int32_t> time = {}) {
    hosted.effect.Params().SetFixed(hosted.IndexOf(id), v, time);
  };
  set(kLightSwitchID.mLight[0], 1);
  set(kLightTypeID.mLight[0], 1);
  set(kIntensityID.mLight[0], 100);
  set(kLightHeightID.mLight[0], 0.2);
  // The light's position and its aim are points of the frame.
  for (uint32_t id : {kLightXID.mLight[0], kAimXID.mLight[0]}) {
    hosted.effect.Params().SetPoint(hosted.IndexOf(id), 0.25 * kW, 0.5 * kH, 0);
    hosted.effect.Params().SetPoint(hosted.IndexOf(id), 0.75 * kW, 0.5 * kH, 1000);
  }
  std::vector<double> columns;
  for (int32_t time : {0, 500, 1000}) {
    hosted.dispatcher.SetTime(time);
    testhost::OwnedWorld out;
    Frame f;
    f.err = hosted.dispatcher.Render(hosted.dispatcher.Time(), &out);
    ASSERT_EQ(f.err, 0);
    const PF_LayerDef& w = out.World();
    f.width = w.width;
    f.height = w.height;
    for (int y = 0; y < w.height; ++y) {
      const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
      f.pixels.insert(f.pixels.end(), row, row + w.width);
    }
    out.Release();
    ASSERT_EQ(f.width, kW);
    columns.push_back(BrightestColumn(f));
    // Lit: brighter than the layer somewhere, and the layer itself far from the light.
    const Pix& centre = f.pixels[size_t(kH / 2) * kW + size_t(columns.back())];
    EXPECT_GT(double(centre.red) / resampletest::kFull, 0.9) << time;
  }
  hosted.TearDownIfSetUp();
  EXPECT_NEAR(columns[0], 12, 1.5);
  EXPECT_NEAR(columns[1], 24, 1.5);
  EXPECT_NEAR(columns[2], 36, 1.5);
}

}  // namespace
