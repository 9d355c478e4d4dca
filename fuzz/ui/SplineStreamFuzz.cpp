// Any bytes as a spline curve's stream form: either all 256 samples arrive, finite, or the
// value is left as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/streams/StreamInPointer.h"
#include "ui/spline/SplineData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const SplineGraphData before = SplineGraphData::Default();
  SplineGraphData value = before;
  StreamInPointer<BigEndian> in(data, static_cast<int64_t>(size));
  const int32_t error = spline::ReadSplineStream(in, value);
  if (error != 0) {
    if (std::memcmp(&value, &before, sizeof value) != 0) __builtin_trap();
  } else {
    for (float v : value.values)
      if (!std::isfinite(v)) __builtin_trap();
  }
  return 0;
}
