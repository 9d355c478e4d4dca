// Lit DVE renders for the tests: a scene with the light identifiers set, rendered through the
// DVE with the lighting installed, and a direct double-precision evaluation of a 3D light's
// strength at a face point to check them against.
#pragma once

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
