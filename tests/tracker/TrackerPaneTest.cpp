// The tracker pane through the test host: its four buttons with their pictures from the
// picture map, each pressed as a host presses it (load, export, clear, help), the codes that
// do nothing, and a recorded drawing written to build/golden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "compat/ui/ScriptedUi.h"
#include "platform/pictures/StResPicture.h"
#include "shell/controls/ECWButton.h"
#include "support/TempFolder.h"
#include "testhost/DrawRecorder.h"
#include "testhost/EffectWindowEvents.h"
#include "testhost/PngEncoder.h"
#include "tracker/AETrackerControl.h"
#include "tracker/MotionTrackerAE.h"
#include "tracker/TrackerHostFixture.h"

using namespace trackertest;
namespace fs = std::filesystem;

namespace {

// Plays the host for the tracker pane: window events go through the effect's dispatcher, and their
// results are read back from the widgets, the parameter store, the scripted dialogs, the written
// files and the tracker data. The fixture points the data and picture folders at places the tests
// choose and puts the environment back afterwards. Each test runs Setup before it sends an event
// and ends with Finish. Button positions are relative to this 180 by 20 frame, so a button at (4,
// 3) starts at (24, 103) in the window.
constexpr PF_LRect kPaneFrame{20, 100, 200, 120};  // left, top, right, bottom

// Four tracked frames of tracker 1 on a 720 x 486 layer at 29.97 frames a second, as the
// export writes them.
constexpr const char* kTrackFile =
    "Adobe After Effects 8.0 Keyframe Data\n\n"
    "\tUnits Per Second\t29.970030\n\tSource Width\t720\n\tSource Height\t486\n"
    "\tSource Pixel Aspect Ratio\t1.000000\n\tComp Pixel Aspect Ratio\t1.000000\n\n"
    "Effects\tKRV Tracker Table Test #1\tTracker Center KF #20\n\tFrame\tX pixels\tY pixels\n"
    "\t0\t360.000000\t243.000000\n\t1\t370.000000\t243.000000\n\t2\t380.000000\t250.000000\n"
    "\t3\t390.000000\t255.000000\n\n\nEnd of Keyframe Data\n";

class TrackerPane : public TrackerHostTest {
 protected:
  // The old values are saved before setenv replaces them, and the picture cache is renewed last,
  // once the folder it belongs to has been chosen.
  void SetUp() override {
    TrackerHostTest::SetUp();
    Remember("XDG_DATA_HOME", mOldData);
    Remember("KRV_RESOURCE_DIR", mOldResources);
    setenv("XDG_DATA_HOME", (mTemp.path() / "data").c_str(), 1);
    fs::create_directories(mTemp.path() / "data");
    // The suite's own pictures and their map.
    setenv("KRV_RESOURCE_DIR", KRV_SOURCE_DIR "/resources/pictures", 1);
    StResPicture::DisposeCache();
    StResPicture::CreateCache();
  }
  // Mirrors SetUp: the variables go back before the cache is renewed, so the next test does not
  // start with a cache made for this test's folder.
  void TearDown() override {
    Restore("XDG_DATA_HOME", mOldData);
    Restore("KRV_RESOURCE_DIR", mOldResources);
    StResPicture::DisposeCache();
    StResPicture::CreateCache();
    TrackerHostTest::TearDown();
  }
  // Copies the text, because a later setenv may invalidate the pointer getenv returned. An unset
  // variable leaves old empty, which Restore tells apart from a variable set to an empty string.
  static void Remember(const char* name, std::optional<std::string>& old) {
    const char* value = std::getenv(name);
    if (value != nullptr) old = value;
  }
  static void Restore(const char* name, const std::optional<std::string>& old) {
    if (old) {
      setenv(name, old->c_str(), 1);
    } else {
      // A variable that did not exist before must vanish again; setting it to "" would leave it
      // defined.
      unsetenv(name);
    }
  }
  // Gives the layer the values in the header of kTrackFile: 720 by 486, and 30000 / 1001 = 29.97
  // frames a second, over 100 frames. The export is compared with that text character by
  // character, so the two must agree.
  static void Size(HostedTracker& hosted) {
    testhost::EffectSettings& s = hosted.effect.Settings();
    s.mWidth = 720;
    s.mHeight = 486;
    s.mTimeScale = 30000;
    s.mTimeStep = 1001;
    s.mLocalTimeStep = 1001;
    s.mTotalTime = 1001 * 100;
  }
  // Presses and releases the pane's button at its top-left corner plus (5, 5).
  void Press(HostedTracker& hosted, int h, int v) {
    // The 5 pixel inset lies inside even the smallest button, which is 18 by 14, so callers pass a
    // button's left and top as listed in the picture test.
    const testhost::EffectWindowEvents events(hosted.IndexOf(AETrackerControl::kPaneID), kPaneFrame,
                                              mRecorder.Context());
    events.PlayGesture([&](PF_EventExtra& e) { return hosted.dispatcher.Event(e); }, {events.InFrame(h + 5, v + 5)});
  }
  // Whether tracker 1 holds tracked data, and whether it is marked dirty.
  static std::pair<bool, bool> TrackState(HostedTracker& hosted) {
    // Stays false, false when the instance has no tracker data. Restoring with false does not
    // create any, so asking for the state leaves it as it was.
    std::pair<bool, bool> state{false, false};
    InCall(hosted, [&](TrackerTableFilter& filter) {
      filter.RestoreMTSequenceData(false);
      const MotionTrackerAE* data = filter.GetTrackerSequenceData();
      if (data == nullptr) return;
      state.first = data->ContainsSomeTrackedData();
      state.second = data->GetTracker(0) != nullptr && data->GetTracker(0)->mDirty;
    });
    return state;
  }
  fs::path HelpFolder() const { return mTemp.path() / "data" / "Tavrin" / "KRV AE 7" / "Documentation"; }

