// The stored tracker (version 3 and the unversioned forms) and its rows in a tracker data
// file: layouts, round trips, hostile counts and indices, and streams that fail.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/files/FileSimple.h"
#include "support/TempFolder.h"
#include "tracker/PointTracker.h"
#include "tracker/TrackStreamSupport.h"
#include "tracker/TrackerOwner.h"

namespace {

using namespace trackertest;

// Runs the tracker through a sink that never fails. The result check is an EXPECT, so on an error
// the caller still receives the bytes gathered so far.
std::vector<uint8_t> Written(const PointTracker& tracker) {
  ByteSink sink;
  EXPECT_EQ(tracker.Write(sink), 0);
  return sink.bytes;
}

// Marks an existing record as tracked; it does not grow the list. The ASSERT leaves just this
// helper, so the calling test goes on after a missing record. The vertical fraction goes into x
// and the horizontal one into y.
void Track(PointTracker& tracker, int32_t i, float v, float h) {
  MotionTrackData* record = tracker.GetRecord(i);
  ASSERT_NE(record, nullptr);
  record->mTracked = true;
  record->mPosition = {v, h};
  record->mTime = float(i) / 30.0f;
}

// The size adds up as 11 bytes up to and including the group count, 8 for one apply group of
// zeros, 4 for the record count and 4 for the closing -1. None of the six records is tracked, so
// the -1 follows the count directly.
TEST(PointTrackerRecord, ANewTrackerWrites27Bytes) {
  PointTracker tracker(100, nullptr, 0, false);
  EXPECT_EQ(tracker.GetNumRecords(), 6);
  const std::vector<uint8_t> expected = Bytes().I16(3).I16(1).U8(1).U32(1).I16(1).U32(0).U32(0).U32(6).I32(-1).data;
  EXPECT_EQ(Written(tracker), expected);
}

TEST(PointTrackerRecord, TrackedRecordsAndApplyGroupsSurviveARoundTrip) {
  PointTracker tracker(100, nullptr, 0, false);
  tracker.ExpandDataList(40);
  tracker.mApplyGroups = {{0x10001, 0x10002}, {0x20003, 0x20004}};
  tracker.mDirty = false;
  tracker.mRecordReserved = 77;
  Track(tracker, 0, 0.5f, 0.25f);
  Track(tracker, 17, 0.125f, 0.75f);
  Track(tracker, 39, 0.9f, 0.1f);
  const std::vector<uint8_t> bytes = Written(tracker);
  // 19 bytes are fixed: 11 ahead of the groups, 4 for the count and 4 for the closing -1. Each
  // group adds 8 and each tracked record 4 for its index plus 79. The last two terms cancel, so
  // the sum is 19 + 16 + 249 = 284. The 37 untracked records take no space.
  EXPECT_EQ(bytes.size(), 19u + 8u * 2u + 3u * (4u + 79u) - 8u + 8u);

  PointTracker back(0, nullptr, 1, false);
  ByteSource in(bytes.data(), int64_t(bytes.size()));
  EXPECT_EQ(back.Read(in), 0);
  // The read has to consume the closing -1 and stop right behind it, since other data may follow a
  // tracker in the same stream.
  EXPECT_EQ(PositionOf(in), int64_t(bytes.size()));
  EXPECT_EQ(back.GetNumRecords(), 40);
  EXPECT_EQ(back.mApplyGroups, tracker.mApplyGroups);
  EXPECT_FALSE(back.mDirty);
  EXPECT_EQ(back.mRecordReserved, 77u);
  EXPECT_TRUE(back.GetRecord(17)->mTracked);
  EXPECT_EQ(back.GetRecord(17)->mPosition.y, 0.75f);
  EXPECT_FALSE(back.GetRecord(18)->mTracked);
  // Writing the copy again compares every stored field at once, including those not checked one by
  // one above.
  EXPECT_EQ(Written(back), bytes);
}

// The stored count is a minimum for the list. Twelve grows a list of six, while a list of 30 keeps
// its length but loses its old contents, so no record from before the read can pass for a loaded
// one.
TEST(PointTrackerRecord, ALargerCountGrowsTheListAndASmallerOneClearsIt) {
  PointTracker source(0, nullptr, 0, false);
  source.ExpandDataList(12);
  const std::vector<uint8_t> twelve = Written(source);

  PointTracker small(0, nullptr, 0, false);
  ByteSource in(twelve.data(), int64_t(twelve.size()));
  EXPECT_EQ(small.Read(in), 0);
  EXPECT_EQ(small.GetNumRecords(), 12);

  PointTracker large(0, nullptr, 0, false);
  large.ExpandDataList(30);
  Track(large, 25, 0.5f, 0.5f);
  large.mDirty = false;
  ByteSource again(twelve.data(), int64_t(twelve.size()));
  EXPECT_EQ(large.Read(again), 0);
  EXPECT_EQ(large.GetNumRecords(), 30);
  EXPECT_FALSE(large.GetRecord(25)->mTracked);
  // -12345.6 is the position of a cleared record; the list test below finds the same value in
  // records that were never tracked.
  EXPECT_EQ(large.GetRecord(25)->mPosition.x, -12345.6f);
}

// A first pass counts the writes of a good run, then each run fails one write further on. The sink
// reports success again after its failure, so a Write that kept just the last result would answer
// 0 here. The tracker must hold on to the first error and send nothing more.
TEST(PointTrackerRecord, AWriteThatFailsStopsThereAndAnswersTheError) {
  PointTracker tracker(0, nullptr, 0, false);
  tracker.mApplyGroups.push_back({5, 6});
  Track(tracker, 2, 0.5f, 0.5f);
  Track(tracker, 4, 0.25f, 0.5f);
  ByteSink counter;
  ASSERT_EQ(tracker.Write(counter), 0);
  // Keeps the sweep meaningful: with more than 50 writes it reaches past the header into the
  // fields of the tracked records.
  ASSERT_GT(counter.writes, 50);
  for (int n = 1; n <= counter.writes; ++n) {
    ByteSink sink(n);
    EXPECT_EQ(tracker.Write(sink), kDiskFullErr) << n;
    EXPECT_EQ(sink.GetError(), kDiskFullErr) << n;
    EXPECT_EQ(sink.writesAfterFailure, 0) << n;
  }
}

// Counts how long a read takes and what it leaves.
struct ReadOutcome {
  int32_t result;
  int16_t streamError;
  int32_t records;
  double seconds;
};

// Returns the result of Read and the stream's own error separately, because callers check that
// both report the failure. The time covers the read alone.
ReadOutcome ReadInto(PointTracker& tracker, const std::vector<uint8_t>& bytes) {
  ByteSource in(bytes.data(), int64_t(bytes.size()));
  const auto start = std::chrono::steady_clock::now();
  const int32_t result = tracker.Read(in);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {result, in.GetError(), tracker.GetNumRecords(), seconds};
}

// Builds everything ahead of the first record index: 11 bytes, 8 per group and 4 for the count,
// thus 23 with one group. A negative group count adds no pairs. The caller appends the records and
// the closing -1.
Bytes Header(int16_t groups, int32_t count) {
  Bytes b;
  b.I16(3).I16(1).U8(1).U32(1).I16(groups);
  for (int16_t g = 0; g < groups; ++g) b.U32(0).U32(0);
  b.I32(count);
  return b;
}

// Refuses to grow past 100 parts by doing nothing, which the tracker must notice by itself. With
// the tracker pointer left null, expansion does nothing at all; the hostile counts below still
// reach 100 records that way, so reading does not depend on this callback.
class CappedOwner : public TrackerOwner {
 public:
  uint32_t GetRecordCap() const override { return 100; }
  void ExpandTrackerArray(uint32_t parts) override {
    if (tracker && parts <= 100) tracker->ExpandDataList(parts);
  }
  float GetPartTime(int32_t part) const override { return float(part) * 0.04f; }
  PointTracker* tracker = nullptr;
};

TEST(PointTrackerRecord, HostileCountsAndIndicesEndQuicklyWithinTheCap) {
  PointTracker record4(0, nullptr, 0, false);
  Track(record4, 0, 0.5f, 0.5f);
  std::vector<uint8_t> one = Written(record4);
  // The tracked record alone: index and 79 bytes.
  const std::vector<uint8_t> trackedRecord(one.begin() + 23, one.end() - 4);

  // 30 bytes asking for 2^31 records, the record cut short.
  const std::vector<uint8_t> huge = Bytes().Append(Header(1, int32_t(0x80000000u)).data).I32(0).I16(4).U8(0).data;
  ASSERT_EQ(huge.size(), 30u);
  CappedOwner owner;
  PointTracker capped(0, &owner, 0, false);
  ReadOutcome out = ReadInto(capped, huge);
  EXPECT_EQ(out.result, kEndOfDataErr);
  EXPECT_EQ(out.streamError, kEndOfDataErr);
  EXPECT_EQ(out.records, 100);  // the owner's cap
  EXPECT_LT(out.seconds, 1.0);

  // A count over the cap is cut down, not refused: with the list properly closed the read
  // succeeds.
  const std::vector<uint8_t> large = Bytes().Append(Header(1, 0x7fffffff).data).I32(-1).data;
  out = ReadInto(capped, large);
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.records, 100);  // the owner's cap

