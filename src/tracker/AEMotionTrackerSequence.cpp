// The tracker filter's sequence-data hooks: the tracker data is made on first need, attached
// to the filter object of each call, flattened as its record and deleted at flatten and
// set-down.
#include <cmath>
#include <new>

#include "shell/host/StCallHost.h"
#include "shell/sequence/SequenceDataAccess.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "tracker/MotionTrackerAE.h"

namespace {

// trunc(x + 0.5) of a non-negative count, 0 for anything else.
uint32_t RoundedCount(double x) { return x > 0 && x < 4294967295.0 ? uint32_t(x + 0.5) : 0; }

}  // namespace

AEMotionTrackerFilter::AEMotionTrackerFilter() = default;

AEMotionTrackerFilter::~AEMotionTrackerFilter() {
  // The tracker data outlives this call's filter object.
  if (mTrackerSeqData != nullptr) mTrackerSeqData->SetFilter(nullptr);
}

void AEMotionTrackerFilter::RestoreMTSequenceData(bool create) {
  if (!HasMotionTracker()) return;
  auto* data = reinterpret_cast<MotionTrackerAE*>(GetSequenceData(*this));
  const PF_InData* in = GetInData();
  const long step = in != nullptr ? GetTimeStep(true) : 0;
  double current = 0, total = 0;
  if (step != 0) {
    current = double(float(in->current_time) * (1.0f / float(step)));
    total = double(float(in->total_time) * (1.0f / float(step)));
    if (GetFieldRenderingInTime(true, true)) {
      current *= 0.5;
      total *= 0.5;
    }
  }
  const uint32_t currentPart = RoundedCount(current), layerParts = RoundedCount(total);

  if (data == nullptr || data->mVersion != MotionTrackerAE::kVersion) {
    // Data of another version is set aside for good.
    delete data;
    data = nullptr;
    mTrackerDataOwned = false;
    mTrackerDataRestored = true;
    if (create) {
      StCallHost host(*this);  // the data keeps the host's frame rate
      data = new (std::nothrow) MotionTrackerAE(short(GetNumMotionTrackers()), layerParts, &mLink);
      if (data != nullptr) {
        data->SetLayerParts(layerParts);
        mTrackerDataOwned = true;
        mTrackerDataRestored = false;
      }
    }
    mTrackerSeqData = data;
    SetSequenceData(*this, reinterpret_cast<char*>(data));
    return;
  }

  const PF_Cmd command = GetCommand();
  if (command == PF_Cmd_RENDER || command == PF_Cmd_SMART_RENDER) {
    mTrackingOnTheFly = IsParameterChecked(kTrackOnTheFlyID);
  }
  mTrackerDataOwned = true;
  mTrackerDataRestored = true;
  mTrackerSeqData = data;
  data->SetFilter(&mLink);
  if (mTrackingOnTheFly) {
    data->FitToLayer(currentPart, layerParts);
  } else {
    data->SetLayerParts(layerParts);
  }
}

PF_Err AEMotionTrackerFilter::Write(Stream& stream) {
  StCallHost host(*this);  // the record keeps the host's frame rate
  RestoreMTSequenceData(false);
  if (mTrackerSeqData != nullptr) {
    mTrackerSeqData->SetFilter(&mLink);
    // A rate the reader would take for "no record" would lose the track: keep the host's.
    if (!MotionTrackerAE::IsReadableFrameRate(mTrackerSeqData->mFrameRate)) {
      mTrackerSeqData->mFrameRate = mLink.GetHostFPS();
    }
    return mTrackerSeqData->Write(stream);
  }
  const MotionTrackerAE empty(0, 0, &mLink);
  return empty.Write(stream);
}

PF_Err AEMotionTrackerFilter::Read(Stream& stream) {
  RestoreMTSequenceData(true);
  if (mTrackerSeqData == nullptr || !mTrackerDataOwned || mTrackerDataRestored) return 0;
  return mTrackerSeqData->Read(stream);
}

void AEMotionTrackerFilter::DropTrackerData() {
  delete reinterpret_cast<MotionTrackerAE*>(GetSequenceData(*this));
  mTrackerSeqData = nullptr;
  mTrackerDataOwned = false;
  SetSequenceData(*this, nullptr);
}

bool AEMotionTrackerFilter::FreeFilterSequenceData() {
  DropTrackerData();
  return true;
}

PF_Err AEMotionTrackerFilter::SequenceSetdown() {
  if (HasMotionTracker()) DropTrackerData();
  return 0;
}
