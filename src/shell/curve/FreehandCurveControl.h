// The freehand curve control: a 319 x 162 area of the effect-control window that shows a
// hand-drawn transfer curve, lets the user paint it with the mouse and offers drag widgets
// for its editing actions; its parameter holds the curve as arbitrary data (a 1028-byte
// handle).
#pragma once

#include <cstdint>

#include "params/curve/CurveStroke.h"
#include "params/curve/FreehandCurveData.h"
#include "shell/controls/AECustomControl.h"
#include "shell/curve/FreehandCurveLayout.h"

class Stream;
namespace XML {
class Output;
}

class FreehandCurveControl : public AECustomControl, public FreehandCurveData {
 public:
  // Process-wide interaction state, shared by every freehand control of every filter; only
  // the host's user-interface thread touches it.
  static int32_t s_EditMode;
  static int32_t s_MouseRelative;
  static GraphData mInitialGraphData;
  static uint32_t s_CurrentFreehandChoice;
  static int32_t sRandomSeed;

  FreehandCurveControl(long controlNumber, const char* name, uint32_t id, int32_t defaultShape, bool expanded);

  long Param_Setup() override;
  // Adds the action widgets once (not while slow UI is skipped).
  void InitializeSelf() override;
  long HandleEvent(PF_EventExtra* event) override;
  long HandleArbitraryCallback() override;

  // For filters: the curve of the parameter's current value (all 1.0 without one), and
  // storing one back (false without a value). Neither touches the guard.
  void CopyGraphData(GraphData& curve);
  bool StoreGraphData(const GraphData& curve);

  // A widget's action; all but soften act once per press (mouse-down true).
  void UpdateControlValue(unsigned short widget, float value, bool mouseDown) override;
  void SetData(int32_t kind);
  void SetRandomData();
  void NormalizeCurve();
  void SoftenCurve(float amount, bool start);

  // The stored forms of the current value. Read answers 0 when the curve was read (the
  // parameter is then marked changed); a stream already in error is left alone and its
  // error answered, the parameter unchanged.
  int32_t Write(Stream& stream);
  int32_t Read(Stream& stream);
  bool Write(XML::Output& out);

  // The curve, then the widgets; without a draw context the event is handled and nothing
  // drawn, without a value nothing happens at all.
  long DrawCustomControl(PF_EventExtra* event, bool* handled) override;
  // A click the widgets do not take starts a stroke; the refresh hook never runs.
  long HandleClick(PF_EventExtra* event, bool* handled) override;
  // Each drag a widget does not take paints the segment from the previous mouse position.
  long HandleDrag(PF_EventExtra* event, bool* handled) override;

 protected:
  void RecordDefault(PF_ArbitraryH handle) override;
  PF_ArbitraryH ValueHandle();
  // Loads the current value, applies the edit, stores it back; false when there is none.
  template <typename Edit>
  bool EditValue(Edit edit);

 private:
  long HandleAdjustCursor(PF_EventExtra& event, freehand::CurvePoint mouse);
  // A window point relative to the control's top-left corner.
  freehand::CurvePoint MouseInControl(PF_Point point) const;
  static void RememberMouse(PF_EventExtra& event);

  bool mInitialized = false;
};
