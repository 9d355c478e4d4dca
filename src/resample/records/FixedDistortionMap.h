#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "pixelops/processmap/ProcessMap.h"
#include "platform/math/Geometry.h"

class DistortionEdgePin;
enum PinMode : int32_t;

// A map of source points for every pixel corner: row i, column j is the corner at the
// top-left of destination pixel (i, j), so a destination of W x H pixels has a map of
// (W + 1) x (H + 1) points, vertical first in 1/256 pixel. Each row carries two spans of
// used columns (inclusive): the first written by SetLineBounds, the second by the polygon
// resampler. Pinning (Pin, ApplyPinMap, ApplyPixelChooser) belongs to the distortion line
// processes.
class FixedDistortionMap {
 public:
  struct Span {
    bool used = false;
    int32_t left = 0;
    int32_t right = 0;
  };

  // width and height are the map's (destination + 1); storePoints allocates the points.
  FixedDistortionMap(bool fields, int width, int height, bool, bool, int32_t quality, bool, bool storePoints);
  virtual ~FixedDistortionMap();

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  bool HasPoints() const { return !mPoints.empty(); }
  // The point of (row, column); the map must store points and the position be inside.
  Fixed24Point& Point(int row, int column) { return mPoints[static_cast<size_t>(row) * mWidth + column]; }
  Fixed24Point* RowStart(int row) { return mPoints.data() + static_cast<size_t>(row) * mWidth; }

  // Rows outside the map are ignored.
  void SetLineBounds(int row, int left, int right);
  void SetLineUnused(int row);
  const Span& FirstSpan(int row) const { return mFirstSpans[row]; }
  Span& SecondSpan(int row) { return mSecondSpans[row]; }
  const Span& SecondSpan(int row) const { return mSecondSpans[row]; }

  // With the field flag, halves the vertical coordinate of every point of the used columns
  // of every used row.
  void CorrectFields();

  // The pinning of the distortion line processes (resample/distort/MapPinning.cpp).
  // Pin pulls the points of the used spans toward their identity positions by the edge
  // weights (correcting fields first); ApplyPinMap by a map of weights per pixel;
  // ApplyPixelChooser keeps of one row's displacement what two successive rows of chooser
  // weights say (map width values each).
  void Pin(PinMode mode, const DistortionEdgePin& pin);
  void ApplyPinMap(int row, const ProcessMap* weights);
  void ApplyPixelChooser(int row, const MapCell* upper, const MapCell* lower);

  bool GetFieldFlag() const { return mFields; }
  int32_t GetQuality() const { return mQuality; }
  // Set by a job that saw the user stop; pinning then stops.
  void SetStop() { mStop.store(true, std::memory_order_relaxed); }
  bool IsStopped() const { return mStop.load(std::memory_order_relaxed); }

 private:
  bool mFields;
  bool mFieldsCopy;
  int mWidth;
  int mHeight;
  int32_t mQuality;
  std::vector<Fixed24Point> mPoints;
  std::vector<Span> mFirstSpans;
  std::vector<Span> mSecondSpans;
  std::atomic<bool> mStop{false};
};
