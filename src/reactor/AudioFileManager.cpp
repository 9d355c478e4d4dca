/*
 * Keeps decoded audio files in slots and cuts time spans out of the current one. Load looks for a
 * slot with the same file and modification date; on a miss it checks the path, picks a slot,
 * decodes into mLoading and copies the samples into a new entry. Either way it sets mCurrent,
 * which GetFloatAudioData reads, so a successful Load has to come first. PlanAudioExtraction holds
 * the index arithmetic, apart from the copying.
 */
#include "reactor/AudioFileManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "platform/math/Clock.h"
#include "reactor/AIFF_File.h"

AudioFileManager gAudioFileManager(6);

// Stereo data is interleaved, so h and n count source values, two per frame, while z counts output
// frames. At rate 10, a mono start of -0.5 with a duration of 2 gives h = 0, n = 20 and z = 5:
// five silent samples, then fifteen copied ones.
AudioExtractionPlan PlanAudioExtraction(long channel, float start, float duration, float rate,
                                        int64_t sourceCount) {
  AudioExtractionPlan plan;
  // The negated comparison also turns away a NaN rate. The early returns leave plan.empty at its
  // default of true.
  if (!std::isfinite(start) || !std::isfinite(duration) || !(rate > 0.0f)) return plan;
  const float m = channel <= 0 ? 1.0f : 2.0f;
  const float lead = start < 0.0f ? -start : 0.0f;
  const float s = std::max(start, 0.0f);
  const auto limit = static_cast<double>(sourceCount);

  const double h = std::trunc(static_cast<double>(s * rate * m));
  if (h >= limit) return plan;
  plan.h = static_cast<int64_t>(h);
  // The start must land on the wanted channel: even indices for channel 1, odd ones above that. An
  // h of 3 becomes 4 for channel 1 and stays 3 for channel 2. The step can reach the end of the
  // source, hence the second check.
  if (channel == 1 && plan.h % 2 != 0) ++plan.h;
  if (channel >= 2 && plan.h % 2 == 0) ++plan.h;
  if (plan.h >= sourceCount) return plan;

  const double n = std::trunc(static_cast<double>(rate * std::max(duration, 0.0f) * m));
  // The caller's count is an int: a longer span (a gigabyte of 8-bit mono as stereo) is cut.
  const double room = std::min(static_cast<double>(sourceCount - plan.h), double(std::numeric_limits<int>::max()));
  plan.n = static_cast<int64_t>(std::min(n, room));
  const double z = std::trunc(static_cast<double>(lead * rate));
  plan.z = static_cast<int64_t>(std::min(z, static_cast<double>(plan.n)));
  plan.empty = false;
  return plan;
}

float AudioFileCacheElement::Add(const FileDescriptor& file, const AIFF_File& decoded) {
  mFile = file;
  mMono = decoded.GetMonoSamples();
  mStereo = decoded.GetStereoSamples();
  mSampleRate = static_cast<float>(decoded.GetSampleRate());
  mModDate = file.GetModDate();
  mLastUse = GetMilliSeconds();
  return mSampleRate;
}

float* AudioFileCacheElement::GetFloatAudioDataFromCache(long channel, float start, float duration,
                                                         int& count) {
  count = 0;
  const std::vector<float>& source = channel <= 0 ? mMono : mStereo;
  const AudioExtractionPlan plan =
      PlanAudioExtraction(channel, start, duration, mSampleRate, static_cast<int64_t>(source.size()));
  if (plan.empty) return nullptr;
  // Never a null buffer for a valid start, even when the span is empty.
  mExtraction.assign(static_cast<size_t>(std::max<int64_t>(plan.n, 1)), 0.0f);
  if (channel <= 0) {
    for (int64_t k = 0; k < plan.n - plan.z; ++k) mExtraction[plan.z + k] = source[plan.h + k];
    count = static_cast<int>(plan.n);
  } else {
    // Steps over the other channel's values. z is doubled because n counts both channels.
    for (int64_t k = 0; 2 * k < plan.n - 2 * plan.z; ++k) mExtraction[plan.z + k] = source[plan.h + 2 * k];
    count = static_cast<int>(plan.n / 2);
  }
  mLastUse = GetMilliSeconds();
  return mExtraction.data();
}