  PointTracker unowned(0, nullptr, 0, false);
  out = ReadInto(unowned, large);
  EXPECT_EQ(out.records, int32_t(kDefaultTrackRecordCap));

  // An index beyond the list and a negative one are read and dropped; the next record lands.
  std::vector<uint8_t> beyond = Header(1, 10).I32(50).data;
  beyond.insert(beyond.end(), trackedRecord.begin() + 4, trackedRecord.end());
  beyond = Bytes().Append(beyond).I32(-7).Append(std::vector<uint8_t>(trackedRecord.begin() + 4, trackedRecord.end()))
               .Append(trackedRecord).I32(-1).data;
  PointTracker dropped(0, nullptr, 0, false);
  out = ReadInto(dropped, beyond);
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.records, 10);
  EXPECT_TRUE(dropped.GetRecord(0)->mTracked);
  for (int i = 1; i < 10; ++i) EXPECT_FALSE(dropped.GetRecord(i)->mTracked) << i;

  // A record list cut off before its -1.
  one.resize(one.size() - 4);
  PointTracker cut(0, nullptr, 0, false);
  out = ReadInto(cut, one);
  EXPECT_EQ(out.result, kEndOfDataErr);
  EXPECT_EQ(out.streamError, kEndOfDataErr);
  EXPECT_TRUE(cut.GetRecord(0)->mTracked);  // what was read stays
}

