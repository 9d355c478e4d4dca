#pragma once

#include <memory>
#include <vector>

#include "chooser/SplineMaskLines.h"
#include "draw/CDisplayList.h"
#include "draw/FixedTypes.h"

class BaseKeyFrame;
class LPath;

// Rasterises a host mask path one frame line at a time for a mask-path chooser (mode 23).
// The constructor moves the path by the key frame's offset, scale and rotation (694 to 697)
// and builds its display list once, so line rendering only reads. Without a path every line
// is the dotted pattern that marks a missing mask.
class AESplineRenderer : public SplineMaskLines {
 public:
  // path is not owned and must outlive the renderer; aspect is the pixel aspect.
  AESplineRenderer(BaseKeyFrame& keyFrame, LPath* path, int width, int height, float aspect);
  ~AESplineRenderer() override;
  AESplineRenderer(const AESplineRenderer&) = delete;
  AESplineRenderer& operator=(const AESplineRenderer&) = delete;

  // Weights of one frame line, width of them: the path's coverage (its complement when the
  // settings invert), limited to 0..full.
  void RenderSplineMaskLine(int frameLine, int width, MapCell* weights, const PcParms& parms) override;

  LPath* Path() const { return mPath; }

 private:
  LPath* mPath;
  std::unique_ptr<CDisplayList> mDisplayList;
  TDistanceCache mDistanceCache{};
  std::vector<Fixed> mCoverage;  // one line, reused: lines are rendered on one thread
};
