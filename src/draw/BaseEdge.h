// The edges of exact-area scan conversion: one segment's position in the current pixel row,
// and the area of a pixel column, in a strip below the current y, that lies left of it.
// Heights below the current y (dy) are 64-bit so that a segment may be moved across the whole
// Fixed range at once; areas and strip heights stay within one row.
#pragma once

#include <cstdint>

#include "draw/FixedTypes.h"

inline constexpr int32_t PixelOf(int64_t fixed) { return static_cast<int32_t>(fixed >> 16); }
inline constexpr Fixed FractionOf(int64_t fixed) { return static_cast<Fixed>(fixed & 0xFFFF); }

class BaseEdge {
 public:
  virtual ~BaseEdge() = default;
  // Moves down by dy; returns the edge that continues this one (a split edge gives up its
  // second part, and the caller then deletes the old one).
  virtual BaseEdge* AdvanceYBy(int64_t dy) = 0;
  // The columns touched between the current y and current y + dy.
  virtual void UpdateEdgeSpan(int64_t dy);
  // The area (0x10000 the whole pixel) of column px between the current y and current y + h
  // that lies left of the edge, which runs on straight down from its lower end.
  virtual Fixed GetPixelLeftArea(Fixed h, int32_t px) = 0;
  // Sets next x to the x at current y + dy; callers keep the cached offset.
  virtual void SetNextXAt(int64_t dy) = 0;

  Fixed GetXAt(int64_t dy) {
    if (dy != mCachedOffset) {
      SetNextXAt(dy);
      mCachedOffset = dy;
    }
    return mNextX;
  }

  int16_t Direction() const { return mDirection; }
  void SetDirection(int16_t direction) { mDirection = direction; }
  Fixed CurrentX() const { return mCurrentX; }
  Fixed CurrentY() const { return mCurrentY; }
  Fixed EndX() const { return mEndX; }
  Fixed EndY() const { return mEndY; }
  int32_t SpanLeft() const { return mSpanLeft; }
  int32_t SpanRight() const { return mSpanRight; }

 protected:
  friend class DoubleEdge;

  int16_t mDirection = 1;
  Fixed mCurrentX = 0;
  Fixed mCurrentY = 0;
  Fixed mNextX = 0;
  int64_t mCachedOffset = 0;
  Fixed mEndX = 0;
  Fixed mEndY = 0;
  int32_t mSpanLeft = 0;
  int32_t mSpanRight = 0;
};

class LineEdge final : public BaseEdge {
 public:
  LineEdge(FixedPoint upper, FixedPoint lower);
  BaseEdge* AdvanceYBy(int64_t dy) override;
  Fixed GetPixelLeftArea(Fixed h, int32_t px) override;
  void SetNextXAt(int64_t dy) override;

 private:
  Fixed mStartX;
  Fixed mStartY;
};

class CurveEdge final : public BaseEdge {
 public:
  CurveEdge(FixedPoint upper, FixedPoint control, FixedPoint lower);
  BaseEdge* AdvanceYBy(int64_t dy) override;
  Fixed GetPixelLeftArea(Fixed h, int32_t px) override;
  void SetNextXAt(int64_t dy) override;

 private:
  Fract mCurrentT = 0;
  Fract mNextT = 0;
  Fixed mX0, mY0, mX1, mY1;
};

// Horizontal (start y = end y, start x < end x) or vertical (start x = end x).
class NullEdge final : public BaseEdge {
 public:
  NullEdge(FixedPoint start, FixedPoint end);
  BaseEdge* AdvanceYBy(int64_t dy) override;
  Fixed GetPixelLeftArea(Fixed h, int32_t px) override;
  void SetNextXAt(int64_t) override {}

 private:
  Fixed mStartX;
  Fixed mStartY;
};

// First above the split y, second below it; owns both. Lives for one row.
class DoubleEdge final : public BaseEdge {
 public:
  DoubleEdge(Fixed currentY, BaseEdge* first, Fixed split, BaseEdge* second);
  ~DoubleEdge() override;
  BaseEdge* AdvanceYBy(int64_t dy) override;
  void UpdateEdgeSpan(int64_t dy) override;
  Fixed GetPixelLeftArea(Fixed h, int32_t px) override;
  void SetNextXAt(int64_t dy) override;

 private:
  Fixed mOwnY;
  Fixed mSplit;
  BaseEdge* mFirst;
  BaseEdge* mSecond;
};

// The edge itself when its current y lies on a row boundary, otherwise a DoubleEdge whose
// vertical null part begins it at the row top.
BaseEdge* GridEdgeStart(BaseEdge* edge, Fixed rowTop);
