// Arbitrary bytes as the masks of a layer for the mask-path walk: up to four paths of up to 64
// points (lines and quadratics), any fill type, pen, width and dash, then points at any phase
// (not finite ones included) in any direction, on each path and on the joined paths. Every
// phase must fold into [0, 1) and every point must be finite. Running out of memory for an
// outline is an accepted outcome.
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "draw/CFixedPathBuilder.h"
#include "draw/CPathGroup.h"
#include "draw/LPath.h"
#include "filters/stylize/gluegun/MaskPathWalk.h"
#include "fuzz/support/HostFuzzSupport.h"

namespace {

using fuzzsupport::Check;
using fuzzsupport::Input;

std::unique_ptr<LPath> MakePath(Input& in) {
  CFixedPathBuilder builder;
  const int points = in.Take<uint8_t>() % 65;
  builder.MoveTo(in.Take<int32_t>(), in.Take<int32_t>());
  for (int i = 1; i < points; ++i) {
    const Fixed x = in.Take<int32_t>(), y = in.Take<int32_t>();
    if ((in.Take<uint8_t>() & 1) != 0) {
      builder.CurrentContour()->Curve2To(in.Take<int32_t>(), in.Take<int32_t>(), x, y);
    } else {
      builder.CurrentContour()->LineTo(x, y);
    }
  }
  std::unique_ptr<LPath> path = builder.GetLPath();
  path->SetFillType(static_cast<EPathFillType>(in.Take<uint8_t>() % 5));
  UPenStyle::Type pen{in.Take<uint8_t>() % 4, in.Take<uint8_t>() % 3, in.Take<uint8_t>() % 3, in.Take<int32_t>()};
  path->SetPen(pen);
  path->SetPenWidth(in.Take<int32_t>());
  const uint8_t dash = in.Take<uint8_t>();
  if ((dash & 0x80) != 0) {
    const double phase = in.Take<double>();
    std::vector<double> lengths(dash % 5);
    for (double& length : lengths) length = in.Take<double>();
    path->SetDash(DashRecord::New(phase, lengths));
  }
  return path;
}

void CheckPoint(const std::optional<Vector3>& point) {
  if (point) Check(std::isfinite(point->x) && std::isfinite(point->y) && point->z == 0.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 14)) return 0;
  Input in(data, size);
  auto group = std::make_unique<CPathGroup>();
  const int paths = in.Take<uint8_t>() % 5;
  for (int i = 0; i < paths; ++i) group->AddPath(MakePath(in), 0);
  try {
    const maskpath::PathSet set(group.get());
    Check(set.Count() <= paths);
    Check(set.PathLengths().size() == size_t(set.Count()));
    for (int round = 0; round < 8; ++round) {
      const float p = in.Take<float>();
      const int32_t direction = in.Take<int8_t>() % 6;
      const float single = maskpath::FoldSinglePhase(p, direction);
      const float own = maskpath::FoldMaskPhase(p, direction);
      const float joined = maskpath::FoldCombinedPhase(p);
      for (float folded : {single, own, joined}) Check(folded >= 0.0f && folded < 1.0f);
      for (int32_t k = -1; k <= set.Count(); ++k) CheckPoint(set.PointOnPath(k, single));
      CheckPoint(set.PointOnPath(0, 100.0f));
      CheckPoint(set.PointOnJoinedPaths(joined, direction));
    }
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
