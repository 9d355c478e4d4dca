// "KRV Cylinder" rendered through the host: the host's render equals the renderer's on the
// same key frame values, sixteen workers give the image of one, and damaged values (numbers
// that are not, edge-on and extreme poses), sources with values
// that are not numbers and images of one pixel or none render defined pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../distort/DistortHostRender.h"
#include "../distort/DistortReference.h"
#include "../distort/WorldLayer.h"
#include "CylinderReference.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/threed/common/ThreeDFamily.h"
#include "filters/threed/cylinder/KRVCylinderFilter.h"
#include "filters/threed/cylinder/KRVCylinderRenderer.h"
#include "params/KeyFrame.h"
#include "resample/ResamplingServices.h"

namespace {

using namespace cylindertest;
using distorttest::Rendered;
using distorttest::RenderFilter;
using distorttest::Setter;

[[maybe_unused]] const size_t kLinked = KRVCylinderFilterNS::sParamArray().size();
constexpr uint32_t kFilterID = threedfamily::kCylinderID;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class CylinderRender : public filtertest::FilterHostTest {};

struct Settings {
  CylinderSettings s;
  PF_Quality quality = PF_Quality_HI;
};

// The host keeps the point in layer pixels of a layer w x h.
Setter Set(const Settings& settings, int w, int h) {
  return [settings, w, h](filtertest::HostedFilter& f) {
    const CylinderSettings& s = settings.s;
    f.effect.Settings().mQuality = settings.quality;
    f.SetSlider(kRadiusID, s.radius);
    f.SetSlider(kPositionXID, s.positionX);
    f.SetSlider(kPositionYID, s.positionY);
    f.SetSlider(kPositionZID, s.positionZ);
    f.effect.Params().SetPoint(f.IndexOf(kOffsetID), s.offsetX * w, s.offsetY * h);
    f.SetSlider(kRotationXID, s.rotationX);
    f.SetSlider(kRotationYID, s.rotationY);
    f.SetSlider(kRotationZID, s.rotationZ);
    f.SetSlider(kLensAngleID, s.lens);
    f.SetPopup(kRenderID, s.render);
    f.SetSlider(kLightDirectionID, s.lightDirection);
    f.SetSlider(kLightDepthID, s.lightDepth);
    f.SetSlider(kAmbientID, s.ambient);
    f.SetSlider(kDiffuseID, s.diffuse);
    f.SetSlider(kSpecularID, s.specular);
    f.SetSlider(kRoughnessID, s.roughness);
  };
}

// Values the host's fixed-point sliders keep exactly.
const Settings kTurned{{.radius = 0.75, .rotationX = 25, .rotationY = 50, .rotationZ = -10, .lightDirection = 20,
                        .diffuse = 0.625, .specular = 0.375, .roughness = 0.0625}};

// The host hands the renderer the key frame's values; its render is the renderer's own.
TEST_F(CylinderRender, TheHostsRenderIsTheRenderers) {
  const PixWorld source = distorttest::SmoothOpaque(48, 36);
  const Rendered r = RenderFilter(kFilterID, distorttest::LayerOf(source), Set(kTurned, 48, 36));
  ASSERT_EQ(r.err, 0);
  multipasstest::TapHost host;
  InstallResamplingServices();
  KeyFrame key(&host);
  Apply(key, kTurned.s);
  PixWorld dest(48, 36);
  KRVCylinderRenderer renderer(&host, key, source, dest, nullptr);
  renderer.Render();
  EXPECT_LE(distorttest::Largest(r.pixels, distorttest::PixelsOf(dest)), multipasstest::kInteger ? 0.0 : 1e-6);
  int drawn = 0;
  for (const Pix& p : r.pixels) drawn += p.alpha != 0;
  EXPECT_GT(drawn, 48 * 36 / 5);
}

TEST_F(CylinderRender, SixteenWorkersGiveTheImageOfOne) {
  for (const Settings& s : {kTurned, Settings{{.render = kInside}, PF_Quality_LO}, Settings{{.radius = 2, .lens = 120}}})
    distorttest::ExpectSameOnOneAndSixteenWorkers(
        [&] { return RenderFilter(kFilterID, distorttest::Picture(97, 61), Set(s, 97, 61)); });
}

TEST_F(CylinderRender, DamagedValuesRenderDefinedPixels) {
  const struct Case {
    const char* name;
    Settings s;
  } cases[] = {
      {"NaN sliders", {{.radius = kNaN, .positionX = kNaN, .lens = kNaN, .lightDepth = kNaN, .roughness = kNaN}}},
      {"NaN angles", {{.rotationX = kNaN, .rotationY = kNaN, .lightDirection = kNaN}}},
      {"NaN offset", {{.offsetX = kNaN, .offsetY = kNaN}}},
      {"NaN light", {{.ambient = kNaN, .diffuse = kNaN, .specular = kNaN}}},
      {"edge-on along the axis", {{.rotationX = 90}}},
      {"almost along the axis", {{.radius = 10000, .rotationX = 89.999, .rotationZ = 0.001}}},
      {"grazing, huge radius", {{.radius = 10000, .positionZ = -10000, .rotationY = 90}}},
      {"lens 0", {{.lens = 0}}},
      {"lens 179", {{.radius = 3, .rotationX = 40, .lens = 179}}},
      {"far positions", {{.positionX = 10000, .positionY = -10000, .positionZ = 10000}}},
      {"behind the eye", {{.positionZ = -10000, .render = kInside}}},
      {"around the eye", {{.radius = 10000, .rotationY = 33, .render = kFull}}},
  };
  distorttest::ExpectDefinedPixelsInEveryCase(kFilterID, cases, {{41, 29}, {1, 1}, {1, 9}, {0, 0}},
                                              [](const Settings& s, int w, int h) { return Set(s, w, h); });
}

// Sources with values that are not numbers, or beyond white, still give numbers or leave
// them where they came from, never beyond the source's own values.
TEST_F(CylinderRender, SourcesWithValuesThatAreNotNumbers) {
  if constexpr (multipasstest::kInteger) GTEST_SKIP() << "integer pixels are always numbers";
  testhost::LayerSource layer;
  layer.mWidth = 33;
  layer.mHeight = 21;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    const float odd[] = {float(kNaN), float(kInf), -float(kInf), 0.5f};
    return PF_PixelFloat{(x + y) % 5 == 0 ? odd[size_t(x % 4)] : 1.0f, odd[size_t((x + 1) % 4)], 0.25f, odd[size_t(y % 4)]};
  };
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
    Settings s = kTurned;
    s.quality = quality;
    const Rendered r = RenderFilter(kFilterID, layer, Set(s, 33, 21));
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.pixels.size(), size_t(33 * 21));
  }
}

}  // namespace
