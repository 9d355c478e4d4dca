// The tracker data's version-2 record in the sequence data, nesting one point-tracker record
// per slot. The reader probes: bytes that hold no such record are left for the next reader.
#include <algorithm>

#include "platform/streams/Stream.h"
#include "shell/Alerts.h"
#include "tracker/MotionTrackerAE.h"
#include "tracker/TrackStreamIO.h"

using namespace tracker_io;

namespace {
constexpr int16_t kFirstUnknownVersion = 11;
constexpr int32_t kNoTracker = -1;
}  // namespace

// An exception becomes an alert plus kMemFullErr, but only when the stream holds no error yet, so
// the first cause survives. The answer comes from the stream, which is why the bool from WriteBody
// can be dropped.
int32_t MotionTrackerAE::Write(Stream& stream) const {
  try {
    WriteBody(stream);
  } catch (...) {
    PostStringAlert("Error writing Motion filter");
    if (stream.GetError() == 0) stream.SetError(kMemFullErr);
  }
  return stream.GetError();
}

bool MotionTrackerAE::WriteBody(Stream& stream) const {
  return Put(stream, kVersion) && Put(stream, mNumParts) && Put(stream, mReserved1) && Put(stream, mReserved2) &&
         Put(stream, mFrameRate) && WriteMotionData(stream) == 0;
}

int32_t MotionTrackerAE::WriteMotionData(Stream& stream) const {
  // Without parts the entry count is written as 0, so the reader's loop never runs and no slot
  // numbers follow.
  if (mNumParts == 0) {
    Put(stream, int32_t(0));
    return stream.GetError();
  }
  // The count covers empty slots too. With three slots of which only the second is filled, the
  // stream gets 3, -1, 1, that tracker's record, -1.
  if (!Put(stream, int32_t(TrackerSlots()))) return stream.GetError();
  for (int i = 0; i < TrackerSlots(); ++i) {
    const PointTracker* tracker = mTrackers[size_t(i)].get();
    if (tracker == nullptr) {
      if (!Put(stream, kNoTracker)) break;
    } else if (!Put(stream, int32_t(i)) || tracker->Write(stream) != 0) {
      break;
    }
  }
  return stream.GetError();
}

int32_t MotionTrackerAE::Read(Stream& stream) {
  int64_t start = 0;
  if (stream.GetError() != 0) return stream.GetError();
  if (stream.GetPosition(&start) != 0) return 0;  // nowhere to come back to: read nothing
  try {
    return ReadBody(stream, start);
  } catch (...) {
    PostStringAlert("Error reading Motion filter");
    if (stream.GetError() == 0) stream.SetError(kMemFullErr);
    return kMemFullErr;
  }
}

int32_t MotionTrackerAE::ReadBody(Stream& stream, int64_t start) {
  // The position is restored before the error is cleared, so an error raised by either the probe
  // or the seek is gone for the next reader. The answer 0 is the same as for a record that was
  // read.
  const auto notThere = [&] {
    stream.SetPosition(start);
    stream.SetError(0);
    return 0;
  };
  int16_t version = 0;
  if (!Get(stream, version)) {
    // No byte left is no record; one byte is a record cut short.
    const int32_t error = stream.GetError();
    // The failed two-byte read leaves an error that has to be out of the way before the one-byte
    // probe; it is put back if that byte exists.
    stream.SetError(0);
    if (stream.Skip(1) != 0) return notThere();
    stream.SetError(error);
    return error;
  }
  if (version >= kFirstUnknownVersion) return notThere();
  uint32_t parts = 0;
  int32_t reserved1 = 0, reserved2 = 0;
  float frameRate = 0.0f;
  if (!(Get(stream, parts) && Get(stream, reserved1) && Get(stream, reserved2) && Get(stream, frameRate))) {
    return stream.GetError();
  }
  // This test comes before the first member is assigned, so a rejected header leaves the object as
  // it was.
  if (!IsReadableFrameRate(frameRate)) return notThere();
  mVersion = uint16_t(version);
  // The stored count comes from a project and may be huge; the cap bounds later loops over the
  // parts.
  mNumParts = std::min(parts, GetRecordCap());
  mReserved1 = reserved1;
  mReserved2 = reserved2;
  mFrameRate = frameRate;
  // A refused entry count and a good read both answer 0, so the refusal needs its own flag.
  bool accepted = true;
  const int32_t result = ReadMotionData(stream, &accepted);
  if (!accepted) return notThere();
  return result;
}

int32_t MotionTrackerAE::ReadMotionData(Stream& stream, bool* accepted) {
  uint32_t entries = 0;
  if (!Get(stream, entries)) return stream.GetError();
  if (entries > uint32_t(kMaxTrackers)) {
    if (accepted != nullptr) *accepted = false;
    return 0;
  }
  for (uint32_t e = 0; e < entries; ++e) {
    int32_t index = 0;
    if (!Get(stream, index)) break;
    if (index < 0 || index > kMaxTrackers) continue;  // -1: no tracker; others carry nothing
    // The slot comes from the stored index, not from the entry's place in the list. Each tracker
    // must consume exactly its own record, since the next index follows directly.
    PointTracker* tracker = CreateTracker(index);
    if (tracker == nullptr) break;
    if (tracker->Read(stream) != 0) break;
  }
  return stream.GetError();
}
