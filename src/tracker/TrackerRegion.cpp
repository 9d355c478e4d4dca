/*
 * Cuts a padded section out of a frame map and turns it into an integral image for window sums.
 * The steps build on each other: SetBoundary, SetValidBoundary, SetUpRegion, then
 * StoreIntoSubFrameBuffer, after which mSumValid lets GetPixel answer.
 */
#include "tracker/TrackerRegion.h"

#include "pixelops/floatmap/Float32Map.h"

namespace {
int16_t RoundedSize(float low, float high) { return int16_t(int(high - low + 0.5f)); }
}  // namespace

TrackerRegion::TrackerRegion() = default;

TrackerRegion::~TrackerRegion() = default;

void TrackerRegion::FreeBuffers() {
  mSum.reset();
  mWorkMap.reset();
  mSumValid = false;
  mSumStride = mSumRows = 0;
}

void TrackerRegion::SetBoundary(ShortPoint topLeft, ShortPoint bottomRight) {
  mBoundary[0] = topLeft.v;
  mBoundary[1] = topLeft.h;
  mBoundary[2] = bottomRight.v;
  mBoundary[3] = bottomRight.h;
}

// Boundaries 10 to 30 give a width of 20, an extended span of 8 to 34 and an extended width of 26,
// for which SetUpRegion allocates 27 columns.
void TrackerRegion::SetValidBoundary() {
  for (int i = 0; i < 4; ++i) mValidBoundary[i] = mBoundary[i];
  mExtBoundary[0] = mBoundary[0] - kVPad;
  mExtBoundary[1] = mBoundary[1] - kHPad;
  mExtBoundary[2] = mBoundary[2] + 4;
  mExtBoundary[3] = mBoundary[3] + 4;
  mWidth = RoundedSize(mBoundary[1], mBoundary[3]);
  mHeight = RoundedSize(mBoundary[0], mBoundary[2]);
  mExtWidth = RoundedSize(mExtBoundary[1], mExtBoundary[3]);
  mExtHeight = RoundedSize(mExtBoundary[0], mExtBoundary[2]);
  mExtRect = ShortRect{int16_t(int(mExtBoundary[0])), int16_t(int(mExtBoundary[1])), int16_t(int(mExtBoundary[2])),
                       int16_t(int(mExtBoundary[3]))};
}

void TrackerRegion::SetUpRegion() {
  if (mExtWidth <= 0 || mExtHeight <= 0) {
    FreeBuffers();
    return;
  }
  const int32_t stride = mExtWidth + 1, rows = mExtHeight + 1;
  // With an unchanged size the old sums stay and still count as valid, so a region that has moved
  // needs a new store before it is read.
  if (!mSum || mSumRows != rows || mSumStride != stride) {
    mSum.reset();
    mSumValid = false;
    mSumStride = stride;
    mSumRows = rows;
    mSum.reset(new float[size_t(stride) * size_t(rows)]);
  }
  if (!mWorkMap || mWorkMap->Rows() != mSumRows || mWorkMap->Columns() != mSumStride) {
    mWorkMap = std::make_unique<Float32Map>(mSumRows, mSumStride, 0, 0u, false, false);
  }
}

void TrackerRegion::StoreIntoSubFrameBuffer(const Float32Map* source, unsigned blur) {
  if (!mSum) return;
  // The source is not owned; it must outlive later calls of the one-argument overload, which read
  // it again.
  mSourceMap = source;
  StoreIntoSubFrameBuffer(blur);
}

void TrackerRegion::StoreIntoSubFrameBuffer(unsigned blur) {
  if (mSourceMap == nullptr || !mWorkMap || mWorkMap->Rows() <= 0) {
    mSumValid = false;  // never sums of an earlier frame
    return;
  }
  mWorkMap->ExtractSection(mSourceMap, mExtRect);
  if (blur != 0) {
    // The blur reads from a copy because its result goes into the work map itself. Any nonzero
    // blur has the same effect.
    Float32Map copy(mWorkMap->Rows(), mWorkMap->Columns(), 0, 0u, false, false);
    mWorkMap->CopyTo(copy);
    copy.BlurFloatMap(mWorkMap.get());
  }
  // Inclusive sums over the first mExtHeight rows and mExtWidth columns.
  const Float32Map& map = *mWorkMap;
  float* sum = mSum.get();
  const size_t stride = size_t(mSumStride);
  float running = 0.0f;
  for (int c = 0; c < mExtWidth; ++c) sum[c] = running += map.At(0, c);
  for (int r = 1; r < mExtHeight; ++r) {
    const float* values = map.Row(r);
    const float* above = sum + size_t(r - 1) * stride;
    float* row = sum + size_t(r) * stride;
    row[0] = above[0] + values[0];
    // Left and above both contain the rectangle above left, so it is taken off once: for rows 1 2
    // and 3 4 the last entry is 4 + 3 + 4 − 1 = 10.
    for (int c = 1; c < mExtWidth; ++c) row[c] = row[c - 1] + above[c] + values[c] - above[c - 1];
  }
  mSumValid = true;
}
