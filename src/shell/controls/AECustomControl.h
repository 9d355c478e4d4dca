// A control whose area in the effect-control window the suite draws and handles itself. It
// declares a host parameter of a fixed width and height (carrying no value unless a subclass
// declares another type), takes the host's events for that area and offers mouse events to
// its widgets, the last added first.
//
// What a subclass overrides:
//   DrawCustomControl / DrawControlTitle  paint the area (a draw context is set up around them)
//   HandleClick / HandleDrag              take the mouse before (or instead of) the widgets
//   DoMouseDown ... DoDoubleClick         the offering to the widgets
//   UpdateControlValue                    values reported by drag widgets
//   Get/SetCustomFloat, Get/SetCustomInt  values the widgets show (check boxes, wheels, sliders)
//   HandleButton                          its own buttons and check boxes
//   CustomRefreshHandling                 runs after a widget of refresh status 1 took an event
// and sets its size with SetControlSize.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "aesdk/mac_types.h"
#include "shell/controls/AEControl.h"
#include "shell/controls/ECWControl.h"

class ECWButton;
class ECWCheckbox;
class ECWGraphic;
class ECWDragControl;
class ECWColorWheelControl;
class ECWSliderControl;

// Colours of the custom controls' own backgrounds and frames.
inline constexpr RGBColor kPremiereControlGrey{22784, 22784, 22784};
inline constexpr RGBColor kControlFrameGrey{7680, 7680, 7680};

class AECustomControl : public AEControl {
 public:
  AECustomControl(long controlNumber, const char* name, uint32_t id);
  ~AECustomControl() override;

  // A custom control puts nothing into a key frame.
  void SetKeyFrameParam(KeyFrame*) override {}
  void SetKeyFrameParamAtTime(KeyFrame*, float) override {}
  long Param_Setup() override;
  long HandleEvent(PF_EventExtra* event) override;
  bool CustomUI_Setup(PF_CustomUIInfo* info) override;
  // The stored size; 0 while unknown.
  long GetWidth() override { return mWidth < 0 ? 0 : mWidth; }
  long GetHeight() override { return mHeight < 0 ? 0 : mHeight; }

  virtual long DrawControlTitle(PF_EventExtra* event, bool* handled);
  virtual long DrawCustomControl(PF_EventExtra* event, bool* handled);
  virtual long HandleClick(PF_EventExtra* event, bool* handled);
  virtual long HandleDrag(PF_EventExtra* event, bool* handled);
  virtual void UpdateControlValue(unsigned short, float, bool) {}
  virtual float GetCustomFloat(short, int) { return 0.0f; }
  virtual void SetCustomFloat(float, short, int) {}
  virtual int GetCustomInt(short, int) { return 0; }
  virtual void SetCustomInt(int, short, int) {}
  // A released button or check box of this control (the widget in continue_refcon[3]); true
  // when the control acted on it, else the filter gets the button's code.
  virtual bool HandleButton(PF_EventExtra&) { return false; }
  virtual bool DoMouseDown(PF_EventExtra& event, bool* refresh);
  virtual bool DoMouseUp(PF_EventExtra& event, bool* refresh);
  virtual bool DoMouseDrag(PF_EventExtra& event, bool* refresh);
  virtual bool DoClick(PF_EventExtra& event, bool* refresh);
  virtual bool DoDoubleClick(PF_EventExtra& event, bool* refresh);
  virtual void CustomRefreshHandling() {}

  // A window point relative to the control area's top-left corner, from the filter's
  // current event; MouseToTLC reads the event's own mouse position.
  ShortPoint MouseToTLC(const PF_EventExtra* event) const;
  ShortPoint PointToTLC(ShortPoint p) const;
  // Erases the area; under Final Cut Pro and Premiere Pro CS3 or later also paints it with
  // the fill colour and a one-pixel frame.
  void DrawCleanBackground(ShortRect area, RGBColor fill, RGBColor frame);

  // Widget factories: the widget is appended to the list, owned by this control. All but
  // popups and messages make nothing (and answer null) while sSkipSlowUI is set.
  ECWButton* AddButton(uint16_t widgetID, FilterShell* filter, ShortPoint topLeft, short up, short down,
                       short disabled);
  ECWCheckbox* AddCheckbox(uint16_t widgetID, FilterShell* filter, ShortPoint topLeft, short on, short off);
  ECWGraphic* AddGraphic(uint16_t widgetID, FilterShell* filter, ShortPoint topLeft, short picture);
  ECWDragControl* AddDragControl(uint16_t widgetID, FilterShell* filter, ShortPoint origin, short picture,
                                 float scale);
  ECWColorWheelControl* AddColorWheelControl(uint16_t widgetID, FilterShell* filter, const ShortRect& rect,
                                             const PixWorld* wheel, float scale);
  // style: an ECWSliderStyle.
  ECWSliderControl* AddSliderControl(uint16_t widgetID, FilterShell* filter, const ShortRect& rect, int style,
                                     bool hidden);

  int GetWidgetCount() const { return static_cast<int>(mWidgets.size()); }
  // From 0 in the order added; null outside.
  ECWControl* GetWidget(int index) const;

 protected:
  void SetControlSize(int16_t width, int16_t height) {
    mWidth = width;
    mHeight = height;
  }
  template <typename Widget>
  Widget* AppendWidget(std::unique_ptr<Widget> widget) {
    Widget* raw = widget.get();
    mWidgets.push_back(std::move(widget));
    return raw;
  }
  // The host application's background colour; black when the application suite cannot be had.
  RGBColor HostBackgroundColour() const;
  // Draws the widgets from the last added to the first.
  void DrawWidgets(PF_EventExtra* event);

 private:
  using Offer = bool (ECWControl::*)(PF_EventExtra&, bool*);
  bool OfferToWidgets(Offer offer, PF_EventExtra& event, bool* refresh);
  long RunDraw(PF_EventExtra* event, bool* handled, bool title);

  std::vector<std::unique_ptr<ECWControl>> mWidgets;
  int16_t mWidth = -1;
  int16_t mHeight = -1;
};
