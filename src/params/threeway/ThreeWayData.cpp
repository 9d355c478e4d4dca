/*
 * Converts the record to and from its stream form. Write emits the fields through the three index
 * accessors and Read takes them back in the same order, so the tables in Floats, Flags and Fines
 * fix the layout of saved projects. FlatSize and Flatten both run Write into a scratch handle,
 * while FromFlat runs Read over the given bytes. Read fills a local record and assigns it at the
 * end, so half-read fields never reach the caller.
 */
#include "params/threeway/ThreeWayData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "compat/MemoryHandles.h"
#include "platform/streams/Endian.h"
#include "platform/streams/Stream.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"

namespace {

constexpr int kFloatCount = 9;
constexpr int kFlagCount = 6;
constexpr int kFineCount = 3;

// A scratch stream that counts and keeps what is written, big-endian.
std::vector<uint8_t> FlatBytes(const ThreeWayData& data) {
  Handle handle = nullptr;
  int32_t error = 0;
  {
    // The inner scope ends the stream's life before the handle is measured and disposed of. A
    // stream error leaves the result empty, which the callers see as size 0 or a refusal.
    StreamOutHandle<BigEndian> stream(&handle, ThreeWayData::kFlatSize);
    data.Write(stream);
    error = stream.GetError();
  }
  std::vector<uint8_t> bytes;
  if (handle != nullptr) {
    if (error == 0) bytes.assign(*handle, *handle + GetHandleSize(handle));
    DisposeHandle(handle);
  }
  return bytes;
}

}  // namespace

float* ThreeWayData::Floats(int index) {
  // Stream order, not memory order: the struct keeps each range's flags between its floats. The
  // index is not checked and must be 0..8.
  float* const fields[kFloatCount] = {&lowLuma, &lowHue, &lowAmount, &midLuma, &midHue,
                                      &midAmount, &hiLuma, &hiHue, &hiAmount};
  return fields[index];
}

int32_t* ThreeWayData::Flags(int index) {
  int32_t* const fields[kFlagCount] = {&lowEnableWheel, &lowEnableLuma, &midEnableWheel,
                                       &midEnableLuma, &hiEnableWheel, &hiEnableLuma};
  return fields[index];
}

float* ThreeWayData::Fines(int index) {
  float* const fields[kFineCount] = {&lowLumaFine, &midLumaFine, &hiLumaFine};
  return fields[index];
}

void ThreeWayData::Write(Stream& stream) const {
  stream << kVersion << kMarker;
  for (int i = 0; i < kFloatCount; ++i) stream << *Floats(i);
  for (int i = 0; i < kFlagCount; ++i) stream << *Flags(i);
  for (int i = 0; i < kFineCount; ++i) stream << *Fines(i);
  stream << kMarker;
}

bool ThreeWayData::Read(Stream& stream) {
  ThreeWayData read;
  bool complete = false;
  try {
    int32_t version = 0;
    uint32_t marker = 0;
    stream >> version >> marker;
    if (stream.GetError() == 0 && version <= kVersion && marker == kMarker) {
      for (int i = 0; i < kFloatCount; ++i) stream >> *read.Floats(i);
      uint32_t word = 0;
      // After 8 header bytes and 36 bytes of floats, the word at byte 44 is either the oldest
      // form's closing marker or the first flag. It is read as raw bits so that it can be compared
      // before it is given a type.
      stream >> word;
      if (word == kMarker) {
        // The oldest generation ends here and knows no flags.
        for (int i = 0; i < kFlagCount; ++i) *read.Flags(i) = 0;
        complete = stream.GetError() == 0;
      } else {
        *read.Flags(0) = std::bit_cast<int32_t>(word);
        for (int i = 1; i < kFlagCount; ++i) stream >> *read.Flags(i);
        // The middle generation is told by the marker's bits, not by a float comparison.
        stream >> word;
        if (word == kMarker) {
          complete = stream.GetError() == 0;
        } else {
          *read.Fines(0) = std::bit_cast<float>(word);
          for (int i = 1; i < kFineCount; ++i) stream >> *read.Fines(i);
          uint32_t trailing = 0;
          // Reading the closing word makes data that stops just before it count as incomplete.
          stream >> trailing;
          complete = stream.GetError() == 0;
        }
      }
    }
  } catch (...) {
    // An exception from the stream ends like any other failure, with the default record and false.
    complete = false;
  }
  if (!complete) {
    *this = ThreeWayData{};
    return false;
  }
  read.ReplaceNonFinite();
  *this = read;
  return true;
}

int32_t ThreeWayData::FlatSize() const { return static_cast<int32_t>(FlatBytes(*this).size()); }

bool ThreeWayData::Flatten(void* destination, int32_t length) const {
  if (destination == nullptr) return false;
  const std::vector<uint8_t> bytes = FlatBytes(*this);
  // The length is checked before copying, so a refusal leaves the destination untouched.
  if (bytes.empty() || length < 0 || static_cast<size_t>(length) != bytes.size()) return false;
  std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(destination));
  return true;
}

ThreeWayData ThreeWayData::FromFlat(const void* bytes, int64_t size) {
  ThreeWayData data;
  if (bytes == nullptr || size <= 0) return data;
  StreamInPointer<BigEndian> stream(bytes, size);
  // The answer can be dropped because a failed Read leaves the default record in `data`.
  data.Read(stream);
  return data;
}

void ThreeWayData::ReplaceNonFinite() {
  // A default record supplies the replacements because they differ by field: 100 for midLuma, 0
  // for the other floats.
  ThreeWayData defaults;
  for (int i = 0; i < kFloatCount; ++i)
    if (!std::isfinite(*Floats(i))) *Floats(i) = *defaults.Floats(i);
  for (int i = 0; i < kFineCount; ++i)
    if (!std::isfinite(*Fines(i))) *Fines(i) = *defaults.Fines(i);
}