AudioFileManager::AudioFileManager(int capacity) : mCapacity(std::clamp(capacity, 1, kSlotCount)) {}

// Defined here, where AIFF_File is a complete type, because the unique_ptr member needs that to
// delete it.
AudioFileManager::~AudioFileManager() = default;

int32_t AudioFileManager::Load(FileDescriptor& file, bool relinkAllowed, float& sampleRate) {
  int hit = -1;
  if (file.IsValid()) {
    const uint64_t modDate = file.GetModDate();
    for (int i = 0; i < mCapacity; ++i) {
      if (mSlots[i] && mSlots[i]->mFile == file && mSlots[i]->mModDate == modDate) hit = i;
    }
  }
  if (hit >= 0) {
    mCurrent = hit;
    sampleRate = mSlots[hit]->mSampleRate;
    return kQTWarningNone;
  }
  const int32_t status = SanityCheckAndReLinkFilePath(file, relinkAllowed);
  if (status != kQTWarningNone) return status;
  if (!AIFF_File::IsAIFF(file)) return kQTWarningNotAudio;

  int slot = 0;
  PrepCacheForAddition(slot, false, false, -1);
  mLoading = std::make_unique<AIFF_File>();
  // Counted before the attempt, so a failed decode counts too.
  ++mDecodeCount;
  int32_t result = kQTWarningInvalid;
  try {
    if (mLoading->LoadAudioFileData(file) == 0) {
      AddAudioFileToCache(file, slot, sampleRate);
      mCurrent = slot;
      result = kQTWarningNone;
    }
  } catch (...) {
    mLoading.reset();
    throw;
  }
  mLoading.reset();
  return result;
}

float* AudioFileManager::GetFloatAudioData(long channel, float start, float duration, int& count) {
  count = 0;
  if (mCurrent < 0 || !mSlots[mCurrent]) return nullptr;
  return mSlots[mCurrent]->GetFloatAudioDataFromCache(channel, start, duration, count);
}

// Returns true only when an entry was dropped. Without forcing, the highest empty slot is taken,
// so a cache of six fills in the order 0, 5, 4, 3, 2, 1.
bool AudioFileManager::PrepCacheForAddition(int& slot, bool forceEviction, bool excludeSlot, int excludedSlot) {
  int lastEmpty = -1;
  bool anyUsed = false;
  for (int i = 0; i < mCapacity; ++i) {
    if (mSlots[i]) anyUsed = true;
    else lastEmpty = i;
  }
  if (!anyUsed) {
    slot = 0;
    return false;
  }
  if (!forceEviction && lastEmpty >= 0) {
    slot = lastEmpty;
    return false;
  }
  int oldest = -1;
  for (int i = 0; i < mCapacity; ++i) {
    if (!mSlots[i] || (excludeSlot && i == excludedSlot)) continue;
    if (oldest < 0 || mSlots[i]->mLastUse < mSlots[oldest]->mLastUse) oldest = i;
  }
  if (oldest < 0) {
    slot = lastEmpty >= 0 ? lastEmpty : 0;
    return false;
  }
  mSlots[oldest].reset();
  // Otherwise mCurrent would name whatever file is put into this slot next.
  if (mCurrent == oldest) mCurrent = -1;
  slot = oldest;
  return true;
}

void AudioFileManager::AddAudioFileToCache(const FileDescriptor& file, int slot, float& sampleRate) {
  try {
    auto entry = std::make_unique<AudioFileCacheElement>();
    sampleRate = entry->Add(file, *mLoading);
    // Stored only after Add has finished, so running out of memory leaves no half-filled entry.
    // The int thrown then passes through Load, which drops mLoading and rethrows.
    mSlots[slot] = std::move(entry);
  } catch (const std::bad_alloc&) {
    throw int32_t{4};
  }
}
