#include "reactor/AIFF_File.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/files/FileData.h"
#include "platform/files/FileDescriptor.h"
#include "platform/streams/Float80.h"
#include "platform/streams/Stream.h"
#include "platform/streams/StreamErrors.h"
#include "platform/streams/StreamInPointer.h"

namespace {

constexpr uint32_t FourCC(const char (&text)[5]) {
  return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
         (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

constexpr uint32_t kForm = FourCC("FORM");
constexpr uint32_t kAiff = FourCC("AIFF");
constexpr uint32_t kAifc = FourCC("AIFC");
constexpr uint32_t kComm = FourCC("COMM");
constexpr uint32_t kSsnd = FourCC("SSND");
constexpr int kChunksExamined = 6;
// The fields of "COMM" after its size: channels, frames, sample size and the 10-byte rate.
constexpr uint32_t kCommFieldBytes = 18;
// Offset and block size, read and not applied.
constexpr uint32_t kSsndHeaderBytes = 8;

int16_t Status(const Stream& stream) { return stream.GetError(); }

// Reads the fields in order and stops at the first that fails, so the status word is that
// failure and not the result of a later, shorter read.
template <typename... Fields>
bool ReadFields(Stream& stream, Fields&... fields) {
  return ((stream >> fields, stream.GetError() == 0) && ...);
}

// Signed big-endian samples to [-1, 1); 32-bit data are IEEE floats and only finite ones pass.
float DecodeSample(const uint8_t* p, uint16_t bits) {
  switch (bits) {
    case 8:
      return static_cast<float>(static_cast<int8_t>(p[0])) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<int16_t>((p[0] << 8) | p[1])) / 32768.0f;
    case 24: {
      int32_t value = (int32_t(p[0]) << 16) | (int32_t(p[1]) << 8) | int32_t(p[2]);
      if (value & 0x800000) value -= 0x1000000;
      return static_cast<float>(value) / 8388608.0f;  // exactly 2^-23
    }
    default: {
      const uint32_t word = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
      float value;
      std::memcpy(&value, &word, sizeof(value));
      return std::isfinite(value) ? value : 0.0f;
    }
  }
}

}  // namespace

bool AIFF_File::IsAIFF(const FileDescriptor& file) {
  if (!file.IsValid() || !file.Exists()) return false;
  std::string extension = file.GetExtension();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".aif" || extension == ".aiff";
}

int32_t AIFF_File::LoadAudioFileData(const FileDescriptor& file) {
  FileDescriptor copy(file);
  FileData data(copy, 0, 0, 0);
  auto bytes = data.ReadContent(kContentCap);
  if (!bytes) return 2;
  StreamInPointer<BigEndian> stream(bytes->data(), static_cast<int64_t>(bytes->size()));
  return ReadBinary(stream);
}

void AIFF_File::Clear() {
  mMono.clear();
  mStereo.clear();
}

int16_t AIFF_File::ReadBinary(Stream& stream) {
  Clear();
  if (stream.GetError() != 0) {
    stream.SetError(kIOErr);
    return kIOErr;
  }
  try {
    uint32_t id = 0, formSize = 0, formType = 0;
    if (!ReadFields(stream, id) || id != kForm) return 1;
    if (!ReadFields(stream, formSize, formType) || (formType != kAiff && formType != kAifc)) return 1;
    mIsAIFC = formType == kAifc;

    int found = 0;
    int commCount = 0;
    bool soundHandled = false;
    for (int chunk = 0; chunk < kChunksExamined && !soundHandled; ++chunk) {
      uint32_t chunkId = 0;
      if (!ReadFields(stream, chunkId)) break;
      if (chunkId == kComm) {
        const int16_t status = ReadComm(stream);
        if (status != 0) {
          Clear();
          return status;
        }
        ++found;
        ++commCount;
      } else if (chunkId == kSsnd) {
        soundHandled = true;
        ++found;
        // Sound data are decoded only under exactly one header; anything else answers 3.
        if (found != 2 || commCount != 1) break;
        const int16_t status = ReadAndDecodeSoundData(stream);
        if (status != 0) {
          Clear();
          return status;
        }
      } else {
        uint32_t size = 0;
        if (!ReadFields(stream, size)) break;
        // No pad byte after an odd size, as files written for this reader expect.
        stream.SetError(stream.Skip(size));
        if (Status(stream) != 0) break;
      }
    }
    if (!soundHandled || found != 2) {
      Clear();
      return 3;
    }
    return Status(stream);
  } catch (...) {
    Clear();
    stream.SetError(kIOErr);
    return kIOErr;
  }
}

int16_t AIFF_File::ReadComm(Stream& stream) {
  uint32_t size = 0;
  Float80 rate{};
  if (!ReadFields(stream, size, mChannels, mFrames, mSampleSize, rate)) return Status(stream);
  if (mIsAIFC) {
    // Compression type and name follow; a size too small for the fields is damage.
    if (size < kCommFieldBytes) {
      stream.SetError(kEndOfDataErr);
      return kEndOfDataErr;
    }
    stream.SetError(stream.Skip(size - kCommFieldBytes));
    if (Status(stream) != 0) return Status(stream);
  }
  mSampleRate = Float80ToDouble(rate);
  const bool rateUsable = std::isfinite(mSampleRate) && mSampleRate >= kMinSampleRate &&
                          mSampleRate <= kMaxSampleRate;
  const bool sizeUsable = mSampleSize == 8 || mSampleSize == 16 || mSampleSize == 24 || mSampleSize == 32;
  if (!rateUsable || !sizeUsable || mChannels == 0) return kBadHeaderValue;
  return 0;
}

int16_t AIFF_File::ReadAndDecodeSoundData(Stream& stream) {
  uint32_t size = 0, offset = 0, blockSize = 0;
  if (!ReadFields(stream, size, offset, blockSize)) return Status(stream);
  if (size < kSsndHeaderBytes) {
    stream.SetError(kEndOfDataErr);
    return kEndOfDataErr;
  }
  const uint32_t dataBytes = size - kSsndHeaderBytes;
  // Make sure the stated bytes are there before sizing anything from them.
  int64_t start = 0;
  stream.GetPosition(&start);
  stream.SetError(stream.Skip(dataBytes));
  if (Status(stream) != 0) return Status(stream);
  stream.SetPosition(start);

  const uint64_t bytesPerSample = mSampleSize / 8;
  const uint64_t stated = uint64_t{mChannels} * mFrames;
  const uint64_t sampleCount = std::min<uint64_t>(dataBytes / bytesPerSample, stated);
  std::vector<uint8_t> raw(sampleCount * bytesPerSample);
  stream.SetError(stream.Read(raw.data(), static_cast<int64_t>(raw.size())));
  if (Status(stream) != 0) return Status(stream);
  stream.SetError(stream.Skip(dataBytes - raw.size()));
  Decode(raw.data(), sampleCount);
  return Status(stream);
}

void AIFF_File::Decode(const uint8_t* data, uint64_t sampleCount) {
  const uint64_t step = mSampleSize / 8;
  if (mChannels == 1) {
    mMono.resize(sampleCount);
    mStereo.resize(sampleCount * 2);
    for (uint64_t i = 0; i < sampleCount; ++i) {
      const float value = DecodeSample(data + i * step, mSampleSize);
      mMono[i] = value;
      mStereo[2 * i] = mStereo[2 * i + 1] = value;
    }
    return;
  }
  // Other channel counts are taken two samples at a time; only whole pairs are kept.
  const uint64_t pairs = sampleCount / 2;
  mMono.resize(pairs);
  mStereo.resize(pairs * 2);
  for (uint64_t i = 0; i < pairs; ++i) {
    const float first = DecodeSample(data + (2 * i) * step, mSampleSize);
    const float second = DecodeSample(data + (2 * i + 1) * step, mSampleSize);
    mStereo[2 * i] = first;
    mStereo[2 * i + 1] = second;
    // Halved before the sum: two large float samples of one sign must not overflow.
    mMono[i] = first * 0.5f + second * 0.5f;
  }
}
