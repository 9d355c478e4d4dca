// Flattening: the exact bytes of the flat form, the preset names kept, the Beat Reactor's
// section, the reserve, and a failed write that keeps the record.
#include <numeric>

#include "shell/sequence/SequenceCommands.h"
#include "shell/sequence/SequenceDataAccess.h"
#include "shell/sequence/SequenceFixture.h"
#include "shell/sequence/SequenceSeams.h"
#include "shell/ShellTestHost.h"

namespace seqtest {
namespace {

TEST_F(SequenceTest, AFilterWithoutDataOfItsOwnFlattensToTheExact185Bytes) {
  Session s;
  ASSERT_EQ(s.d.Setup(), 0);
  ASSERT_NE(s.effect.SequenceData(), nullptr);
  EXPECT_EQ(s.host.Handles().Size(s.effect.SequenceData()), 968u);

  std::vector<char> flat;
  ASSERT_EQ(s.d.SaveSequence(&flat), 0);
  Bytes expected;
  expected.U32(1).HeaderV3().ShellSection(kClockMilliseconds).EmptyAudio().U32(0x6D1A2E47);
  ASSERT_EQ(expected.Get().size(), 185u);
  EXPECT_EQ(flat, expected.Get());
  Finish(s);
}

TEST_F(SequenceTest, FlatteningFlatDataChangesNothing) {
  Session s;
  ASSERT_EQ(s.d.Setup(), 0);
  std::vector<char> first, second;
  ASSERT_EQ(s.d.SaveSequence(&first), 0);
  PF_Handle flat = s.effect.SequenceData();
  ASSERT_EQ(s.d.SaveSequence(&second), 0);
  EXPECT_EQ(s.effect.SequenceData(), flat);
  EXPECT_EQ(first, second);
  Finish(s);
}

TEST_F(SequenceTest, OfTwentyFivePresetNamesTheTwentyWithTheSmallestKeysSurviveARoundTrip) {
  Session s;
  ASSERT_EQ(s.d.Setup(), 0);
  InCall(s.d, [](SequenceFilter& f) {
    ShellData* shell = GetCurrentShellData(f);
    ASSERT_NE(shell, nullptr);
    for (uint32_t key = 25; key >= 1; --key) shell->PresetNames()[key * 7] = "Preset " + std::to_string(key);
  });
  std::vector<char> flat;
  ASSERT_EQ(s.d.SaveSequence(&flat), 0);
  ASSERT_EQ(Reload(s.d, flat), 0);
  InCall(s.d, [](SequenceFilter& f) {
    ShellData* shell = GetCurrentShellData(f);
    ASSERT_NE(shell, nullptr);
    std::map<uint32_t, std::string> expected;
    for (uint32_t key = 1; key <= 20; ++key) expected[key * 7] = "Preset " + std::to_string(key);
    EXPECT_EQ(shell->PresetNames(), expected);
    EXPECT_EQ(GetSequenceDataInstanceID(f), kClockMilliseconds);  // the only instance keeps its identity
  });
  Finish(s);
}

TEST_F(SequenceTest, TheFiltersDataAndTheBeatReactorsSectionRoundTrip) {
  SequenceFilter::Knob().hasSequenceData = true;
  SequenceFilter::Knob().audioReactor = true;
  SequenceFilter::Knob().reactorPayload = std::string("beat\0data", 9);
  Session s;
  ASSERT_EQ(s.d.Setup(), 0);
  InCall(s.d, [](SequenceFilter& f) {
    ASSERT_NE(f.Payload(), nullptr);
    EXPECT_TRUE(f.HasSequenceDataAvailable());
    *f.Payload() = "tracked points";
  });
  std::vector<char> flat;
  ASSERT_EQ(s.d.SaveSequence(&flat), 0);
  EXPECT_EQ(SequenceFilter::Knob().frees, 1);  // flattening consumed the in-memory data
  Bytes expected;
  expected.U32(1).HeaderV3().I32(14).Raw("tracked points").ShellSection(kClockMilliseconds);
  expected.U32(0xB8B8B8B8).I32(17).I32(13).I32(9).Raw(std::string("beat\0data", 9)).U32(0xB8B8B8B8).U32(0x6D1A2E47);
  EXPECT_EQ(flat, expected.Get());

  ASSERT_EQ(Reload(s.d, flat), 0);
  EXPECT_EQ(s.d.LastOut().out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
  EXPECT_EQ(SequenceFilter::Knob().reactorRead, std::string("beat\0data", 9));
  InCall(s.d, [](SequenceFilter& f) {
    ASSERT_NE(f.Payload(), nullptr);
    EXPECT_EQ(*f.Payload(), "tracked points");
  });
  Finish(s);
}

TEST_F(SequenceTest, DataLargerThanTheReserveGrowsTheFlatHandle) {
  SequenceFilter::Knob().hasSequenceData = true;
  SequenceFilter::Knob().setupPayload = std::string(3 * 1000 * 1000, 'x');
  Session s;
  ASSERT_EQ(s.d.Setup(), 0);
  std::vector<char> flat;
  ASSERT_EQ(s.d.SaveSequence(&flat), 0);
  EXPECT_EQ(flat.size(), 185u + 4 + 3 * 1000 * 1000);
  ASSERT_EQ(Reload(s.d, flat), 0);
  EXPECT_EQ(s.d.LastOut().out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0) << s.d.LastOut().return_msg;
  InCall(s.d, [](SequenceFilter& f) {
    ASSERT_NE(f.Payload(), nullptr);
    EXPECT_EQ(f.Payload()->size(), 3u * 1000 * 1000);
  });
  Finish(s);
}

TEST_F(SequenceTest, AFailedWriteKeepsTheRecordAndAnswersOutOfMemory) {
  SequenceFilter::Knob().hasSequenceData = true;
  Session s;
  ASSERT_EQ(s.d.Setup(), 0);
  PF_Handle record = s.effect.SequenceData();
  SequenceFilter::Knob().failWrite = true;
  std::vector<char> flat;
  EXPECT_EQ(s.d.SaveSequence(&flat), PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(s.effect.SequenceData(), record);
  EXPECT_EQ(SequenceFilter::Knob().frees, 0);
  InCall(s.d, [](SequenceFilter& f) {
    ASSERT_NE(f.Payload(), nullptr);
    EXPECT_EQ(*f.Payload(), "fresh");
    EXPECT_NE(GetSequenceDataInstanceID(f), 0u);
  });
  SequenceFilter::Knob().failWrite = false;
  ASSERT_EQ(s.d.SaveSequence(&flat), 0);
  EXPECT_EQ(flat.size(), 185u + 4 + 5);
  Finish(s);
}

TEST_F(SequenceTest, HostsUpToApiElevenAreToldTheFlatSize) {
  Session s(testhost::HostProfile::AfterEffects(11, 0));
  ASSERT_EQ(s.d.Setup(), 0);
  std::vector<char> flat;
  ASSERT_EQ(s.d.SaveSequence(&flat), 0);
  EXPECT_EQ(s.d.LastOut().flat_sdata_size, flat.size());
  EXPECT_EQ(flat.size(), 185u);  // "11.0" is as long as "13.2"
  Finish(s);
}

TEST_F(SequenceTest, SetupAsksForTheDialogWhenTheFilterHasOne) {
  SequenceFilter::Knob().setupDialog = true;
  Session s;
  ASSERT_EQ(s.d.Setup(), 0);
  EXPECT_NE(s.d.LastOut().out_flags & PF_OutFlag_SEND_DO_DIALOG, 0);
  Finish(s);
}

TEST_F(SequenceTest, TheSuitesOwnHandlesBalanceWhenTheHostOffersNone) {
  SequenceFilter::Knob().hasSequenceData = true;
  const std::size_t before = MemoryHandles::LiveCount();
  testhost::HostProfile profile = testhost::HostProfile::AfterEffects(13, 2);
  profile.mHandleCallbacks = false;
  {
    Session s(profile);
    ASSERT_EQ(s.d.Setup(), 0);
    ASSERT_EQ(s.d.Send(PF_Cmd_SEQUENCE_FLATTEN), 0);
    ASSERT_EQ(s.d.SequenceResetup(), 0);
    InCall(s.d, [](SequenceFilter& f) {
      ASSERT_NE(f.Payload(), nullptr);
      EXPECT_EQ(*f.Payload(), "fresh");
    });
    Finish(s);
  }
  EXPECT_EQ(MemoryHandles::LiveCount(), before);
}

// ---- the reserve ----

int64_t gTimeStep = 0;
int64_t StandInTimeStep(FilterShell&, bool) { return gTimeStep; }

TEST_F(SequenceTest, TheReserveIsComputedIn64BitsAndCapped) {
  const SequenceDataSeams installed = InstalledSequenceDataSeams();
  SequenceDataSeams seams = installed;
  seams.getTimeStep = &StandInTimeStep;
  InstallSequenceDataSeams(seams);
  struct Case {
    bool hasData;
    int32_t totalTime;
    int64_t step;
    int64_t expected;
  };
  const Case cases[] = {
      {false, 1000000, 1, 16384},
      {true, 100, 0, 16384 + 64 * 7200},                       // no time step: 7200 frames
      {true, 100 * 10000, 100, 16384 + 64 * 10000},             // 10000 frames
      {true, 100 * 30, 100, 16384 + 64 * 7200},                 // at least 7200 frames
      {true, INT32_MAX, 1, kMaxFlattenReserve},                 // 64 x 2^31 would overflow 32 bits
      {true, INT32_MIN, 1, 16384 + 64 * 7200},
      {true, INT32_MIN, -1, kMaxFlattenReserve},
  };
  for (const Case& c : cases) {
    SequenceFilter::Knob().hasSequenceData = c.hasData;
    gTimeStep = c.step;
    shelltest::TestCall call;
    call.in.total_time = c.totalTime;
    SequenceFilter filter;
    filter.Initialize(PF_Cmd_SEQUENCE_FLATTEN, &call.in, &call.out, nullptr, nullptr, nullptr);
    EXPECT_EQ(FlattenReserve(filter), c.expected) << c.totalTime << " / " << c.step;
    EXPECT_LE(FlattenReserve(filter), kMaxFlattenReserve);
  }
  InstallSequenceDataSeams(installed);
}

TEST_F(SequenceTest, TheFlatReserveCountsFramesOfTheFiltersTimeStep) {
  // A host that reports no time step: the filter object's time step is then 1, so every
  // unit of the layer's duration is a frame (the host's 0 alone would mean 7200 frames).
  SequenceFilter::Knob().hasSequenceData = true;
  Session s;
  s.effect.Settings().mTimeStep = 0;
  s.effect.Settings().mTotalTime = 20000;
  ASSERT_EQ(s.d.Setup(), 0);
  std::vector<char> flat;
  ASSERT_EQ(s.d.SaveSequence(&flat), 0);
  EXPECT_EQ(s.host.Handles().LargestRequest(), uint64_t{16384 + 64 * 20000});
  Finish(s);
}

}  // namespace
}  // namespace seqtest
