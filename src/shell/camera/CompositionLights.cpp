/*
 * Reads the composition's lights through the filter shell and wraps them, with the key frame's
 * settings, in an AELights object. The renderer reaches this through two function pointers in the
 * render light services.
 */
#include "shell/camera/CompositionLights.h"

#include <vector>

#include "image/render/RenderServices.h"
#include "lighting/AELights.h"
#include "lighting/LightGroupIDs.h"
#include "params/BaseKeyFrame.h"
#include "shell/FilterShell.h"
#include "shell/camera/AELight.h"
#include "shell/host/AEHost.h"

namespace {

constexpr int kMaxHostLights = 10000;

// Release hands ownership to the caller, who must return the object through DeleteLights. A host
// other than AE, or one without a shell, gives null.
AELights* ForRenderer(Host* host, BaseKeyFrame& keyFrame, float scaleX, float scaleY) {
  if (host == nullptr || !host->IsAEHost()) return nullptr;
  FilterShell* shell = static_cast<AEHost*>(host)->GetShell();
  if (shell == nullptr) return nullptr;
  return MakeCompositionLights(*shell, keyFrame, scaleX, scaleY).release();
}

void DeleteLights(AELights* lights) { delete lights; }

}  // namespace

std::unique_ptr<AELights> MakeCompositionLights(FilterShell& shell, BaseKeyFrame& keyFrame, float scaleX,
                                                float scaleY) {
  if (!shell.SupportsAELights() || keyFrame.GetParamValue(lightgroup::kUseHostLightsID).Int() == 0) return nullptr;
  std::vector<AELight> lights;
  // The arguments ask for video-on lights of every name, with shadow spots marked and parallel
  // lights turned into points. The result is not looked at, so lights read before a host error are
  // still used.
  shell.GetAELights(lights, kMaxHostLights, 0, 0, true);
  return std::make_unique<AELights>(lights, keyFrame, scaleX, scaleY);
}

void InstallCompositionLightsService() {
  RenderLightServices& services = GetRenderLightServices();
  services.createCompositionLights = &ForRenderer;
  services.deleteCompositionLights = &DeleteLights;
}
