// The preset popup button: a white box with the current preset's name that shows a menu when
// pressed. The choice reaches the filter's HandlePresetPopupEvent: at once before After
// Effects 7, on the release from After Effects 7 on (and in the maker's host bridge).
// Choosing the current item again clears it and delivers nothing.
#pragma once

#include "platform/dialogs/TVQMenu.h"
#include "shell/ShellForward.h"
#include "shell/controls/ECWButton.h"

// Catches the item chosen from a menu: it becomes the target of every item while the menu
// is up, so the choice can be read after the menu closes.
class DummyObject_AE_SolenneKRV_7_Float : public MenuResponder {
 public:
  void dispatchToPPAction(const TVQMenuItem& sender) override { OnMenuSelection(sender); }
  bool validateMenuItem(TVQMenuItem&) override { return true; }
  void OnMenuSelection(const TVQMenuItem& sender) { nsMenuItem = &sender; }
  const TVQMenuItem* MenuItem() const { return nsMenuItem; }

 private:
  const TVQMenuItem* nsMenuItem = nullptr;
};

class ECWPopup : public ECWButton {
 public:
  ECWPopup(uint16_t widgetID, FilterShell* filter, AECustomControl* owner, const ShortRect& area, TVQMenu* menu,
           short currentItem, RefreshStatus refresh, int hostIndex, AEEventType eventKind);

  void DrawSelf(PF_EventExtra* event) override;
  bool DoMouseDown(PF_EventExtra& event, bool* refresh) override;
  bool DoMouseUp(PF_EventExtra& event, bool* refresh) override;
  bool DoMouseDrag(PF_EventExtra& event, bool* refresh) override;

  short GetCurrentItem() const { return mCurrentItem; }
  AEEventType GetEventKind() const { return mEventKind; }
  TVQMenu* GetMenu() const { return mMenu; }
  // The name shown, as a length-prefixed string.
  const unsigned char* GetText() const { return mText; }

 private:
  // Shows the menu with every item aimed at a catcher; the chosen item's tag, 0 for none.
  int32_t ShowMenu();

  TVQMenu* mMenu;
  short mCurrentItem;
  unsigned char mText[256];
  AEEventType mEventKind;
};
