// Widgets that only draw: a boxed line of text the filter supplies, and a fixed picture.
#pragma once

#include "shell/controls/ECWButton.h"

class ECWMessage : public ECWButton {
 public:
  ECWMessage(uint16_t widgetID, FilterShell* filter, AECustomControl* owner, const ShortRect& area,
             RefreshStatus refresh, int hostIndex);
  // The white box, then the filter's message for the event's parameter.
  void DrawSelf(PF_EventExtra* event) override;
  bool DoMouseDown(PF_EventExtra&, bool*) override { return false; }
  bool DoMouseUp(PF_EventExtra&, bool*) override { return false; }
  bool DoMouseDrag(PF_EventExtra&, bool*) override { return false; }
  const unsigned char* GetText() const { return mText; }

 private:
  unsigned char mText[256];
};

class ECWGraphic : public ECWControl {
 public:
  ECWGraphic(uint16_t widgetID, FilterShell* filter, AECustomControl* owner, ShortPoint topLeft, short picture,
             RefreshStatus refresh);
  void DrawSelf(PF_EventExtra* event) override;

 private:
  short mPicture;
};
