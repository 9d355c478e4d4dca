// Tracker data files through the test host: export, import, the panels and the failures.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "compat/ui/ScriptedUi.h"
#include "platform/files/FileDescriptor.h"
#include "support/TempFolder.h"
#include "tracker/MotionTrackerAE.h"
#include "tracker/TrackerHostFixture.h"

using namespace trackertest;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Positions are vertical first.
void Track(MotionTrackerAE& data, int tracker, int record, float vertical, float horizontal) {
  MotionTrackData* r = data.GetDataBlock(tracker, record);
  ASSERT_NE(r, nullptr);
  r->mPosition = Vector2{vertical, horizontal};
  r->SetTime(float(record) / 30.0f);
  r->SetTargetTime(0.0f);
  r->mTracked = true;
}

class TrackerDataFile : public TrackerHostTest {
 protected:
  void SetUp() override {
    TrackerHostTest::SetUp();
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr) mOldData = data;
    setenv("XDG_DATA_HOME", (mTemp.path() / "data").c_str(), 1);
    fs::create_directories(mTemp.path() / "data");
  }
  void TearDown() override {
    if (mOldData.empty()) {
      unsetenv("XDG_DATA_HOME");
    } else {
      setenv("XDG_DATA_HOME", mOldData.c_str(), 1);
    }
    TrackerHostTest::TearDown();
  }
  static void Size(HostedTracker& hosted, int width, int height) {
    testhost::EffectSettings& s = hosted.effect.Settings();
    s.mWidth = width;
    s.mHeight = height;
    s.mTimeScale = 30000;
    s.mTimeStep = 1001;
    s.mLocalTimeStep = 1001;
    s.mTotalTime = 1001 * 100;
  }
  static void WithData(HostedTracker& hosted, const std::function<void(TrackerTableFilter&, MotionTrackerAE&)>& f) {
    InCall(hosted, [&](TrackerTableFilter& filter) {
      filter.RestoreMTSequenceData(true);
      MotionTrackerAE* data = filter.GetTrackerSequenceData();
      ASSERT_NE(data, nullptr);
      f(filter, *data);
    });
  }
  // Records 0 to 9 tracked except 4, at (n / 32, n / 16): x = 45 n, y = 15.1875 n pixels of
  // 720 × 486, all exact in single precision.
  static void TrackTenFrames(MotionTrackerAE& data) {
    data.ExpandTrackerArray(10);
    for (int n = 0; n < 10; ++n) {
      if (n != 4) Track(data, 0, n, float(n) / 32.0f, float(n) / 16.0f);
    }
  }
  std::vector<std::string> Alerts() const {
    std::vector<std::string> texts;
    for (const ui::UiRequest& r : mUi.RequestsOf(ui::UiRequest::kAlert)) texts.push_back(r.mText);
    return texts;
  }
  fs::path Folder() const { return mTemp.path() / "data" / "Tavrin" / "KRV Presets 7" / "Motion Tracker"; }

  krvtest::TempFolder mTemp;
  std::string mOldData;
  ui::ScriptedUi mUi;
  ui::StInstallUi mInstall{mUi};
};

TEST_F(TrackerDataFile, ExportWritesTheHeaderAndOneRowPerTrackedRecord) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Size(hosted, 720, 486);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const fs::path file = mTemp.path() / "out.txt";
  WithData(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
    TrackTenFrames(data);
    FileDescriptor descriptor;
    descriptor.SetName(file.string());
    EXPECT_TRUE(data.ExportTrackedDataToFile(descriptor));
  });
  const std::string expected = "Adobe After Effects 8.0 Keyframe Data\n\n"
                               "\tUnits Per Second\t29.970030\n\tSource Width\t720\n\tSource Height\t486\n"
                               "\tSource Pixel Aspect Ratio\t1.000000\n\tComp Pixel Aspect Ratio\t1.000000\n\n"
                               "Effects\tKRV Tracker Table Test #1\tTracker Center KF #" +
                               std::to_string(hosted.IndexOf(0x400002) + 1) +
                               "\n\tFrame\tX pixels\tY pixels\n"
                               "\t0\t0.000000\t0.000000\n\t1\t45.000000\t15.187500\n\t2\t90.000000\t30.375000\n"
                               "\t3\t135.000000\t45.562500\n\t5\t225.000000\t75.937500\n\t6\t270.000000\t91.125000\n"
                               "\t7\t315.000000\t106.312500\n\t8\t360.000000\t121.500000\n\t9\t405.000000\t136.687500\n"
                               "\nEnd of Keyframe Data\n";
  EXPECT_EQ(ReadAll(file), expected);
  EXPECT_TRUE(Alerts().empty());

  // Re-imported, the track ends at the gap: frames 0 to 3 only.
  mUi.AnswerOpenFile({file.string()});
  InCall(hosted, [&](TrackerTableFilter& f) {
    EXPECT_TRUE(f.LoadMotionTrackerData(nullptr));
    MotionTrackerAE& data = *f.GetTrackerSequenceData();
    for (int n = 0; n < 10; ++n) EXPECT_EQ(data.GetDataBlock(0, n) != nullptr && data.GetDataBlock(0, n)->mTracked, n < 4) << n;
    EXPECT_EQ(data.mNumParts, 4u);
    EXPECT_EQ(data.GetDataBlock(0, 3)->mPosition.y, 3.0f / 16.0f);
    EXPECT_EQ(data.GetDataBlock(0, 3)->mPosition.x, 3.0f / 32.0f);
  });
  ASSERT_EQ(mUi.RequestsOf(ui::UiRequest::kOpenFile).size(), 1u);
  EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kOpenFile)[0].mStartFolder, Folder().string());
  Finish(hosted);
}

