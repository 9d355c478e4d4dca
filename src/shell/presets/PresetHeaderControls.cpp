/*
 * Builds the preset headers of the effect pane, where one base class does the work and a constant
 * row per kind supplies the codes, layout, load kind and folder. The derived classes only choose a
 * row. Buttons are added when the pane sets the control up, while the popup and the folder listing
 * behind it wait until the filter reports the header as hit. The button codes lead back through
 * FindPresetHeaderKind to the same rows when the filter handles an event.
 */
#include "shell/presets/PresetHeaderControls.h"

#include <algorithm>
#include <cstring>

#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/presets/PresetFolder.h"
#include "shell/presets/PresetHeaderLayout.h"
#include "shell/presets/PresetHostCapabilities.h"
#include "shell/presets/PresetSelector.h"

namespace {

constexpr uint32_t kTypeMaker = 0x54734E51;  // 'TsNQ'
constexpr int16_t kFinalCutWidth = 9999;

// Load, save, previous and next codes must be unique across the rows, because the lookup returns
// the first row that matches. A help code of -1 means no help button, and a null subfolder means
// the filter's own preset folder.
const PresetHeaderKind kWholeFilter{0, 1, 47, 48, 26, false, 0, nullptr};
const PresetHeaderKind kPixelChooser{2, 3, 49, 50, 28, false, 1, "KRV Pixel Chooser"};
const PresetHeaderKind kGradient{34, 35, 51, 52, 36, false, 2, "KRV Gradient"};
const PresetHeaderKind kLiftGammaGain{92, 93, 95, 96, -1, true, 11, "SNQ Lift Gamma Gain"};
const PresetHeaderKind kBeatReactor{123, 124, 125, 126, 127, false, 12, "KRV Beat Reactor Integrated"};
const PresetHeaderKind kLensFlareRayType{130, 131, 132, 133, -1, true, 13, "KRV Lens Flare 3D Ray Type"};
const PresetHeaderKind* const kKinds[] = {&kWholeFilter, &kPixelChooser, &kGradient,
                                          &kLiftGammaGain, &kBeatReactor, &kLensFlareRayType};

}  // namespace

const PresetHeaderKind* FindPresetHeaderKind(int32_t code) {
  for (const PresetHeaderKind* kind : kKinds) {
    // The help code is left out on purpose of the comparison: help events are handled elsewhere,
    // and -1 would otherwise match the rows that have no help.
    if (code == kind->load || code == kind->save || code == kind->previous || code == kind->next) return kind;
  }
  return nullptr;
}

BaseAEPresetHeaderControl::BaseAEPresetHeaderControl(long controlNumber, const char* name, uint32_t refreshParam,
                                                     PixSepStateFlag state, const PresetHeaderKind& kind)
    : ECWPaneControl(controlNumber, name, static_cast<uint32_t>(-1), refreshParam, state), mKind(kind) {
  // The header holds no value to animate, so the host is told not to offer key frames for it.
  OwnRecord().flags |= PF_ParamFlag_CANNOT_TIME_VARY;
  SetControlSize(IsRunningFCP() ? kFinalCutWidth : kWidth,
                 kind.thin ? kThinHeight : static_cast<int16_t>(AEPixSeparatorControl::kDefaultHeight));
}

BaseAEPresetHeaderControl::~BaseAEPresetHeaderControl() = default;

void BaseAEPresetHeaderControl::InitializeSelf() {
  if (AEControl::sSkipSlowUI || !HostSupportsEffectPaneCustomUI()) return;
  FilterShell* filter = GetOwner();
  if (!mInitialized) {
    namespace layout = presetheader;
    const bool thin = mKind.thin;
    // The help place has no thin form: both thin kinds have -1 as their help code and drop out in
    // the loop.
    const std::pair<int16_t, layout::ButtonPlace> buttons[] = {
        {mKind.load, thin ? layout::kThinLoad : layout::kLoad},
        {mKind.save, thin ? layout::kThinSave : layout::kSave},
        {mKind.previous, thin ? layout::kThinPrevious : layout::kPrevious},
        {mKind.next, thin ? layout::kThinNext : layout::kNext},
        {mKind.help, layout::kHelp}};
    for (const auto& [code, place] : buttons) {
      // Without this test a code of -1 would be cast to 65535 and become a real button.
      if (code >= 0)
        AddButton(static_cast<uint16_t>(code), filter, ShortPoint{place.v, place.h}, place.up, place.down, -1);
    }
  }
  // Making the menu lists the preset folder and its subfolders, so that work is put off until this
  // header is hit.
  if (filter == nullptr || !filter->ControlWasHit(GetHostIndex())) return;
  CreatePopupMenuHandler();
  if (!mMenuHandler) return;
  // The load kind travels as the popup's event type, and the menu stays owned by mMenuHandler,
  // which must therefore outlive the popup.
  AddPopup(kPopupWidgetID, filter, mKind.thin ? GetThinStylePopupUnclippedBounds() : GetPopupUnclippedBounds(),
           mMenuHandler->GetMenu(), 0, static_cast<AEEventType>(mKind.loadKind));
  mInitialized = true;
}

