/*
 * Exercises the value, lock, interpolation and time rules of a key frame against a stub host that
 * supplies the default interpolation and the step count. Records are sparse: a write makes one,
 * and reading an identifier without a record falls back to the parameter map the frame was built
 * under. The lock tests therefore write records first, then flip the lock on one identifier and
 * look at the other members of its ring. The base fixture selects slot 0 with the standard table
 * before the frame is built, which is where defaults such as 100 for identifier 1 come from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "params/KeyFrame.h"
#include "params/ParamDescriptionSlots.h"
#include "ParamsFixture.h"
#include "ParamsTestHost.h"

namespace {

ParameterValue F(float value) { return ParameterValue::FromFloat(value); }

class KeyFrameTest : public ParamSlotsTest {
 protected:
  // Built with the stub's own defaults, so new records get interpolation 4 and time runs in 30
  // steps.
  ParamsTestHost mHost;
};

TEST_F(KeyFrameTest, FreshKeyFrameAnswersDefaultsWithoutMakingRecords) {
  KeyFrame frame(&mHost);
  EXPECT_EQ(frame.GetTime(), 0.5f);
  EXPECT_EQ(frame.GetParamValue(1).Float(), 100.0f);
  EXPECT_EQ(frame.GetParamValue(0x2d5).Float(), 20.0f);
  // An identifier that no map describes reads as zero bits instead of failing. The last check
  // below shows that none of these reads left a record behind.
  EXPECT_EQ(frame.GetParamValue(0x7fff0001).Bits(), 0u);
  EXPECT_FALSE(frame.GetParameterUsed(1));
  EXPECT_TRUE(frame.GetRecords().empty());
}

TEST_F(KeyFrameTest, SetParamValueMakesARecordWithTheHostDefault) {
  struct Case {
    int hostDefault;
    bool recorded;
    unsigned short interpolation;
  };
  // Host defaults 4 and 7 become the interpolation of the new record. With 0 the write of 12.5
  // makes no record, so the later read gives the table default 0.
  const Case cases[] = {{4, true, 4}, {7, true, 7}, {0, false, 0}};
  for (const Case& c : cases) {
    ParamsTestHost host(c.hostDefault);
    KeyFrame frame(&host);
    frame.SetParamValue(0x74, F(12.5f));
    // ASSERT rather than EXPECT, because the next step dereferences the result of FindRecord.
    ASSERT_EQ(frame.GetParameterUsed(0x74), c.recorded) << c.hostDefault;
    if (c.recorded) {
      EXPECT_EQ(frame.FindRecord(0x74)->mInterpolation, c.interpolation);
      EXPECT_EQ(frame.GetParamValue(0x74).Float(), 12.5f);
    } else {
      EXPECT_EQ(frame.GetParamValue(0x74).Float(), 0.0f);  // the default, nothing stored
    }
  }
}

// The 3D scale ring 1 -> 2 -> 0x13 -> 1.
TEST_F(KeyFrameTest, LockedRingMovesTogether) {
  KeyFrame frame(&mHost);
  frame.SetParamValue(1, F(10));
  frame.SetParamValue(2, F(20));
  frame.SetParamValue(0x13, F(30));
  // Set while the ring is still unlocked, so 6 belongs to identifier 1 alone until the lock
  // spreads it.
  frame.SetParameterInterpolation(1, 6);

  // Locking copies value and interpolation from the identifier it is called on: 1 holds 10 and 6,
  // which replace the 20 of identifier 2 and the 30 of 0x13.
  frame.FlipParamLock(1, 1);
  for (uint32_t id : {1u, 2u, 0x13u}) {
    EXPECT_EQ(frame.GetParamValue(id).Float(), 10.0f) << id;
    EXPECT_EQ(frame.FindRecord(id)->mInterpolation, 6) << id;
    EXPECT_TRUE(frame.GetParamLock(id)) << id;
  }
  frame.SetParamValue(2, F(55));
  for (uint32_t id : {1u, 2u, 0x13u}) EXPECT_EQ(frame.GetParamValue(id).Float(), 55.0f) << id;

  // Freeing through 2 lets its next write stay local: 2 becomes 1 while identifier 1 keeps the 55
  // from the locked write.
  frame.FlipParamLock(2, 0);
  frame.SetParamValue(2, F(1));
  EXPECT_EQ(frame.GetParamValue(1).Float(), 55.0f);
  EXPECT_EQ(frame.GetParamValue(2).Float(), 1.0f);
}

TEST_F(KeyFrameTest, FlipWithoutRecordChangesNothingAndMakesNoMembers) {
  KeyFrame frame(&mHost);
  // A lock is kept in a record, so with no record there is nothing to flip and none is made for
  // the purpose.
  frame.FlipParamLock(1, 1);
  EXPECT_TRUE(frame.GetRecords().empty());
  frame.SetParamValue(1, F(3));
  frame.FlipParamLock(1, 1);
  EXPECT_EQ(frame.GetRecords().size(), 1u);  // ring members without records stay absent
}

TEST_F(KeyFrameTest, InterpolationZeroOnALockedRecordDropsTheRing) {
  KeyFrame frame(&mHost);
  for (uint32_t id : {0x18u, 0x19u, 0x1au, 0x1bu, 0x74u}) frame.SetParamValue(id, F(0.1f));
  frame.FlipParamLock(0x18, 1);
  // The call names 0x1a although the lock was flipped on 0x18; the ring 0x18 to 0x1b goes as a
  // whole, and 0x74, which is outside it, is the one record left.
  frame.SetParameterInterpolation(0x1a, 0);
  EXPECT_EQ(frame.GetRecords().size(), 1u);
  EXPECT_TRUE(frame.GetParameterUsed(0x74));

  // The lock went away with the dropped records. These new ones start from the table's lock
  // default of 0, so clearing 0x19 leaves 0x1a in place.
  frame.SetParamValue(0x19, F(0.2f));
  frame.SetParamValue(0x1a, F(0.3f));
  frame.SetParameterInterpolation(0x19, 0);  // unlocked: only its own record
  EXPECT_FALSE(frame.GetParameterUsed(0x19));
  EXPECT_TRUE(frame.GetParameterUsed(0x1a));
  frame.SetParameterInterpolation(0x7777, 0);  // no record: nothing
}

TEST_F(KeyFrameTest, LockOfAnUnrecordedIdComesFromItsRing) {
  KeyFrame frame(&mHost);
  EXPECT_FALSE(frame.GetParamLock(0x13));
  frame.SetParamValue(2, F(1));
  frame.FlipParamLock(2, 1);
  // 0x13 and 1 have no record here; their answer comes from the recorded member 2. 0x74 names no
  // ring and falls back to its unlocked default.
  EXPECT_TRUE(frame.GetParamLock(0x13));
  EXPECT_TRUE(frame.GetParamLock(1));
  EXPECT_FALSE(frame.GetParamLock(0x74));
}

// A filter ring 0x10001 -> 0x10002 -> 0x10003 -> 0x10001 whose members start locked.
class LockedRingTest : public KeyFrameTest {
 protected:
  void SetUp() override {
    // The base call has to come first, since it makes the slot array that slot 250 lives in. Key
    // frames must be built after this selection to see the ring.
    KeyFrameTest::SetUp();
    SetCurrentParamDesciption(250, false, false);
    const uint32_t ids[] = {0x10001, 0x10002, 0x10003};
    for (int i = 0; i < 3; ++i) {
      // The index (i + 1) % 3 closes the ring, as i = 2 names ids[0]. The defaults 1, 2 and 3
      // differ so that a value taken from the wrong member would show.
      ParamDescriptor d(0, 100, 0, 100, float(i + 1), 0, ids[(i + 1) % 3], 0u, 0);
      d.mLockDefault = 1;
      GetCurrentParamDescription()->Declare(ids[i], d);
    }
  }
};

TEST_F(LockedRingTest, NewLockedRecordBringsItsRing) {
  KeyFrame frame(&mHost);
  EXPECT_TRUE(frame.GetParamLock(0x10002));  // lock default
  // The lock default of 1 makes the new record locked, and a new locked record creates the missing
  // members with its interpolation. One call therefore leaves three records.
  frame.SetParameterInterpolation(0x10001, 4);
  ASSERT_EQ(frame.GetRecords().size(), 3u);
  for (uint32_t id : {0x10001u, 0x10002u, 0x10003u}) {
    EXPECT_EQ(frame.FindRecord(id)->mInterpolation, 4);
    EXPECT_EQ(frame.FindRecord(id)->mLock, 1);
  }
  EXPECT_EQ(frame.GetParamValue(0x10003).Float(), 3.0f);  // members start at their own default
  frame.SetParamValue(0x10003, F(9));
  EXPECT_EQ(frame.GetParamValue(0x10001).Float(), 9.0f);
  EXPECT_EQ(frame.GetParamValue(0x10002).Float(), 9.0f);
}

TEST_F(LockedRingTest, NewRecordStaysFreeWhenARingMemberWasFreed) {
  KeyFrame frame(&mHost);
  frame.SetParameterInterpolation(0x10001, 4);
  frame.FlipParamLock(0x10001, 0);
  frame.SetParameterInterpolation(0x10002, 0);  // free now, so only its own record goes
  ASSERT_FALSE(frame.GetParameterUsed(0x10002));

  // The descriptor's lock default is 1, but the ring was freed while 0x10001 is still recorded,
  // and that state wins. The new record gets lock 0, so its 5 does not spread to 0x10001.
  frame.SetParameterInterpolation(0x10002, 5);
  EXPECT_EQ(frame.FindRecord(0x10002)->mLock, 0);
  EXPECT_EQ(frame.FindRecord(0x10002)->mInterpolation, 5);
  EXPECT_EQ(frame.FindRecord(0x10001)->mInterpolation, 4);
}

TEST_F(KeyFrameTest, MixingMovesTowardTheTarget) {
  struct Case {
    bool stored;
    float start, target, weight, result;
  };
  // A stored 2 with target 10 and weight 0.25 gives 2 + (10 - 2) * 0.25 = 4, and weights 0 and 1
  // give the two ends. With nothing stored there is no start to mix from, so the target 10 is
  // taken whole in spite of the weight 0.25.
  const Case cases[] = {
      {true, 2, 10, 0.25f, 4}, {true, 2, 10, 0, 2}, {true, 2, 10, 1, 10}, {false, 0, 10, 0.25f, 10},
  };
  for (const Case& c : cases) {
    KeyFrame frame(&mHost);
    if (c.stored) frame.SetParamValue(0x3d, F(c.start));
    frame.MixFloatParamValue(0x3d, c.target, c.weight);
    EXPECT_EQ(frame.GetParamValue(0x3d).Float(), c.result);
    EXPECT_EQ(frame.FindRecord(0x3d)->mInterpolation, 4);
  }
}

TEST_F(KeyFrameTest, TimeIsClampedAndQuantisedToTheHostSteps) {
  struct Case {
    long total;
    float in, out;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // With 30 steps, 0.51 is 15.3 steps, which rounds to 15 and gives 0.5. Values outside 0 to 1 go
  // to the nearer end and NaN becomes 0. With 4 steps, 0.125 is exactly half a step and goes up to
  // 0.25, while 0.12 is 0.48 steps and goes to 0.
  const Case cases[] = {
      {30, 0.51f, 0.5f}, {30, -2.0f, 0.0f}, {30, 7.0f, 1.0f}, {30, nan, 0.0f},
      {4, 0.125f, 0.25f},    // half a step rounds away from zero
      {4, 0.12f, 0.0f},  {0, 0.51f, 0.5f},  // SetTotal(0) means 30
  };
  for (const Case& c : cases) {
    ParamsTestHost host(4, c.total);
    KeyFrame frame(&host);
    frame.SetTime(c.in);
    EXPECT_FLOAT_EQ(frame.GetTime(), c.out) << c.total << " " << c.in;
  }
}

TEST_F(KeyFrameTest, ConvertTimeQuantisesWithoutClamping) {
  ParamsTestHost host(4, 3);
  KeyFrame frame(&host);
  frame.ConvertTime();
  EXPECT_FLOAT_EQ(frame.GetTime(), 2.0f / 3.0f);  // 1.5 steps round to 2
  // A reset quantises its time too: 0.1 of 3 steps is 0.3, which rounds to 0.
  frame.ResetParameters(0.1f);
  EXPECT_FLOAT_EQ(frame.GetTime(), 0.0f);
}

TEST_F(KeyFrameTest, ResetDropsRecords) {
  KeyFrame frame(&mHost);
  frame.SetParamValue(1, F(5));
  frame.ResetParameters(1.0f);
  EXPECT_TRUE(frame.GetRecords().empty());
  EXPECT_EQ(frame.GetParamValue(1).Float(), 100.0f);
  EXPECT_EQ(frame.GetTime(), 1.0f);
}

TEST_F(KeyFrameTest, WithoutAHostDefaultsAreThoseOfEveryHost) {
  // A null host is accepted: the frame then uses interpolation 4 and 30 steps.
  KeyFrame frame(nullptr);
  frame.SetParamValue(0x74, F(1));
  EXPECT_EQ(frame.FindRecord(0x74)->mInterpolation, 4);
  frame.SetTime(0.51f);
  EXPECT_FLOAT_EQ(frame.GetTime(), 0.5f);
}

TEST_F(KeyFrameTest, PlainStorageRecordsWithInterpolation5AndReadsZero) {
  KeyFrameStorage storage(&mHost);
  // The plain storage has no defaults to consult, so identifier 1 reads 0 here where a key frame
  // would answer 100. Its records get 5 even though the host's default is 4.
  EXPECT_EQ(storage.GetParamValue(1).Bits(), 0u);
  EXPECT_FALSE(storage.GetParameterUsed(1));
  storage.SetParamValue(1, F(3));
  EXPECT_EQ(storage.FindRecord(1)->mInterpolation, 5);
  EXPECT_EQ(storage.GetParamValue(1).Float(), 3.0f);
}

TEST_F(KeyFrameTest, KeyFrameKeepsTheMapItWasBuiltUnder) {
  SetCurrentParamDesciption(260, false, false);
  GetCurrentParamDescription()->Declare(0x20001, ParamDescriptor(0, 10, 7, 0, 0));
  KeyFrame frame(&mHost);
  SetCurrentParamDesciption(261, true, false);  // a nested call selects another filter
  EXPECT_EQ(frame.GetParamValue(0x20001).Float(), 7.0f);
  frame.SetParamValue(0x20002, F(1));  // its record answers from the frame's map too
  EXPECT_EQ(&frame.FindRecord(0x20002)->mOwner.GetParamDescription(), &frame.GetParamDescription());
  // Slot 261, now selected, does have the table and would answer 100, so the 0 shows that the
  // frame still reads the map of slot 260.
  EXPECT_EQ(frame.GetParamValue(1).Float(), 0.0f);  // slot 260 was built without the table
}

// Open chains of the table (0x300 -> 0x9 -> 0x4 -> 0x9 ...) never hang a key frame.
TEST_F(KeyFrameTest, OpenRingsTerminate) {
  KeyFrame frame(&mHost);
  EXPECT_FALSE(frame.GetParamLock(0x300));
  // Nothing in the chain leads back to 0x300, so a walk that waited to meet its starting
  // identifier again would not end.
  for (uint32_t id : {0x300u, 0x301u, 0x302u, 0x9u, 0x4u}) frame.SetParamValue(id, F(0.25f));
  frame.FlipParamLock(0x300, 1);
  frame.SetParamValue(0x300, F(0.75f));
  EXPECT_EQ(frame.GetParamValue(0x9).Float(), 0.75f);
  EXPECT_EQ(frame.GetParamValue(0x4).Float(), 0.75f);
  frame.SetParameterInterpolation(0x301, 6);
  EXPECT_FALSE(frame.GetParamLock(0x12));
  // Dropping through 0x300 takes 0x9 and 0x4 with it, as both lie on its walk. 0x301 starts an
  // open chain of its own, is not reached from 0x300, and stays.
  frame.SetParameterInterpolation(0x300, 0);
  EXPECT_FALSE(frame.GetParameterUsed(0x9));
  EXPECT_FALSE(frame.GetParameterUsed(0x4));
  EXPECT_TRUE(frame.GetParameterUsed(0x301));
}

}  // namespace