// Two trackers export two blocks under the same title; an instance of one tracker imports the
// first block only.
TEST_F(TrackerDataFile, EachTrackerIsABlockAndFewerTrackersReadTheFirstBlocks) {
  const fs::path file = mTemp.path() / "two.txt";
  {
    TrackerTableFilter::sTrackerCount = 2;
    HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
    Size(hosted, 720, 486);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    WithData(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
      ASSERT_EQ(data.TrackerSlots(), 2);
      data.CreateTracker(1);
      data.ExpandTrackerArray(3);
      for (int n = 0; n < 3; ++n) {
        Track(data, 0, n, float(n) / 32.0f, float(n) / 16.0f);
        Track(data, 1, n, 0.5f, 0.25f + float(n) / 16.0f);
      }
      FileDescriptor descriptor;
      descriptor.SetName(file.string());
      ASSERT_TRUE(data.ExportTrackedDataToFile(descriptor));
    });
    const std::string text = ReadAll(file);
    const std::string title = "Effects\tKRV Tracker Table Test #1\tTracker Center KF #" +
                              std::to_string(hosted.IndexOf(0x400002) + 1) + "\n";
    const size_t first = text.find(title);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find(title, first + 1), std::string::npos);
    EXPECT_NE(text.find("\t2\t270.000000\t243.000000\n"), std::string::npos);  // tracker 2, frame 2
    Finish(hosted);
  }
  TrackerTableFilter::sTrackerCount = 1;
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Size(hosted, 720, 486);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  WithData(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
    FileDescriptor descriptor;
    descriptor.SetName(file.string());
    ASSERT_TRUE(data.ImportTrackerDataFromFile(descriptor));
    EXPECT_EQ(data.mNumParts, 3u);
    EXPECT_EQ(data.GetDataBlock(0, 2)->mPosition.y, 2.0f / 16.0f);  // tracker 1's block
    EXPECT_EQ(data.GetDataBlock(0, 2)->mPosition.x, 2.0f / 32.0f);
  });
  Finish(hosted);
}

TEST_F(TrackerDataFile, AFileWithoutRowsClearsTheTrackAndTurnsTrackingOnTheFlyOff) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Size(hosted, 720, 486);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetCheckbox(hosted.IndexOf(AEMotionTrackerFilter::kTrackOnTheFlyID), true);
  const fs::path file = mTemp.path() / "empty.txt";
  std::ofstream(file) << "Adobe After Effects 8.0 Keyframe Data\n\nEnd of Keyframe Data\n";
  WithData(hosted, [](TrackerTableFilter&, MotionTrackerAE& data) { TrackTenFrames(data); });
  mUi.AnswerOpenFile({file.string()});
  InCall(hosted, [&](TrackerTableFilter& f) {
    EXPECT_TRUE(f.LoadMotionTrackerData(nullptr));
    EXPECT_FALSE(f.GetTrackerSequenceData()->ContainsSomeTrackedData());
  });
  EXPECT_EQ(hosted.effect.Params().ValueAt(hosted.IndexOf(AEMotionTrackerFilter::kTrackOnTheFlyID), 0).u.bd.value, 0);
  EXPECT_EQ(hosted.effect.Params().ValueAt(hosted.IndexOf(AEMotionTrackerFilter::kShowMotionPathID), 0).u.bd.value, 1);
  Finish(hosted);
}

TEST_F(TrackerDataFile, AnImportThatFailsChangesNoTracker) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Size(hosted, 720, 486);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  WithData(hosted, [&](TrackerTableFilter& f, MotionTrackerAE& data) {
    TrackTenFrames(data);
    // Cancelled panel, a missing file, a file that cannot be opened.
    mUi.CancelOpenFile();
    EXPECT_FALSE(f.LoadMotionTrackerData(nullptr));
    mUi.AnswerOpenFile({(mTemp.path() / "missing.txt").string()});
    EXPECT_FALSE(f.LoadMotionTrackerData(nullptr));
    FileDescriptor folder;
    folder.SetName(mTemp.path().string());
    EXPECT_FALSE(data.ImportTrackerDataFromFile(folder));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Unable to create or open the tracker data file for writing."});
    for (int n = 0; n < 10; ++n) EXPECT_EQ(data.GetDataBlock(0, n)->mTracked, n != 4) << n;
  });
  Finish(hosted);
}

