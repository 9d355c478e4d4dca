// Which trackers and parts the tracker filter works on, host by host: trim ranges at the current
// part, extrapolation anchors, analysis gating, fields rendered in time and the pane's width.
#include <gtest/gtest.h>

#include "tracker/MotionTrackerAE.h"
#include "tracker/TrackerHostFixture.h"

using namespace trackertest;

namespace {

class TrackerActivity : public TrackerHostTest {
 protected:
  // Sets the two trims as host parameters, in frames. The tests call InitTrimSettings inside the
  // next call before they query trimming, so that the filter works with these values.
  static void SetTrims(HostedTracker& hosted, int first, int last) {
    hosted.effect.Params().SetFixed(hosted.IndexOf(0x400027), first);
    hosted.effect.Params().SetFixed(hosted.IndexOf(0x40002B), last);
  }
  // Marks the record of a part as tracked at a position.
  static void Track(MotionTrackerAE& data, int64_t part, Vector2 at) {
    MotionTrackData* r = data.GetDataBlock(0, part);
    ASSERT_NE(r, nullptr);
    r->mAccumulatedMotion = Vector2{0, 0};
    r->SetTime(float(part));
    r->SetTargetTime(0.0f);
    r->mPosition = at;
    r->mTracked = true;
  }
};

// The end trim is exclusive here: 10 and 20 give parts 10 to 19. A part before the range needs
// part 10 tracked and a part after it needs part 19, so each side is opened by its own anchor.
TEST_F(TrackerActivity, ExtrapolationAnchorsAtTheNearestEndOfTheRange) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));  // 48 frames
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  SetTrims(hosted, 10, 20);  // parts 10 to 19
  InCall(hosted, [](TrackerTableFilter& f) {
    f.InitTrimSettings();
    EXPECT_FALSE(f.CanExtrapolateTracker(0, 5));  // no tracker data yet
    // The order matters: the sequence data has to exist before it is fetched, and the list must be
    // expanded to 48 parts before records can be marked.
    f.RestoreMTSequenceData(true);
    MotionTrackerAE& data = *f.GetTrackerSequenceData();
    data.ExpandTrackerArray(48);
    EXPECT_FALSE(f.CanExtrapolateTracker(0, 5));  // the start of the range is not tracked
    Track(data, 10, Vector2{3, 4});
    EXPECT_TRUE(f.CanExtrapolateTracker(0, 5));
    EXPECT_TRUE(f.CanExtrapolateTracker(0, 0));
    EXPECT_FALSE(f.CanExtrapolateTracker(0, 25));  // the end, part 19, is not
    Track(data, 19, Vector2{5, 6});
    for (int64_t part : {20, 25, 47}) EXPECT_TRUE(f.CanExtrapolateTracker(0, part)) << part;
    // Inside the range there is nothing to extrapolate, tracked or not.
    for (int64_t part : {10, 15, 19}) EXPECT_FALSE(f.CanExtrapolateTracker(0, part)) << part;
  });
  Finish(hosted);
}

struct CurrentPartCase {
  const char* name;
  testhost::HostProfile profile;
  int32_t currentTime;  // the step is 100
  bool allTrimmed;
};

// Unlike the tracking range, the check at the current part includes the end trim, so frame 20 is
// still inside. Time divided by the step gives the frame: 2050 / 100 = 20.5, which becomes 21 and
// is trimmed, while Combustion cuts it to 20 and keeps it.
TEST_F(TrackerActivity, AnActiveTrackerInsideItsRangeIsNotTrimmed) {
  // Start 10, End 20: frames 10 to 20 count as inside at the current part.
  const CurrentPartCase cases[] = {
      {"before the start", testhost::HostProfile::AfterEffects(13, 2), 900, true},
      {"at the start", testhost::HostProfile::AfterEffects(13, 2), 1000, false},
      {"inside", testhost::HostProfile::AfterEffects(13, 2), 1500, false},
      {"at m x last", testhost::HostProfile::AfterEffects(13, 2), 2000, false},
      {"past it", testhost::HostProfile::AfterEffects(13, 2), 2100, true},
      {"20.5 rounds to 21", testhost::HostProfile::AfterEffects(13, 2), 2050, true},
      {"9.5 rounds to 10", testhost::HostProfile::AfterEffects(13, 2), 950, false},
      {"Combustion truncates 20.5", testhost::HostProfile::Application(PF_APPL_ID_COMBUSTION, 13, 2), 2050, false},
      {"Combustion truncates 9.5", testhost::HostProfile::Application(PF_APPL_ID_COMBUSTION, 13, 2), 950, true},
  };
  for (const CurrentPartCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp for the test and will run TearDown after it. Tearing
    // down first and then setting up keeps the pairs balanced and gives each host a fresh fixture.
    TearDown();
    SetUp();
    HostedTracker hosted(c.profile);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    SetTrims(hosted, 10, 20);
    hosted.dispatcher.SetTime(c.currentTime);
    InCall(hosted, [&](TrackerTableFilter& f) {
      f.InitTrimSettings();
      // Activity and trimming are separate questions: the tracker counts as active even in the
      // cases where the current frame lies outside its trims.
      EXPECT_TRUE(f.IsTrackerActive(0));
      EXPECT_EQ(f.AreAllActiveTrackersTrimmed(), c.allTrimmed);
    });
    Finish(hosted);
  }
}

