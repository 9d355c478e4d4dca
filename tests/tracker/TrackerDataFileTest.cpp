// Tracker data files through the test host: export, import, the panels and the failures.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "compat/ui/ScriptedUi.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSimple.h"
#include "support/TempFolder.h"
#include "tracker/MotionTrackerAE.h"
#include "tracker/TrackerHostFixture.h"

using namespace trackertest;
namespace fs = std::filesystem;

namespace {

// Runs tracker export and import inside a hosted effect, with real files in a temporary folder and
// a scripted user interface in place of the file panels and alerts. A typical test sizes the
// layer, sets the effect up, fills records with Track, exports them, and compares the text or
// imports it again. WithData and InCall supply the filter and its sequence data within a host
// call, while mUi holds the prepared answers and records the requests. Positions are stored as
// fractions of the layer and written to the file as pixels.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text's lines, each ending in a line feed; an unterminated last line is kept as it is.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  // After each line feed, at moves to the next line's start, so an empty line becomes an empty
  // string: "a\n\nb\n" gives "a", "" and "b".
  for (size_t end = text.find('\n'); end != std::string::npos; at = end + 1, end = text.find('\n', at))
    lines.push_back(text.substr(at, end - at));
  // The marker makes a missing final line feed fail a comparison. Text that ends in a line feed
  // leaves at equal to the size and adds nothing.
  if (at < text.size()) lines.push_back(text.substr(at) + "<no line feed>");
  return lines;
}

// Positions are vertical first.
void Track(MotionTrackerAE& data, int tracker, int record, float vertical, float horizontal) {
  // The record has to exist already, so callers expand the tracker array first. A null block stops
  // the helper before anything is written through it.
  MotionTrackData* r = data.GetDataBlock(tracker, record);
  ASSERT_NE(r, nullptr);
  r->mPosition = Vector2{vertical, horizontal};
  r->SetTime(float(record) / 30.0f);
  r->SetTargetTime(0.0f);
  r->mTracked = true;
}

// Fixture that keeps the default data folder inside mTemp, so no test reads or writes the user's
// own folder. The environment is changed after the base SetUp and restored before the base
// TearDown.
class TrackerDataFile : public TrackerHostTest {
 protected:
  void SetUp() override {
    TrackerHostTest::SetUp();
    const char* data = std::getenv("XDG_DATA_HOME");
    // Constructing a string from a null pointer is undefined, hence the check. An unset variable
    // leaves mOldData empty, which tells TearDown to unset it again.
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
  // Describes the layer to the host and is called before Setup in these tests. A scale of 30000
  // with a step of 1001 gives 30000 / 1001 = 29.97 frames per second, and the total time covers
  // 100 frames.
  static void Size(HostedTracker& hosted, int width, int height) {
    testhost::EffectSettings& s = hosted.effect.Settings();
    s.mWidth = width;
    s.mHeight = height;
    s.mTimeScale = 30000;
    s.mTimeStep = 1001;
    s.mLocalTimeStep = 1001;
    s.mTotalTime = 1001 * 100;
  }
  // Runs f inside a host call once the sequence data has been restored. If there is no data, the
  // ASSERT leaves the lambda and f does not run.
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
    // The ten records must exist before Track asks for their blocks.
    data.ExpandTrackerArray(10);
    for (int n = 0; n < 10; ++n) {
      if (n != 4) Track(data, 0, n, float(n) / 32.0f, float(n) / 16.0f);
    }
  }
  // Tracker 1 at (n / 32, n / 16) and tracker 2 at (0.5, 0.25 + n / 16), records 0 to 2.
  static void TrackTwoTrackers(MotionTrackerAE& data) {
    // Holds only if the caller set sTrackerCount to 2 before hosting the effect. The second
    // tracker is then created in slot 1 before the array grows, so that Track finds blocks in both
    // slots.
    ASSERT_EQ(data.TrackerSlots(), 2);
    data.CreateTracker(1);
    data.ExpandTrackerArray(3);
    for (int n = 0; n < 3; ++n) {
      Track(data, 0, n, float(n) / 32.0f, float(n) / 16.0f);
      Track(data, 1, n, 0.5f, 0.25f + float(n) / 16.0f);
    }
  }
  // Collects the text of every alert since the fixture was built, in order, so a later check in a
  // test also counts the alerts raised earlier in it.
  std::vector<std::string> Alerts() const {
    std::vector<std::string> texts;
    for (const ui::UiRequest& r : mUi.RequestsOf(ui::UiRequest::kAlert)) texts.push_back(r.mText);
    return texts;
  }
  // The default tracker folder as it falls under the redirected data folder; the import panel is
  // expected to start here and proposed export names to land here.
  fs::path Folder() const { return mTemp.path() / "data" / "Tavrin" / "KRV Presets 7" / "Motion Tracker"; }

