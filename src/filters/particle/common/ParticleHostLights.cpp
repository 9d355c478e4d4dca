/*
 * Walks from the pass's host to its filter shell and asks that for the composition lights.
 */
#include "filters/particle/common/ParticleHostLights.h"

#include "host/Host.h"
#include "lighting/AELights.h"
#include "shell/FilterShell.h"
#include "shell/camera/CompositionLights.h"
#include "shell/host/AEHost.h"

namespace particlefamily {

std::unique_ptr<AELights> PassHostLights(Host* host, BaseKeyFrame& keyFrame, float unitsPerColumn, float unitsPerRow) {
  // This test must come first, since the downcast below holds only for an effect host.
  if (host == nullptr || !host->IsAEHost()) return nullptr;
  FilterShell* shell = static_cast<AEHost*>(host)->GetShell();
  if (shell == nullptr) return nullptr;
  return MakeCompositionLights(*shell, keyFrame, unitsPerColumn, unitsPerRow);
}

}  // namespace particlefamily
