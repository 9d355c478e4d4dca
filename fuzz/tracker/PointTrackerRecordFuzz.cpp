// Arbitrary bytes as a stored point tracker (version 3 with its track records of every
// version, or the unversioned forms). The read must end within the stream, keep the record
// list within the cap, and a tracker it read whole must write a record that reads back into
// the same record, byte for byte.
#include <cstdint>
#include <vector>

#include "TrackerFuzzSupport.h"
#include "platform/streams/StreamInPointer.h"
#include "tracker/PointTracker.h"
#include "tracker/TrackerOwner.h"

namespace {

using trackerfuzz::Check;
using trackerfuzz::Written;


// A small cap keeps every input fast; the capping code is the same for any cap.
class SmallCap : public TrackerOwner {
 public:
  static constexpr uint32_t kCap = 1024;
  uint32_t GetRecordCap() const override { return kCap; }
  void ExpandTrackerArray(uint32_t) override {}
  float GetPartTime(int32_t) const override { return 0.0f; }
};


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SmallCap owner;
  PointTracker tracker(0, &owner, 0, false);
  StreamInPointer<BigEndian> in(data, int64_t(size));
  const int32_t result = tracker.Read(in);
  Check(result == in.GetError());
  Check(uint32_t(tracker.GetNumRecords()) <= SmallCap::kCap);
  Check(tracker.mApplyGroups.size() <= size_t(PointTracker::kMaxApplyGroups));
  int64_t position = -1;
  in.GetPosition(&position);
  Check(position >= 0 && position <= int64_t(size));
  if (result != 0) return 0;

  const std::vector<uint8_t> first = Written(tracker);
  PointTracker again(0, &owner, 1, false);
  StreamInPointer<BigEndian> back(first.data(), int64_t(first.size()));
  Check(again.Read(back) == 0);
  Check(Written(again) == first);
  return 0;
}