  krvtest::TempFolder mTemp;
  std::optional<std::string> mOldData, mOldResources;
  ui::ScriptedUi mUi;
  // Holds a reference to mUi and so must be declared after it: members are built in this order and
  // destroyed in reverse.
  ui::StInstallUi mInstall{mUi};
  testhost::DrawRecorder mRecorder;
};

TEST_F(TrackerPane, FourButtonsWithTheirMappedPictures) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  struct Expected {
    uint16_t code;
    PF_LRect rect;  // left, top, right, bottom in the pane
    int16_t down;
  };
  const Expected expected[] = {{'-', {4, 3, 22, 17}, 6114},
                               {'.', {24, 3, 42, 17}, 6115},
                               {'&', {44, 3, 92, 17}, 6129},
                               {'(', {96, 3, 114, 17}, 6119}};
  InCall(hosted, [&](TrackerTableFilter& filter) {
    auto* pane = dynamic_cast<AETrackerControl*>(filter.GetParamControl(AETrackerControl::kPaneID));
    ASSERT_NE(pane, nullptr);
    // The count must be right before the loop indexes the widgets and expected[]. A failed ASSERT
    // leaves only this lambda, not the whole test.
    ASSERT_EQ(pane->GetWidgetCount(), 4);
    for (int i = 0; i < 4; ++i) {
      const ECWControl* button = pane->GetWidget(i);
      EXPECT_EQ(button->GetWidgetID(), expected[i].code) << i;
      const PF_LRect& rect = button->GetRect();
      EXPECT_EQ(rect.left, expected[i].rect.left) << i;
      EXPECT_EQ(rect.top, expected[i].rect.top) << i;
      EXPECT_EQ(rect.right, expected[i].rect.right) << i;
      EXPECT_EQ(rect.bottom, expected[i].rect.bottom) << i;
      // The pressed picture has the size of the released one.
      Rect down{};
      EXPECT_TRUE(StResPicture(expected[i].down).GetPicBounds(down)) << expected[i].down;
      // For the first button the width is 22 - 4 = 18 and the height 17 - 3 = 14; a pressed
      // picture of another size would not cover the same area.
      EXPECT_EQ(down.right, rect.right - rect.left) << expected[i].down;
      EXPECT_EQ(down.bottom, rect.bottom - rect.top) << expected[i].down;
    }
    // Initialised again, the pane keeps its four buttons.
    pane->InitializeSelf();
    EXPECT_EQ(pane->GetWidgetCount(), 4);
  });

