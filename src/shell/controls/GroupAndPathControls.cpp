/*
 * Fills in the host records for group delimiters and mask paths and passes them to the owner.
 * Constructors prepare the record, and Param_Setup later hands it to AddParam, so an owner must be
 * set by then; without one it answers 0 and declares nothing. Path controls can afterwards be
 * asked for their path, which also needs the owner's input data.
 */
#include "shell/controls/GroupAndPathControls.h"

#include <cstring>

#include "shell/FilterShell.h"
#include "shell/common/SuiteHandle.h"
#include "shell/controls/ControlServices.h"

AEGroupStartControl::AEGroupStartControl(long controlNumber, const char* name, bool open,
                                         bool needsArbitraryDataHost)
    : AEControl(controlNumber, name, kNoParamID, kNoParamID) {
  mParamDef.param_type = PF_Param_GROUP_START;
  mNeedsArbitraryDataHost = needsArbitraryDataHost;
  // Leading and trailing '_' and ' ' mark group names in the tables; the host shows the rest.
  char* text = mParamDef.name;
  // The length is bounded because a name that fills the field may have no terminator.
  size_t length = strnlen(text, sizeof mParamDef.name);
  size_t begin = 0;
  while (begin < length && (text[begin] == '_' || text[begin] == ' ')) ++begin;
  while (length > begin && (text[length - 1] == '_' || text[length - 1] == ' ')) --length;
  // Source and target overlap, so memcpy would not do. "__Glow _" becomes "Glow", a name made only
  // of markers becomes empty, and the clearing below wipes the leftover tail.
  std::memmove(text, text + begin, length - begin);
  std::memset(text + (length - begin), 0, sizeof mParamDef.name - (length - begin));
  // A closed group leaves the flag as the base constructor set it.
  if (open) mParamDef.flags &= ~PF_ParamFlag_START_COLLAPSED;
}

long AEGroupStartControl::Param_Setup() { return mOwner != nullptr ? mOwner->AddParam(this, mParamDef) : 0; }

AEGroupEndControl::AEGroupEndControl(long controlNumber, bool needsArbitraryDataHost)
    : AEControl(controlNumber, "", kNoParamID, kNoParamID) {
  mParamDef.param_type = PF_Param_GROUP_END;
  mNeedsArbitraryDataHost = needsArbitraryDataHost;
}

long AEGroupEndControl::Param_Setup() { return mOwner != nullptr ? mOwner->AddParam(this, mParamDef) : 0; }

AEPathControl::AEPathControl(long controlNumber, const char* name, uint32_t id)
    : AEControl(controlNumber, name, id, kNoParamID) {
  mParamDef.param_type = PF_Param_PATH;
}

long AEPathControl::Param_Setup() {
  mParamDef.param_type = PF_Param_PATH;
  // The ID must be in the record before AddParam receives it.
  mParamDef.u.path_d.path_id = mParamID;
  return mOwner != nullptr ? mOwner->AddParam(this, mParamDef) : 0;
}

CPathGroup* AEPathControl::GetPathGroup(float seconds, bool scale) {
  if (mOwner == nullptr || mOwner->GetInData() == nullptr) return nullptr;
  // The builder is looked up at each call, and without one the answer is null, just as without an
  // owner.
  const PathGroupBuilder builder = GetPathGroupBuilder();
  return builder != nullptr ? builder(*this, seconds, scale) : nullptr;
}

bool AEPathControl::HasPath() {
  if (mHostIndex == -1 || mOwner == nullptr || mOwner->GetInData() == nullptr) return false;
  StSuite query(mOwner->GetInData(), kPFPathQuerySuite, kPFPathQuerySuiteVersion1);
  StSuite data(mOwner->GetInData(), kPFPathDataSuite, kPFPathDataSuiteVersion1);
  // The suites serve only as a test that the host offers path access; the answer itself comes from
  // the path ID, where 0 means no path is selected.
  if (!query || !data) return false;
  return GetParamDef()->u.path_d.path_id != 0;
}

PendingCustomControl::PendingCustomControl(long controlNumber, const char* name, uint32_t id, uint8_t typeByte)
    : AEControl(controlNumber, name, id, kNoParamID), mTypeByte(typeByte) {}
