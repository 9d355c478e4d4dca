// Popup menus: 1-based in the host record, 0-based on the filter side.
#pragma once

#include <string>

#include "shell/controls/AEControl.h"

class AEPopupControl : public AEControl {
 public:
  AEPopupControl(long controlNumber, const char* name, const char* menu, int16_t itemCount, int64_t dephault,
                 uint32_t id, bool supervise, bool hiddenWithCompWindowUI = false, bool needsExpandSourceHost = false,
                 bool needsHostMotionBlur = false);

  void SetKeyFrameParam(KeyFrame* keyFrame) override;
  void SetKeyFrameParamAtTime(KeyFrame* keyFrame, float) override { SetKeyFrameParam(keyFrame); }
  long Param_Setup() override;
  long GetLongValue() override;

  uint8_t GetChoice() { return static_cast<uint8_t>(GetLongValue() - 1); }
  void SetMenuStringPtr(const char* menu, int16_t itemCount);
  // Item index of the menu (bounded copy); false outside 0...count-1 or without a menu.
  bool GetMenuItemText(std::string& text, int index) const;
  const char* GetMenuString() const { return mMenu; }
  int16_t GetItemCount() const { return mItemCount; }

 protected:
  const char* mMenu = nullptr;  // cached translation
  int64_t mDefault;
  int16_t mItemCount;
};

class AEDynamicPopupControl : public AEPopupControl {
 public:
  AEDynamicPopupControl(long controlNumber, const char* name, int64_t dephault, uint32_t id);
  void InitializeSelf() override;
  virtual long HandlePopupSelection() { return 0; }

 private:
  std::string mMenuText;
};

// Combustion's field-rendering choice; exists only there.
class CombustionFieldRenderingControl : public AEPopupControl {
 public:
  explicit CombustionFieldRenderingControl(long controlNumber);
};
