// The preset header strips of the effect-control window: buttons to load, save and step
// through presets, a help button and a popup listing the preset files of the folder of the
// whole filter or of a shared parameter group. The popup (and its folder scan) exists only in
// calls that are events on the header itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/controls/PixSeparatorControls.h"
#include "shell/presets/DirectoryListMenuHandler.h"

// What a header kind is: its buttons (load, save, previous, next, help; -1 for none), layout,
// load kind, the folder of its group (null: the filter's own) and the name its saved presets
// carry in place of the filter's (null: the filter's).
struct PresetHeaderKind {
  int16_t load, save, previous, next, help;
  bool thin;  // one row of buttons and the thin popup
  int32_t loadKind;
  const char* subfolder;
  const char* savedLabel = nullptr;
};

class BaseAEPresetHeaderControl : public ECWPaneControl {
 public:
  static constexpr uint16_t kPopupWidgetID = 4;
  static constexpr int16_t kWidth = 300;
  static constexpr int16_t kThinHeight = 18;

  BaseAEPresetHeaderControl(long controlNumber, const char* name, uint32_t refreshParam, PixSepStateFlag state,
                            const PresetHeaderKind& kind);
  ~BaseAEPresetHeaderControl() override;

  // The buttons once; the popup only when the call's event is about this header.
  void InitializeSelf() override;

  virtual void GetPStringName(unsigned char* name);
  // At most 31 characters are kept.
  virtual void SetPStringName(const unsigned char* name);
  virtual ShortRect GetPopupUnclippedBounds();
  virtual ShortRect GetThinStylePopupUnclippedBounds();
  // Lists the kind's folder: ".kvp" and ".kvs" files, then ".kva" files under
  // "----- Animated -----" when the host keeps animated presets.
  virtual void CreatePopupMenuHandler();

  const PresetHeaderKind& Kind() const { return mKind; }
  int32_t GetLoadKind() const { return mKind.loadKind; }
  CDirectoryListMenuHandler* GetMenuHandler() const { return mMenuHandler.get(); }
  bool IsInitialized() const { return mInitialized; }

 protected:
  PresetHeaderKind mKind;
  bool mInitialized = false;
  std::unique_ptr<CDirectoryListMenuHandler> mMenuHandler;
};

// Every filter's first control, named after the filter.
class AEPresetHeaderControl : public BaseAEPresetHeaderControl {
 public:
  AEPresetHeaderControl(long controlNumber, const char* name, uint32_t refreshParam, PixSepStateFlag state);
};

class AEPixelChooserPresetControl : public BaseAEPresetHeaderControl {
 public:
  AEPixelChooserPresetControl(long controlNumber, const char* name, PixSepStateFlag state);
};

class AEGradientPresetControl : public BaseAEPresetHeaderControl {
 public:
  AEGradientPresetControl(long controlNumber, const char* name, PixSepStateFlag state);
};

class AELiftGammaGainPresetControl : public BaseAEPresetHeaderControl {
 public:
  AELiftGammaGainPresetControl(long controlNumber, const char* name, PixSepStateFlag state);
};

class AEBeatReactorPresetControl : public BaseAEPresetHeaderControl {
 public:
  AEBeatReactorPresetControl(long controlNumber, const char* name, PixSepStateFlag state);
};

class AELensFlare3DRayTypePresetControl : public BaseAEPresetHeaderControl {
 public:
  AELensFlare3DRayTypePresetControl(long controlNumber, const char* name, PixSepStateFlag state);
};

// The header kind whose buttons carry this command code, or null.
const PresetHeaderKind* FindPresetHeaderKind(int32_t code);

// The header for a parameter type of the control factory (25 is none: the partial preset
// control is not a header): 26 pixel chooser, 29 gradient, 55 lift-gamma-gain, 57 Beat
// Reactor, 64 lens-flare ray type; null for any other type.
AEControl* MakePresetHeaderControl(uint8_t typeByte, int controlNumber, const char* name);