void BaseAEPresetHeaderControl::GetPStringName(unsigned char* name) {
  const char* text = OwnRecord().name;
  // The name may fill its array without a terminator, so the length is bounded by the array's
  // size.
  const size_t length = strnlen(text, sizeof(OwnRecord().name));
  // Writes a Pascal string: a length byte, then the text with no terminator. The caller's buffer
  // needs one byte more than the text.
  name[0] = static_cast<unsigned char>(length);
  std::memcpy(name + 1, text, length);
}

void BaseAEPresetHeaderControl::SetPStringName(const unsigned char* name) {
  // The length byte can claim up to 255, but at most 31 characters are taken: 40 is cut to 31.
  const std::string text(reinterpret_cast<const char*>(name + 1), std::min<size_t>(name[0], 31));
  AEControl::SetName(OwnRecord(), text.c_str());
}

ShortRect BaseAEPresetHeaderControl::GetPopupUnclippedBounds() {
  // The order is top, left, bottom, right. Under Final Cut the width of 9999 puts the right edge
  // at 9995, so the popup runs on past the visible pane.
  return {19, 45, static_cast<int16_t>(GetHeight() - 4), static_cast<int16_t>(GetWidth() - 4)};
}

ShortRect BaseAEPresetHeaderControl::GetThinStylePopupUnclippedBounds() {
  return {2, 85, static_cast<int16_t>(GetHeight() - 2), static_cast<int16_t>(GetWidth() - 3)};
}

void BaseAEPresetHeaderControl::CreatePopupMenuHandler() {
  FilterShell* filter = GetOwner();
  // An existing handler is kept, so the menu is built once for each control.
  if (mMenuHandler || filter == nullptr) return;
  // The selector takes its folder from the shell, so the group's folder is set before it is made.
  // Any return added below must clear it again, or later commands would use the wrong folder.
  if (mKind.subfolder != nullptr) filter->SetCustomSubDir(mKind.subfolder);
  const krv::presets::CSNQPresetSelector selector(*filter);
  mMenuHandler = std::make_unique<CDirectoryListMenuHandler>(selector.GetFolder(), ".kvp", kTypeMaker,
                                                             CDirectoryIterator::kFilesWithExtensionDeep);
  // Added before BuildMenu so that both still-preset extensions are listed together; animated
  // presets get a titled group of their own.
  mMenuHandler->AddFileExtension(".kvs");
  mMenuHandler->BuildMenu();
  if (HostSupportsAnimatedPresets()) mMenuHandler->BuildMenuAddGroup(".kva", kTypeMaker, krv::presets::kAnimatedGroupTitle);
  if (mKind.subfolder != nullptr) filter->SetCustomSubDir(nullptr);
}

AEPresetHeaderControl::AEPresetHeaderControl(long controlNumber, const char* name, uint32_t refreshParam,
                                             PixSepStateFlag state)
    : BaseAEPresetHeaderControl(controlNumber, name, refreshParam, state, kWholeFilter) {}

// The group headers pass 0 as the refresh parameter; only the whole-filter header takes one from
// its caller.
AEPixelChooserPresetControl::AEPixelChooserPresetControl(long controlNumber, const char* name, PixSepStateFlag state)
    : BaseAEPresetHeaderControl(controlNumber, name, 0, state, kPixelChooser) {}

AEGradientPresetControl::AEGradientPresetControl(long controlNumber, const char* name, PixSepStateFlag state)
    : BaseAEPresetHeaderControl(controlNumber, name, 0, state, kGradient) {}

AELiftGammaGainPresetControl::AELiftGammaGainPresetControl(long controlNumber, const char* name, PixSepStateFlag state)
    : BaseAEPresetHeaderControl(controlNumber, name, 0, state, kLiftGammaGain) {}

AEBeatReactorPresetControl::AEBeatReactorPresetControl(long controlNumber, const char* name, PixSepStateFlag state)
    : BaseAEPresetHeaderControl(controlNumber, name, 0, state, kBeatReactor) {}

AELensFlare3DRayTypePresetControl::AELensFlare3DRayTypePresetControl(long controlNumber, const char* name,
                                                                     PixSepStateFlag state)
    : BaseAEPresetHeaderControl(controlNumber, name, 0, state, kLensFlareRayType) {}

// The type byte is a different numbering from the button codes: 26 makes the pixel chooser header
// here but is the whole filter's help code above. The caller receives a new object to own, or null
// for a type that is not a group header.
AEControl* MakePresetHeaderControl(uint8_t typeByte, int controlNumber, const char* name) {
  switch (typeByte) {
    case 26: return new AEPixelChooserPresetControl(controlNumber, name, kPixSepStartOpen);
    case 29: return new AEGradientPresetControl(controlNumber, name, kPixSepStartOpen);
    case 55: return new AELiftGammaGainPresetControl(controlNumber, name, kPixSepStartOpen);
    case 57: return new AEBeatReactorPresetControl(controlNumber, name, kPixSepStartOpen);
    case 64: return new AELensFlare3DRayTypePresetControl(controlNumber, name, kPixSepStartOpen);
    default: return nullptr;
  }
}
