// Strip-like custom controls: a separator strip (or one picture), a separator that marks a
// chosen parameter changed after widget events, a pane that holds widgets, and a control
// that is one picture button.
#pragma once

#include "platform/dialogs/TVQMenu.h"
#include "shell/ShellForward.h"
#include "shell/controls/AECustomControl.h"

class ECWPopup;
class ECWMessage;

// 1: the parameter starts collapsed; any other value: it starts open.
enum PixSepStateFlag : int32_t { kPixSepStartOpen = 0, kPixSepStartCollapsed = 1 };

class AEPixSeparatorControl : public AECustomControl {
 public:
  // The picture that turns the separator into a picture of its own size.
  static constexpr short kSeparatorPicture = 5129;
  static constexpr int kDefaultHeight = 37;

  AEPixSeparatorControl(long controlNumber, const char* name, short picture, uint32_t id, PixSepStateFlag state,
                        int height);
  // Under After Effects nothing is painted (the host's background shows); under Premiere Pro
  // CS3 or later a grey strip, under Final Cut Pro one in the host's background colour, each
  // with a dark frame. Answers 512 without a draw context.
  long DrawCustomControl(PF_EventExtra* event, bool* handled) override;

  short GetPicture() const { return mPicture; }
  bool IsPictureMode() const { return mPictureMode; }

 protected:
  // The size of a picture, or 0 x 0 and a collapsed start when it is missing.
  void SizeFromPicture(short picture);
  void SetStartCollapsed(bool collapsed);

  short mPicture;
  PixSepStateFlag mState;
  bool mPictureMode;
};

class ButtonPixSeparatorControl : public AEPixSeparatorControl {
 public:
  ButtonPixSeparatorControl(long controlNumber, const char* name, short picture, uint32_t id, uint32_t refreshParam,
                            PixSepStateFlag state, int height);
  // Marks the refresh parameter changed so the host stores it and renders again.
  void CustomRefreshHandling() override;
  uint32_t GetRefreshParam() const { return mRefreshParam; }

 protected:
  uint32_t mRefreshParam;
};

class ECWPaneControl : public ButtonPixSeparatorControl {
 public:
  ECWPaneControl(long controlNumber, const char* name, uint32_t id, uint32_t refreshParam, PixSepStateFlag state);
  // The separator strip, then the widgets.
  long DrawCustomControl(PF_EventExtra* event, bool* handled) override;

  ECWPopup* AddPopup(uint16_t widgetID, FilterShell* filter, const ShortRect& area, TVQMenu* menu, short currentItem,
                     AEEventType eventKind);
  ECWMessage* AddMessage(uint16_t widgetID, FilterShell* filter, const ShortRect& area);
};

// One picture button filling the control; its code (29) reaches the filter on release.
class AENativeGraffitiControl : public ECWPaneControl {
 public:
  static constexpr uint16_t kButtonID = 29;

  AENativeGraffitiControl(long controlNumber, const char* name, short upPicture, short downPicture,
                          short disabledPicture);
  void InitializeSelf() override;

 private:
  short mUpPicture;
  short mDownPicture;
  short mDisabledPicture;
  bool mInitialized = false;
};