  krvtest::TempFolder mTemp;
  std::string mOldData;
  ui::ScriptedUi mUi;
  // Declared after mUi because it is built from it; members are destroyed in reverse order, so mUi
  // outlives the installation.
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
  // Record 1 lies at (1/32, 1/16) with vertical first, so its row reads x = 720 / 16 = 45 and y =
  // 486 / 32 = 15.1875. Record 4 was not tracked, so the rows go from 3 to 5.
  const std::string expected = "Adobe After Effects 8.0 Keyframe Data\n\n"
                               "\tUnits Per Second\t29.970030\n\tSource Width\t720\n\tSource Height\t486\n"
                               "\tSource Pixel Aspect Ratio\t1.000000\n\tComp Pixel Aspect Ratio\t1.000000\n\n"
                               "Effects\tKRV Tracker Table Test #1\tTracker Center KF #" +
                               std::to_string(hosted.IndexOf(0x400002) + 1) +
                               "\n\tFrame\tX pixels\tY pixels\n"
                               "\t0\t0.000000\t0.000000\n\t1\t45.000000\t15.187500\n\t2\t90.000000\t30.375000\n"
                               "\t3\t135.000000\t45.562500\n\t5\t225.000000\t75.937500\n\t6\t270.000000\t91.125000\n"
                               "\t7\t315.000000\t106.312500\n\t8\t360.000000\t121.500000\n\t9\t405.000000\t136.687500\n"
                               "\n\nEnd of Keyframe Data\n";
  EXPECT_EQ(ReadAll(file), expected);
  EXPECT_TRUE(Alerts().empty());

  // Re-imported, the track ends at the gap: frames 0 to 3 only.
  mUi.AnswerOpenFile({file.string()});
  InCall(hosted, [&](TrackerTableFilter& f) {
    EXPECT_TRUE(f.LoadMotionTrackerData(nullptr));
    MotionTrackerAE& data = *f.GetTrackerSequenceData();
    // A record after the gap may be absent or present but untracked; both count as not tracked,
    // and the null test comes first so that an absent one is not dereferenced.
    for (int n = 0; n < 10; ++n) EXPECT_EQ(data.GetDataBlock(0, n) != nullptr && data.GetDataBlock(0, n)->mTracked, n < 4) << n;
    EXPECT_EQ(data.mNumParts, 4u);
    // Exact equality is possible because 135 / 720 = 0.1875 and 45.5625 / 486 = 0.09375 are both
    // binary fractions.
    EXPECT_EQ(data.GetDataBlock(0, 3)->mPosition.y, 3.0f / 16.0f);
    EXPECT_EQ(data.GetDataBlock(0, 3)->mPosition.x, 3.0f / 32.0f);
  });
  ASSERT_EQ(mUi.RequestsOf(ui::UiRequest::kOpenFile).size(), 1u);
  EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kOpenFile)[0].mStartFolder, Folder().string());
  Finish(hosted);
}

