// A colour parameter: four bytes alpha, red, green, blue in the host record; alpha is always
// answered as full.
#pragma once

#include "platform/pixels/PixelTypes.h"
#include "shell/controls/AEControl.h"

class AEColorControl : public AEControl {
 public:
  AEColorControl(long controlNumber, const char* name, uint32_t id);

  void SetKeyFrameParam(KeyFrame* keyFrame) override;
  void SetKeyFrameParamAtTime(KeyFrame* keyFrame, float seconds) override;
  long Param_Setup() override;

  PixFloat GetColorValue();
  PixFloat GetColorAtTime(float seconds);
  // The packed word: alpha 255 and the record's red, green and blue bytes.
  Pix32 GetPix32Value();
  Pix32 GetPix32AtTime(float seconds);

  void SetExplicitColour(Pix32 colour) {
    mColour = colour;
    mHasColour = true;
  }

 private:
  Pix32 mColour{{255, 0, 0, 0}};
  bool mHasColour = false;
};
