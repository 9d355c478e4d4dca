// The spot light's gel: placeholders until the projection is built.
#include "lighting/FixedLookupTable.h"
#include "lighting/SpotLight.h"
#include "image/PixWorld.h"
#include "resample/records/FixedDistortionMap.h"

void SpotLight::PrepareGelSizes() {}
void SpotLight::PrepareGelForPlacedIn3D() {}
void SpotLight::PrepareGelLinesAndScalars() {}
void SpotLight::PrepareGelTables() {}
void SpotLight::CleanUpGel() {
  mGelRowTable.reset();
  mGelColumnTable.reset();
  mGelMap.reset();
  mGelImage.reset();
  mGelLines = {};
}
void SpotLight::ComputeGelMapLookupTables() {}
void SpotLight::MakeGelDistortionMap() {}
void SpotLight::MakeGelDistortionMapLine(int) {}
Pix SpotLight::GelPixel(int, int) const { return Pix{}; }
void SpotLight::MakeGelLine(Pix*, int) {}
void SpotLight::MakeGelLightValues(LightValue*, LightValue*, int, uint32_t, int, LightValue*, LightValue*) {}
