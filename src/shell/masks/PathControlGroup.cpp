/*
 * Turns the mask path chosen in a path control into a group holding that one path. The owner, its
 * call data, the suites and the control's record are checked in turn before ReadMaskPath does the
 * host work.
 */
#include "shell/masks/PathControlGroup.h"

#include <memory>

#include "draw/CPathGroup.h"
#include "shell/FilterShell.h"
#include "shell/camera/HostScene.h"
#include "shell/controls/GroupAndPathControls.h"
#include "shell/masks/HostPaths.h"

CPathGroup* BuildPathControlGroup(AEPathControl& control, float seconds, bool scale) {
  const FilterShell* owner = control.GetOwner();
  const PF_InData* in = owner != nullptr ? owner->GetInData() : nullptr;
  if (in == nullptr) return nullptr;
  const hostpaths::PathSuites suites(in);
  if (!suites.Ready()) return nullptr;
  const PF_ParamDef* record = control.GetParamDef();
  if (record == nullptr) return nullptr;
  // The path is checked in under the identifier it was checked out with.
  hostpaths::HostPath read;
  const PF_Err error = hostpaths::ReadMaskPath(suites, *in, record->u.path_d.path_id,
                                               hostscene::RequestHostTime(*in, &seconds),
                                               hostpaths::DownsampleScale(*in, scale), read);
  // Both tests are needed: a null checkout gives no path and yet no error.
  if (error != PF_Err_NONE || read.path == nullptr) return nullptr;
  if (read.open) read.path->SetFillType(kOpenFrameFill);
  auto group = std::make_unique<CPathGroup>();
  group->AddPath(std::move(read.path), 0);
  // Ownership passes to the caller here; an exception before this point frees the group.
  return group.release();
}
