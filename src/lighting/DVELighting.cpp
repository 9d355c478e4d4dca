/*
 * Fetches a key frame's three light settings, drops the unused ones and builds a lit polygon blur
 * over the result. Retrieve has to run first, since IsLit and MakeBlur read the arrays and count
 * it fills. Loading the module registers the factory.
 */
#include "lighting/DVELighting.h"

#include "host/Host.h"
#include "lighting/LightSettings.h"
#include "lighting/PolygonLightBlur.h"

namespace {

std::unique_ptr<DVELighting> MakeDVELighting(Host*) { return std::make_unique<DVELightSettings>(); }

const bool sInstalledAtLoad = (InstallDVELighting(), true);

}  // namespace

int DVELightSettings::Retrieve(const ShortRect& destBox, BaseKeyFrame& keyFrame, bool spotLightsOff, Host* host) {
  const RenderQuality quality = host != nullptr ? host->GetQuality() : kRenderQualityHigh;
  RetrieveLightSettings(destBox, keyFrame, mSpots, mApplies, mEdges, quality, host);
  // Done before the removal below, which therefore sees the cone flags already cleared.
  if (spotLightsOff) SwitchOffSpotLights();
  mCount = RemoveUnusedLights(mSpots, mApplies, mEdges);
  return mCount;
}

bool DVELightSettings::IsLit() const { return mApplies[0].mAmbient < 100.0f || mCount > 0; }

void DVELightSettings::SwitchOffSpotLights() {
  for (SpotLightDataBlock& s : mSpots) s.mClipToCone = false;
}

std::unique_ptr<PolygonBlur> DVELightSettings::MakeBlur(Host* host, const PixWorld& dest, DistortionData& data) {
  // data points into this object's arrays, so it must not outlive this object.
  data.spotLights = mSpots;
  data.lightApply = mApplies;
  data.findEdges = mEdges;
  return std::make_unique<PolygonLightBlur>(host, dest, nullptr, data);
}

void InstallDVELighting() { GetDVEServices().createLighting = &MakeDVELighting; }
