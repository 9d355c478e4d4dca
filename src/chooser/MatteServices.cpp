/*
 * Supplies the shadow and map functions that other code calls through replaceable pointers. Each
 * function is a thin adapter that builds a renderer for one call or forwards to a ProcessMap. A
 * static initialiser installs them all while the module loads.
 */
#include "chooser/MatteServices.h"

#include "chooser/DropShadowRenderer.h"
#include "chooser/SimpleShadow.h"
#include "pixelops/blur/ConvolutionEngines.h"
#include "pixelops/shadow/DropShadowSeams.h"
#include "platform/math/Saturate.h"
#include "resample/dve/DVEServices.h"
#include "host/Host.h"

namespace {

class DropShadowRendering final : public ::DropShadowRendering {
 public:
  void Render(const DropShadowRenderRequest& r) override {
    // The request's amount serves as source opacity, its offset as the origin and its last as
    // gamma.
    DropShadowRenderer renderer(r.host, *r.keyFrame, *r.matrix, *r.destination, r.amount, r.offset, r.scale,
                                r.blurQuality, r.last);
    renderer.Render(*r.source, nullptr, nullptr);
  }
};

// The layer renderer's shadow: plain mode over its grown layer image, quality 5, gamma 1.
void LayerShadow(Host* host, const PixWorld& layer, const PixWorld& dest, const DVEShadowParams& p) {
  SimpleShadow shadow(host, layer, dest, UnpackShadowColour(p.colour), p.offset, p.wholeOffset, p.opacity,
                      p.softness, false, nullptr, kBlurQualityTriangleOnce, 1.0f);
  shadow.Render();
}

// The spread blur's work maps.
ProcessMap* MakeMapLike(Host* host, const ProcessMap& like) {
  // A null host gives a map without field rendering. The caller owns the result and gives it back
  // through DestroyMap().
  return new ProcessMap(like.Rows(), like.Columns(), host && host->GetFieldRendering(), true);
}
void DestroyMap(ProcessMap* map) { delete map; }
void CopyMap(const ProcessMap& from, ProcessMap& to) { from.CopyTo(to); }
void MixMapWithThreshold(const ProcessMap& blurred, ProcessMap& map, float threshold) {
  // The fraction of the threshold is dropped, so 3.9 mixes as 3.
  map.MixWithThreshold(blurred, TruncateToInt32(threshold));
}
void MapLimits(const ProcessMap& map, long& bottom, long& right) {
  bottom = map.Rows();
  right = map.Columns();
}

DropShadowRendering sDropShadowRendering;

// The comma expression exists for its call; the bool only gives the initialiser something to set.
// It stands after sDropShadowRendering, whose address the call stores.
const bool sInstalledAtLoad = (InstallMatteServices(), true);

}  // namespace

void InstallMatteServices() {
  SetDropShadowRendering(&sDropShadowRendering);
  GetDVEServices().simpleShadow = &LayerShadow;
  GetProcessMapServices() = ProcessMapServices{&MakeMapLike, &DestroyMap, &CopyMap, &MixMapWithThreshold, &MapLimits};
}
