// The lit test filter's render for the refraction tests: one BlobRIP pass over a height field
// taken from the source's luminance, on the render process's jobs with a copy of the light and
// the shader per job, each row's noise seeded from its row. The filter's own rows pick the
// shader and set the refraction, the height and the cut-out.
#pragma once

#include <cstdint>

#include "lighting/KRVLight.h"
#include "testhost/Host.h"

namespace littest {

// The pass's own parameters.
inline constexpr uint32_t kShaderID = 0x610001;      // popup, the items below
inline constexpr uint32_t kRefractionID = 0x610002;  // pixels of shift per unit of slope
inline constexpr uint32_t kHeightID = 0x610003;      // percent of the luminance; negative inverts
inline constexpr uint32_t kCutOutID = 0x610004;      // checkbox
inline constexpr uint32_t kCutOutLevelID = 0x610005;
inline constexpr const char* kShaderItems = "Current|Compatibility|Duruzududo|Transition";
enum Shader : int { kCurrent = 0, kCompatibility = 1, kDuruzududo = 2, kTransition = 3 };

// What the last render built, for the tests to compare against.
struct LastRender {
  KRVLightParams params{};
  int hostLights = -1;  // -1: no host lights asked for
  int jobs = 0;
};
LastRender& LastRendered();

// Gives the lit test filter (after its test fixture's set-up) the pass's rows, descriptors and
// render.
void UseLitPass();

// The test host's profile with this build's world format.
testhost::HostProfile LitProfile();

}  // namespace littest
