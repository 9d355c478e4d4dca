#pragma once

#include <cstdint>

// Which parameters belong to the shared parameter groups a partial preset holds, and which
// load kind a preset command code asks for. Identifiers are group << 16 plus an index.
namespace krv::presets {

// Load kinds (`AEEventType`); kLoadFromEvent means: decide from the code of the event.
enum PresetLoadKind : int32_t {
  kLoadWholeFilter = 0,
  kLoadPixelChooser = 1,
  kLoadGradient = 2,
  kLoadLiftGammaGain = 11,
  kLoadBeatReactor = 12,
  kLoadLensFlareRayType = 13,
  kLoadFromEvent = 15,
};

// The load kind of a preset command code; codes outside the load and step table keep `kind`.
int32_t FindControlPresetType(int32_t code, int32_t kind = kLoadFromEvent);

// `olderScheme`: the filter has a control for identifier 955 (pixel chooser numbered 950..1000).
bool ParamIsInPixelChooserSubset(bool olderScheme, int32_t id);
bool ParamIsInGradientSubset(int32_t id);
bool ParamIsInLiftGammaGainSubset(int32_t id);
bool ParamIsInBeatReactorSubset(int32_t id);
bool ParamIsInLensFlare3DRayTypeSubset(int32_t id);
// The shell's defaults of the two overridable tests.
bool IsMotionTrackerParamDefault(int32_t id);
bool SkipAddingParamToPresetDefault(int32_t id);

}  // namespace krv::presets
