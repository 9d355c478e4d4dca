// The stepped passes over the values of a process map.
#include <algorithm>
#include <cmath>
#include <vector>

#include "pixelops/processmap/ProcessMap.h"
#include "pixelops/convolve/ConvolveJobs.h"
#include "pixelops/convolve/ConvolveSums.h"
#include "pixelops/convolve/SteppedConvolution.h"
#include "platform/streams/LException.h"
#include "host/Host.h"

using namespace Convolve;

namespace {

constexpr int kCheckEvery = 32;

// A value as the sums take it; a float that is not a number counts as 0 and magnitudes stop
// at 1e6, as for image samples.
Acc MapSample(MapCell v) {
#if defined(KRV_BUILD_FLOAT)
  // The not-a-number test comes first because clamp would hand such a value back unchanged, and
  // one in a prefix sum spoils each later sum of the line.
  return std::isnan(v) ? 0.0 : std::clamp(Acc(v), -1e6, 1e6);
#else
  return Acc(v);
#endif
}

MapCell MapResult(Acc sum, Acc divisor) {
#if defined(KRV_BUILD_FLOAT)
  return MapCell(sum / divisor);
#else
  return MapCell(Divide(sum, divisor));
#endif
}

// Positions a0 .. a1 - 1 of one line of `length` values read at in[i * inStride], written to
// out[i * outStride]: prefix sums over the padded span, then each position's boxes.
struct MapLineShape {
  long a0, a1, length, reachLeft, span;
  // Borrowed from the pass, so both must outlive the jobs; divisors[0] belongs to position a0.
  const std::vector<SteppedConvolution::Box>* boxes;
  const Acc* divisors;
};

void RenderMapLine(const MapLineShape& shape, const MapCell* in, long inStride, MapCell* out, long outStride) {
  thread_local std::vector<Acc> prefix;
  // The buffer stays with its thread, so later lines reuse the memory; stale entries do no harm,
  // as the loop writes the whole span again before a box reads it.
  prefix.resize(size_t(shape.span) + 1);
  prefix[0] = 0;
  for (long i = 0; i < shape.span; ++i) {
    // Positions past either end add 0 but still get an entry, so the boxes need no border test.
    const long x = shape.a0 - shape.reachLeft + i;
    prefix[size_t(i) + 1] = prefix[size_t(i)] + (x >= 0 && x < shape.length ? MapSample(in[x * inStride]) : Acc(0));
  }
  for (long x = shape.a0; x < shape.a1; ++x) {
    // at[k] is the sum of the values before x + k. With taps 1 2 1 the boxes are -1 .. 1 and 0 ..
    // 0, both of height 1: around values 4 8 4 they add 16 + 8 = 24, and the divisor 4 gives 6.
    const Acc* at = prefix.data() + (x - shape.a0 + shape.reachLeft);
    Acc total = 0;
    for (const SteppedConvolution::Box& box : *shape.boxes) total += Acc(box.height) * (at[box.high + 1] - at[box.low]);
    out[x * outStride] = MapResult(total, shape.divisors[x - shape.a0]);
  }
}

}  // namespace

bool SteppedConvolution::RenderHorizontalProcessMap(ProcessMap* source, ProcessMap* destination, ProcessMap* chooser,
                                                    int) const {
  return RenderProcessMapPass(source, destination, chooser, false);
}

bool SteppedConvolution::RenderVerticalProcessMap(ProcessMap* source, ProcessMap* destination, ProcessMap* chooser,
                                                  int) const {
  return RenderProcessMapPass(source, destination, chooser, true);
}

bool SteppedConvolution::RenderProcessMapPass(ProcessMap* source, ProcessMap* destination, ProcessMap* chooser,
                                              bool vertical) const {
  if (!source || !destination) return false;
  if (destination->Rows() != source->Rows() || destination->Columns() != source->Columns())
    throw LException(kProcessMapSizeErr);
  const long rows = source->Rows(), columns = source->Columns();
  long bottom = mArea.bottom, right = mArea.right;
  if (rows == bottom + 1) bottom = rows;
  if (columns == right + 1) right = columns;
  // A declined pass returns before the host is asked; an unrendered mode skips the lines but still
  // reports, so its result is the host's answer.
  if (Declines()) return true;
  const bool unrendered = (ChooserLimited() && chooser) || mOptions.weightedSumMode != 0;
  bool stopped = false;
  if (!unrendered && !mTaps.empty() && !mBoxes.empty() && rows > 0 && columns > 0) {
    const long length = vertical ? rows : columns;
    const long a0 = std::max<long>(vertical ? mArea.top : mArea.left, 0);
    const long a1 = std::min<long>(vertical ? bottom : right, length);
    const long b0 = std::max<long>(vertical ? mArea.left : mArea.top, 0);
    const long b1 = std::min<long>(vertical ? right : bottom, vertical ? columns : rows);
    if (a1 > a0 && b1 > b0) {
      long reachLeft = 0, reachRight = 0;
      for (const Box& box : mBoxes) {
        reachLeft = std::max<long>(reachLeft, -box.low);
        reachRight = std::max<long>(reachRight, box.high);
      }
      // The divisor depends only on the position along the line, so one table serves all lines.
      // Taps 1 2 1 give 3 at position 0 and 4 further in.
      std::vector<Acc> divisors(size_t(a1 - a0));
      for (long a = a0; a < a1; ++a) divisors[size_t(a - a0)] = CorrectSum(Acc(InsideSum(a, length)));
      const MapLineShape shape{a0, a1, length, reachLeft, a1 - a0 + reachLeft + reachRight, &mBoxes, divisors.data()};
      stopped = RunUnits(mHost, b1 - b0, kMaxGroups, kCheckEvery, [&](long unit) {
        const long b = b0 + unit;
        // A column is walked in steps of a whole row, which needs the map's rows to lie back to
        // back.
        if (vertical) RenderMapLine(shape, source->Row(0) + b, columns, destination->Row(0) + b, columns);
        else RenderMapLine(shape, source->Row(int(b)), 1, destination->Row(int(b)), 1);
      });
    }
  }
  // Asked even after a stopped job, since the call comes before the `||` below.
  const bool hostStop = mHost && mHost->ProgressReport(0, 0, true);
  return stopped || hostStop;
}
