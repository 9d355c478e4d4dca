// Check boxes and buttons. Check boxes of identifiers 1, 2, 4 and 8 also switch the lock rings
// of the standard parameters they belong to.
#pragma once

#include <string>

#include "shell/controls/AEControl.h"

class AECheckboxControl : public AEControl {
 public:
  AECheckboxControl(long controlNumber, const char* name, const char* label, bool dephault, uint32_t id,
                    bool supervise, bool button = false, bool needsExpandSourceDisplay = false,
                    bool needsArbitraryDataHost = false, bool needsHostLights = false);

  void SetKeyFrameParam(KeyFrame* keyFrame) override;
  void SetKeyFrameParamAtTime(KeyFrame* keyFrame, float) override { SetKeyFrameParam(keyFrame); }
  long Param_Setup() override;
  bool GetBooleanValue() override;
  void SetGlobalValue() override {}
  bool IsValidControl() override;

  bool IsButton() const { return mButton; }
  void SetPressed(bool pressed) { mPressed = pressed; }
  bool GetPressed() const { return mPressed; }

 private:
  const char* mLabel = nullptr;  // cached translation
  bool mDefault;
  bool mButton;
  bool mPressed = false;
  bool mNeedsExpandSourceDisplay;
  bool mNeedsHostLights;
};
