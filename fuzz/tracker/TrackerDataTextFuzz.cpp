// Arbitrary bytes as a tracker data file imported into tracker data with one tracker slot on
// a 720 × 486 layer, handed over in pieces of varying size. The first byte keeps an earlier
// track or not, so both clearing and filling run. After the import the part count stays
// within the cap, and the tracked records run from frame 0 without a gap, with finite
// positions within the bound.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "TrackerFuzzSupport.h"
#include "tracker/MotionTrackerAE.h"
#include "tracker/TrackerDataText.h"

using trackerfuzz::Check;
using trackerfuzz::OneTrackerFilter;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  OneTrackerFilter filter;
  MotionTrackerAE tracker(1, 0, &filter);
  const bool earlier = data[0] & 1;
  const size_t piece = 1 + (data[0] >> 1);
  ++data;
  --size;
  if (earlier) {
    tracker.ExpandTrackerArray(20);
    for (int n = 0; n < 20; ++n) tracker.GetDataBlock(0, n)->PopulateWithImportedTrackData(0.5f, 0.5f, n, 0.0f);
  }
  size_t at = 0;
  const bool any = tracker.ReadTrackerDataFromFile(
      [&](char* buffer, size_t count) {
        const size_t n = std::min({count, piece, size - at});
        std::memcpy(buffer, data + at, n);
        at += n;
        return n;
      },
      720, 486);
  Check(tracker.mNumParts <= tracker.GetRecordCap());
  const PointTracker* t = tracker.GetTracker(0);
  Check(t != nullptr);
  int32_t tracked = 0;
  while (tracked < t->GetNumRecords() && t->GetRecord(tracked)->mTracked) {
    const Vector2 p = t->GetRecord(tracked)->mPosition;
    Check(std::isfinite(p.x) && std::isfinite(p.y));
    Check(std::fabs(p.x) <= tracker_text::kFarthestPosition && std::fabs(p.y) <= tracker_text::kFarthestPosition);
    ++tracked;
  }
  for (int32_t n = tracked; n < t->GetNumRecords(); ++n) Check(!t->GetRecord(n)->mTracked);
  Check(any == (tracked > 0));
  return 0;
}