// The limit is 64 pairs. 65 is refused although all its pairs are present, and 1000 gives kIOErr
// rather than the end-of-data error, so the count is judged before the pairs run out. A count of
// -5 reads as no groups and empties the one a new tracker starts with.
TEST(PointTrackerRecord, ApplyGroupCountsAreBounded) {
  const struct {
    int16_t groups;
    size_t pairsPresent;
    int32_t expected;
  } cases[] = {{64, 64, 0}, {65, 65, kIOErr}, {1000, 2, kIOErr}, {64, 3, kEndOfDataErr}, {-5, 0, 0}};
  for (const auto& c : cases) {
    Bytes b;
    b.I16(3).I16(1).U8(0).U32(1).I16(c.groups);
    for (size_t g = 0; g < c.pairsPresent; ++g) b.U32(uint32_t(g)).U32(uint32_t(g + 1));
    // The record count and closing -1 are added just where the pairs are complete, so the cut
    // streams end inside the pairs.
    if (c.pairsPresent == size_t(std::max<int16_t>(c.groups, 0))) b.I32(6).I32(-1);
    PointTracker tracker(0, nullptr, 0, false);
    const ReadOutcome out = ReadInto(tracker, b.data);
    EXPECT_EQ(out.result, c.expected) << c.groups;
    if (c.expected == 0) {
      EXPECT_EQ(tracker.mApplyGroups.size(), size_t(std::max<int16_t>(c.groups, 0)));
    }
  }
}

// This form has no indices and no closing -1: the count of 2 says how many 94-byte records follow,
// in list order. Fewer records than the list holds leave its length at six, with the rest
// untracked.
TEST(PointTrackerRecord, ObsoleteFormsReadTheirCountOfRecords) {
  Bytes b;
  b.I16(1).I16(1).U8(0).U8(9).U32(5).U32(2);
  b.U8(0).F32(0.0f).F32(0.0f).U8(0).U32(0);  // 14 bytes ignored
  for (int r = 0; r < 2; ++r) {
    for (int i = 0; i < 5; ++i) b.F32(0.0f);
    // Fifteen equal floats per record, 0.5 for the first and 1.5 for the second, make the two
    // records distinguishable by position.
    for (int i = 0; i < 15; ++i) b.F32(float(r) + 0.5f);
    b.F32(0.0f).F32(0.0f).U8(0);
    b.U8(1).U8(0).U8(1).U8(0).U8(0);
  }
  // This trailing word belongs to the form: the stream is 220 bytes long, and the cut at 219 must
  // still fail.
  b.U32(0);
  PointTracker tracker(0, nullptr, 0, false);  // six records before the read
  const ReadOutcome out = ReadInto(tracker, b.data);
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(tracker.GetNumRecords(), 6);
  EXPECT_FALSE(tracker.mDirty);
  EXPECT_EQ(tracker.mRecordReserved, 5u);
  EXPECT_TRUE(tracker.GetRecord(1)->mTracked);
  EXPECT_EQ(tracker.GetRecord(1)->mPosition.x, 1.5f);
  EXPECT_FALSE(tracker.GetRecord(2)->mTracked);
  // Every cut of it fails with the stream's error.
  for (size_t size = 0; size < b.data.size(); ++size) {
    PointTracker cut(0, nullptr, 0, false);
    ByteSource in(b.data.data(), int64_t(size));
    EXPECT_EQ(cut.Read(in), kEndOfDataErr) << size;
  }
}

