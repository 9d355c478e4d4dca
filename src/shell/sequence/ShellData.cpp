/*
 * Writes and reads the shell-data section: magic, version, stamp, marker and name count, then for
 * each name its key, byte length and unterminated bytes. The reader takes the fields in the order
 * Write puts them, so the two must change together.
 */
#include "shell/sequence/ShellData.h"

#include <new>
#include <vector>

#include "platform/streams/Stream.h"

bool CachedParamsBlock::Allocate(uint32_t recordCount) {
  Reset();
  if (recordCount == 0) return true;
  params.reset(new (std::nothrow) PF_ParamDef[recordCount]());
  if (!params) return false;
  count = recordCount;
  return true;
}

void CachedParamsBlock::Reset() {
  params.reset();
  count = 0;
  updateCounter = 0;
}

int32_t ShellData::Write(Stream& stream) const {
  const uint32_t saved = mPresetNames.size() < kMaxSavedNames ? static_cast<uint32_t>(mPresetNames.size())
                                                               : kMaxSavedNames;
  stream << kMagic << mVersion << mStamp << kNamesMarker << saved;
  if (stream.GetError() != 0) return stream.GetError();
  uint32_t written = 0;
  for (const auto& [key, name] : mPresetNames) {  // ascending keys: the smallest are kept
    // With 25 names, saved is 20 and the loop stops at the 21st before writing it.
    if (written++ == saved) break;
    stream << key << static_cast<int32_t>(name.size());
    if (stream.GetError() != 0) return stream.GetError();
    if (const int32_t result = stream.Write(name.data(), static_cast<int64_t>(name.size())); result != 0) {
      return result;
    }
  }
  return 0;
}

int32_t ShellData::ReadAfterMagic(Stream& stream, int64_t remaining) {
  uint32_t version = 0, stamp = 0, marker = 0, count = 0;
  stream >> version >> stamp >> marker >> count;
  if (stream.GetError() != 0) return stream.GetError();
  // The four words just read take 16 bytes: a remaining of 40 leaves 24 for the names.
  remaining -= 16;
  if (marker != kNamesMarker || count > kMaxSavedNames) return kIOErr;
  // From here a failure leaves the version, the stamp and the names read so far in place.
  mVersion = version;
  mStamp = stamp;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t key = 0;
    int32_t length = 0;
    stream >> key >> length;
    if (stream.GetError() != 0) return stream.GetError();
    remaining -= 8;
    if (length < 0) return kIOErr;
    // Tested before the string is allocated: a length of 12 with 10 bytes left ends here.
    if (length > remaining) return kEndOfDataErr;
    std::string name(static_cast<size_t>(length), '\0');
    if (const int32_t result = stream.Read(name.data(), length); result != 0) return result;
    remaining -= length;
    mPresetNames[key] = std::move(name);
  }
  return 0;
}
