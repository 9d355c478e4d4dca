// A point handle bound to one point parameter of the filter: read from the key frame (or the
// control), written to the host parameter, coloured by which parameter it is.
#pragma once

#include "ui/PointWidget.h"

class ParamPointWidget : public PointWidget {
 public:
  // readFromControl: always read the control, never the key frame.
  ParamPointWidget(PF_EventExtra* event, FilterShell& shell, int paramID, bool readFromControl);

  void GetColors(Pix32& normal, Pix32& selected) override;
  void ClearMouseOverState() override {}
  // Full-resolution layer pixels; (0, 0) without a key-frame value or a control.
  Vector2 GetValue() override;
  void SetValue(Vector2 point) override;
  int GetParamID() override { return mParamID; }

 private:
  int32_t mParamID;
  bool mReadFromControl;
};
