// The three-way colour corrector parameter: the widgets of ThreeWayCorrectorBaseUIControl over
// a ThreeWayData value the host keeps as arbitrary data. It maps the widgets to the record
// (ThreeWayCustomValues.h), acts on its buttons, answers the host's arbitrary-data calls and
// writes its preset element.
#pragma once

#include "params/threeway/ThreeWayArbData.h"
#include "ui/threeway/ThreeWayCorrectorBaseUIControl.h"

namespace XML {
class Output;
}

class ThreeWayCorrectorArbDataControl : public ThreeWayCorrectorBaseUIControl, public ThreeWayArbData {
 public:
  ThreeWayCorrectorArbDataControl(uint32_t id, const char* name, long controlNumber, bool expanded);

  // Makes the default value and records it as the parameter's default.
  long Param_Setup() override;
  long HandleArbitraryCallback() override;

  // Reads give 0 and writes do nothing without an effect or a value; 122 is the UI scale.
  float GetCustomFloat(short widget, int which) override;
  void SetCustomFloat(float value, short widget, int which) override;
  int GetCustomInt(short widget, int which) override;
  // Releasing a fine slider keeps its adjustment in the luma and returns it to the centre.
  bool DoMouseUp(PF_EventExtra& event, bool* refresh) override;
  // Check boxes, reset buttons and the orientation button.
  bool HandleButton(PF_EventExtra& event) override;

  // The "custom" element of the current value; false without one.
  bool Write(XML::Output& out);
  // The whole record (fine offsets 0) becomes the current value; false without one.
  bool SetData(const ThreeWayData& data);

 protected:
  void RecordDefault(PF_ArbitraryH handle) override;

 private:
  // The widgets and buttons act only within a call on an effect.
  bool HasEffect() const;
  bool ReadValue(ThreeWayData& data);
  // Loads the value, applies the edit and, when it answers true, stores the value back and
  // marks the parameter changed; false without a value or change.
  template <typename Edit>
  bool EditValue(Edit edit);
};
