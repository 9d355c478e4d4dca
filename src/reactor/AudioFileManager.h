// The process-wide cache of decoded audio files (six entries, keyed by path and modification
// date, least recently used evicted) and the extraction of one time span of the current file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/files/FileDescriptor.h"
#include "reactor/ExternalFileManagerBase.h"

class AIFF_File;

// Which samples one extraction copies: from source index h, n values of the source span
// (before shortening to the array), the first z of the result left silent.
struct AudioExtractionPlan {
  int64_t h = 0;
  int64_t n = 0;
  int64_t z = 0;
  bool empty = true;  // the start lies at or past the end: nothing to return
};

// Positions are formed in double and limited to the source array before any conversion, so
// extreme starts, spans and rates cannot overflow. Inside the range the results are those of
// the float arithmetic the reactor's timing was tuned on.
AudioExtractionPlan PlanAudioExtraction(long channel, float start, float duration, float rate,
                                        int64_t sourceCount);

class AudioFileCacheElement {
 public:
  float Add(const FileDescriptor& file, const AIFF_File& decoded);
  // The extraction buffer (owned by the entry, valid until its next extraction or eviction),
  // or null when the start is at or past the end.
  float* GetFloatAudioDataFromCache(long channel, float start, float duration, int& count);

  FileDescriptor mFile;
  uint64_t mModDate = 0;
  uint32_t mLastUse = 0;
  std::vector<float> mMono;
  std::vector<float> mStereo;
  std::vector<float> mExtraction;
  float mSampleRate = 0.0f;
};

class AudioFileManager : public ExternalFileManagerBase {
 public:
  static constexpr int kSlotCount = 8;

  explicit AudioFileManager(int capacity);
  ~AudioFileManager() override;
  AudioFileManager(const AudioFileManager&) = delete;
  AudioFileManager& operator=(const AudioFileManager&) = delete;

  // A QTWarningState: 0 with the rate when the file is the current entry, else 1, 2, 4 or 6
  // and the current entry unchanged. Relinking may repoint the descriptor.
  int32_t Load(FileDescriptor& file, bool relinkAllowed, float& sampleRate);
  float* GetFloatAudioData(long channel, float start, float duration, int& count);

  bool PrepCacheForAddition(int& slot, bool forceEviction, bool excludeSlot, int excludedSlot);
  void AddAudioFileToCache(const FileDescriptor& file, int slot, float& sampleRate);

  // How many files have been read and decoded: a cache hit reads nothing.
  uint64_t GetDecodeCount() const { return mDecodeCount; }
  int GetCurrentEntry() const { return mCurrent; }

 private:
  std::unique_ptr<AIFF_File> mLoading;
  std::array<std::unique_ptr<AudioFileCacheElement>, kSlotCount> mSlots;
  int mCapacity;
  int mCurrent = -1;
  uint64_t mDecodeCount = 0;
};

extern AudioFileManager gAudioFileManager;
