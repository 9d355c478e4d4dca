// A widget inside a custom control's area of the effect-control window: a button, check box,
// popup, text box, picture or drag handle. Its owner (an AECustomControl) creates it, offers
// it the host's mouse events and asks it to draw; the widget reports through its owner or
// the filter object and never writes a host parameter itself.
//
// A gesture is carried by the host's event record alone (continue_refcon, send_drag) and by
// ECWButton::sDownButtonID, since every host call builds new controls.
#pragma once

#include <cstdint>

#include "aesdk/aesdk.h"
#include "platform/math/Geometry.h"

class AECustomControl;
class FilterShell;
class PixWorld;

// 1: the owner runs its refresh hook after the widget has taken a mouse event.
enum RefreshStatus : int32_t { kNoRefresh = 0, kRefreshAfterEvent = 1 };

// What continue_refcon carries from a click to its drags.
enum : int {
  kRefconClickPoint = 0,  // v * 65536 + h of the click
  kRefconClickTime = 1,   // milliseconds
  kRefconPopupItem = 2,   // the popup's chosen item
  kRefconWidgetID = 3,    // the widget that took the mouse-down
};
// continue_refcon[3] while no widget holds the mouse.
inline constexpr intptr_t kNoWidgetRefcon = static_cast<intptr_t>(4294967295u);

// The mouse position continue_refcon[0] carries: v * 65536 + h (each cut to 16 bits), read
// back exactly for negative coordinates too.
intptr_t PackRefconPoint(PF_Point p);
PF_Point UnpackRefconPoint(intptr_t packed);

class ECWControl {
 public:
  ECWControl(uint16_t widgetID, FilterShell* filter, AECustomControl* owner, RefreshStatus refresh);
  virtual ~ECWControl() = default;
  ECWControl(const ECWControl&) = delete;
  ECWControl& operator=(const ECWControl&) = delete;

  virtual long HandleEvent(PF_EventExtra*) { return 0; }
  virtual void DrawSelf(PF_EventExtra*) {}
  virtual bool ContainsClick(PF_EventExtra& event);
  virtual bool DoMouseDown(PF_EventExtra&, bool*) { return false; }
  virtual bool DoMouseUp(PF_EventExtra&, bool*) { return false; }
  virtual bool DoMouseDrag(PF_EventExtra&, bool*) { return false; }
  virtual bool DoClick(PF_EventExtra&, bool*) { return false; }
  virtual bool DoDoubleClick(PF_EventExtra&, bool*) { return false; }

  // A null rectangle empties the widget's area.
  void SetRect(const PF_LRect* r);
  void SetRect(const ShortRect& r);
  // A window point relative to the widget's top-left corner (the frame offset comes from the
  // filter's current event, when it has one).
  ShortPoint PointToControlTLC(ShortPoint p) const;
  // The mouse's offset from the click position carried in continue_refcon[0].
  ShortPoint DeltaMouse(const PF_EventExtra& event) const;
  bool DetectSingleClick(const PF_EventExtra& event) const;
  void DrawPixWorld(const PixWorld& image, PF_EventExtra& event, bool force);
  void DrawPicture(short picture, PF_EventExtra& event);

  uint16_t GetWidgetID() const { return mWidgetID; }
  RefreshStatus GetRefreshStatus() const { return mRefreshStatus; }
  const PF_LRect& GetRect() const { return mRect; }
  const ShortRect& GetBoxRect() const { return mBoxRect; }
  AECustomControl* GetOwnerControl() const { return mOwner; }
  FilterShell* GetFilter() const { return mFilter; }

 protected:
  // Whether this widget took the mouse-down of the gesture the event belongs to.
  bool HoldsGesture(const PF_EventExtra& event) const;
  // Sets the rectangle to the picture's size at topLeft; false (rectangle untouched) when
  // the picture does not exist.
  bool RectFromPicture(short picture, ShortPoint topLeft);

  AECustomControl* mOwner;
  FilterShell* mFilter;
  PF_LRect mRect{0, 0, 0, 0};
  ShortRect mBoxRect{};
  uint16_t mWidgetID;
  RefreshStatus mRefreshStatus;
};
