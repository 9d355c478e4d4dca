/*
 * Renders the lines of one group, each as up to three stretches: source pixels on the left,
 * distorted pixels where the map's spans allow, and source pixels on the right. RenderLine finds
 * the middle stretch and sends it to the area resampler or to PointSampleSpan. The stop flag lives
 * in the map, so a stop set there by one holder of the map ends the others before their next line.
 */
#include "resample/distort/DistortionLineSequence.h"

#include <algorithm>

#include "image/PixWorld.h"
#include "resample/distort/DistortionFilterResample.h"
#include "resample/distort/DistortionPointSampler.h"
#include "resample/records/FixedDistortionMap.h"
#include "host/Host.h"

namespace {
constexpr int kLinesPerProgress = 64;
}

DistortionLineSequence::DistortionLineSequence() = default;
DistortionLineSequence::~DistortionLineSequence() = default;

void DistortionLineSequence::Process() {
  if (mMap == nullptr || mResample == nullptr || mProcess == nullptr || mProcess->mDestination == nullptr) return;
  for (int line = mFirstLine; line <= mLastLine; ++line) {
    if (mMap->IsStopped()) return;
    // Queued jobs leave progress and stopping to the host thread's wait.
    if (!mUseQueue && line % kLinesPerProgress == 0 && mHost != nullptr && mHost->ProgressReport(0, 0, true)) {
      mMap->SetStop();
      return;
    }
    RenderLine(line);
  }
}

void DistortionLineSequence::RenderLine(int line) {
  const PixWorld& dest = *mProcess->mDestination;
  if (line < 0 || line >= dest.GetHeight()) return;
  Pix* out = dest.Line(line).pixels;
  if (out == nullptr) return;
  const int width = mWidth;
  const int mapRows = mMap->Height();
  const bool upperUsed = line < mapRows && mMap->FirstSpan(line).used;
  const bool lowerUsed = line + 1 < mapRows && mMap->FirstSpan(line + 1).used;
  int left = 0, right = 0;
  // Area sampling needs a used span in both corner rows. Point sampling makes do with the upper
  // row, so it can also render the line of the map's last row.
  bool rendered = upperUsed && (lowerUsed || !mAreaResample);
  if (rendered) {
    const FixedDistortionMap::Span& upper = mMap->FirstSpan(line);
    left = upper.left;
    right = upper.right;
    if (lowerUsed) {
      left = std::max(left, mMap->FirstSpan(line + 1).left);
      right = std::min(right, mMap->FirstSpan(line + 1).right);
    }
    // Area pixels need the corner column after them, point pixels their own.
    left = std::max(left, 0);
    // For example, spans 10 … 90 and 14 … 95 overlap in 14 … 90; with a destination 80 wide and a
    // map 81 wide, area sampling then renders columns 14 … 79.
    right = std::min({right, width, mMap->Width() - (mAreaResample ? 1 : 0)});
    rendered = left < right;
  }
  if (!rendered) {
    // Without copying, a line or margin outside the spans keeps whatever the destination already
    // held.
    if (mCopyOutside) CopySource(line, 0, width, out);
    return;
  }
  if (mCopyOutside) {
    CopySource(line, 0, left, out);
    CopySource(line, right, width, out);
  }
  // The resampler writes through its own destination pointer, not through out, so it must have
  // been built for the same destination image.
  if (mAreaResample) mResample->ResampleLine(unsigned(line), unsigned(left), unsigned(right));
  else PointSampleSpan(line, left, right, out);
}

void DistortionLineSequence::PointSampleSpan(int line, int left, int right, Pix* out) const {
  const Fixed24Point* points = mMap->RowStart(line);
  const DistortionFilterResample& source = *mResample;
  if (mPointQuality == kDistortionBilinearQuality) {
    for (int i = left; i < right; ++i) out[i] = DistortionBilinearPoint(source, points[i]);
    return;
  }
  if (!mAlphaOnly) {
    for (int i = left; i < right; ++i) out[i] = DistortionNearestPoint(source, points[i]);
    return;
  }
  // Alpha only: the undisplaced pixel keeps its colour and takes the displaced alpha.
  const bool sourceRow = line < source.PixelHeight();
  for (int i = left; i < right; ++i) {
    Pix p = sourceRow && i < source.PixelWidth() ? source.Row(line)[i] : Pix::Transparent;
    p.alpha = DistortionNearestPoint(source, points[i]).alpha;
    out[i] = p;
  }
}

void DistortionLineSequence::CopySource(int line, int from, int to, Pix* out) const {
  const DistortionFilterResample& source = *mResample;
  if (line >= source.PixelHeight()) return;
  // Destination columns beyond the source's width are not written, and the check below also
  // catches an empty margin, such as left being 0.
  to = std::min(to, source.PixelWidth());
  if (from >= to) return;
  const Pix* row = source.Row(line);
  std::copy(row + from, row + to, out + from);
}
