/*
 * Decides once, at construction, whether a source is transparent enough for sparse sampling, and
 * supplies the probe that then lets ResamplePix write a transparent pixel without summing the
 * footprint.
 */
#include "resample/area/AreaResample.h"

#include <cstdint>

#include "image/PixWorld.h"
#include "resample/area/TransparencySurvey.h"

AreaResample::AreaResample(Host* host, const PixWorld& source, bool skipSurvey)
    : BaseResample(host, &source, nullptr, true, static_cast<uint32_t>(source.GetWidth() > 0 ? source.GetWidth() : 0)) {
  if (skipSurvey) return;
  // Without a survey function the mode stays kLayerNormal, and ResamplePix never probes.
  if (const TransparentPercentageFunction survey = GetTransparentPercentageFunction()) {
    if (survey(source, kSurveySamples) >= kSparsePercentage) mMode = kLayerSparse;
  }
}

AreaResample::~AreaResample() = default;

// The four corners, then the centre, of the footprint before widening; true when none of
// them inside the image has alpha.
bool AreaResample::ProbeFindsNothing(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
  const AlphaProbe& probe = *mAlphaProbe;
  // Division truncates toward zero, unlike a shift by 8: an edge at −100 probes cell 0, not −1.
  const int32_t c0 = x0 / 256, c1 = x1 / 256, r0 = y0 / 256, r1 = y1 / 256;
  if (r0 >= probe.Height() || c0 >= probe.Width() || r1 < 0 || c1 < 0) return true;
  const int32_t corners[4][2] = {{r0, c0}, {r0, c1}, {r1, c0}, {r1, c1}};
  for (const auto& rc : corners) {
    if (probe.Contains(rc[0], rc[1]) && probe.IsNotTransparent(rc[0], rc[1])) return false;
  }
  // The shift rounds down: columns 2 and 5 give centre 3.
  const int32_t row = (r0 + r1) >> 1, column = (c0 + c1) >> 1;
  return !probe.Contains(row, column) || !probe.IsNotTransparent(row, column);
}
