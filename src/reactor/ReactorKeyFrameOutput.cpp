/*
 * Turns the frame's reactor into new key frame values. For each slot with a target it fits the
 * output range to the parameter's type, computes the output from the current value, limits it and
 * writes it back. Slots run in order on the same key frame, so a second slot naming the same
 * parameter starts from the first one's result.
 */
#include "reactor/ReactorKeyFrameOutput.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "aesdk/pf_data.h"
#include "params/KeyFrame.h"
#include "params/ParamDescriptionOwner.h"
#include "reactor/ReactorLock.h"
#include "reactor/ReactorOutputMath.h"
#include "reactor/ReactorParamIds.h"
#include "reactor/SupportsAudioReactor.h"
#include "shell/FilterShell.h"

using namespace GEN2;

// A given time wins over the host's. Otherwise it is current_time over time_scale, so 50 at a
// scale of 25 is 2 seconds; without host data or with a zero scale it stays 0.
InternalReactorParams::InternalReactorParams(FilterShell* shell, ParamDescriptionOwner* owner,
                                             SupportsAudioReactor* reactor, const float* time)
    : mShell(shell), mOwner(owner), mReactor(reactor), mTime(0.0f) {
  if (time != nullptr) {
    mTime = *time;
    return;
  }
  const PF_InData* in = shell != nullptr ? shell->GetInData() : nullptr;
  if (in != nullptr && in->time_scale != 0) mTime = float(in->current_time) / float(in->time_scale);
}

void Internal_OutputAudioToKeyFrame(KeyFrame* keyFrame, const uint32_t* table, int32_t count,
                                    InternalReactorParams& params, const PixWorld& output, bool* skip,
                                    float timeOffset, AudioReactor** reactorOut) {
  if (reactorOut != nullptr) *reactorOut = nullptr;
  // A cached reactor belongs to the process-wide cache, which another render's sequence
  // set-down may empty: hold the reactor's lock while it is in use.
  std::optional<ReactorLock> cacheLock;
  if (params.mShell->GetOption(kBRReactorCache) != 0) cacheLock.emplace();
  AudioReactor* reactor = Internal_CreateNewAudioReactor(params, output, skip, timeOffset);
  if (reactor == nullptr) return;
  // Null for a cached reactor, which the cache keeps. The creation call above sets mReactorCached,
  // so the flag must be read after it.
  std::unique_ptr<AudioReactor> owned(params.mReactor->mReactorCached ? nullptr : reactor);
  FilterShell& shell = *params.mShell;
  const ParamDescriptionOwner& owner = *params.mOwner;
  for (uint32_t s = 0; s < uint32_t(kReactorMaxSlots) && keyFrame != nullptr && table != nullptr; ++s) {
    const unsigned item = shell.GetOption(kBRApplyParameter + s);
    // Item 0 means no target, so table[0] is never read; a negative count acts as zero and skips
    // every slot.
    if (item == 0 || item >= unsigned(std::max(count, 0))) continue;
    const uint32_t id = table[item];
    const float old = keyFrame->GetParamValue(id).Float();
    const ReactorTargetRange range =
        ReactorTargetRangeFor(owner.GetParameterType(id), owner.GetMinSliderFloat(id), owner.GetMaxSliderFloat(id));
    float value = old;
    CalculateAudioOutput(value, *reactor, int32_t(s), range.centred, range.scale, range.minEnd, range.maxEnd);
    value = LimitReactorOutput(value, old, owner.GetMinFloat(id), owner.GetMaxFloat(id));
    keyFrame->SetParamValue(id, ParameterValue::FromFloat(value));
  }
  if (reactorOut != nullptr) {
    *reactorOut = reactor;
    owned.release();
  }
}
