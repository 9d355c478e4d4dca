// Turning one entry of a filter's static parameter table into its control. The kind comes
// from the description map's type byte of the entry's identifier.
#include <bit>

#include "params/ParamDescriptionOwner.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/CheckboxControl.h"
#include "shell/controls/ColorControl.h"
#include "shell/controls/DynamicPixMapSeparatorControl.h"
#include "shell/controls/GroupAndPathControls.h"
#include "shell/controls/LayerControls.h"
#include "shell/controls/PointControls.h"
#include "shell/controls/PopupControls.h"
#include "shell/controls/SliderControls.h"
#include "shell/curve/FreehandCurveFactory.h"
#include "shell/params/CustomControlFactory.h"
#include "shell/params/ShellParamState.h"

namespace {

constexpr uint32_t kTVQInputLayerID = 0x400001;

// Makes the slider for type bytes that no other branch claims. The byte only selects variants: 35
// and 50 share one constructor flag, while 47 and 52 each have their own.
AEControl* MakeSlider(const AEParamInfo& entry, int n, uint32_t id, uint8_t t) {
  // The precision is set on the class, not on one slider, so it is set for this entry before the
  // constructor runs. The entry's number is cut to 16 bits.
  AEControl::SetDefaultPrecision(static_cast<uint16_t>(static_cast<int16_t>(entry.mNumber)));
  auto* slider = new AEFixSliderControl(n, entry.mName, id, t == 35 || t == 50, t == 47, t == 52);
  const bool percent = (t == 39 || t == 50 || t == 52) && !xIsRunningTVQ();
  if (percent) slider->SetDisplayFlags(0x01);
  // The default word carries the bits of a float, not an integer: 0x3F800000 gives 1.0.
  if (entry.mHasDefault != 0) slider->SetExplicitDefault(std::bit_cast<float>(entry.mDefault));
  return slider;
}

}  // namespace

