// Layer parameters and the effect's own input layer.
#pragma once

#include "shell/controls/AEControl.h"

class AELayerControl : public AEControl {
 public:
  // dephault: -1 this layer, 0 none, or a layer number.
  AELayerControl(long controlNumber, const char* name, int64_t dephault);

  void SetKeyFrameParam(KeyFrame*) override {}
  void SetKeyFrameParamAtTime(KeyFrame*, float) override {}
  long Param_Setup() override;
  void SetControlID(long id) override;

 private:
  int64_t mDefaultLayer;
};

// The input layer of the maker's host bridge; exists only there.
class TVQOnlyLayerControl : public AELayerControl {
 public:
  explicit TVQOnlyLayerControl(long controlNumber);
};

// Control 0: the host's own input layer, host index 0. Declares and writes nothing.
class AEInputLayerControl : public AEControl {
 public:
  explicit AEInputLayerControl(long controlNumber = 0);
  void SetKeyFrameParam(KeyFrame*) override {}
  void SetKeyFrameParamAtTime(KeyFrame*, float) override {}
  long Param_Setup() override { return 0; }
};