// Two trackers export a block each under the same title, every block closed by an empty line
// and the footer adding its own: the file line by line, and the three parts written on their
// own make up the export.
TEST_F(TrackerDataFile, TwoTrackersExportTwoBlocksEachEndingInAnEmptyLine) {
  // Set before the effect is hosted, since TrackTwoTrackers asserts two slots as soon as it runs.
  TrackerTableFilter::sTrackerCount = 2;
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Size(hosted, 720, 486);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const fs::path file = mTemp.path() / "two.txt";
  std::string parts[3];
  WithData(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
    TrackTwoTrackers(data);
    FileDescriptor descriptor;
    descriptor.SetName(file.string());
    ASSERT_TRUE(data.ExportTrackedDataToFile(descriptor));
    const std::function<void(FileOutputSimple&)> writers[3] = {
        [&](FileOutputSimple& out) { data.WriteHeaderToFile(out); },
        [&](FileOutputSimple& out) { data.WriteTrackerDataToFile(out); },
        [&](FileOutputSimple& out) { data.WriteFooterToFile(out); }};
    for (int i = 0; i < 3; ++i) {
      FileDescriptor part((mTemp.path() / ("part" + std::to_string(i))).c_str());
      {
        // The inner scope destroys the output object before the part is read back, so nothing it
        // might still hold is missing from the comparison.
        FileOutputSimple out(part);
        writers[i](out);
      }
      parts[i] = ReadAll(mTemp.path() / ("part" + std::to_string(i)));
    }
  });
  const std::string title =
      "Effects\tKRV Tracker Table Test #1\tTracker Center KF #" + std::to_string(hosted.IndexOf(0x400002) + 1);
  const std::vector<std::string> header = {"Adobe After Effects 8.0 Keyframe Data",
                                           "",
                                           "\tUnits Per Second\t29.970030",
                                           "\tSource Width\t720",
                                           "\tSource Height\t486",
                                           "\tSource Pixel Aspect Ratio\t1.000000",
                                           "\tComp Pixel Aspect Ratio\t1.000000",
                                           ""};
  // The second tracker keeps its vertical at 0.5, so y stays at 243, while x = (0.25 + n / 16) *
  // 720 gives 180, 225 and 270.
  const std::vector<std::string> blocks = {title,
                                           "\tFrame\tX pixels\tY pixels",
                                           "\t0\t0.000000\t0.000000",
                                           "\t1\t45.000000\t15.187500",
                                           "\t2\t90.000000\t30.375000",
                                           "",
                                           title,
                                           "\tFrame\tX pixels\tY pixels",
                                           "\t0\t180.000000\t243.000000",
                                           "\t1\t225.000000\t243.000000",
                                           "\t2\t270.000000\t243.000000",
                                           ""};
  const std::vector<std::string> footer = {"", "End of Keyframe Data"};
  std::vector<std::string> whole = header;
  whole.insert(whole.end(), blocks.begin(), blocks.end());
  whole.insert(whole.end(), footer.begin(), footer.end());
  const std::string text = ReadAll(file);
  EXPECT_EQ(Lines(text), whole);
  EXPECT_EQ(Lines(parts[0]), header);
  EXPECT_EQ(Lines(parts[1]), blocks);
  EXPECT_EQ(Lines(parts[2]), footer);
  // Compares the bytes as well as the lines: the export is exactly header, blocks and footer, in
  // that order, with nothing between them.
  EXPECT_EQ(parts[0] + parts[1] + parts[2], text);
  Finish(hosted);
}

