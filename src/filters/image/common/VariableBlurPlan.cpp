/*
 * Carries out variable-radius blurs as short sequences of box or tent passes taken from constant
 * step lists. RunVariableBlurPlan walks a list and leaves the work of each step to the caller's
 * callback, while RunVariableBlurPass offers the table building and row processing for one such
 * step. TableRadius sizes both the real tables and the byte count, so a change to its rounding
 * reaches both.
 */
#include "filters/image/common/VariableBlurPlan.h"

#include <algorithm>
#include <cmath>

#include "host/Host.h"
#include "image/render/GenericXYProcess.h"
#include "pixelops/varblur/VariablePWBoxBlur.h"
#include "pixelops/varblur/VariablePWTriangleBlur.h"

namespace {

constexpr VariableBlurStep kOneBox[] = {{1.0f, false, true}};
constexpr VariableBlurStep kOneTent[] = {{1.0f, true, true}};
// At a full radius of 20 these boxes run at 23 and 17.
constexpr VariableBlurStep kTwoBoxes[] = {{1.15f, false, false}, {0.85f, false, true}};
constexpr VariableBlurStep kThreeBoxes[] = {{1.15f, false, false}, {0.85f, false, false}, {1.0f, false, true}};

int TableRadius(float r) {
  // Written as a negated test so that NaN gives 0 too, like zero and negative radii. Above 0, 2.1
  // becomes 3, and infinity is held to the limit before the conversion to int, which would be
  // undefined for it.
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
  // Also reached by a value outside the enumeration.
  return kThreeBoxes;
}

std::unique_ptr<VariablePWBlur> MakeVariableBlur(const PixWorld& source, bool tent, float maxX, float maxY,
                                                 int edgeMode, TableStorage* space) {
  // No progress object: the passes poll the host themselves.
  std::unique_ptr<VariablePWBlur> blur;
  if (tent) {
    blur = std::make_unique<VariablePWTriangleBlur>(nullptr, source, TableRadius(maxX), TableRadius(maxY), edgeMode, space);
  } else {
    blur = std::make_unique<VariablePWBoxBlur>(nullptr, source, TableRadius(maxX), TableRadius(maxY), edgeMode, space);
  }
  blur->initialize();
  return blur;
}

// A 100 x 50 source with maxima 2.5 and 0 has radii 3 and 0, hence 108 x 52 cells of 32 bytes,
// 179712 in all.
uint64_t VariableBlurTableBytes(long width, long height, float maxX, float maxY) {
  // Four 64-bit sums a cell; a pad of the radius and one more cell on every side.
  const uint64_t w = uint64_t(std::max(width, 0L)) + 2 * (uint64_t(TableRadius(maxX)) + 1);
  const uint64_t h = uint64_t(std::max(height, 0L)) + 2 * (uint64_t(TableRadius(maxY)) + 1);
  return w * h * 4 * sizeof(uint64_t);
}

bool RunVariableBlurPass(Host* host, BaseGenericXYPass& pass, const PixWorld& source, const PixWorld& destination,
                         const VariablePWBlur*& tables, bool tent, float maxX, float maxY, int edgeMode,
                         TableStorage* space) {
  const std::unique_ptr<VariablePWBlur> blur = MakeVariableBlur(*pass.mSource, tent, maxX, maxY, edgeMode, space);
  tables = blur.get();
  bool stopped = false;
  try {
    stopped = GenericXYProcess(host, &source, &destination, false, 0).Process(pass, kModeRowBlocks);
  } catch (...) {
    // Unwinding destroys `blur`, so the caller's pointer must be cleared before the exception
    // leaves.
    tables = nullptr;
    throw;
  }
  tables = nullptr;
  return !stopped;
}

bool RunVariableBlurPlan(Host* host, VariableBlurPlan plan,
                         const std::function<bool(const VariableBlurStep& step, bool first)>& runStep) {
  bool first = true;
  for (const VariableBlurStep& step : VariableBlurSteps(plan)) {
    // Asked only between steps: a single-pass plan never gets here with `first` false, and a null
    // host skips the question.
    if (!first && host != nullptr && host->ProgressReport(0, 0, true)) return false;
    if (!runStep(step, first)) return false;
    first = false;
  }
  return true;
}
