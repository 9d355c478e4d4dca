// One AIFF or AIFF-C file being decoded into float samples: a mono signal and an interleaved
// two-channel signal. Audio files come from anywhere, so every size, count and header value is
// checked against the bytes present before anything is allocated from it; a file that fails
// leaves this object's arrays empty.
#pragma once

#include <cstdint>
#include <vector>

class FileDescriptor;
class Stream;

class AIFF_File {
 public:
  // Whole files are read into memory; anything larger is refused (about an hour of 48 kHz
  // 24-bit stereo).
  static constexpr uint64_t kContentCap = uint64_t{1} << 30;
  // Rates outside this range are damage: they would stall the transform sizing and overflow
  // every time-to-sample conversion.
  static constexpr double kMinSampleRate = 1.0;
  static constexpr double kMaxSampleRate = 1.0e6;
  // ReadBinary's answer for a header value this decoder cannot use (rate, channels, sample size).
  static constexpr int16_t kBadHeaderValue = -50;

  // An existing file named ".aif" or ".aiff" (any case); the contents are not examined.
  static bool IsAIFF(const FileDescriptor& file);

  // 2 when the file is missing, not a regular file, unreadable or larger than kContentCap;
  // otherwise ReadBinary's status over the file's bytes.
  int32_t LoadAudioFileData(const FileDescriptor& file);

  // 0 decoded; 1 not a FORM of AIFF or AIFC; 3 no "SSND" within the first six chunks or not
  // exactly one "COMM" before it; -36 the stream was already in error or decoding failed;
  // -39 a chunk ends past the data; kBadHeaderValue for an unusable rate, channel count or
  // sample size.
  int16_t ReadBinary(Stream& stream);

  const std::vector<float>& GetMonoSamples() const { return mMono; }
  const std::vector<float>& GetStereoSamples() const { return mStereo; }
  double GetSampleRate() const { return mSampleRate; }
  uint16_t GetChannelCount() const { return mChannels; }
  uint32_t GetFrameCount() const { return mFrames; }
  uint16_t GetSampleSize() const { return mSampleSize; }
  bool IsAIFC() const { return mIsAIFC; }

 private:
  int16_t ReadComm(Stream& stream);
  int16_t ReadAndDecodeSoundData(Stream& stream);
  void Decode(const uint8_t* data, uint64_t sampleCount);
  void Clear();

  std::vector<float> mMono;
  std::vector<float> mStereo;
  double mSampleRate = 0.0;
  uint16_t mChannels = 0;
  uint32_t mFrames = 0;
  uint16_t mSampleSize = 0;
  bool mIsAIFC = false;
};
