// A lit filter for tests only, not in the suite's modules: it declares the shared light group,
// announces that it uses the host's lights, supervises the group as a lit filter does, and renders
// one refraction pass over a height field taken from the source's luminance, on the render
// process's jobs with a copy of the light and the shader per job. A popup picks the shader.
#pragma once

#include <cstdint>
#include <memory>

#include "image/BuildPixel.h"
#include "lighting/KRVLight.h"
#include "shell/FilterShell.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/LayerSource.h"
#include "testhost/ModuleLoader.h"
#include "testhost/OwnedWorld.h"

namespace littest {

// No filter of the suite uses this identifier.
inline constexpr int32_t kLitFilterId = 402;

// The filter's own parameters.
inline constexpr uint32_t kShaderID = 0x610001;      // popup, the items below
inline constexpr uint32_t kRefractionID = 0x610002;  // pixels of shift per unit of slope
inline constexpr uint32_t kHeightID = 0x610003;      // percent of the luminance; negative inverts
inline constexpr uint32_t kCutOutID = 0x610004;      // checkbox
inline constexpr uint32_t kCutOutLevelID = 0x610005;
inline constexpr const char* kShaderItems = "Current|Compatibility|Duruzududo|Transition";
enum Shader : int { kCurrent = 0, kCompatibility = 1, kDuruzududo = 2, kTransition = 3 };

// The defaults the filter hands to the group; tests change them before the filter is built.
KRVLightParamInitData& LightDefaults();

// The settings and light a render built, kept for the tests to compare against.
struct LastRender {
  KRVLightParams params{};
  int hostLights = -1;  // -1: no host lights asked for
  int jobs = 0;
};
LastRender& LastRendered();

// Registers the filter (once per program) and selects its description map.
void RegisterLitFilter();

// The module with one lit test effect of this build's depth.
struct HostedLit {
  explicit HostedLit(testhost::HostProfile profile = testhost::HostProfile::AfterEffects());
  int IndexOf(uint32_t id) const;
  void SetSlider(uint32_t id, double value) { effect.Params().SetFixed(IndexOf(id), value); }
  void SetCheckbox(uint32_t id, bool on) { effect.Params().SetCheckbox(IndexOf(id), on); }
  void SetPopup(uint32_t id, int item) { effect.Params().SetPopup(IndexOf(id), item + 1); }
  void BindSource(const testhost::LayerSource& layer);
  PF_Err Render(testhost::OwnedWorld& out) { return dispatcher.Render(dispatcher.Time(), &out); }

  testhost::LoadedModule module;
  testhost::Host host;
  testhost::Effect& effect;
  testhost::Dispatcher dispatcher;
};

}  // namespace littest
