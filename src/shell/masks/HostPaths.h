// Host mask paths read into path objects: the two path suites of one request, a path checked
// out and checked in on every exit, the downsampling scale and request times, and the one
// conversion of a host vertex list into a path that every mask reader shares.
//
// Vertices, counts and identifiers come from the host and are treated as outside data: a
// value that is not finite or a count no display list could hold skips the path, and the
// 16.16 conversion saturates.
#pragma once

#include <cstdint>
#include <memory>

#include "aesdk/aesdk.h"
#include "draw/LPath.h"
#include "shell/common/SuiteHandle.h"

namespace hostpaths {

// The most segments read from one path: each cubic adds three points to a display list,
// which holds at most 2^24.
inline constexpr int32_t kMostSegments = (1 << 24) / 3;
// The most masks taken from a layer's count; a larger count is a broken host.
inline constexpr int32_t kMostMasks = 1 << 16;
// Answered for a mask count beyond kMostMasks.
inline constexpr PF_Err kBrokenCount = PF_Err_INTERNAL_STRUCT_DAMAGED;

// The host time of a reader's request: the most negative float (and a NaN) is the current
// time; otherwise the time scale times the seconds, truncated and saturated.
int32_t ReaderHostTime(const PF_InData& in, float seconds);

// 16.16 of a coordinate: the single-precision product v × 65536 truncated, saturated to the
// 32-bit range (from 32,768 pixels on).
Fixed ToFixed16(double value);

struct VertexScale {
  double x = 1.0;
  double y = 1.0;
  bool apply = false;
};
// Denominator over numerator of each downsample factor (1 and 1 unless both numerators are
// non-zero); applied when asked and either differs from 1.
VertexScale DownsampleScale(const PF_InData& in, bool toFullResolution);

// "PF Path Query Suite" 1 and "PF Path Data Suite" 1, released on every exit. Ready only when
// both are offered with every entry the readers call.
class PathSuites {
 public:
  explicit PathSuites(const PF_InData* in);
  bool Ready() const { return mReady; }
  const PF_PathQuerySuite1& Query() const { return *mQuery.Get<PF_PathQuerySuite1>(); }
  const PF_PathDataSuite1& Data() const { return *mData.Get<PF_PathDataSuite1>(); }

 private:
  StSuite mQuery;
  StSuite mData;
  bool mReady = false;
};

// One mask path read from the host.
struct HostPath {
  std::unique_ptr<LPath> path;  // null when the path was skipped or a host error cut it short
  bool open = false;
  bool coincident = false;  // no vertex moved from the one before it
  PF_Err checkin = PF_Err_NONE;
};

// Checks the path `id` out at the host time, reads it and checks it back in (also when an
// exception leaves). Vertex 0 is a move-to; vertex j of 1 to the segment count a cubic from
// vertex j - 1 with its out-tangent and vertex j's in-tangent as control points, positions and
// tangents scaled as asked. Answers the host's error from the checkout or the reading (no path
// then); a null checkout gives no path and no error.
PF_Err ReadMaskPath(const PathSuites& suites, const PF_InData& in, PF_PathID id, int32_t hostTime,
                    const VertexScale& scale, HostPath& result);

}  // namespace hostpaths
