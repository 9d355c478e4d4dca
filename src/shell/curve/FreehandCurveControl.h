// The freehand curve control: a 319 x 162 area of the effect-control window that shows a
// hand-drawn transfer curve, lets the user paint it with the mouse and offers action
// widgets; its parameter holds the curve as arbitrary data (a 1028-byte handle).
//
// Built on AEControl alone for now: the widgets and the drawing context come from the
// custom-control base, reached through the three protected seams below.
#pragma once

#include <cstdint>

#include "params/curve/CurveStroke.h"
#include "params/curve/FreehandCurveData.h"
#include "shell/controls/AEControl.h"
#include "shell/curve/FreehandCurveDrawing.h"
#include "shell/curve/FreehandCurveLayout.h"

class Stream;
namespace XML {
class Output;
}

class FreehandCurveControl : public AEControl, public FreehandCurveData {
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
  void InitializeSelf() override;
  long HandleEvent(PF_EventExtra* event) override;
  long HandleArbitraryCallback() override;
  long GetWidth() override { return freehand::kControlWidth; }
  long GetHeight() override { return freehand::kControlHeight; }
  // The curve reaches renders through CopyGraphData, not through key frames.
  void SetKeyFrameParam(KeyFrame*) override {}
  void SetKeyFrameParamAtTime(KeyFrame*, float) override {}

  // For filters: the curve of the parameter's current value (all 1.0 without one), and
  // storing one back (false without a value). Neither touches the guard.
  void CopyGraphData(GraphData& curve);
  bool StoreGraphData(const GraphData& curve);

  // A widget's action; all but soften act once per press (mouse-down true).
  void UpdateControlValue(int32_t widget, float value, bool mouseDown);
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

  long DrawCustomControl(PF_EventExtra& event, freehand::CurvePainter* painter);
  long HandleClick(PF_EventExtra& event);
  long HandleDrag(PF_EventExtra& event);
  long HandleAdjustCursor(PF_EventExtra& event);

  bool IsInitialized() const { return mInitialized; }
  int16_t EditModePicture() const;

 protected:
  enum class WidgetEvent { kMouseDown, kMouseUp, kDrag };
  // Seams of the custom-control base: offering an event to the widgets (true when one took
  // it), the drawing context of a draw event, the host's background colour.
  virtual bool OfferWidgets(PF_EventExtra&, WidgetEvent) { return false; }
  virtual freehand::CurvePainter* GetPainter(PF_EventExtra&) { return nullptr; }
  virtual RGBColor BackgroundColour();
  virtual void AddActionWidgets() {}

  void RecordDefault(PF_ArbitraryH handle) override;
  PF_ArbitraryH ValueHandle();
  // Loads the current value, applies the edit, stores it back; false when there is none.
  template <typename Edit>
  bool EditValue(Edit edit);

 private:
  freehand::CurvePoint MouseInControl(const PF_EventExtra& event, PF_Point point) const;
  static void RememberMouse(PF_EventExtra& event);

  bool mInitialized = false;
};