  // Drops whatever was recorded earlier, so the count below covers this one draw event.
  mRecorder.Clear();
  const testhost::EffectWindowEvents events(hosted.IndexOf(AETrackerControl::kPaneID), kPaneFrame,
                                            mRecorder.Context());
  PF_EventExtra draw = events.Draw();
  EXPECT_EQ(hosted.dispatcher.Event(draw), 0);
  int images = 0;
  // The comparison adds 1 for an image call and 0 for other kinds; one image is expected for each
  // button.
  for (const testhost::DrawCall& call : mRecorder.Calls()) images += call.mKind == testhost::DrawCall::Kind::kDrawImage;
  EXPECT_EQ(images, 4);
  // The pane frame with a margin of 20 pixels at the sides and 10 above and below, giving a
  // picture of 220 by 40.
  const PF_LRect area{0, 90, 220, 130};
  const auto path = testhost::png::WriteGolden("tracker_pane", uint32_t(area.right - area.left),
                                               uint32_t(area.bottom - area.top),
                                               mRecorder.Rasterize(area, {0.35f, 0.35f, 0.35f, 1.0f}));
  EXPECT_TRUE(fs::exists(path));
  Finish(hosted);
}

TEST_F(TrackerPane, LoadThenClearThenExportThroughTheButtons) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects());
  Size(hosted);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Switched on first so that the 0 expected after loading shows a change made by the load and not
  // just a value nobody touched.
  hosted.effect.Params().SetCheckbox(hosted.IndexOf(AEMotionTrackerFilter::kTrackOnTheFlyID), true);
  const fs::path file = mTemp.path() / "track.txt";
  std::ofstream(file) << kTrackFile;

  // The answer has to be queued before the press, since the file dialog is requested while the
  // press is being handled.
  mUi.AnswerOpenFile({file.string()});
  Press(hosted, 4, 3);
  EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kOpenFile).size(), 1u);
  EXPECT_TRUE(TrackState(hosted).first);
  // A successful load turns tracking on the fly off and the motion path on.
  EXPECT_EQ(hosted.effect.Params().ValueAt(hosted.IndexOf(AEMotionTrackerFilter::kTrackOnTheFlyID), 0).u.bd.value, 0);
  EXPECT_EQ(hosted.effect.Params().ValueAt(hosted.IndexOf(AEMotionTrackerFilter::kShowMotionPathID), 0).u.bd.value, 1);

  const fs::path exported = mTemp.path() / "exported.txt";
  mUi.AnswerSaveFile(exported.string());
  Press(hosted, 24, 3);
  std::ostringstream text;
  text << std::ifstream(exported).rdbuf();
  // Load and export form a round trip: the text must come back identical, header and number
  // formatting included.
  EXPECT_EQ(text.str(), kTrackFile);

  Press(hosted, 44, 3);
  const auto [tracked, dirty] = TrackState(hosted);
  EXPECT_FALSE(tracked);
  // Since TrackState reports false without tracker data, this also shows that clearing empties the
  // data but keeps the object, marked dirty.
  EXPECT_TRUE(dirty);
  EXPECT_TRUE(mUi.RequestsOf(ui::UiRequest::kAlert).empty());
  Finish(hosted);
}

TEST_F(TrackerPane, HelpGoesToTheShellAndRetiredCodesDoNothing) {
  fs::create_directories(HelpFolder());
  // The document has to exist before the press; its folder lies under the XDG_DATA_HOME chosen in
  // SetUp.
  std::ofstream(HelpFolder() / "KRV Motion Tracker.pdf") << "help";
  HostedTracker hosted(testhost::HostProfile::AfterEffects());
  Size(hosted);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  Press(hosted, 96, 3);
  const auto opened = mUi.RequestsOf(ui::UiRequest::kOpenDocument);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(fs::path(opened[0].mText), HelpFolder() / "KRV Motion Tracker.pdf");

  InCall(hosted, [](TrackerTableFilter& filter) {
    // 37 and 39 are the characters % and ', next to the & (38) and ( (40) that two of the buttons
    // use. They count as handled but ask for no refresh.
    for (const unsigned short code : {37, 39}) {
      PF_EventExtra event{};
      bool refresh = false;
      EXPECT_TRUE(filter.CustomControlEventFilter(event, code, &refresh, nullptr)) << code;
      EXPECT_FALSE(refresh) << code;
    }
    filter.RestoreMTSequenceData(false);
    // Still null, so neither the help button nor the two codes created tracker data.
    EXPECT_EQ(filter.GetTrackerSequenceData(), nullptr);
  });
  // Still the single request from the help button.
  EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kOpenDocument).size(), 1u);
  Finish(hosted);
}

}  // namespace
