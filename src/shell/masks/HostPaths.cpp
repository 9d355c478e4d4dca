#include "shell/masks/HostPaths.h"

#include <cmath>
#include <limits>

#include "draw/CFixedPathBuilder.h"
#include "platform/math/Saturate.h"
#include "shell/camera/HostScene.h"

namespace hostpaths {

namespace {

// A checked-out path, checked in exactly once.
class CheckedOutPath {
 public:
  CheckedOutPath(const PathSuites& suites, const PF_InData& in, PF_PathID id, int32_t hostTime)
      : mSuites(suites), mRef(in.effect_ref), mId(id) {
    mError = suites.Query().checkout_path(mRef, id, hostTime, in.time_step, in.time_scale, &mPath);
    if (mError != PF_Err_NONE) mPath = nullptr;
  }
  ~CheckedOutPath() { CheckIn(); }
  CheckedOutPath(const CheckedOutPath&) = delete;
  CheckedOutPath& operator=(const CheckedOutPath&) = delete;

  PF_Err Error() const { return mError; }
  PF_PathOutlinePtr Get() const { return mPath; }
  PF_Err CheckIn() {
    if (mPath == nullptr) return PF_Err_NONE;
    PF_PathOutlinePtr path = mPath;
    mPath = nullptr;
    return mSuites.Query().checkin_path(mRef, mId, 0, path);
  }

 private:
  const PathSuites& mSuites;
  PF_ProgPtr mRef;
  PF_PathID mId;
  PF_PathOutlinePtr mPath = nullptr;
  PF_Err mError = PF_Err_NONE;
};

bool Finite(const PF_PathVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.tan_in_x) && std::isfinite(v.tan_in_y) &&
         std::isfinite(v.tan_out_x) && std::isfinite(v.tan_out_y);
}

struct FixedVertex {
  Fixed x, y, inX, inY, outX, outY;
};

FixedVertex Convert(const PF_PathVertex& v, const VertexScale& scale) {
  const double sx = scale.apply ? scale.x : 1.0;
  const double sy = scale.apply ? scale.y : 1.0;
  return FixedVertex{ToFixed16(v.x * sx),        ToFixed16(v.y * sy),        ToFixed16(v.tan_in_x * sx),
                     ToFixed16(v.tan_in_y * sy), ToFixed16(v.tan_out_x * sx), ToFixed16(v.tan_out_y * sy)};
}

// Reads the vertices of a checked-out path; the path is left null on an error or a skip.
PF_Err ReadVertices(const PathSuites& suites, PF_ProgPtr ref, PF_PathOutlinePtr outline, const VertexScale& scale,
                    HostPath& result) {
  const PF_PathDataSuite1& data = suites.Data();
  PF_Boolean open = 0;
  PF_Err error = data.path_is_open(ref, outline, &open);
  if (error != PF_Err_NONE) return error;
  result.open = open != 0;
  int32_t segments = 0;
  error = data.path_num_segments(ref, outline, &segments);
  if (error != PF_Err_NONE) return error;
  if (segments > kMostSegments) return PF_Err_NONE;

  CFixedPathBuilder builder;
  PF_PathVertex previous{};
  FixedVertex previousFixed{};
  int32_t repeats = 0;
  for (int32_t j = 0; j <= segments; ++j) {
    PF_PathVertex vertex{};
    error = data.path_vertex_info(ref, outline, j, &vertex);
    if (error != PF_Err_NONE) return error;
    if (!Finite(vertex)) return PF_Err_NONE;
    if (j > 0 && vertex.x == previous.x && vertex.y == previous.y) ++repeats;
    const FixedVertex v = Convert(vertex, scale);
    if (j == 0) {
      builder.MoveTo(v.x, v.y);
    } else {
      builder.CurrentContour()->Curve3To(previousFixed.outX, previousFixed.outY, v.inX, v.inY, v.x, v.y);
    }
    previous = vertex;
    previousFixed = v;
  }
  result.coincident = repeats >= segments;
  result.path = builder.GetLPath();
  return PF_Err_NONE;
}

}  // namespace

int32_t ReaderHostTime(const PF_InData& in, float seconds) {
  if (seconds == -std::numeric_limits<float>::max()) return in.current_time;
  return hostscene::RequestHostTime(in, &seconds);
}

Fixed ToFixed16(double value) {
  // Every float product from 32,768 on is at least 2^31: saturate before the float cast, which
  // is undefined beyond the float range.
  if (std::isnan(value)) return 0;
  if (value >= 32768.0) return std::numeric_limits<Fixed>::max();
  if (value <= -32768.0) return std::numeric_limits<Fixed>::min();
  return TruncateToInt32(static_cast<double>(static_cast<float>(value) * 65536.0f));
}

VertexScale DownsampleScale(const PF_InData& in, bool toFullResolution) {
  VertexScale scale;
  if (in.downsample_x.num != 0 && in.downsample_y.num != 0) {
    scale.x = static_cast<double>(in.downsample_x.den) / in.downsample_x.num;
    scale.y = static_cast<double>(in.downsample_y.den) / in.downsample_y.num;
  }
  scale.apply = toFullResolution && (scale.x != 1.0 || scale.y != 1.0);
  return scale;
}

PathSuites::PathSuites(const PF_InData* in)
    : mQuery(in, kPFPathQuerySuite, kPFPathQuerySuiteVersion1), mData(in, kPFPathDataSuite, kPFPathDataSuiteVersion1) {
  const auto* query = mQuery.Get<PF_PathQuerySuite1>();
  const auto* data = mData.Get<PF_PathDataSuite1>();
  mReady = query != nullptr && data != nullptr && query->num_paths != nullptr && query->path_info != nullptr &&
           query->checkout_path != nullptr && query->checkin_path != nullptr && data->path_is_open != nullptr &&
           data->path_num_segments != nullptr && data->path_vertex_info != nullptr;
}

PF_Err ReadMaskPath(const PathSuites& suites, const PF_InData& in, PF_PathID id, int32_t hostTime,
                    const VertexScale& scale, HostPath& result) {
  result = HostPath{};
  CheckedOutPath checkout(suites, in, id, hostTime);
  if (checkout.Error() != PF_Err_NONE || checkout.Get() == nullptr) return checkout.Error();
  const PF_Err error = ReadVertices(suites, in.effect_ref, checkout.Get(), scale, result);
  if (error != PF_Err_NONE) result.path.reset();
  result.checkin = checkout.CheckIn();
  return error;
}

}  // namespace hostpaths
