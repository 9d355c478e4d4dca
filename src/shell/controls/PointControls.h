// Point parameters: host records in layer pixels (16.16), filters see fractions of the layer
// (0.5, 0.5 is the centre). The horizontal coordinate goes to the first identifier, the
// vertical one to the second.
#pragma once

#include "shell/controls/AEControl.h"

class AEPointControl : public AEControl {
 public:
  // restrictionType 0 keeps the point inside the layer.
  AEPointControl(long controlNumber, const char* name, uint32_t idX, uint32_t idY, int32_t restrictionType);

  void SetKeyFrameParam(KeyFrame* keyFrame) override;
  void SetKeyFrameParamAtTime(KeyFrame* keyFrame, float seconds) override;
  long Param_Setup() override;

  // Low 32 bits x_value, high 32 bits y_value (raw 16.16).
  uint64_t GetFixedPointValue();
  int32_t GetRestrictionType() const { return mRestrictionType; }
  // Answers the check-in result; the coordinates go to x and y.
  virtual PF_Err GetPointAtTime(float seconds, float* x, float* y);
  float GetFloatX();
  float GetFloatY();

 protected:
  // Fills defaults and value in percent of the layer, as the host takes them.
  long DeclarePoint(float xDefault, float yDefault);
  float Normalised(bool horizontal);

  int32_t mRestrictionType;
};

// A point drawn by the filter's own widget: declared from explicit defaults, never written
// into key frames.
class AECustomPointControl : public AEPointControl {
 public:
  AECustomPointControl(long controlNumber, const char* name, uint32_t idX, uint32_t idY, float xDefault,
                       float yDefault);
  void SetKeyFrameParam(KeyFrame*) override {}
  void SetKeyFrameParamAtTime(KeyFrame*, float) override {}
  long Param_Setup() override;
  bool CustomUI_Setup(PF_CustomUIInfo* info) override;

 private:
  float mXDefault;
  float mYDefault;
};

// The motion tracker's point: asks for composition and layer widgets.
class AETrackerPointControl : public AEPointControl {
 public:
  AETrackerPointControl(long controlNumber, const char* name, uint32_t idX, uint32_t idY);
  void InitializeSelf() override {}
  bool CustomUI_Setup(PF_CustomUIInfo* info) override;
  PF_Err GetPointAtTime(float seconds, float* x, float* y) override;
};