// Files written before the blocks ended in an empty line read as the new ones do, into two
// trackers or into one (which takes the first block only).
TEST_F(TrackerDataFile, ImportReadsTheBlocksWithOrWithoutTheirEmptyLine) {
  std::string exported;
  {
    TrackerTableFilter::sTrackerCount = 2;
    HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
    Size(hosted, 720, 486);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const fs::path file = mTemp.path() / "new.txt";
    WithData(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
      TrackTwoTrackers(data);
      FileDescriptor descriptor;
      descriptor.SetName(file.string());
      ASSERT_TRUE(data.ExportTrackedDataToFile(descriptor));
    });
    exported = ReadAll(file);
    Finish(hosted);
  }
  const std::string blockEnd = "\t2\t90.000000\t30.375000\n\n";
  // The erase below computes its position from this find, so a missing match has to stop the test
  // first.
  ASSERT_NE(exported.find(blockEnd), std::string::npos);
  std::string old = exported;
  // Removes the second line feed of blockEnd, and with it the empty line after the first block.
  // The next erase does the same for the last block, turning the three line feeds before "End"
  // into two.
  old.erase(old.find(blockEnd) + blockEnd.size() - 1, 1);
  old.erase(old.rfind("\n\n\nEnd"), 1);
  // With both empty lines gone, no two empty lines in a row may remain anywhere in the old layout.
  ASSERT_EQ(old.find("\n\n\n"), std::string::npos);

  const struct {
    const char* layout;
    const std::string& text;
  } files[] = {{"blocks ending in an empty line", exported}, {"blocks ending in their last row", old}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.layout);
    const fs::path file = mTemp.path() / "in.txt";
    // The temporary stream is destroyed at the end of this statement, so the file is complete and
    // closed before the import opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << f.text;
    for (const int trackers : {2, 1}) {
      TrackerTableFilter::sTrackerCount = trackers;
      HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
      Size(hosted, 720, 486);
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
      WithData(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
        // The second slot needs its tracker before the import, which otherwise would have nowhere
        // to put the second block.
        if (trackers == 2) data.CreateTracker(1);
        FileDescriptor descriptor;
        descriptor.SetName(file.string());
        ASSERT_TRUE(data.ImportTrackerDataFromFile(descriptor));
        EXPECT_EQ(data.mNumParts, 3u);
        for (int n = 0; n < 3; ++n) {
          ASSERT_TRUE(data.GetDataBlock(0, n)->mTracked) << n;
          EXPECT_EQ(data.GetDataBlock(0, n)->mPosition.y, float(n) / 16.0f) << n;
          EXPECT_EQ(data.GetDataBlock(0, n)->mPosition.x, float(n) / 32.0f) << n;
          if (trackers == 1) continue;
          ASSERT_TRUE(data.GetDataBlock(1, n)->mTracked) << n;
          // Row 1 reads 225 / 720 = 0.3125 = 0.25 + 1/16, again a binary fraction, so the
          // comparison can be exact.
          EXPECT_EQ(data.GetDataBlock(1, n)->mPosition.y, 0.25f + float(n) / 16.0f) << n;
          EXPECT_EQ(data.GetDataBlock(1, n)->mPosition.x, 0.5f) << n;
        }
      });
      Finish(hosted);
    }
  }
}

TEST_F(TrackerDataFile, AFileWithoutRowsClearsTheTrackAndTurnsTrackingOnTheFlyOff) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Size(hosted, 720, 486);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Turned on directly in the store, without a change notification, so that the import has
  // something to turn off.
  hosted.effect.Params().SetCheckbox(hosted.IndexOf(AEMotionTrackerFilter::kTrackOnTheFlyID), true);
  const fs::path file = mTemp.path() / "empty.txt";
  std::ofstream(file) << "Adobe After Effects 8.0 Keyframe Data\n\nEnd of Keyframe Data\n";
  WithData(hosted, [](TrackerTableFilter&, MotionTrackerAE& data) { TrackTenFrames(data); });
  mUi.AnswerOpenFile({file.string()});
  InCall(hosted, [&](TrackerTableFilter& f) {
    // A file without rows counts as a successful import with an empty result, not as a failure:
    // the old track goes and the call returns true.
    EXPECT_TRUE(f.LoadMotionTrackerData(nullptr));
    EXPECT_FALSE(f.GetTrackerSequenceData()->ContainsSomeTrackedData());
  });
  EXPECT_EQ(hosted.effect.Params().ValueAt(hosted.IndexOf(AEMotionTrackerFilter::kTrackOnTheFlyID), 0).u.bd.value, 0);
  // Show Motion Path reads 1 afterwards although the test does not set it.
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
    // Three failed attempts leave one alert in all, so at least the cancelled panel or one of the
    // two bad paths fails silently.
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
  // The import gives up before it asks for a file. Pixels are divided by the layer size, and a
  // zero width would leave nothing to divide by.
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
    // Answers the save panel with whatever name it proposes, so the export lands in the default
    // folder under that name.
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
    // Exceeding the size limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that the export can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. The header
    // alone is longer than 100 bytes, so the export cannot fit.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    mUi.AnswerSaveFile((Folder() / "Taken.txt").string());
    // The result is kept and checked after the limit and the handler are restored, because the
    // limit applies to every file this process writes, including a test log.
    const bool exported = data.ExportTrackedData(nullptr);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(exported);
    // The old content survives, which means the chosen file is not truncated before the new text
    // has been written in full.
    EXPECT_EQ(ReadAll(Folder() / "Taken.txt"), "kept");
    EXPECT_EQ(Alerts().back(), "Unable to create or open the tracker data file for writing.");
    // One alert came from the empty track and one from the failed write; cancelling the panel
    // added none.
    EXPECT_EQ(Alerts().size(), 2u);
  });
  Finish(hosted);
}

