#include "filters/image/common/VariableBlurPlan.h"

#include <algorithm>
#include <cmath>

#include "host/Host.h"
#include "pixelops/varblur/VariablePWBoxBlur.h"
#include "pixelops/varblur/VariablePWTriangleBlur.h"

namespace {

constexpr VariableBlurStep kOneBox[] = {{1.0f, false, true}};
constexpr VariableBlurStep kOneTent[] = {{1.0f, true, true}};
constexpr VariableBlurStep kTwoBoxes[] = {{1.15f, false, false}, {0.85f, false, true}};
constexpr VariableBlurStep kThreeBoxes[] = {{1.15f, false, false}, {0.85f, false, false}, {1.0f, false, true}};

int TableRadius(float r) {
  if (!(r > 0.0f)) return 0;
  return int(std::ceil(std::min(r, kMostVariableBlurRadius)));
}

}  // namespace

std::span<const VariableBlurStep> VariableBlurSteps(VariableBlurPlan plan) {
  switch (plan) {
    case VariableBlurPlan::kOneBox: return kOneBox;
    case VariableBlurPlan::kOneTent: return kOneTent;
    case VariableBlurPlan::kTwoBoxes: return kTwoBoxes;
    case VariableBlurPlan::kThreeBoxes: break;
  }
  return kThreeBoxes;
}

std::unique_ptr<VariablePWBlur> MakeVariableBlur(const PixWorld& source, bool tent, float maxX, float maxY,
                                                 int edgeMode) {
  // No progress object: the passes poll the host themselves.
  std::unique_ptr<VariablePWBlur> blur;
  if (tent) {
    blur = std::make_unique<VariablePWTriangleBlur>(nullptr, source, TableRadius(maxX), TableRadius(maxY), edgeMode);
  } else {
    blur = std::make_unique<VariablePWBoxBlur>(nullptr, source, TableRadius(maxX), TableRadius(maxY), edgeMode);
  }
  blur->initialize();
  return blur;
}

bool RunVariableBlurPlan(Host* host, VariableBlurPlan plan,
                         const std::function<bool(const VariableBlurStep& step, bool first)>& runStep) {
  bool first = true;
  for (const VariableBlurStep& step : VariableBlurSteps(plan)) {
    if (!first && host != nullptr && host->ProgressReport(0, 0, true)) return false;
    if (!runStep(step, first)) return false;
    first = false;
  }
  return true;
}
