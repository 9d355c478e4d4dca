// Arbitrary bytes as the tracker section of an instance's sequence data, read by tracker data
// with one tracker slot. The probe either leaves the stream where it was or reads a record;
// the part count stays within the cap; a record read whole writes back a record that reads
// into the same bytes.
#include <cstdint>
#include <vector>

#include "TrackerFuzzSupport.h"
#include "platform/streams/StreamInPointer.h"
#include "tracker/MotionTrackerAE.h"

using trackerfuzz::Check;
using trackerfuzz::OneTrackerFilter;
using trackerfuzz::Written;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OneTrackerFilter filter;
  MotionTrackerAE tracker(1, 0, &filter);
  StreamInPointer<BigEndian> in(data, int64_t(size));
  const int32_t result = tracker.Read(in);
  Check(result == in.GetError());
  Check(tracker.mNumParts <= tracker.GetRecordCap());
  int64_t position = -1;
  in.GetPosition(&position);
  Check(position >= 0 && position <= int64_t(size));
  // Queries on whatever was read stay within the records.
  tracker.GetTrackerPositionAbsolute(0, int64_t(tracker.mNumParts) + 5);
  tracker.GetFirstPartWithTrackerData(0);
  if (result != 0 || position == 0 || tracker.mVersion != MotionTrackerAE::kVersion) return 0;

  const std::vector<uint8_t> first = Written(tracker);
  MotionTrackerAE again(1, 0, &filter);
  StreamInPointer<BigEndian> back(first.data(), int64_t(first.size()));
  Check(again.Read(back) == 0);
  Check(Written(again) == first);
  return 0;
}
