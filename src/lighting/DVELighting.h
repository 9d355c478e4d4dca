// The DVE renderer's lights: the key frame's three light settings with the unused lights
// removed, and the lit polygon resampler built over them. Installed into the DVE services
// when the lighting code is loaded.
#pragma once

#include "lighting/LightDataBlocks.h"
#include "resample/dve/DVEServices.h"

class DVELightSettings : public DVELighting {
 public:
  int Retrieve(const ShortRect& destBox, BaseKeyFrame& keyFrame, bool spotLightsOff, Host* host) override;
  bool IsLit() const override;
  // Despite its name it switches no light off: the spot lights only stop clipping to their cones.
  void SwitchOffSpotLights() override;
  std::unique_ptr<PolygonBlur> MakeBlur(Host* host, const PixWorld& dest, DistortionData& data) override;

  const SpotLightDataBlock* Spots() const { return mSpots; }
  const LightApplyDataBlock* Applies() const { return mApplies; }
  int Count() const { return mCount; }

 private:
  SpotLightDataBlock mSpots[3];
  LightApplyDataBlock mApplies[3];
  FindEdgesDataBlock mEdges[3];
  int mCount = 0;
};

// Makes DVE renders lit: sets the DVE services' createLighting.
void InstallDVELighting();
