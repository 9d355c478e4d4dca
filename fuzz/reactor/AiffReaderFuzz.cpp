// Arbitrary bytes read as an AIFF or AIFF-C file. A file either decodes into finite samples at
// a usable rate, with the stereo signal twice as long as the mono one, or is refused with empty
// arrays. Decoded files are then cut into spans at extreme starts and durations, which must
// stay inside the arrays.
#include <cmath>
#include <cstdint>

#include "platform/streams/StreamInPointer.h"
#include "reactor/AIFF_File.h"
#include "reactor/AudioFileManager.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StreamInPointer<BigEndian> stream(data, static_cast<int64_t>(size));
  AIFF_File file;
  const int16_t status = file.ReadBinary(stream);
  if (status != 0) {
    Check(file.GetMonoSamples().empty() && file.GetStereoSamples().empty());
    return 0;
  }
  Check(file.GetSampleRate() >= AIFF_File::kMinSampleRate && file.GetSampleRate() <= AIFF_File::kMaxSampleRate);
  Check(file.GetStereoSamples().size() == 2 * file.GetMonoSamples().size());
  Check(file.GetMonoSamples().size() <= size);  // at least one byte a sample
  for (float v : file.GetStereoSamples()) Check(std::isfinite(v));

  AudioFileCacheElement entry;
  entry.mMono = file.GetMonoSamples();
  entry.mStereo = file.GetStereoSamples();
  entry.mSampleRate = static_cast<float>(file.GetSampleRate());
  const float starts[] = {-10000.0f, -0.5f, 0.0f, 0.001f, 10000.0f};
  const float durations[] = {0.0f, 0.02f, 12000.0f};
  for (long channel = 0; channel <= 2; ++channel) {
    for (float start : starts) {
      for (float duration : durations) {
        int count = -1;
        const float* values = entry.GetFloatAudioDataFromCache(channel, start, duration, count);
        const size_t source = channel == 0 ? entry.mMono.size() : entry.mStereo.size();
        Check(count >= 0 && static_cast<size_t>(count) <= source);
        Check(values != nullptr || count == 0);
        for (int i = 0; i < count; ++i) Check(std::isfinite(values[i]));
      }
    }
  }
  return 0;
}