// Rows come out in list order, although part 12 was tracked before part 3. The horizontal value
// comes first: part 3 gives 0.125 x 720 = 90 and 0.5 x 486 = 243.
TEST(PointTrackerRecord, FileRowsCoverTrackedRecordsOnly) {
  PointTracker tracker(0, nullptr, 0, false);
  tracker.ExpandDataList(20);
  Track(tracker, 12, 0.25f, 0.5f);
  Track(tracker, 3, 0.5f, 0.125f);
  krvtest::TempFolder folder;
  FileDescriptor descriptor((folder.path() / "rows.txt").c_str());
  {
    FileOutputSimple file(descriptor);
    tracker.WriteOneTrackToFile(file, 720, 486);
  }
  std::ifstream in(folder.path() / "rows.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "\t3\t90.000000\t243.000000\n\t12\t360.000000\t121.500000\n");
}

TEST(PointTrackerRecord, ListTrimExpandAndCreateKeepRecords) {
  PointTracker tracker(0, nullptr, 0, false);
  tracker.ExpandDataList(8);  // block of 16
  ASSERT_EQ(tracker.mDataCapacity, 16);
  for (int i = 0; i < 8; ++i) Track(tracker, i, float(i), 0.5f);
  // Trimming lowers the count and leaves the block alone, so records 5 to 7 reappear with their
  // contents when the list grows to 10 within its 16 slots.
  tracker.TrimDataList(5);
  EXPECT_EQ(tracker.GetNumRecords(), 5);
  tracker.ExpandDataList(10);
  EXPECT_EQ(tracker.GetNumRecords(), 10);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(tracker.GetRecord(i)->mPosition.x, float(i)) << i;

  tracker.CreateDataList(9);  // already holds 10
  EXPECT_EQ(tracker.GetNumRecords(), 10);
  EXPECT_TRUE(tracker.GetRecord(7)->mTracked);

  // The new capacity is twice the requested count, 2 x 40 = 80, just as 8 gave 16 above.
  tracker.ExpandDataList(40);  // beyond the block: copied into a new one
  EXPECT_EQ(tracker.mDataCapacity, 80);
  EXPECT_EQ(tracker.GetRecord(9)->mPosition.x, -12345.6f);
  EXPECT_EQ(tracker.GetRecord(6)->mPosition.x, 6.0f);
  EXPECT_EQ(tracker.GetRecord(39)->mPosition.x, -12345.6f);
}

TEST(PointTrackerRecord, ImportedElementsExpandThroughTheOwner) {
  CappedOwner owner;
  PointTracker tracker(0, &owner, 0, false);
  // The owner needs this pointer before the first import, because part 20 lies beyond the six
  // initial records and the list grows through the owner's callback.
  owner.tracker = &tracker;
  tracker.SetupToAddImportedDataElements();
  EXPECT_TRUE(tracker.mApplyGroups.empty());
  // The arguments are horizontal, then vertical, the reverse of the stored order, so 0.75 ends up
  // in x. The time comes from the owner: 20 x 0.04 = 0.8.
  EXPECT_TRUE(tracker.AddImportedDataElementToList(20, 0.25f, 0.75f));
  EXPECT_EQ(tracker.GetNumRecords(), 21);
  const MotionTrackData& record = *tracker.GetRecord(20);
  EXPECT_EQ(record.mPosition.x, 0.75f);
  EXPECT_EQ(record.mTime, 20.0f * 0.04f);
  EXPECT_TRUE(record.mTracked);
  // The owner ignores a request past 100, so the list stays too short and the import must answer
  // false instead of writing out of bounds.
  EXPECT_FALSE(tracker.AddImportedDataElementToList(150, 0.0f, 0.0f));
  EXPECT_FALSE(tracker.AddImportedDataElementToList(-1, 0.0f, 0.0f));
}

}  // namespace
