/*
 * Renders against a single buffer at namespace scope; render, clear and global set-down each take
 * the same mutex before touching it. A render that finds the buffer unfit restarts it whatever its
 * "Instance" choice. Otherwise a "Copy" instance overwrites the buffer with its source, while a
 * "Paste" instance blends its source into it and outputs the result. What "Paste" shows therefore
 * depends on the order in which the instances render.
 */
#include "filters/time/timeblendfx/TimeBlendFXFilter.h"

#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/time/timeblend/TimeBlendParams.h"
#include "image/PixWorld.h"
#include "shell/registry/AERegistry.h"
#include "sync/StLock.h"
#include "tracker/AEMotionTrackerFilter.h"

namespace TimeBlendFXFilterNS {

KRV6_AE::XSyncMutex BlendBufferManager::mBufferMutex;
// Defined after the mutex in the same source file, and so destroyed before it.
SharedBlendBuffer gBlendBufferManager;

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace timefamily;

// The longest wait: in practice until the lock is had.
constexpr int kWaitForever = 0x7FFFFFFF;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kInstanceID, "Instance", 2, kEffectInstancePopupStrings),
    OwnRow(kBufferTransferID, "Buffer Transfer", 3, timeblend::kTransferPopupStrings),
    OwnRow(kBufferOpacityID, "Buffer Opacity", 1),
    OwnRow(kClearBufferID, "Clear Buffer", 0, "", 0x40),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

constexpr DescriptorRow kDescriptors[] = {
    PopupRow(kInstanceID, kCopy),
    PopupRow(kBufferTransferID, timeblend::kBlendWithOriginal),
    SliderRow(kBufferOpacityID, {0, 1}, {0, 1}, timeblend::kDefaultBufferOpacity, kParamTypePercentSlider),
    CheckboxRow(kClearBufferID, false),
};

// The controls "Copy" greys out, with the names they are enabled under.
struct NamedControl {
  uint32_t id;
  const char* name;
};
constexpr NamedControl kPasteControls[] = {
    {kBufferTransferID, "Buffer Transfer"},
    {kBufferOpacityID, "Buffer Opacity"},
    {kClearBufferID, "Clear Buffer"},
    {familyparams::kMixWithOriginalID, "Mix with Original"},
    {pixelchooser::kViewModeID, "PixelChooser"},
    {0x610001, "Pixel Chooser"},
    {0x400828, "Motion Tracker"},
};

TAEFilterRegistrar<TimeBlendFXFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept for the life of the module, so the returned span stays valid.
  static const std::vector<AEParamInfo> sTable = TimeFamilyFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

TimeBlendFXFilter::TimeBlendFXFilter() : TimeBlendFrame(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

TimeBlendFXFilter::~TimeBlendFXFilter() = default;

void TimeBlendFXFilter::InitParameterMap(ParamDescription& map, unsigned) {
  Describe(map, kDescriptors, ValuesLimitedToSliderRange());
}

PF_Err TimeBlendFXFilter::HandleUserChangedSupervisorParameter() {
  if (ClearBufferAsked()) {
    KRV6_AE::StLock lock(BlendBufferManager::mBufferMutex, kWaitForever);
    if (lock.locked) gBlendBufferManager.mBuffer.reset();
  }
  return SuperviseControls([this] {
    // Item 0, "Copy", makes paste false and disables each listed control; item 1, "Paste", enables
    // them again.
    const bool paste = GetParameterPopup(kInstanceID) != int(kCopy);
    for (const NamedControl& c : kPasteControls) EnableParameter(long(c.id), c.name, paste, UseUnusedNamingConvention());
  });
}

PF_Err TimeBlendFXFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (ShowsPremiereCS3Alert(source, dest)) return 0;
  if (PF_Err ended = 0; !StartRender(source, dest, ended)) return ended;
  {
    // Held from the reset test to the end of the transfer; released on every way out.
    KRV6_AE::StLock lock(BlendBufferManager::mBufferMutex, kWaitForever);
    if (!lock.locked) return PF_Err_INTERNAL_STRUCT_DAMAGED;
    // A reference, so the reset and the move below act on the shared pointer itself. It may be
    // used only inside this scope, while the lock is held.
    std::unique_ptr<PixWorld>& shared = gBlendBufferManager.mBuffer;
    const bool fits = BufferFits(shared.get(), source);
    const uint32_t instance = GetOption(kInstanceID);
    // Tested before the "Copy" case, because copying too needs an allocated buffer that matches
    // the source. The first render after a clear takes this way for either choice.
    if (!fits) {
      shared.reset();
      auto buffer = std::make_unique<PixWorld>();
      RestartBuffer(source, *buffer);
      shared = std::move(buffer);
      source.CopyTo(dest);
      return PF_Err(GetErrorStatus());
    }
    // The buffer's content is replaced, not blended: trails gathered by earlier "Paste" renders
    // end here, and the next "Paste" starts from this frame. The output is the plain source.
    if (instance == kCopy) {
      source.CopyTo(dest);
      source.CopyTo(*shared);
      return PF_Err(GetErrorStatus());
    }
    Transfer(source, dest, *shared);
  }
  // Runs after the lock is released. It is given only the source and the output, so other
  // instances need not wait for it.
  return FinishRender(source, dest);
}

PF_Err TimeBlendFXFilter::GlobalSetdown() {
  {
    KRV6_AE::StLock lock(BlendBufferManager::mBufferMutex, kWaitForever);
    if (lock.locked) gBlendBufferManager.mBuffer.reset();
  }
  // The inner scope has ended by now, so the shell's set-down runs without the buffer's mutex
  // held.
  return FilterShell::GlobalSetdown();
}

}  // namespace TimeBlendFXFilterNS