TEST_F(TrackerDataFile, ALayerWithoutWidthImportsNothing) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Size(hosted, 0, 486);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InCall(hosted, [&](TrackerTableFilter& f) { EXPECT_FALSE(f.LoadMotionTrackerData(nullptr)); });
  EXPECT_TRUE(mUi.RequestsOf(ui::UiRequest::kOpenFile).empty());
  Finish(hosted);
}

TEST_F(TrackerDataFile, ExportProposesANameAndFailuresLeaveTheChosenFileAlone) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Size(hosted, 720, 486);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  WithData(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
    // Nothing tracked yet: message 118.
    EXPECT_FALSE(data.ExportTrackedData(nullptr));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"There is currently no tracked motion path to export."});
    TrackTenFrames(data);
    mUi.AcceptProposedName();
    EXPECT_TRUE(data.ExportTrackedData(nullptr));
    ASSERT_EQ(mUi.RequestsOf(ui::UiRequest::kSaveFile).size(), 1u);
    EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kSaveFile)[0].mProposedName, "Current.txt");
    EXPECT_NE(ReadAll(Folder() / "Current.txt").find("\t9\t405.000000\t136.687500\n"), std::string::npos);

    // A cancelled panel, and a write that cannot land (a full disk), keep what is there.
    std::ofstream(Folder() / "Taken.txt") << "kept";
    mUi.CancelSaveFile();
    EXPECT_FALSE(data.ExportTrackedData(nullptr));
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    mUi.AnswerSaveFile((Folder() / "Taken.txt").string());
    const bool exported = data.ExportTrackedData(nullptr);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(exported);
    EXPECT_EQ(ReadAll(Folder() / "Taken.txt"), "kept");
    EXPECT_EQ(Alerts().back(), "Unable to create or open the tracker data file for writing.");
    EXPECT_EQ(Alerts().size(), 2u);
  });
  Finish(hosted);
}

TEST_F(TrackerDataFile, WithoutTypingTheExportProposesTheNextTrackNameUpTo999) {
  HostedTracker hosted(testhost::HostProfile::Application(PF_APPL_ID_COMBUSTION, 13, 2));
  Size(hosted, 720, 486);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  WithData(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
    TrackTenFrames(data);
    FileDescriptor folder;
    ASSERT_TRUE(MotionTrackerAE::LocateDefaultTrackerDataFolder(folder));
    std::ofstream(Folder() / "Track001.txt") << "1";
    std::ofstream(Folder() / "Track002.txt") << "2";
    mUi.AcceptProposedName();
    EXPECT_TRUE(data.ExportTrackedData(nullptr));
    EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kSaveFile).at(0).mProposedName, "Track003.txt");
    for (int i = 4; i <= 999; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "Track%03d.txt", i);
      std::ofstream(Folder() / name) << "";
    }
    // Every name taken: a cancelled save, no panel, nothing written.
    const std::string before = ReadAll(Folder() / "Track001.txt");
    EXPECT_FALSE(data.ExportTrackedData(nullptr));
    EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kSaveFile).size(), 1u);
    EXPECT_FALSE(fs::exists(Folder() / "Track000.txt"));
    EXPECT_EQ(ReadAll(Folder() / "Track001.txt"), before);
  });
  Finish(hosted);
}

// Random positions on a 1920 × 1080 layer come back within 2e-4 px: the export prints a
// single-precision product and the import divides back in single precision.
TEST_F(TrackerDataFile, ExportThenImportBringsPositionsBackWithinAFractionOfAPixel) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Size(hosted, 1920, 1080);
  hosted.effect.Settings().mTotalTime = 1001 * 3000;
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const fs::path file = mTemp.path() / "round.txt";
  std::vector<Vector2> positions;
  std::mt19937 random(49);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  WithData(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
    data.ExpandTrackerArray(3000);
    for (int n = 0; n < 3000; ++n) {
      positions.push_back(Vector2{unit(random), unit(random)});
      Track(data, 0, n, positions.back().x, positions.back().y);
    }
    FileDescriptor descriptor;
    descriptor.SetName(file.string());
    ASSERT_TRUE(data.ExportTrackedDataToFile(descriptor));
    data.ClearData();
    ASSERT_TRUE(data.ImportTrackerDataFromFile(descriptor));
    double worst = 0.0;
    for (int n = 0; n < 3000; ++n) {
      const MotionTrackData& r = *data.GetDataBlock(0, n);
      ASSERT_TRUE(r.mTracked) << n;
      worst = std::max({worst, std::fabs(double(r.mPosition.y) - positions[size_t(n)].y) * 1920.0,
                        std::fabs(double(r.mPosition.x) - positions[size_t(n)].x) * 1080.0});
    }
    EXPECT_LE(worst, 2e-4);
  });
  Finish(hosted);
}

}  // namespace
