// Picture buttons and two-state picture check boxes of a custom control. A press shows the
// down picture until the release; a release over the button (anywhere, in After Effects 7 to
// CS3) lets its owner act on it (HandleButton), or else sends the button's code to the filter.
#pragma once

#include <atomic>

#include "shell/controls/ECWControl.h"

class ECWButton : public ECWControl {
 public:
  // The widget id of the button held down, shared by all controls; -1 when none.
  static std::atomic<int32_t> sDownButtonID;

  ECWButton(uint16_t widgetID, FilterShell* filter, AECustomControl* owner, int hostIndex, ShortPoint topLeft,
            short upPicture, short downPicture, RefreshStatus refresh, short disabledPicture);

  void DrawSelf(PF_EventExtra* event) override;
  bool DoMouseDown(PF_EventExtra& event, bool* refresh) override;
  bool DoMouseUp(PF_EventExtra& event, bool* refresh) override;
  bool DoMouseDrag(PF_EventExtra& event, bool* refresh) override;
  virtual short GetPicToDraw(bool pressed, bool disabled);
  // Asks the host to redraw the widget's area now (through the application suite).
  void RequestRedraw(PF_EventExtra& event);

  int GetHostIndex() const { return mHostIndex; }

 protected:
  // The press every button kind shares: this button held down, drags asked for.
  void Press(PF_EventExtra& event, bool* refresh);

  int mHostIndex;
  short mUpPicture;
  short mDownPicture;
  short mDisabledPicture;
};

// Shows the on or off picture by its owner's value (GetCustomInt of the widget id); while
// held it previews the other one. The owner keeps the value; the filter acts on the code.
class ECWCheckbox : public ECWButton {
 public:
  ECWCheckbox(uint16_t widgetID, FilterShell* filter, AECustomControl* owner, int hostIndex, ShortPoint topLeft,
              short onPicture, short offPicture);
  short GetPicToDraw(bool pressed, bool disabled) override;

 private:
  short mOnPicture;
  short mOffPicture;
};
