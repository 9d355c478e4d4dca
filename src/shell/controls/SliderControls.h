// Fixed-point sliders and angles.
#pragma once

#include "shell/controls/AEControl.h"

class AEFixSliderControl : public AEControl {
 public:
  AEFixSliderControl(long controlNumber, const char* name, uint32_t id, bool needsExpandSourceDisplay = false,
                     bool needsArbitraryDataHost = false, bool needsHiddenParams = false);

  void SetKeyFrameParam(KeyFrame* keyFrame) override;
  void SetKeyFrameParamAtTime(KeyFrame* keyFrame, float seconds) override;
  long Param_Setup() override;
  long GetFixedValue() override;
  float GetFloatValue() override;
  bool IsValidControl() override;
  float GetValueAtTime(float seconds) override;
  float GetMinValue() override;
  float GetMaxValue() override;
  float GetSliderMin() override;
  float GetSliderMax() override;
  void SetPrecision(uint16_t precision) { mPrecision = precision; }

  void SetExplicitDefault(float value);
  void SetExplicitRange(float minimum, float maximum, float sliderMinimum, float sliderMaximum);
  void SetDisplayFlags(int16_t flags) { mDisplayFlags = flags; }
  int16_t GetDisplayFlags() const { return mDisplayFlags; }

 protected:
  // Fills the slider record from the explicit fields and, where not given, the description.
  void FillSliderRecord(bool useDescription);

  uint16_t mPrecision;
  int16_t mDisplayFlags = 0;
  float mMin = 0.0f, mMax = 0.0f, mSliderMin = 0.0f, mSliderMax = 0.0f, mDefault = 0.0f;
  bool mHasMin = false, mHasMax = false, mHasSliderMin = false, mHasSliderMax = false, mHasDefault = false;
  bool mNeedsExpandSourceDisplay;
};

// A slider whose value the filter keeps itself: declared from its explicit fields only and
// never written into key frames.
class AECustomFixSliderControl : public AEFixSliderControl {
 public:
  using AEFixSliderControl::AEFixSliderControl;
  void SetKeyFrameParam(KeyFrame*) override {}
  void SetKeyFrameParamAtTime(KeyFrame*, float) override {}
  long Param_Setup() override;
};

class AEAngleControl : public AEControl {
 public:
  AEAngleControl(long controlNumber, const char* name, uint32_t id);

  void SetKeyFrameParam(KeyFrame* keyFrame) override;
  void SetKeyFrameParamAtTime(KeyFrame* keyFrame, float seconds) override;
  long Param_Setup() override;
  float GetFloatValue() override;
  float GetValueAtTime(float seconds) override;

  void SetAngleOffset(float offset) { mAngleOffset = offset; }
  void SetExplicitDefault(float degrees) {
    mDefault = degrees;
    mHasDefault = true;
  }

 private:
  float mAngleOffset = 0.0f;
  float mDefault = 0.0f;
  bool mHasDefault = false;
};
