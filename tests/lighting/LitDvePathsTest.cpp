#include <gtest/gtest.h>

#include <vector>

#include "LitDveSupport.h"
#include "lighting/PolygonLightBlur.h"
#include "resample/polygon/PolygonMatrix.h"

using namespace litdve;
using namespace resampletest;

// One spot light on a layer turned away from the eye (a trapezoid), through the projective
// path and the face path, at best and at draft quality, on one and on sixteen workers: every
// fully covered pixel is its unlit render lit by the light's strength at its source position
// (a pixel's top-left corner at best quality, the nearest source pixel at draft).
namespace {

constexpr int kW = 48, kH = 36, kFaces = 4;

struct QualityHost : ScriptedHost {
  int quality = 2;
  int GetQuality() override { return quality; }
};

struct PathCase {
  const char* name;
  bool faces;
  bool draft;
};

PixWorld Render(LitScene& s, const PixWorld& source, const PathCase& c, bool lit, unsigned long processors) {
  ProcessorScope scope(processors);
  QualityHost host;
  host.quality = c.draft ? 1 : 2;
  Matrix4 m = s.Matrix();
  SpotLightDataBlock spot[3];
  LightApplyDataBlock apply[3];
  FindEdgesDataBlock edge[3];
  RetrieveLightSettings(ShortRect{0, 0, kH, kW}, s.keyFrame, spot, apply, edge, kRenderQualityHigh, &host);
  const int count = RemoveUnusedLights(spot, apply, edge);
  Vector2 frame[4] = {{0, 0}, {0, kW}, {kH, kW}, {kH, 0}};
  Vector2 poly[4] = {frame[0], frame[1], frame[2], frame[3]};
  m.TransformPoly(poly);
  std::vector<QuadriLateral> faces(kFaces);
  std::vector<Matrix4> matrices(kFaces, m);
  for (QuadriLateral& f : faces) f.SetCornersFromPoly(poly);
  DistortionData data;
  data.destPoly = poly;
  data.sourcePoly = frame;
  data.layerMatrix = &m;
  data.transparency = kLayerOpaque;
  data.lightCount = lit ? count : 0;
  data.spotLights = spot;
  data.lightApply = apply;
  data.findEdges = edge;
  if (c.faces) {
    data.useFaces = true;
    data.faceQuads = faces.data();
    data.faceMatrices = matrices.data();
    data.faceCount = kFaces;
    data.motionBlurType = kMotionBlurAdaptive;
  }
  PixWorld dest(kW, kH);
  PolygonLightBlur blur(&host, dest, nullptr, data);
  EXPECT_EQ(blur.LightCount(), lit ? 1 : 0);
  EXPECT_FALSE(blur.IsRectangle());
  blur.Render(source);
  return dest;
}

TEST(LitDvePaths, TurnedLayerMatchesTheDirectEvaluation) {
  LitScene s(kW, kH);
  s.SetFloat(Matrix4::kRotationY, 35);
  LightSetup light;
  light.x = 0.4f;
  light.height = 0.4f;
  light.aimX = 0.45f;
  light.aimY = 0.55f;
  SetLight(s, 0, light);
  const PixWorld source = OpaqueSource(kW, kH, 8);
  const Matrix4 m = s.Matrix();
  Vector2 frame[4] = {{0, 0}, {0, kW}, {kH, kW}, {kH, 0}};
  Vector2 poly[4] = {frame[0], frame[1], frame[2], frame[3]};
  m.TransformPoly(poly);
  const PolygonMatrix geometry(poly, frame, &m, nullptr, nullptr, ShortRect{0, 0, kH, kW}, true, false);
  const PathCase cases[] = {{"projective", false, false}, {"projective draft", false, true},
                            {"faces", true, false},        {"faces draft", true, true}};
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PixWorld unlit = Render(s, source, c, false, 16);
    const PixWorld lit = Render(s, source, c, true, 16);
    const PixWorld serial = Render(s, source, c, true, 1);
    int checked = 0, litPixels = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        ASSERT_TRUE(Same(At(lit, x, y), At(serial, x, y))) << x << "," << y;
        if (At(unlit, x, y).alpha != BuildTraits::kWhite) continue;
        double h = 0, v = 0;
        ASSERT_TRUE(geometry.SourcePoint(x, y, h, v));
        double l = ReferenceLight(m, kW, kH, light, FacePointOf(m, h, v));
        if (c.draft) {
          // The row's footprint comes from its corners; where the pixel's own source pixel
          // falls on the other side of the cone's edge, the two disagree by the sample offset.
          geometry.DraftSourcePixel(y, x, h, v);
          const double sample = ReferenceLight(m, kW, kH, light, FacePointOf(m, h, v));
          if ((sample > 0) != (l > 0)) continue;
          l = sample;
        }
        ++checked;
        litPixels += l > 0;
        ExpectPixelNear(At(lit, x, y), LitPixel(At(unlit, x, y), l, Fractions{1, 1, 1, 1}), x, y);
        if (HasFailure()) return;
      }
    EXPECT_GT(checked, 500);
    EXPECT_GT(litPixels, 100);
    EXPECT_LT(litPixels, checked);
  }
}

}  // namespace
