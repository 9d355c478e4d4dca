// The polygon resampler of a lit 3D layer: besides resampling it owns up to three 3D spot
// lights built from the light records of its distortion data, and it is the lights the
// resample tasks pass the lit face's lines through. With no light counted (and no ambient
// below 100) it resamples exactly like PolygonBlur.
//
// Lives for one draw; built and destroyed on the host thread, read by the resample tasks.
#pragma once

#include <memory>

#include "lighting/LightDataBlocks.h"
#include "resample/polygon/PolygonBlur.h"
#include "resample/tasks/ResampleLighting.h"

class ThreeDSpotLight;

class PolygonLightBlur : public PolygonBlur, public ResampleLighting {
 public:
  // Builds the lights from data's three light arrays (when given) and its light count.
  PolygonLightBlur(Host* host, const PixWorld& dest, const PixWorld** secondLayers, const DistortionData& data);
  ~PolygonLightBlur() override;

  // The faces, and the lights when spot records are given.
  void Init(const Vector2* sourcePoly, const PixWorld& dest, const SpotLightDataBlock* spot,
            const LightApplyDataBlock* apply, const FindEdgesDataBlock* edges);
  void InitializeLights(const SpotLightDataBlock* spot, const LightApplyDataBlock* apply,
                        const FindEdgesDataBlock* edges, const int* sourceIndices);
  // Re-aims the resampler at a new layer snapshot; the lights stay as they are.
  void ResetSnapShot(const MultiPlaneLayerData& layer);

  int LightCount() const override { return mLightCount; }
  int LightFace() const override { return 0; }
  void SetLightLimits(const bool* used, const int* left, const int* right, int lines) override;
  bool LimitLightsToFootprint(int line, int first, int end, const Vector3& firstPoint,
                              const Vector3& endPoint) override;
  void Compute2DLightForLine(int line, const RectangleMapper& mapper, float* const* lightValues) override;
  void ComputeGridLightForLine(int row, const PolygonMatrix& face, int first, int end,
                               const LightLines& lines) override;
  void ComputeDraftLightForLine(int line, const PolygonMatrix& face, int first, int end,
                                const LightLines& lines) override;
  void ApplyLightToLine(int light, int line, const Pix* in, Pix* out, const Pix* unlit, const float* lightValues,
                        int width) const override;

  ThreeDSpotLight* Light(int k) const { return mLightList[k]; }

 private:
  void ConnectLights();
  // The lights limited to the row and their values over it, from the corner row's source
  // points or (draft) from the nearest source pixels.
  void LightRow(int row, const PolygonMatrix& face, int first, int end, const LightLines& lines, bool draft) const;

  SpotLightDataBlock mSettings[kMaxLights];
  SpotLightDataBlock mWorking[kMaxLights];  // the settings with the aim adjusted
  LightApplyDataBlock mApply[kMaxLights];
  FindEdgesDataBlock mEdges[kMaxLights];
  Vector3 mAims[kMaxLights];
  std::unique_ptr<ThreeDSpotLight> mLights[kMaxLights];
  ThreeDSpotLight* mLightList[kMaxLights] = {nullptr, nullptr, nullptr};
  int mLightCount = 0;
};
