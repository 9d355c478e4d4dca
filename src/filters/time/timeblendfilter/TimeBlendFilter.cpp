/*
 * Blends each rendered frame into a buffer that belongs to the effect instance and outputs the
 * result. The buffer sits in a record stored in one slot of the sequence data; mSeqData is a
 * cached pointer to it, refreshed from the slot before a render, a clear or a set-down. Render
 * either restarts the buffer and passes the source through, or transfers the frame into the
 * existing buffer and then finishes the output.
 */
#include "filters/time/timeblendfilter/TimeBlendFilter.h"

#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/time/timeblend/TimeBlendParams.h"
#include "image/PixWorld.h"
#include "shell/registry/AERegistry.h"
#include "shell/sequence/SequenceDataAccess.h"

namespace TimeBlendFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace timefamily;

constexpr int kRecordSlot = 0;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kBufferTransferID, "Buffer Transfer", 3, timeblend::kTransferPopupStrings),
    OwnRow(kBufferOpacityID, "Buffer Opacity", 1),
    OwnRow(kClearBufferID, "Clear Buffer", 0, "", 0x40),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

constexpr DescriptorRow kDescriptors[] = {
    PopupRow(kBufferTransferID, timeblend::kBlendWithOriginal),
    SliderRow(kBufferOpacityID, {0, 1}, {0, 1}, timeblend::kDefaultBufferOpacity, kParamTypePercentSlider),
    CheckboxRow(kClearBufferID, false),
};

TAEFilterRegistrar<TimeBlendFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = TimeFamilyFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

TimeBlendFilter::TimeBlendFilter() : TimeBlendFrame(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  // The own descriptions go in first, then the chooser's; the qualified call is needed because the
  // plain name reaches this class's override again.
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

TimeBlendFilter::~TimeBlendFilter() = default;

void TimeBlendFilter::InitParameterMap(ParamDescription& map, unsigned) {
  Describe(map, kDescriptors, ValuesLimitedToSliderRange());
}

void TimeBlendFilter::RestoreSequenceData(bool create) {
  // Read afresh on each call, so a pointer cached earlier gives way to whatever the slot holds
  // now, null included.
  mSeqData = reinterpret_cast<SeqData*>(GetMoreSequenceData(*this, kRecordSlot));
  // Only the instance's live record can own a new one: a record made without it would have
  // no owner.
  if (mSeqData != nullptr || !create || CurrentLiveRecord(*this) == nullptr) return;
  mSeqData = new SeqData;
  SetMoreSequenceData(*this, reinterpret_cast<char*>(mSeqData), kRecordSlot);
}

PF_Err TimeBlendFilter::SequenceSetup() {
  RestoreSequenceData(true);
  return 0;
}

bool TimeBlendFilter::FreeFilterSequenceData() {
  // The cache can be null while the slot still holds a record; asking the slot keeps that record
  // from leaking.
  if (mSeqData == nullptr) mSeqData = reinterpret_cast<SeqData*>(GetMoreSequenceData(*this, kRecordSlot));
  if (mSeqData != nullptr) {
    delete mSeqData;
    mSeqData = nullptr;
    // The slot is emptied along with the cache: a later lookup then gets null instead of the
    // deleted record, and a second call deletes nothing.
    SetMoreSequenceData(*this, nullptr, kRecordSlot);
  }
  return AEMotionTrackerFilter::FreeFilterSequenceData();
}

PF_Err TimeBlendFilter::SequenceSetdown() {
  // Without create, so that a set-down does not allocate a record merely to free it.
  RestoreSequenceData(false);
  FreeFilterSequenceData();
  return AEMotionTrackerFilter::SequenceSetdown();
}

PF_Err TimeBlendFilter::HandleUserChangedSupervisorParameter() {
  if (ClearBufferAsked()) {
    RestoreSequenceData(true);
    if (mSeqData == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
    // Only the buffer goes; the record stays in its slot, and the next Render tests a null buffer.
    mSeqData->Clear();
  }
  return AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
}

PF_Err TimeBlendFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (ShowsPremiereCS3Alert(source, dest)) return 0;
  if (PF_Err ended = 0; !StartRender(source, dest, ended)) return ended;
  RestoreSequenceData(true);
  if (mSeqData == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  if (!BufferFits(mSeqData->mBuffer.get(), source)) {
    // The old buffer is freed before the new one is made, so the two never take memory together.
    // The new one is prepared in a local and stored last: an exception on the way leaves the
    // record without a buffer, not with a half-prepared one.
    mSeqData->Clear();
    auto buffer = std::make_unique<PixWorld>();
    RestartBuffer(source, *buffer);
    mSeqData->mBuffer = std::move(buffer);
    source.CopyTo(dest);
    return PF_Err(GetErrorStatus());
  }
  Transfer(source, dest, *mSeqData->mBuffer);
  return FinishRender(source, dest);
}

}  // namespace TimeBlendFilterNS
