#include <gtest/gtest.h>

#include "LitDveSupport.h"
#include "lighting/PolygonLightBlur.h"
#include "resample/tasks/ResampleLighting.h"

using namespace litdve;
using namespace resampletest;

// How the lit polygon resampler builds its lights from the distortion record.
namespace {

constexpr int kW = 40, kH = 30;

struct Records {
  SpotLightDataBlock spot[3];
  LightApplyDataBlock apply[3];
  FindEdgesDataBlock edge[3];
  int count = 0;
};

Records Read(LitScene& s) {
  Records r;
  RetrieveLightSettings(ShortRect{0, 0, kH, kW}, s.keyFrame, r.spot, r.apply, r.edge, kRenderQualityHigh, &s.host);
  r.count = RemoveUnusedLights(r.spot, r.apply, r.edge);
  return r;
}

DistortionData DataOf(Records& r, Matrix4& m, int lightCount) {
  DistortionData data;
  data.layerMatrix = &m;
  data.lightCount = lightCount;
  data.spotLights = r.spot;
  data.lightApply = r.apply;
  data.findEdges = r.edge;
  return data;
}

TEST(PolygonLightBlur, LightsBuiltFromTheRecords) {
  struct Case {
    const char* name;
    float ambient;
    bool lightOn;
    int lights;
  };
  const Case cases[] = {{"nothing", 100, false, 0}, {"ambient only", 40, false, 1}, {"one light", 100, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LitScene s(kW, kH, c.ambient);
    if (c.lightOn) SetLight(s, 0, LightSetup{});
    Records r = Read(s);
    Matrix4 m = s.Matrix();
    PixWorld dest(kW, kH);
    // The record's count as the renderer passes it: 0 with the ambient alone.
    PolygonLightBlur blur(&s.host, dest, nullptr, DataOf(r, m, c.lightOn ? r.count : 0));
    EXPECT_EQ(blur.LightCount(), c.lights);
    EXPECT_EQ(blur.GetLighting() != nullptr, c.lights != 0);
  }
}

// A point light aims at the origin whatever its aim; an aim on the layer moves with the face.
TEST(PolygonLightBlur, AimPoints) {
  LitScene s(kW, kH);
  s.SetFloat(Matrix4::kRotationZ, 90);
  LightSetup point;
  point.type = 0;
  point.aimX = 0.1f;
  LightSetup onLayer;
  onLayer.aimX = 0.25f;
  onLayer.aimY = 0.5f;
  onLayer.aimOnLayer = true;
  SetLight(s, 0, point);
  SetLight(s, 1, onLayer);
  Records r = Read(s);
  ASSERT_EQ(r.count, 2);
  Matrix4 m = s.Matrix();
  PixWorld dest(kW, kH);
  PolygonLightBlur blur(&s.host, dest, nullptr, DataOf(r, m, r.count));
  ASSERT_EQ(blur.LightCount(), 2);
  const Vector3 toLight = blur.Light(0)->mAimDirection;
  const Vector3 l = blur.Light(0)->mLightPosition;
  const float length = std::sqrt(threed::Dot(l, l));
  EXPECT_NEAR(toLight.x, l.x / length, 1e-5f);
  EXPECT_NEAR(toLight.z, l.z / length, 1e-5f);
  // The aim of light 2 is the face point of its layer position, turned with the layer.
  const Vector3 aim = threed::FacePoint(&m, 0.25f * kW, 0.5f * kH);
  const Vector3 l2 = blur.Light(1)->mLightPosition;
  const Vector3 want = threed::NormalisedIfLong(threed::Sub(l2, aim));
  const Vector3 got = blur.Light(1)->mAimDirection;
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
  EXPECT_GT(std::fabs(aim.y - 0.5f * kH), 5.0f);  // the turn moved it
}

// A snapshot reset rebuilds the face matrix and keeps the lights.
TEST(PolygonLightBlur, ASnapshotResetKeepsTheLights) {
  LitScene s(kW, kH);
  SetLight(s, 0, LightSetup{});
  Records r = Read(s);
  Matrix4 m = s.Matrix();
  PixWorld source = OpaqueSource(kW, kH, 2), dest(kW, kH);
  PolygonLightBlur blur(&s.host, dest, nullptr, DataOf(r, m, r.count));
  const ThreeDSpotLight* light = blur.Light(0);
  MultiPlaneLayerData snapshot;
  snapshot.lightCount = 1;
  snapshot.matrix = m;
  Vector2 quad[4] = {{2, 3}, {1, 36}, {28, 38}, {27, 2}};
  snapshot.destination.SetCornersFromPoly(quad);
  blur.ResetSnapShot(snapshot);
  EXPECT_EQ(blur.Light(0), light);
  EXPECT_EQ(blur.LightCount(), 1);
  EXPECT_EQ(blur.GetLighting(), static_cast<ResampleLighting*>(&blur));
  EXPECT_NE(blur.FaceMatrix(), nullptr);
  blur.Render(source);
  // Lit: the pixel under the light is the light's colour.
  EXPECT_NEAR(ToFractions(At(dest, 20, 15)).r, 1.0, 0.02);
}

}  // namespace
