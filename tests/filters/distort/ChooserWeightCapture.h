// The chooser's weight map a filter's render leaves behind, read through the shell's render
// hook right after the render, for tests that compare pixels with the weight they were given.
#pragma once

#include <vector>

#include "chooser/AEPixelChooserFilter.h"
#include "filters/common/ChooserWeight.h"
#include "shell/ShellHooks.h"

namespace distorttest {

// The map reached through the protected member, as a derived class may.
struct ChooserMapAccess : AEPixelChooserFilter {
  static constexpr auto kMap = &ChooserMapAccess::mPixelChooserMap;
};

// The weights of the last render of a `Width` × `Height` layer, row by row; empty when the
// render made no map.
inline std::vector<float>& CapturedWeights() {
  static std::vector<float> weights;
  return weights;
}

inline PF_Err (*&RenderBeforeCapture())(FilterShell&) {
  static PF_Err (*render)(FilterShell&) = nullptr;
  return render;
}

template <int Width, int Height>
PF_Err RenderThenCaptureWeights(FilterShell& shell) {
  const PF_Err err = RenderBeforeCapture()(shell);
  const auto& map = dynamic_cast<AEPixelChooserFilter&>(shell).*ChooserMapAccess::kMap;
  CapturedWeights().clear();
  if (map)
    for (int y = 0; y < Height; ++y) {
      const familychooser::ChooserWeightRow row(map.get(), y);
      for (int x = 0; x < Width; ++x) CapturedWeights().push_back(row.At(x));
    }
  return err;
}

// Routes the shell's renders through the capture from here on.
template <int Width, int Height>
void CaptureChooserWeights() {
  ShellHooks hooks = GetShellHooks();
  if (hooks.render != &RenderThenCaptureWeights<Width, Height>) RenderBeforeCapture() = hooks.render;
  hooks.render = &RenderThenCaptureWeights<Width, Height>;
  InstallShellHooks(hooks);
}

}  // namespace distorttest
