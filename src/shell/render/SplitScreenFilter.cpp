/*
 * Declares the compare group's controls, enables and renames them as the mode popup changes, and
 * sends a preview to the matching routine in CompareRenderings. The routines produce the pixels;
 * the code here chooses which picture stands opposite the effect and reads the slider values.
 * Every instance method reaches the parameters through the one shell pointer, which is not owned,
 * so the shell must outlive the object.
 */
#include "shell/render/SplitScreenFilter.h"

#include "params/ParamDescription.h"
#include "shell/FilterShell.h"
#include "shell/layers/ShellLayer.h"
#include "shell/render/CompareRenderings.h"

namespace {

constexpr uint8_t kSliderKind = 0, kPopupKind = 18, kLayerKind = 19, kGroupStartKind = 23, kGroupEndKind = 24;

}  // namespace

SplitScreenFilter::SplitScreenFilter(FilterShell* shell, unsigned int base) : mShell(shell), mBase(base) {}

// Defined here because destroying the unique_ptr needs the complete ShellLayer type, which the
// header only forward-declares.
SplitScreenFilter::~SplitScreenFilter() = default;

void SplitScreenFilter::InitParameterMap(ParamDescription& map) {
  using namespace compare;
  map.Declare(kGroupStartID, ParamDescriptor(0u, kGroupStartKind, false));
  map.Declare(kGroupEndID, ParamDescriptor(0u, kGroupEndKind, false));
  map.Declare(kModeID, ParamDescriptor(0u, kPopupKind, false));
  map.Declare(kTypeID, ParamDescriptor(0u, kPopupKind, false));
  map.Declare(kWipeID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 50.0f, kSliderKind, 0));
  map.Declare(kRightOffsetID, ParamDescriptor(-100.0f, 100.0f, -100.0f, 100.0f, 0.0f, kSliderKind, 0));
  map.Declare(kHostLayerID, ParamDescriptor(0u, kLayerKind, false));
}

int SplitScreenFilter::HandleUserChangedSupervisorParameter() {
  using namespace compare;
  const int mode = mShell->GetParameterPopup(kModeID);
  mShell->EnableParameter(kTypeID, "Compare Type", mode == kSideBySide || mode == kCompare, true);
  mShell->EnableParameter(kHostLayerID, "Host Layer", mode == kCompareWithLayer, true);
  // One slider serves every mode but Off and changes its label with its role. With mode 3, for
  // example, it is enabled as "Wipe" while the type, host layer and right offset controls are all
  // disabled.
  mShell->EnableParameter(kWipeID, mode == kSideBySide ? "Slide" : "Wipe", mode != kOff, true);
  mShell->EnableParameter(kRightOffsetID, "Right Offset", mode == kSideBySide, true);
  return 0;
}

int SplitScreenFilter::RenderComparePreview(const PixWorld& source, const PixWorld& effect, const PixWorld& output,
                                            ShellLayer* layer) {
  using namespace compare;
  const unsigned mode = mShell->GetOption(kModeID);
  switch (mode) {
    case kOff: return -1;
    case kSideBySide: return RenderCompareSideBySide(source, effect, output);
    case kCompare: return RenderCompareWipe(source, effect, output);
    case kCompareWithBelow: return RenderCompareWipeTransparent(effect, output, layer);
    case kCompareWithLayer: {
      // Releases the layer of an earlier call first, so that a negative control number leaves the
      // pointer null and the source is used instead of a stale picture.
      mHostLayer.reset();
      const long control = mShell->GetControlNumber(kHostLayerID);
      if (control >= 0) {
        mHostLayer = std::make_unique<ShellLayer>(mShell, int(control), int16_t(source.GetHeight()),
                                                  int16_t(source.GetWidth()));
      }
      // Without a chosen layer the source stands in for it.
      const bool haveLayer = mHostLayer && mHostLayer->IsValid() && mHostLayer->World().GetBaseAddress() != nullptr;
      // The layer is held in a member, so its world stays alive for the whole wipe; it goes at the
      // next preview in this mode or with the object.
      return RenderCompareWipe(haveLayer ? mHostLayer->World() : source, effect, output);
    }
    default: return int(mode);
  }
}

int SplitScreenFilter::RenderCompareSideBySide(const PixWorld& source, const PixWorld& effect,
                                               const PixWorld& output) {
  // Side by side, the wipe parameter supplies the slide position, so both modes share one stored
  // value.
  return compare::RenderSideBySide(source, effect, output, mShell->GetFloatParam(compare::kWipeID),
                                   mShell->GetFloatParam(compare::kRightOffsetID));
}

int SplitScreenFilter::RenderCompareWipe(const PixWorld& source, const PixWorld& effect, const PixWorld& output) {
  return compare::RenderWipe(source, effect, output, mShell->GetFloatParam(compare::kWipeID));
}

int SplitScreenFilter::RenderCompareWipeTransparent(const PixWorld& effect, const PixWorld& output, ShellLayer*) {
  return compare::RenderWipeTransparent(effect, output, mShell->GetFloatParam(compare::kWipeID));
}
