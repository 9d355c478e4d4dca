// The glue stroke setup: walks the stroke back over the time span, frame by frame, and fills a
// GlueGunParams record with one dab per stroke per painted frame and the stroke samples along
// each frame's travel, plus the render's scales and the light. The brush is the point
// "Brush Position (Must Animate)" or, with mask paths, the positions a mask-path provider gives.
// Two setups share the code: the current one, and the obsolete one of older projects.
#pragma once

#include <cstdint>

#include "filters/stylize/gluegun/GlueGunParams.h"

class AEMaskPositionProvider;
class FilterShell;
class PixWorld;

namespace gluegunsetup {

// What the obsolete setup does differently.
enum class Variant { kCurrent, kObsolete };

// The sample count of one dab for n samples of travel: ⌊n⌋, or 1 for a travel of at most
// 1.00001 samples (and for one that is not finite); ⌊n⌋ saturates at the 32-bit range.
int32_t SampleSteps(double n);

// Fills the record; 0, or the shell's error word when a read failed. Throws 4 when the
// arrays cannot be had, or would hold more than 2^31 − 1 records.
int Run(Variant variant, int32_t numStrokes, FilterShell* shell, const PixWorld& world, GlueGunParams& params,
        AEMaskPositionProvider* provider);

}  // namespace gluegunsetup

namespace GlueGunFilterNS {

class GlueGunSetup {
 public:
  GlueGunSetup() = default;
  // Fills the record (see gluegunsetup::Run). The provider is needed for mask paths.
  int GlueGunParamSetup(FilterShell* shell, const PixWorld& world, GlueGunParams& params,
                        AEMaskPositionProvider* provider);

  // Strokes painted: 1 for the brush; for masks the provider's count, or 1 (0 without
  // masks) when they are joined. Set by the caller.
  int32_t mNumStrokes = 0;
};

}  // namespace GlueGunFilterNS

namespace GlueGunFilterObsNS {

class GlueGunSetup {
 public:
  GlueGunSetup() = default;
  int GlueGunParamSetup(FilterShell* shell, const PixWorld& world, GlueGunParams& params,
                        AEMaskPositionProvider* provider);

  int32_t mNumStrokes = 0;
};

}  // namespace GlueGunFilterObsNS
