// A drag handle that turns the mouse position over its picture into a number: scale times the
// horizontal (or vertical) offset from its top-left corner, reported to its target control
// at the press and at every drag.
#pragma once

#include "shell/controls/ECWControl.h"

class ECWDragControl : public ECWControl {
 public:
  ECWDragControl(uint16_t widgetID, FilterShell* filter, ShortPoint origin, short picture, AECustomControl* target,
                 float scale, bool vertical, bool allowNegative);

  // Shows another picture; a picture that does not exist leaves picture and area unchanged.
  void ChangeResID(short picture);
  void DrawSelf(PF_EventExtra* event) override;
  bool DoMouseDown(PF_EventExtra& event, bool* refresh) override;
  bool DoMouseDrag(PF_EventExtra& event, bool* refresh) override;

  short GetCurrentPicture() const { return mCurrentPicture; }

 private:
  float ValueAt(const PF_EventExtra& event) const;

  short mCurrentPicture = 0;
  bool mVertical;
  AECustomControl* mTarget;
  float mScale;
  bool mAllowNegative;
  ShortPoint mOrigin;
};
