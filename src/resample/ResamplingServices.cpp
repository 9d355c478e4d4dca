/*
 * Connects the resampling code to the tables of function pointers through which rendering and
 * pixel utilities reach it, so those callers need not name the concrete classes.
 * InstallResamplingServices fills the tables, and a static initialiser runs it at load.
 */
#include "resample/ResamplingServices.h"

#include "image/render/RenderServices.h"
#include "pixelops/maputil/PixMapAlpha.h"
#include "pixelops/maputil/ResampleServices.h"
#include "resample/area/TransparencySurvey.h"
#include "resample/area/AreaResample.h"
#include "resample/dve/DVE.h"
#include "resample/polygon/PolygonResize.h"
#include "resample/records/FixedPixelArea.h"

namespace {

// An object made here has to go back through DeleteAreaResample, which matches this new; the
// fixed-area pair below works the same way.
AreaResample* CreateAreaResample(const PixWorld& source, bool noTransparencyMeasurement) {
  return new AreaResample(nullptr, source, noTransparencyMeasurement);
}

void DeleteAreaResample(AreaResample* resampler) { delete resampler; }

FixedPixelArea* CreateFixedPixelArea(const PixWorld& source, const ShortRect& area, int destinationWidth,
                                     const PixWorld* destination) {
  return new FixedPixelArea(source, area.left, area.top, area.right, area.bottom, destinationWidth, destination);
}

void DeleteFixedPixelArea(FixedPixelArea* sampler) { delete sampler; }

// The comma expression exists for the call's side effect. Initialisation order between source
// files is unspecified, so other static initialisers cannot count on the tables being filled.
const bool sInstalledAtLoad = (InstallResamplingServices(), true);

}  // namespace

void InstallResamplingServices() {
  RenderResamplingServices& services = GetRenderResamplingServices();
  services.createAreaResample = &CreateAreaResample;
  services.deleteAreaResample = &DeleteAreaResample;
  services.createFixedPixelArea = &CreateFixedPixelArea;
  services.deleteFixedPixelArea = &DeleteFixedPixelArea;
  // The sparse-transparency survey of the area resampler measures with the pixel-map utility.
  SetTransparentPercentageFunction(&TransparentPercentage);
  // Resizing renders through the polygon resampler.
  GetResampleServices().polygonResize = &PolygonResize;
  // Zooming draws through the layer-shape renderer.
  InstallDVEDraw();
}
