// The spline curve control: a 440 x 271 area of the effect-control window with a 256 x 256
// graph of the curve, up to 20 control points (with tangent handles in handle mode) edited
// with the mouse, and two buttons: automatic / handle mode and reset. Its parameter holds a
// SplineGraphData as arbitrary data (a 1268-byte handle).
#pragma once

#include <cstdint>
#include <optional>

#include "shell/controls/AECustomControl.h"
#include "shell/curve/CurveElementControl.h"
#include "ui/spline/SplineData.h"

class AEDrawContext;
class Stream;
namespace XML {
class Output;
}

class SplineCurveControl : public AECustomControl, public spline::SplineData, public CurveElementControl {
 public:
  static constexpr uint16_t kModeButton = 128;
  static constexpr uint16_t kResetButton = 129;
  static constexpr short kAutomaticPicture = 8072;
  static constexpr short kHandlesPicture = 8073;
  static constexpr short kResetPicture = 6128;

  SplineCurveControl(long controlNumber, const char* name, uint32_t id, bool expanded);

  long Param_Setup() override;
  void InitializeSelf() override;
  long HandleEvent(PF_EventExtra* event) override;
  long HandleArbitraryCallback() override;
  long DrawCustomControl(PF_EventExtra* event, bool* handled) override;
  long HandleClick(PF_EventExtra* event, bool* handled) override;
  long HandleDrag(PF_EventExtra* event, bool* handled) override;
  // The buttons' mouse-downs: 128 toggles handle mode, 129 resets the curve.
  void UpdateControlValue(unsigned short widget, float value, bool mouseDown) override;

  // The stream form of the current value; Read answers 0 when all samples arrived (the
  // parameter is then marked changed).
  int32_t Write(Stream& stream);
  int32_t Read(Stream& stream);
  // The "freehandCurve" preset element of the current value; false without one.
  bool Write(XML::Output& out) override;
  // A preset element's values by the spline's rule: the default record with the values read
  // (finite ones as they are). False without a value.
  bool ApplyPresetValues(const float* values, size_t count) override;

  // Nine grey lines each way over the graph rectangle (window coordinates).
  static void DrawGrid(AEDrawContext& context, ShortRect graph);

 protected:
  void RecordDefault(PF_ArbitraryH handle) override;

 private:
  PF_ArbitraryH ValueHandle();
  // Loads the value, applies the edit and, when it answers true, stores the value back and
  // marks the parameter changed; false without a value or change.
  template <typename Edit>
  bool EditValue(Edit edit);
  // Whether the current time lies strictly between two key frames of this parameter; no
  // answer without the host's suites.
  std::optional<bool> BetweenKeyFrames();
  void DrawSpline(PF_EventExtra& event, const SplineGraphData& data);

  bool mInitialized = false;
};
