// Dashes: the path cut into alternately drawn and skipped lengths.
#include <cmath>
#include <new>
#include <vector>

#include "draw/CFixedPathBuilder.h"
#include "draw/CurveMath.h"
#include "draw/DrawStop.h"
#include "draw/UFixedPath.h"
#include "draw/UPenStyle.h"
#include "draw/WideFixed.h"

namespace {

// Element changes one call may make: a 1-pixel pattern along 131,072 pixels of path.
constexpr int64_t kMostElementChanges = int64_t(1) << 18;

// Maps NaN, infinities and negative lengths to 0, so no element of a pattern counts backwards or
// spoils the sum.
double Sanitised(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

// Every contour walked forwards as one open contour of all its segments.
void AddWhole(CFixedPathBuilder& builder, const UFixedContour& contour) {
  const FixedPoint start = contour.BeginTraversal(nullptr, false);
  builder.MoveTo(start.x, start.y);
  do {
    FixedSegment s;
    const int32_t kind = contour.GetNextSegment(&s);
    if (kind == kQuadraticSegment) {
      builder.CurrentContour()->Curve2To(s.p1.x, s.p1.y, s.p2.x, s.p2.y);
    } else if (kind == kLineSegment) {
      builder.CurrentContour()->LineTo(s.p1.x, s.p1.y);
    }
  } while (!contour.DoneTraversingQ() && !drawstop::Step());
}

// Walks the dash pattern along the path. mIndex and mPosition say which element is current and how
// much of it is used up, and both carry over from one contour to the next. At least one length
// must be positive, which BuildDashedPath checks first; with none the walk would change elements
// without advancing.
class DashWalk {
 public:
  DashWalk(std::vector<double> lengths, double phase) : mLengths(std::move(lengths)) {
    double period = 0;
    for (double l : mLengths) period += l;
    if (mLengths.size() % 2) period *= 2;  // an odd pattern repeats with drawing and skipping swapped
    // fmod keeps the sign of the phase, so a negative phase falls to the clamp below and starts at
    // the pattern's beginning. With lengths 4, 2, 1 the period is 14; a phase of 23 becomes 9,
    // passes 4, 2 and 1, and ends 2 into the 4 with drawing off.
    mPosition = std::isfinite(phase) && period > 0 ? std::fmod(phase, period) : 0;
    while (mPosition > 0 && mPosition >= mLengths[mIndex]) {
      mPosition -= mLengths[mIndex];
      Advance();
    }
    if (mPosition <= 0) mPosition = 0;
  }

  void Contour(CFixedPathBuilder& builder, const UFixedContour& contour) {
    mDrawn = 0;
    contour.BeginTraversal(nullptr, false);
    do {
      FixedSegment s;
      const int32_t kind = contour.GetNextSegment(&s);
      if (kind == kLineSegment || kind == kQuadraticSegment) Segment(builder, kind, s);
    } while (!contour.DoneTraversingQ() && !drawstop::Step());
  }

 private:
  void Advance() {
    mIndex = (mIndex + 1) % mLengths.size();
    mDrawing = !mDrawing;
  }

  void Draw(CFixedPathBuilder& builder, int32_t kind, const FixedSegment& s) {
    // mDrawn is above 0 while a dash is under way, so a dash that runs over a corner stays in one
    // contour.
    if (mDrawn == 0) builder.MoveTo(s.p0.x, s.p0.y);
    if (kind == kLineSegment) {
      builder.CurrentContour()->LineTo(s.p1.x, s.p1.y);
    } else {
      builder.CurrentContour()->Curve2To(s.p1.x, s.p1.y, s.p2.x, s.p2.y);
    }
  }

  void Segment(CFixedPathBuilder& builder, int32_t kind, FixedSegment s) {
    double rest = kind == kLineSegment ? CurveMath::GetLineLength({s.p0, s.p1})
                                       : CurveMath::GetCurveLength({s.p0, s.p1, s.p2});
    while (rest > 0 && !drawstop::Step()) {
      const double need = mLengths[mIndex] - mPosition;
      // Pattern 4, 2 on a line of 10 draws 4, skips 2, then takes this branch with rest and need
      // both 4; the element is used up and the test below moves on.
      if (rest <= need) {
        if (mDrawing) Draw(builder, kind, s), mDrawn += rest;
        mPosition += rest;
        rest = 0;
      } else {
        FixedSegment first = s;
        if (kind == kLineSegment) {
          // The parameter is rounded to 2.30 fixed point: need 4 of rest 10 gives 0.4, stored as
          // 429496730.
          const auto t = static_cast<Fract>(need / rest * 1073741824.0 + 0.5);
          const FixedPoint cut{Fixed(s.p0.x + FracMulWide(int64_t(s.p1.x) - s.p0.x, t)),
                               Fixed(s.p0.y + FracMulWide(int64_t(s.p1.y) - s.p0.y, t))};
          first.p1 = cut;
          s.p0 = cut;
        } else {
          Fract t = kFractOne;
          CurveMath::GetParameterAt({s.p0, s.p1, s.p2}, 1, &need, &t);
          FixedCurve a, b;
          CurveMath::SplitCurve(&a, &b, s.p0, s.p1, s.p2, t);
          first = {a.p0, a.p1, a.p2, {}};
          s = {b.p0, b.p1, b.p2, {}};
        }
        if (mDrawing) Draw(builder, kind, first), mDrawn += need;
        rest -= need;
        mPosition += need;
      }
      if (mPosition >= mLengths[mIndex]) {
        // Counted over the whole walk, all contours together, so tiny dashes on a long path end in
        // bad_alloc instead of a flood of pieces.
        if (++mChanges > kMostElementChanges) throw std::bad_alloc();
        Advance();
        mPosition = 0;
        mDrawn = 0;  // the next drawn dash starts a contour of its own
      }
    }
  }

  std::vector<double> mLengths;
  std::size_t mIndex = 0;
  // Flipped at each change instead of being read from mIndex, since an odd pattern swaps roles on
  // its second pass.
  bool mDrawing = true;
  double mPosition = 0;
  double mDrawn = 0;
  int64_t mChanges = 0;
};

}  // namespace

FixedPathPtr UPenStyle::BuildDashedPath(const FixedPath* path, bool closed, const DashRecord* dash) {
  std::vector<double> lengths;
  bool anyLength = false;
  if (dash != nullptr && dash->count > 0) {
    for (int32_t i = 0; i < dash->count; ++i) {
      // A bad length stays in the list as 0, which keeps the later ones in their drawn or skipped
      // role.
      lengths.push_back(Sanitised(dash->Lengths()[i]));
      anyLength |= lengths.back() > 0;
    }
  }
  CFixedPathBuilder builder;
  const UFixedPath view(path, nullptr, closed);
  if (!anyLength) {
    for (int32_t i = 1; i <= view.GetContourCount(); ++i) {
      const auto contour = view.GetContour(i);
      if (contour->GetPointCount() > 1) AddWhole(builder, *contour);
    }
    return builder.NewFixedPath();
  }
  DashWalk walk(std::move(lengths), dash->phase);
  for (int32_t i = 1; i <= view.GetContourCount(); ++i) {
    const auto contour = view.GetContour(i);
    if (contour->GetPointCount() > 1) walk.Contour(builder, *contour);
  }
  return builder.NewFixedPath();
}
