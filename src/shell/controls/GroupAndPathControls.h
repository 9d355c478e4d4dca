// Group delimiters, mask paths, and the stand-in for custom controls not yet available.
#pragma once

#include "shell/controls/AEControl.h"

class CPathGroup;

class AEGroupStartControl : public AEControl {
 public:
  AEGroupStartControl(long controlNumber, const char* name, bool open, bool needsArbitraryDataHost = false);
  void SetKeyFrameParam(KeyFrame*) override {}
  void SetKeyFrameParamAtTime(KeyFrame*, float) override {}
  long Param_Setup() override;
};

class AEGroupEndControl : public AEControl {
 public:
  explicit AEGroupEndControl(long controlNumber, bool needsArbitraryDataHost = false);
  void SetKeyFrameParam(KeyFrame*) override {}
  void SetKeyFrameParamAtTime(KeyFrame*, float) override {}
  long Param_Setup() override;
};

class AEPathControl : public AEControl {
 public:
  AEPathControl(long controlNumber, const char* name, uint32_t id);
  void SetKeyFrameParam(KeyFrame*) override {}
  void SetKeyFrameParamAtTime(KeyFrame*, float) override {}
  long Param_Setup() override;
  // The mask path at a time, owned by the caller; null without one.
  CPathGroup* GetPathGroup(float seconds, bool scale);
  bool HasPath();
};

// Holds the place of a custom control whose class is not part of the build: keeps the
// control numbering, declares nothing to the host and writes nothing.
class PendingCustomControl : public AEControl {
 public:
  PendingCustomControl(long controlNumber, const char* name, uint32_t id, uint8_t typeByte);
  void SetKeyFrameParam(KeyFrame*) override {}
  void SetKeyFrameParamAtTime(KeyFrame*, float) override {}
  long Param_Setup() override { return 0; }
  bool IsValidControl() override { return false; }
  uint8_t GetTypeByte() const { return mTypeByte; }

 private:
  uint8_t mTypeByte;
};