struct AnalysisCase {
  const char* name;
  testhost::HostProfile profile;
  int32_t currentTime;  // the step is 100
  bool needed;
};

// With a step of 100, time 400 is part 4 and 500 is part 5; Final Cut and Premiere analyze the
// even one and skip the odd one. Combustion accepts times close to a whole part: 4801 is part
// 48.01 and passes, 1002 is part 10.02 and does not.
TEST_F(TrackerActivity, AnalysisRunsOnWholePartsPerHost) {
  const AnalysisCase cases[] = {
      {"After Effects, any time", testhost::HostProfile::AfterEffects(13, 2), 1050, true},
      {"Final Cut, even part", testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2), 400, true},
      {"Final Cut, odd part", testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2), 500, false},
      {"Premiere, even part", testhost::HostProfile::Premiere(13, 2), 0, true},
      {"Premiere, odd part", testhost::HostProfile::Premiere(13, 2), 300, false},
      {"Combustion, whole part", testhost::HostProfile::Application(PF_APPL_ID_COMBUSTION, 13, 2), 1000, true},
      {"Combustion, within 0.01", testhost::HostProfile::Application(PF_APPL_ID_COMBUSTION, 13, 2), 4801, true},
      {"Combustion, between parts", testhost::HostProfile::Application(PF_APPL_ID_COMBUSTION, 13, 2), 1050, false},
      {"Combustion, 0.02 past", testhost::HostProfile::Application(PF_APPL_ID_COMBUSTION, 13, 2), 1002, false},
  };
  for (const AnalysisCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    HostedTracker hosted(c.profile);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.dispatcher.SetTime(c.currentTime);
    InCall(hosted, [&](TrackerTableFilter& f) { EXPECT_EQ(f.NeedsAnalysis(), c.needed); });
    // View Preprocessed Source turns it off in every host.
    hosted.effect.Params().SetCheckbox(hosted.IndexOf(0x40004E), true);
    // The cases that needed analysis a moment ago carry this check; for the others the answer
    // simply stays false.
    InCall(hosted, [](TrackerTableFilter& f) { EXPECT_FALSE(f.NeedsAnalysis()); });
    Finish(hosted);
  }
}

// A step of 50 against a local step of 100 makes two parts per frame, so 100000 / 50 = 2000 parts.
// Trims stay in frames and have to be doubled before they are compared with part numbers.
TEST_F(TrackerActivity, FieldsRenderedInTimeDoubleTheParts) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  testhost::EffectSettings& s = hosted.effect.Settings();
  // The time settings are changed before Setup, so the whole sequence of calls sees the same field
  // timing.
  s.mTimeStep = 50;  // a field
  s.mLocalTimeStep = 100;
  s.mTotalTime = 100 * 1000;  // 1000 frames, 2000 fields
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  SetTrims(hosted, 10, 100);
  hosted.dispatcher.SetTime(50 * 201);  // part 201, frame 100.5
  InCall(hosted, [](TrackerTableFilter& f) {
    f.InitTrimSettings();
    EXPECT_EQ(f.GetTotalTimeInParts(), 2000u);
    EXPECT_EQ(f.GetFirstTrackingPart(0), 20u);
    // The last tracking part is 2 x (100 - 1) = 198, the first field of the last tracked frame.
    // The trim test below is wider and lets parts up to 2 x 100 = 200 pass.
    EXPECT_EQ(f.GetLastTrackingPart(0), 198u);
    EXPECT_TRUE(f.IsPartTrimmed(0, 19));
    EXPECT_FALSE(f.IsPartTrimmed(0, 200));
    EXPECT_TRUE(f.IsPartTrimmed(0, 201));
    EXPECT_TRUE(f.AreAllActiveTrackersTrimmed());  // 201 > 2 x 100
    // Dirty frames count frames but probe part 2f.
    f.RestoreMTSequenceData(true);
    MotionTrackerAE& data = *f.GetTrackerSequenceData();
    EXPECT_EQ(f.GetFirstDirtyFrame(0), 10);
    data.ExpandTrackerArray(2000);
    // Parts 20 to 30 cover the probes of frames 10 to 15. Part 31 has no data either, but it is an
    // odd part and is not probed, so the answer is frame 16.
    for (int64_t part = 20; part <= 2 * 15; ++part) Track(data, part, Vector2{1, 1});
    EXPECT_EQ(f.GetFirstDirtyFrame(0), 16);  // part 32 is the first probe without data
  });
  // Part 200 is exactly twice the end trim and still counts as inside, one part before the time
  // used above.
  hosted.dispatcher.SetTime(50 * 200);
  InCall(hosted, [](TrackerTableFilter& f) {
    f.InitTrimSettings();
    EXPECT_FALSE(f.AreAllActiveTrackersTrimmed());
  });
  Finish(hosted);
}

