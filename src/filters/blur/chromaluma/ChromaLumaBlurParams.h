#pragma once

#include <cstdint>

#include "image/render/BaseGenericXYParams.h"
#include "shell/host/ProgressReporter.h"
#include "shell/host/ReporterPassProgress.h"

class FilterShell;
class Host;
class PixWorld;

namespace ChromaLumaBlurFilterNS {

inline constexpr uint32_t kChannelID = 0x8F0002;
inline constexpr uint32_t kLinkVerticalID = 0x8F0003;
inline constexpr uint32_t kHorizontalID = 0x8F0004;
inline constexpr uint32_t kVerticalID = 0x8F0005;
inline constexpr uint32_t kBlurAlphaID = 0x8F000E;

// One render's settings, filled by the renderer: amounts in pixels of the render.
class ChromaLumaBlurParams : public BaseGenericXYParams {
 public:
  ChromaLumaBlurParams(FilterShell& filter, const PixWorld& dest);
  // Without a filter: the host's scales, progress reported nowhere.
  ChromaLumaBlurParams(Host* host, const PixWorld& dest);

  PassProgress* Progress() { return &mPassProgress; }

  int32_t mChannel = 0;  // "Luminance", "Chroma", "In Phase Chrominance", "Quadrature Chrominance"
  float mHorizontal = 0.0f;
  float mVertical = 0.0f;
  bool mBlurAlpha = true;
  ProgressReporter mProgress;

 private:
  ReporterPassProgress mPassProgress{mProgress};
};

}  // namespace ChromaLumaBlurFilterNS
