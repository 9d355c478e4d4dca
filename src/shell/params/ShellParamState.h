// The parameter state of one filter object: its controls, the tables between the three
// numberings, the key frames, and what supervision keeps for the call.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "aesdk/aesdk.h"
#include "params/KeyFrame.h"
#include "shell/common/SuiteHandle.h"
#include "shell/controls/AEControl.h"
#include "shell/params/ContextualControlChangeMap.h"

class ShellParamState {
 public:
  ShellParamState();
  ~ShellParamState();

  bool mHasList = false;
  std::vector<std::unique_ptr<AEControl>> mControls;  // one slot per control number
  int16_t mNumberOfControls = 0;
  int16_t mControlsRegistered = 0;
  std::vector<long> mHostIndices;  // control number -> host index or -1; empty until the first registration
  long mLastHostIndex = -1;
  int32_t mHostParamCount = 0;
  bool mTooManyParams = false;
  std::map<uint32_t, long> mIdentifierMap;
  std::map<uint32_t, bool> mGroupOpen;
  int32_t mCombustionLayerNumber = 1025;
  int32_t mSpecialCheckbox = -1;

  PF_ParamDef mBlankRecord{};
  std::unique_ptr<KeyFrame> mOwnKeyFrame;
  KeyFrame* mRenderKeyFrame = nullptr;

  ContextualControlChangeMap mChangeMap;
  ContextualControlChangeMap mChangeMapAVX;
  // The parameter utilities of this call, released with the filter object.
  std::unique_ptr<StSuite> mParamUtils;
  // The host's records at the call's start, indexed by host index, sized from the host's count.
  std::vector<PF_ParamDef> mParamCopy;
};
