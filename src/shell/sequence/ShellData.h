// The shell's own per-instance part of the sequence data: the instance stamp, the name of the
// preset last loaded for each control group and the parameters cached for contextual-control
// diffing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "aesdk/pf_param.h"

class Stream;

// The parameters cached for contextual-control diffing: the records, their count and an
// update counter. The records are owned here and freed with the shell data.
struct CachedParamsBlock {
  std::unique_ptr<PF_ParamDef[]> params;
  uint32_t count = 0;
  uint32_t updateCounter = 0;

  // Zeroed records; false (and the block empty) when they cannot be had.
  bool Allocate(uint32_t recordCount);
  void Reset();
};

class ShellData {
 public:
  static constexpr uint32_t kMagic = 0xBA5EBA11;
  static constexpr uint32_t kVersion = 1;
  static constexpr uint32_t kNamesMarker = 0xDECAFBAD;
  // At most this many preset names are written, those with the smallest keys.
  static constexpr uint32_t kMaxSavedNames = 20;

  explicit ShellData(uint32_t stamp) : mStamp(stamp) {}

  uint32_t Magic() const { return mMagic; }
  uint32_t Stamp() const { return mStamp; }
  void SetStamp(uint32_t stamp) { mStamp = stamp; }
  std::map<uint32_t, std::string>& PresetNames() { return mPresetNames; }
  const std::map<uint32_t, std::string>& PresetNames() const { return mPresetNames; }
  CachedParamsBlock& CachedParams() { return mCachedParams; }

  // The shell-data section; the first failing result of the stream, or 0.
  int32_t Write(Stream& stream) const;

  // Reads the section after its magic word (already read and found right); remaining is
  // the count of bytes after the magic word. Counts and
  // lengths are checked against the format's limits and the bytes that remain, so a bad
  // section fails with -36 or -39 without allocating more than the data holds.
  int32_t ReadAfterMagic(Stream& stream, int64_t remaining);

 private:
  uint32_t mMagic = kMagic;
  uint32_t mVersion = kVersion;
  uint32_t mStamp;
  std::map<uint32_t, std::string> mPresetNames;
  CachedParamsBlock mCachedParams;
};