TEST_F(TrackerDataFile, WithoutTypingTheExportProposesTheNextTrackNameUpTo999) {
  // This host profile makes the export propose numbered names instead of the "Current.txt" of the
  // After Effects test.
  HostedTracker hosted(testhost::HostProfile::Application(PF_APPL_ID_COMBUSTION, 13, 2));
  Size(hosted, 720, 486);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  WithData(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
    TrackTenFrames(data);
    FileDescriptor folder;
    // Comes before the first ofstream, because a stream cannot create a missing folder and would
    // fail without a word.
    ASSERT_TRUE(MotionTrackerAE::LocateDefaultTrackerDataFolder(folder));
    std::ofstream(Folder() / "Track001.txt") << "1";
    std::ofstream(Folder() / "Track002.txt") << "2";
    mUi.AcceptProposedName();
    EXPECT_TRUE(data.ExportTrackedData(nullptr));
    EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kSaveFile).at(0).mProposedName, "Track003.txt");
    // Names 001 and 002 were written above and 003 by the export, so this loop fills the rest of
    // the three-digit range.
    for (int i = 4; i <= 999; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "Track%03d.txt", i);
      std::ofstream(Folder() / name) << "";
    }
    // Every name taken: a cancelled save, no panel, nothing written.
    const std::string before = ReadAll(Folder() / "Track001.txt");
    EXPECT_FALSE(data.ExportTrackedData(nullptr));
    // Still the one panel from the first export. The search neither wraps round to 000 nor goes on
    // to 1000.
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
  // Size allows for 100 frames, so the total time is raised before Setup to span all 3000 records.
  hosted.effect.Settings().mTotalTime = 1001 * 3000;
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const fs::path file = mTemp.path() / "round.txt";
  std::vector<Vector2> positions;
  // The fixed seed makes a failure repeatable.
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
    // Clears the track so that the positions compared below can come only from the file.
    data.ClearData();
    ASSERT_TRUE(data.ImportTrackerDataFromFile(descriptor));
    double worst = 0.0;
    for (int n = 0; n < 3000; ++n) {
      const MotionTrackData& r = *data.GetDataBlock(0, n);
      ASSERT_TRUE(r.mTracked) << n;
      // Differences are scaled back to pixels. In a Vector2 used as a position, y is horizontal
      // and goes with the width, and x is vertical and goes with the height.
      worst = std::max({worst, std::fabs(double(r.mPosition.y) - positions[size_t(n)].y) * 1920.0,
                        std::fabs(double(r.mPosition.x) - positions[size_t(n)].x) * 1080.0});
    }
    // Near 1920 the product rounds by at most 2^-14, about 6.1e-5 px. The division rounds by at
    // most 2^-25, which is 5.7e-5 px across 1920. Together they come to about 1.2e-4, below the
    // limit.
    EXPECT_LE(worst, 2e-4);
  });
  Finish(hosted);
}

}  // namespace
