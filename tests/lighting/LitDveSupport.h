// Lit DVE renders for the tests: a scene with the light identifiers set, rendered through the
// DVE with the lighting installed, and a direct double-precision evaluation of a 3D light's
// strength at a face point to check them against.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "../resample/PolygonTestSupport.h"
#include "../resample/ResampleTestSupport.h"
#include "../resample/dve/DVETestSupport.h"
#include "lighting/DVELighting.h"
#include "lighting/LightSettings.h"
#include "lighting/ThreeDSpotLight.h"

namespace litdve {

using resampletest::At;

// Light 1 of the scene, in the key frame's units (fractions of the frame, percentages).
struct LightSetup {
  float x = 0.5f, y = 0.5f, height = 0.5f;
  float aimX = 0.5f, aimY = 0.5f;
  int type = 1;
  float cone = 60, intensity = 100, specular = 0, exponent = 10;
  float falloffWidth = 0, falloffBias = 0, mix = 100;
  int mode = 0;
  uint32_t colour = 0xFFFFFFFF;  // packed alpha, red, green, blue from the lowest byte
  bool aimOnLayer = false;
  float stripDirection = 0, stripWidth = 0.25f;
};

inline void SetLight(dvetest::Scene& s, int n, const LightSetup& l) {
  s.SetInt(kLightSwitchID.mLight[n], 1);
  s.SetInt(kLightTypeID.mLight[n], l.type);
  s.SetFloat(kLightXID.mLight[n], l.x);
  s.SetFloat(kLightYID.mLight[n], l.y);
  s.SetFloat(kLightHeightID.mLight[n], l.height);
  s.SetFloat(kAimXID.mLight[n], l.aimX);
  s.SetFloat(kAimYID.mLight[n], l.aimY);
  s.SetFloat(kConeAngleID.mLight[n], l.cone);
  s.SetFloat(kIntensityID.mLight[n], l.intensity);
  s.SetFloat(kSpecularAmountID.mLight[n], l.specular);
  s.SetFloat(kSpecularExponentID.mLight[n], l.exponent);
  s.SetFloat(kFalloffWidthID.mLight[n], l.falloffWidth);
  s.SetFloat(kFalloffBiasID.mLight[n], l.falloffBias);
  s.SetFloat(kLightMixID.mLight[n], l.mix);
  s.SetInt(kLightApplyModeID.mLight[n], l.mode);
  s.keyFrame.SetParamValue(kLightColourID.mLight[n], ParameterValue::FromBits(l.colour));
  s.SetInt(kAimOnLayerID.mLight[n], l.aimOnLayer ? 1 : 0);
  s.SetFloat(kStripDirectionID.mLight[n], l.stripDirection);
  s.SetFloat(kStripWidthID.mLight[n], l.stripWidth);
}

// The DVE scene of dvetest (the eye is its camera: centred, twice the frame's width away)
// with the ambient at 100, which leaves the unlit picture as it is.
struct LitScene : dvetest::Scene {
  LitScene(int w, int h, float ambient = 100) : Scene(w, h) { SetFloat(kLightAmbientID, ambient); }
};

inline PixWorld RenderLit(dvetest::Scene& s, const PixWorld& source) {
  InstallDVELighting();
  PixWorld dest(s.width, s.height);
  DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
  dve.DrawDVE(source, false, kFaceFlipNone, nullptr);
  return dest;
}

struct V3 {
  double x, y, z;
};
inline V3 operator-(V3 a, V3 b) { return V3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double Length(V3 a) { return std::sqrt(Dot(a, a)); }

// The face point of layer position (x, y) under m, in double precision.
inline V3 FacePointOf(const Matrix4& m, double x, double y) {
  const double h = x + m.mPolygonOffsetH, v = (y + m.mPolygonOffsetV) * m.mFieldScale;
  const auto& a = m.mLayer;
  return V3{h * a[0][0] + v * a[1][0] + a[3][0], h * a[0][1] + v * a[1][1] + a[3][1],
            h * a[0][2] + v * a[1][2] + a[3][2]};
}

// The strength of light `l` (falloff width 0: full up to the cone's edge) at face point p of
// the w x h layer under m: intensity × distance / r inside the cone, 0 outside.
inline double ReferenceLight(const Matrix4& m, int w, int h, const LightSetup& l, V3 p) {
  const V3 light{l.x * w, l.y * h, -l.height * w};
  const V3 aim{l.aimX * w, l.aimY * h, 0.0};
  // The face plane through three face points.
  const V3 a = FacePointOf(m, 0, 0), b = FacePointOf(m, w, 0), c = FacePointOf(m, 0, h);
  const V3 u = b - a, v = c - a;
  V3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const double nl = Length(n);
  n = V3{n.x / nl, n.y / nl, n.z / nl};
  const double distance = std::fabs(Dot(light - a, n));
  const V3 toLight = light - p;
  const double r = Length(toLight);
  const V3 axis = light - aim;
  const double cosine = Dot(toLight, axis) / (r * Length(axis));
  const double halfCone = (l.cone + 0.1) / 2.0 * M_PI / 180.0;
  if (cosine < std::cos(halfCone)) return 0.0;
  return std::min(1.0, distance / r * l.intensity / 100.0);
}

// Normal at mix 100: the source pulled toward the light colour by the light.
inline resampletest::Fractions LitPixel(const Pix& source, double light, resampletest::Fractions colour) {
  const resampletest::Fractions f = resampletest::ToFractions(source);
  return resampletest::Fractions{f.a, (1 - light) * f.r + light * colour.r, (1 - light) * f.g + light * colour.g,
                                 (1 - light) * f.b + light * colour.b};
}

// Two steps of the integer scales; float renders to 1e-4.
inline double Tolerance() { return BuildTraits::kIsInteger ? 2.01 / resampletest::kFull : 1e-4; }

inline void ExpectPixelNear(const Pix& got, const resampletest::Fractions& want, int x, int y) {
  const resampletest::Fractions g = resampletest::ToFractions(got);
  const double t = Tolerance();
  EXPECT_NEAR(g.a, want.a, t) << x << "," << y;
  EXPECT_NEAR(g.r, want.r, t) << x << "," << y;
  EXPECT_NEAR(g.g, want.g, t) << x << "," << y;
  EXPECT_NEAR(g.b, want.b, t) << x << "," << y;
}

inline PixWorld OpaqueSource(int w, int h, uint32_t seed) {
  PixWorld source(w, h);
  resampletest::FillRandom(source, seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) At(source, x, y).alpha = BuildTraits::kWhite;
  return source;
}

// Light 1 of a scene built directly as a ThreeDSpotLight over the scene's face, with the
// records RetrieveLightSettings reads from the key frame (edit them before Build).
struct LightFixture {
  LitScene scene;
  Matrix4 matrix;
  PixWorld dest;
  SpotLightDataBlock spot[3];
  LightApplyDataBlock apply[3];
  FindEdgesDataBlock edge[3];
  Vector2 corners[4];
  Vector3 aim;
  std::unique_ptr<ThreeDSpotLight> light;

  LightFixture(int w, int h, const LightSetup& l, const std::function<void(LitScene&)>& layer = {})
      : scene(w, h), dest(w, h) {
    SetLight(scene, 0, l);
    if (layer) layer(scene);
    matrix = scene.Matrix();
    RetrieveLightSettings(ShortRect{0, 0, int16_t(h), int16_t(w)}, scene.keyFrame, spot, apply, edge,
                          kRenderQualityHigh, &scene.host);
    const float fw = float(w), fh = float(h);
    corners[0] = Vector2{0, 0}, corners[1] = Vector2{0, fw}, corners[2] = Vector2{fh, fw}, corners[3] = Vector2{fh, 0};
  }
  ThreeDSpotLight& Build() {
    const SpotLightDataBlock& s = spot[0];
    aim = s.mTargetOnLayer ? threed::FacePoint(&matrix, s.mTargetX, s.mTargetY) : Vector3{s.mTargetX, s.mTargetY, 0};
    if (s.mLightType == 0) aim = Vector3{};
    light = std::make_unique<ThreeDSpotLight>(&scene.host, dest, dest, &dest, spot[0], apply[0], &edge[0], &matrix,
                                              &aim, corners, 0);
    // Every row lit over the whole width before the footprint narrows it.
    for (int r = 0; r < int(dest.GetHeight()); ++r) light->SetLightLimit(r, 0, int(dest.GetWidth()));
    return *light;
  }
  // The row's ends in space.
  void LimitRow(int row) {
    light->LimitLightToFootprint(row, threed::FacePoint(&matrix, 0, float(row)),
                                 threed::FacePoint(&matrix, float(dest.GetWidth()), float(row)));
  }
};

}  // namespace litdve
