#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/FloatRect.h"
#include "platform/math/Geometry.h"
#include "resample/geometry/TranslationClass.h"

// Maps a source rectangle onto a destination quadrilateral that is an affine image of it, and
// answers for every destination line and column which source cell that pixel covers: the
// per-column offsets are computed once, so a pixel's cell is two additions away.
//
// Relative to the corner p0 of the destination quadrilateral (top-left of the mapped source,
// corners vertical first), the source position of a destination position (v, h) is
//   source v = origin v + (v − p0.v)·dvdy + (h − p0.h)·dvdx
//   source h = origin h + (v − p0.v)·dhdy + (h − p0.h)·dhdx.
// With the quality flag a destination pixel is represented by its top-left corner, in draft
// by its centre. The integer builds also classify pure translations for the pixel displacers.
//
// A mapper serves one line at a time (the current-line fields); each render task owns its own.
class RectangleMapper {
 public:
  // Largest cell area, in 1/65536 square pixel (120 square pixels).
  static constexpr int64_t kLargestCellArea = 0x780000;

  RectangleMapper(const Vector2* quad, const FloatRect& source, int lines, int width, bool quality,
                  bool flatMapping, bool partialSource);
  virtual ~RectangleMapper();
  RectangleMapper(const RectangleMapper&) = delete;
  RectangleMapper& operator=(const RectangleMapper&) = delete;

  void Initialize(const Vector2* quad, const FloatRect& source, int lines, int width, bool quality,
                  bool columnTables, bool lineTables);
  // The current line's left source point; with centre (or in draft) the line's centre.
  void ComputeLeftSource(int line, bool centre);
  // The destination columns [first, end) the quadrilateral covers on the line.
  void ComputeLineRange(int line);
  // The cell width and height in 1/256 pixel and the cell area in square pixels.
  float GetSpans(int& horizontal, int& vertical, float& area) const;
  void CleanUp();
#if !defined(KRV_BUILD_FLOAT)
  // Marks a pure translation for the pixel displacers (integer builds only).
  void SetResampleOptimization(float top, float left, float bottom, float right);
#endif

  std::vector<int32_t> mColumnH;
  std::vector<int32_t> mColumnHEnd;
  std::vector<int32_t> mColumnV;
  std::vector<float> mColumnHFloat;
  std::vector<float> mColumnVFloat;
  Vector2 mOrigin;
  Fixed24Point mCell;
  float mDhdy = 0.0f;
  float mDvdy = 0.0f;
  int mWidth = 0;
  int mColumns = 0;
  Vector2 mCorners[4];
  int32_t mLineSourceV = 0;
  int32_t mLineSourceVEnd = 0;
  int32_t mLineSourceH = 0;
  float mLineSourceVFloat = 0.0f;
  float mLineSourceHFloat = 0.0f;
  int mFirst = 0;
  int mEnd = 0;
  int mLeft = 0, mRight = 0, mTop = 0, mBottom = 0;
  float mLeftFloat = 0.0f, mRightFloat = 0.0f, mTopFloat = 0.0f, mBottomFloat = 0.0f;
  int mQuadType = 0;
  bool mTurned = false;
  bool mQuality = false;
  int mKind = kMapperGeneral;
  int mColumnOffset = 0;
  int mUpperLineOffset = 0;
  int mUpperLineWeight = 0;
  int mLineOffset = 0;
  int mLeftColumnOffset = 0;
  int mLeftColumnWeight = 0;
  int mBilinearWeights[4] = {0, 0, 0, 0};
  FloatRect mSource;
  int mCellKind = 0;
  bool mFlatMapping = false;
  bool mPartialSource = false;
  int mLines = 0;
  float mDhdx = 0.0f;
  float mDvdx = 0.0f;
};
