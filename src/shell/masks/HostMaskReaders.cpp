// The filter object's readers of the host's masks: the mask a path parameter chooses, or every
// mask of the effect's layer, as path objects of fill type 2 (open) or 3 (closed). A mask whose
// vertices never move is dropped.
#include <memory>

#include "draw/CPathGroup.h"
#include "shell/FilterShell.h"
#include "shell/controls/GroupAndPathControls.h"
#include "shell/masks/HostPaths.h"

namespace {

using namespace hostpaths;

// The mask path read whole and usable; null otherwise. A host error from the check-in counts
// when the reading had none.
std::unique_ptr<LPath> ReadUsablePath(const PathSuites& suites, const PF_InData& in, PF_PathID id,
                                      int32_t hostTime, const VertexScale& scale, PF_Err& error) {
  HostPath read;
  error = ReadMaskPath(suites, in, id, hostTime, scale, read);
  if (error == PF_Err_NONE) error = read.checkin;
  if (read.path == nullptr || read.coincident) return nullptr;
  read.path->SetFillType(read.open ? kOpenFrameFill : kClosedFrameFill);
  return std::move(read.path);
}

// The layer's number of paths; a count past kMostMasks is a broken host.
PF_Err CountPaths(const PathSuites& suites, const PF_InData& in, int32_t& count) {
  count = 0;
  const PF_Err error = suites.Query().num_paths(in.effect_ref, &count);
  if (error != PF_Err_NONE) {
    count = 0;
    return error;
  }
  if (count > kMostMasks) {
    count = 0;
    return kBrokenCount;
  }
  return PF_Err_NONE;
}

}  // namespace

int FilterShell::GetSingleAEPath(float seconds, bool toFullResolution, unsigned paramID, CPathGroup** out) {
  if (mInData == nullptr || out == nullptr) return 0;
  const PathSuites suites(mInData);
  if (!suites.Ready()) return 0;
  auto* control = dynamic_cast<AEPathControl*>(GetParamControl(paramID));
  const PF_ParamDef* record = control != nullptr ? control->GetParamDef() : nullptr;
  if (record == nullptr) return 0;
  const PF_PathID wanted = record->u.path_d.path_id;

  int32_t count = 0;
  PF_Err error = CountPaths(suites, *mInData, count);
  for (int32_t index = 0; index < count && error == PF_Err_NONE; ++index) {
    PF_PathID id = 0;
    error = suites.Query().path_info(mInData->effect_ref, index, &id);
    if (error != PF_Err_NONE || id != wanted) continue;
    std::unique_ptr<LPath> path = ReadUsablePath(suites, *mInData, id, ReaderHostTime(*mInData, seconds),
                                                 DownsampleScale(*mInData, toFullResolution), error);
    if (path != nullptr) {
      auto group = std::make_unique<CPathGroup>();
      group->AddPath(std::move(path), 0);
      *out = group.release();
    }
    break;
  }
  if (error != PF_Err_NONE) SetErrorStatus(static_cast<short>(error));
  return error;
}

int FilterShell::GetMultipleAEPaths(float seconds, bool toFullResolution, CPathGroup** out) {
  if (mInData == nullptr || out == nullptr) return 0;
  const PathSuites suites(mInData);
  if (!suites.Ready()) return 0;
  int32_t count = 0;
  PF_Err error = CountPaths(suites, *mInData, count);
  if (error != PF_Err_NONE) {
    SetErrorStatus(static_cast<short>(error));
    return error;
  }
  if (count <= 0) return 0;

  auto group = std::make_unique<CPathGroup>();
  const int32_t hostTime = ReaderHostTime(*mInData, seconds);
  const VertexScale scale = DownsampleScale(*mInData, toFullResolution);
  for (int32_t index = 0; index < count && error == PF_Err_NONE; ++index) {
    PF_PathID id = 0;
    error = suites.Query().path_info(mInData->effect_ref, index, &id);
    if (error != PF_Err_NONE) break;
    std::unique_ptr<LPath> path = ReadUsablePath(suites, *mInData, id, hostTime, scale, error);
    if (path != nullptr) group->AddPath(std::move(path), 0);
  }
  *out = group->GetPathCount() > 0 ? group.release() : nullptr;
  if (error != PF_Err_NONE) SetErrorStatus(static_cast<short>(error));
  return error;
}
