// The face path of the polygon resampler: the same source mapped onto up to 16 faces (the
// positions of a layer in motion), accumulated per pixel.
#include <algorithm>
#include <memory>
#include <vector>

#include "image/PixWorld.h"
#include "resample/polygon/LineSpans.h"
#include "resample/polygon/PolygonBlur.h"
#include "resample/polygon/PolygonMatrix.h"
#include "resample/tasks/ResampleProcess.h"

// Builds one matrix per face, limits each face's own line spans with it, and lets the process
// accumulate the faces. The span steps depend on their order: raw spans from the quadrilateral,
// clipping to the width, then the matrix limits, and last the unbounded override.
bool PolygonBlur::ResampleUsingWeightedPixMap(const PixWorld& source) {
  const int faces = FaceCount();
  const int lines = static_cast<int>(mDest.GetHeight());
  const int width = static_cast<int>(mDest.GetWidth());
  const ShortRect box = DestinationBox();

  // Owns the matrices until Process has returned; the process itself gets only the raw pointers.
  std::vector<std::unique_ptr<PolygonMatrix>> owned;
  std::vector<PolygonMatrix*> matrices;
  // Starts inverted so that the first face replaces all four sides through min and max.
  ShortRect all{32767, 32767, -32768, -32768};
  for (int k = 0; k < faces; ++k) {
    QuadriLateral bounded = mFaces[k];
    bounded.ComputeBounds(box);
    all = ShortRect{std::min(all.top, bounded.top), std::min(all.left, bounded.left),
                    std::max(all.bottom, bounded.bottom), std::max(all.right, bounded.right)};
    const Matrix4* transform = mData.faceMatrices != nullptr ? &mData.faceMatrices[k] : LayerTransform();
    owned.push_back(std::make_unique<PolygonMatrix>(mFaces[k].corners, mSourceCorners, transform, this, mHost, box,
                                                    true, mData.flatMapping));
    matrices.push_back(owned.back().get());
  }

  ResampleProcess process(*this, source, matrices.data());
  process.InitBounds(all);
  LineSpans& processLines = process.Lines();
  // Without lights the union has no lines, and its zero count skips the merging below.
  LineSpans lightUnion(mLighting != nullptr ? lines : 0);
  for (int k = 0; k < faces; ++k) {
    // Each face keeps its own lines, so a face behind the eye or beyond its horizon draws
    // nothing there even where another face does.
    LineSpans& face = process.FaceLines(k);
    QuadriLateral bounded = mFaces[k];
    bounded.ComputeBounds(box);
    bounded.ComputeLineArrays(face.left.get(), face.right.get(), face.used.get(), lines);
    for (int i = 0; i < lines; ++i) {
      if (!face.used[i]) continue;
      face.left[i] = std::max(face.left[i], 0);
      face.right[i] = std::min(face.right[i], width);
    }
    matrices[k]->LimitBounds(face.used.get(), face.left.get(), face.right.get(), lines, width);
    matrices[k]->LimitBoundsHard(face.used.get(), face.left.get(), face.right.get(), lines);
    if (matrices[k]->IsUnbounded()) {
      face.UseAll(width);
      // The process's lines were set up from the faces' joint bounding box, which an unbounded
      // face may exceed.
      processLines.UseAll(width);
    }
    if (lightUnion.count == 0) continue;
    for (int i = 0; i < lines; ++i) {
      if (!face.used[i]) continue;
      // The first face on a line sets the span, as a min against the initial left of 0 would
      // stretch it to the edge. Spans [40, 60) and [100, 120) merge to [40, 120), gap included.
      if (!lightUnion.used[i]) {
        lightUnion.used[i] = true;
        lightUnion.left[i] = face.left[i];
        lightUnion.right[i] = face.right[i];
      } else {
        lightUnion.left[i] = std::min(lightUnion.left[i], face.left[i]);
        lightUnion.right[i] = std::max(lightUnion.right[i], face.right[i]);
      }
    }
  }
  if (lightUnion.count != 0) {
    process.SetLightUnion(&lightUnion);
    InitLightLimits(lightUnion.used.get(), lightUnion.left.get(), lightUnion.right.get(), lines);
  }
  return process.Process();
}