// Answers a newly allocated control for control number n and records the identifiers that lead to
// it. The type byte from the description map picks the class; the settings after the switch apply
// to every kind.
AEControl* FilterShell::CreateControlFromParamInfo(const AEParamInfo& entry, int n, const ParamDescriptionOwner& owner) {
  const uint32_t id = static_cast<uint32_t>(entry.mParamID);
  const uint8_t t = owner.GetParameterType(id);
  ShellParamState& state = ParamState();
  const char* name = entry.mName;
  // Reads the default from the description map, which is a different source from the entry's own
  // mDefault used by angles, colours, layers and sliders.
  const auto defaultWord = [&](uint32_t of) { return owner.GetDefaultValue(of).Int(); };
  AEControl* control = nullptr;
  switch (t) {
    case 1: {
      auto* angle = new AEAngleControl(n, name, id);
      if (entry.mHasDefault != 0) angle->SetExplicitDefault(std::bit_cast<float>(entry.mDefault));
      control = angle;
      break;
    }
    // A point spans two consecutive identifiers, id for x and id + 1 for y. Only id is entered in
    // the identifier map at the end of this function.
    case 2: control = new AEPointControl(n, name, id, id + 1, 1); break;
    case 37: control = new AEPointControl(n, name, id, id + 1, 0); break;
    case 20: {
      // Here the coordinates have identifiers of their own: x is stored in the default word and y
      // in the master parameter number. Both are mapped to n, so GetControlNumber finds this
      // control through x, y or id.
      const uint32_t x = static_cast<uint32_t>(defaultWord(id));
      const uint32_t y = owner.GetMasterParamNo(id);
      control = new AEPointControl(n, name, x, y, 1);
      state.mIdentifierMap.emplace(x, n);
      state.mIdentifierMap.emplace(y, n);
      break;
    }
    case 30: control = new AETrackerPointControl(n, name, id, id + 1); break;
    case 12: {
      auto* colour = new AEColorControl(n, name, id);
      if (entry.mHasDefault != 0) colour->SetExplicitColour(ParameterValue::FromBits(entry.mDefault).Colour());
      control = colour;
      break;
    }
    case 17: case 31: case 34: case 46: case 53: case 63:
      // A null name or text becomes an empty string, and any non-zero default word means checked.
      control = new AECheckboxControl(n, name != nullptr ? name : "", entry.mText != nullptr ? entry.mText : "",
                                      defaultWord(id) != 0, id, false, t == 31, t == 34, t == 46, t == 63);
      // Only one number is kept, so with several entries of type 53 the last one made wins.
      if (t == 53) state.mSpecialCheckbox = n;
      break;
    case 18: case 48: case 49: case 51:
      // The description's default counts from 0 and the control's from 1, so a word of 0 selects
      // item 1.
      control = new AEPopupControl(n, name, entry.mText, static_cast<int16_t>(entry.mNumber), defaultWord(id) + 1, id,
                                   false, t == 48, t == 49, t == 51);
      break;
    case 32: control = new AEDynamicPopupControl(n, name, defaultWord(id) + 1, id); break;
    case 19: case 59: {
      int64_t layer = 0;
      // Without a default the layer is 0. The one identifier kTVQInputLayerID gets -1 under TVQ,
      // and other defaults are taken as signed 32-bit values.
      if (entry.mHasDefault != 0) layer = id == kTVQInputLayerID && xIsRunningTVQ() ? -1 : static_cast<int32_t>(entry.mDefault);
      auto* layerControl = new AELayerControl(n, name, layer);
      layerControl->SetReferenceOnlyLayer(t == 59);
      control = layerControl;
      break;
    }
    case 33: control = new TVQOnlyLayerControl(n); break;
    case 36: control = new CombustionFieldRenderingControl(n); break;
    case 22: control = new AEPathControl(n, name, id); break;
    case 23: case 44: {
      // emplace leaves an existing entry alone, so a group already recorded as open keeps that
      // state when its control is made again. A new identifier starts closed.
      const auto [open, added] = state.mGroupOpen.emplace(id, false);
      control = new AEGroupStartControl(n, name, open->second, t == 44);
      break;
    }
    case 24: case 45: control = new AEGroupEndControl(n, t == 45); break;
    // IsCustomControlType also accepts 27 and 54, but the cases here take them before the default
    // branch can ask it.
    case 27:
      control = new AEDynamicPixMapSeparatorControl(n, name, static_cast<short>(entry.mFlags & 0xFFFF), id,
                                                    kPixSepStartOpen);
      break;
    case 54:
      control = new AENativeGraffitiControl(n, name, static_cast<short>(defaultWord(id)),
                                            static_cast<short>(owner.GetDownResourceID(id)),
                                            static_cast<short>(owner.GetDisabledResourceID(id)));
      break;
    case freehand::kFreehandExpandedType:
    case freehand::kFreehandCollapsedType:
      control = freehand::CreateFreehandCurveControl(*this, t, entry, n, owner);
      break;
    case 28: {
      // The hook works on a copy, so changes to the fields it is given do not reach the static
      // table's entry.
      AEParamInfo copy = entry;
      control = HandleAECustomInit(n, copy);
      // A filter that makes no control here still keeps the numbering of those after it.
      if (control == nullptr) control = new PendingCustomControl(n, name, id, t);
      break;
    }
    default:
      // A custom type with no installed factory, or one whose factory answers null, still gets a
      // placeholder so that n stays occupied. Every type byte not handled so far becomes a slider.
      if (IsCustomControlType(t)) {
        if (CustomControlFactory factory = GetCustomControlFactory()) control = factory(*this, t, entry, n, owner);
        if (control == nullptr) control = new PendingCustomControl(n, name, id, t);
      } else {
        control = MakeSlider(entry, n, id, t);
      }
      break;
  }
  if (owner.GetRequiresHostAudio(id) != 0) control->SetRequiresHostAudio(true);
  control->SetParamHostFlags(owner.GetParamHostFlags(id));
  if (ParameterValue alt; owner.GetAltDefault(id, alt)) control->SetAltDefault(alt);
  // emplace does not overwrite: if an identifier occurs twice, lookups keep finding the control
  // number recorded first.
  state.mIdentifierMap.emplace(id, n);
  return control;
}