struct ActivityCase {
  bool locked;        // tracker 1's lock
  unsigned selector;  // 0 for every tracker, k for tracker k only
  bool firstActive, secondActive;
};

// A tracker is active when it is unlocked and the selector is 0 or names it. Locking tracker 1
// while selecting it leaves neither active, and selector 4 rules out both trackers checked here.
TEST_F(TrackerActivity, LocksAndTheSelectorDecideWhichTrackersAreActive) {
  // The flag is static and so not tied to one filter object. It is set before the host runs Setup,
  // and the ASSERT on the selector's index confirms that the control was declared; without it the
  // cases below would set nothing useful.
  TrackerTableFilter::sWithActivityControls = true;
  const ActivityCase cases[] = {
      {false, 0, true, true}, {true, 0, false, true}, {false, 1, true, false},
      {false, 2, false, true}, {true, 1, false, false}, {false, 4, false, false},
  };
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_GT(hosted.IndexOf(0x400020), 0);
  SetTrims(hosted, 0, 20);
  hosted.dispatcher.SetTime(500);  // frame 5, inside tracker 1's range
  for (const ActivityCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "lock " << c.locked << ", selector " << c.selector);
    hosted.effect.Params().SetCheckbox(hosted.IndexOf(0x400034), c.locked);
    hosted.effect.Params().SetPopup(hosted.IndexOf(0x400020), int(c.selector) + 1);  // 1-based for the host
    InCall(hosted, [&](TrackerTableFilter& f) {
      EXPECT_EQ(f.IsTrackerActive(0), c.firstActive);
      EXPECT_EQ(f.IsTrackerActive(1), c.secondActive);
      f.InitTrimSettings();
      // Only tracker 1 is reported: when it is inactive nothing is tracked or dirty.
      EXPECT_EQ(f.AreAllActiveTrackersTrimmed(), !c.firstActive);
      f.RestoreMTSequenceData(true);
      // The range starts at frame 0 and no record is tracked, so an active tracker 1 is dirty from
      // frame 0. The constant is a separate answer for having no tracker to look at.
      EXPECT_EQ(f.GetFirstDirtyFrameForAnyActiveTracker(),
                c.firstActive ? 0 : TrackerTableFilter::kNoDirtyFrameForAnyTracker);
    });
  }
  Finish(hosted);
}

// The pane's size is fixed when parameters are declared, so global setup and parameter setup
// suffice, in that order. The check reads the declaration handed to the host, not a later value.
TEST_F(TrackerActivity, ThePaneSpansFinalCutsInspector) {
  HostedTracker hosted(testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2));
  ASSERT_EQ(hosted.dispatcher.GlobalSetup(), 0);
  ASSERT_EQ(hosted.dispatcher.ParamsSetup(), 0);
  const PF_ParamDef pane = hosted.effect.Params().Declared(hosted.IndexOf(0x400015));
  EXPECT_EQ(pane.ui_width, 9999);
  EXPECT_EQ(pane.ui_height, 20);
  EXPECT_NE(pane.flags & PF_ParamFlag_CANNOT_TIME_VARY, 0);
  Finish(hosted);
}

}  // namespace
