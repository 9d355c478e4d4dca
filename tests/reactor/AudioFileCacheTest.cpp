// The cache of decoded audio files and the spans cut from it, over files the tests write.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AiffTestFiles.h"
#include "platform/files/FileDescriptor.h"
#include "platform/math/Clock.h"
#include "reactor/AIFF_File.h"
#include "reactor/AudioFileManager.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace aiff_test;

// Time stands still unless a test moves it, which makes the order of cache uses exact and
// independent of how fast the machine is.
uint64_t sNowMicroseconds = 0;
uint64_t ScriptedClock() { return sNowMicroseconds; }

// Every test gets a fresh folder, a fresh manager and a scripted clock. WriteStereo makes files
// whose samples follow a formula, and Left and Right give the decoded value expected at a frame,
// so tests can compare spans without keeping the samples.
class AudioFileCache : public testing::Test {
 protected:
  void SetUp() override {
    SetMicrosecondClock(&ScriptedClock);
    sNowMicroseconds = 1'000'000;
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) mOldConfig = old;
    // Points the configuration at the test's own folder before the watch folder is forgotten, so a
    // later lookup cannot pick up the settings of the person running the tests.
    setenv("XDG_CONFIG_HOME", (mFolder.path() / "config").c_str(), 1);
    ExternalFileManagerBase::ForgetWatchFolderForTesting();
  }
  void TearDown() override {
    // Undoes the process-wide settings, because the clock, the environment and the watch folder
    // would otherwise carry over into the next test.
    SetMicrosecondClock(nullptr);
    setenv("XDG_CONFIG_HOME", mOldConfig.c_str(), 1);
    ExternalFileManagerBase::ForgetWatchFolderForTesting();
  }

  // A two-channel 16-bit file at `rate`: left frame i is 10 i, right -10 i - 5.
  FileDescriptor WriteStereo(const std::string& name, int frames, double rate = 100.0) {
    // The samples fit 16 bits up to frame 3276, where right is -32765. Right is never zero, which
    // sets it apart from silence. The mean of both channels is -2.5 / 32768 at every frame, so it
    // is channels 1 and 2 that tell one frame from another.
    std::vector<int32_t> samples;
    for (int i = 0; i < frames; ++i) {
      samples.push_back(10 * i);
      samples.push_back(-10 * i - 5);
    }
    const fs::path path = mFolder.path() / name;
    // The name may contain subfolders, and WriteFile does not create them.
    fs::create_directories(path.parent_path());
    WriteFile(path, AiffFile(2, 16, rate, samples));
    return FileDescriptor(path.c_str());
  }

  // Decoded 16-bit samples are scaled by 1 / 32768, so frame 50 on the left is 500 / 32768.
  static float Left(int i) { return 10 * i / 32768.0f; }
  static float Right(int i) { return (-10 * i - 5) / 32768.0f; }

  krvtest::TempFolder mFolder;
  std::string mOldConfig;
  // Room for six files; the eviction tests fill it with exactly six before loading one more.
  AudioFileManager mManager{6};
};

// Channel 0 is the mean of both sides, 1 is left and 2 is right. At 100 frames a second, a start
// of 0.5 s is frame 50 and a duration of 1 s is 100 values.
TEST_F(AudioFileCache, ChannelsGiveMeansLeftAndRight) {
  FileDescriptor file = WriteStereo("a.aif", 300);
  float rate = 0.0f;
  ASSERT_EQ(mManager.Load(file, true, rate), 0);
  EXPECT_FLOAT_EQ(rate, 100.0f);
  int count = 0;
  for (long channel : {0L, 1L, 2L}) {
    const float* values = mManager.GetFloatAudioData(channel, 0.5f, 1.0f, count);
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(count, 100) << channel;
    for (int k = 0; k < count; ++k) {
      const int frame = 50 + k;
      const float expected = channel == 0 ? (Left(frame) + Right(frame)) * 0.5f
                                          : channel == 1 ? Left(frame) : Right(frame);
      ASSERT_FLOAT_EQ(values[k], expected) << channel << " " << k;
    }
  }
}

// Half a second before the file is 50 zeros, then frame 0 follows at index 50. The silence counts
// towards the length, which stays at 100. On channels 0 and 2 the first real value is not zero, so
// a shift by one would show.
TEST_F(AudioFileCache, ANegativeStartLeadsWithSilence) {
  FileDescriptor file = WriteStereo("a.aif", 300);
  float rate = 0.0f;
  ASSERT_EQ(mManager.Load(file, true, rate), 0);
  for (long channel : {0L, 1L, 2L}) {
    int count = 0;
    const float* values = mManager.GetFloatAudioData(channel, -0.5f, 1.0f, count);
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(count, 100);
    for (int k = 0; k < 50; ++k) ASSERT_EQ(values[k], 0.0f) << channel << " " << k;
    const float first = channel == 0 ? (Left(0) + Right(0)) * 0.5f : channel == 1 ? Left(0) : Right(0);
    EXPECT_FLOAT_EQ(values[50], first) << channel;
  }
}

// The file ends at 3.0 s, so a start of 2.5 s leaves 50 values however long the request. A start
// exactly at the end already counts as past it.
TEST_F(AudioFileCache, SpansPastTheEndAreShortenedAndStartsPastItGiveNothing) {
  FileDescriptor file = WriteStereo("a.aif", 300);
  float rate = 0.0f;
  ASSERT_EQ(mManager.Load(file, true, rate), 0);
  int count = 0;
  ASSERT_NE(mManager.GetFloatAudioData(0, 2.5f, 10.0f, count), nullptr);
  EXPECT_EQ(count, 50);
  ASSERT_NE(mManager.GetFloatAudioData(1, 2.5f, 10.0f, count), nullptr);
  EXPECT_EQ(count, 50);
  for (float start : {3.0f, 4.0f}) {
    // A value that cannot be right, to prove that the call sets the count to 0 when it returns
    // null.
    count = 7;
    EXPECT_EQ(mManager.GetFloatAudioData(0, start, 1.0f, count), nullptr);
    EXPECT_EQ(count, 0);
  }
}

// At 192000 frames a second, 10000 s is 1.92 billion frames and 12000 s is 2.3 billion. The second
// exceeds a 32-bit int, and so does the first once it is doubled for interleaved stereo, so the
// bounds must hold without relying on 32-bit arithmetic.
TEST_F(AudioFileCache, ExtremeTimesAtHighRatesStayInsideTheArrays) {
  // What "Delay (sec)" at its limits and a long build-up falloff hand the extraction.
  FileDescriptor file = WriteStereo("fast.aif", 1000, 192000.0);
  float rate = 0.0f;
  ASSERT_EQ(mManager.Load(file, true, rate), 0);
  for (long channel : {0L, 1L, 2L}) {
    // The mono mix has one value for each of the 1000 frames, while a single side is picked out of
    // 2000 interleaved values.
    const int64_t source = channel == 0 ? 1000 : 2000;
    for (float start : {-10000.0f, 0.0f, 10000.0f}) {
      for (float duration : {0.0f, 12000.0f}) {
        const AudioExtractionPlan plan = PlanAudioExtraction(channel, start, duration, rate, source);
        if (!plan.empty) {
          EXPECT_GE(plan.h, 0);
          EXPECT_LT(plan.h, source);
          EXPECT_LE(plan.h + plan.n, source);
          EXPECT_LE(plan.z, plan.n);
        }
        int count = -1;
        const float* values = mManager.GetFloatAudioData(channel, start, duration, count);
        // The manager has to give null exactly when the plan is empty, otherwise the two disagree
        // about which spans exist.
        EXPECT_EQ(values == nullptr, plan.empty);
        EXPECT_LE(count, source);
      }
    }
  }
  // Started 10000 s early, the whole file lies past the span of silence.
  int count = 0;
  // The request runs from -10000 s to 2000 s and so covers the file, but the result is cut to the
  // 1000 values of the source. The leading silence alone fills those.
  const float* values = mManager.GetFloatAudioData(0, -10000.0f, 12000.0f, count);
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(count, 1000);
  for (int k = 0; k < count; ++k) ASSERT_EQ(values[k], 0.0f);
}

// The decode count tells a cache hit from a fresh read, since both return status 0.
TEST_F(AudioFileCache, AnUnchangedFileIsFoundWithoutReadingAndATouchedOneIsDecodedAgain) {
  FileDescriptor file = WriteStereo("a.aif", 10);
  float rate = 0.0f;
  ASSERT_EQ(mManager.Load(file, true, rate), 0);
  const int first = mManager.GetCurrentEntry();
  ASSERT_EQ(mManager.Load(file, true, rate), 0);
  EXPECT_EQ(mManager.GetDecodeCount(), 1u);
  EXPECT_EQ(mManager.GetCurrentEntry(), first);

  // The contents stay the same and just the modification time moves, so a second decode shows that
  // the time is part of the match. The new decode also takes another entry instead of overwriting
  // the first.
  fs::last_write_time(file.GetFullPath(), fs::last_write_time(file.GetFullPath()) + std::chrono::seconds(10));
  ASSERT_EQ(mManager.Load(file, true, rate), 0);
  EXPECT_EQ(mManager.GetDecodeCount(), 2u);
  EXPECT_NE(mManager.GetCurrentEntry(), first);
}

// The clock advances before each load that has to be ordered, because equal times would leave the
// oldest entry undecided.
TEST_F(AudioFileCache, ASeventhFileEvictsTheLeastRecentlyUsed) {
  std::vector<FileDescriptor> files;
  float rate = 0.0f;
  int count = 0;
  for (int i = 0; i < 6; ++i) {
    files.push_back(WriteStereo("f" + std::to_string(i) + ".aif", 10));
    sNowMicroseconds += 1000;
    ASSERT_EQ(mManager.Load(files.back(), true, rate), 0);
  }
  // Using the first file again leaves the second as the oldest.
  sNowMicroseconds += 1000;
  ASSERT_EQ(mManager.Load(files[0], true, rate), 0);
  ASSERT_NE(mManager.GetFloatAudioData(0, 0.0f, 0.05f, count), nullptr);
  FileDescriptor seventh = WriteStereo("f6.aif", 10);
  sNowMicroseconds += 1000;
  ASSERT_EQ(mManager.Load(seventh, true, rate), 0);
  // Six files and the seventh make 7 decodes. The first file is still cached and adds none; the
  // second was evicted, so loading it again makes 8.
  EXPECT_EQ(mManager.GetDecodeCount(), 7u);
  ASSERT_EQ(mManager.Load(files[0], true, rate), 0);
  EXPECT_EQ(mManager.GetDecodeCount(), 7u);
  ASSERT_EQ(mManager.Load(files[1], true, rate), 0);
  EXPECT_EQ(mManager.GetDecodeCount(), 8u);
}

// Status 1 is an empty descriptor, 2 a missing file, 4 an extension that is not accepted and 6 a
// file that cannot be read as AIFF. The rate starts at -1 to show that no failure writes to it,
// and no failure makes an entry current.
TEST_F(AudioFileCache, FilesThatCannotBeUsedGiveTheirStatus) {
  float rate = -1.0f;
  FileDescriptor none;
  EXPECT_EQ(mManager.Load(none, true, rate), 1);
  FileDescriptor missing((mFolder.path() / "missing.aif").c_str());
  EXPECT_EQ(mManager.Load(missing, true, rate), 2);
  // The contents are valid AIFF, so the name alone causes the refusal.
  FileDescriptor wav = WriteStereo("a.wav", 10);
  EXPECT_EQ(mManager.Load(wav, true, rate), 4);

  const fs::path damaged = mFolder.path() / "damaged.aiff";
  // A FORM of size 4 holds the type and no chunks, so there is neither a COMM nor an SSND to
  // decode.
  WriteFile(damaged, Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'A', 'I', 'F', 'F'});
  FileDescriptor damagedFile(damaged.c_str());
  EXPECT_EQ(mManager.Load(damagedFile, true, rate), 6);

  const fs::path fifo = mFolder.path() / "pipe.aif";
  // Opening a pipe for reading normally blocks until a writer appears, and here none ever does.
  // The load has to refuse it without waiting, or the test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  FileDescriptor fifoFile(fifo.c_str());
  EXPECT_EQ(mManager.Load(fifoFile, true, rate), 6);

  fs::create_directory(mFolder.path() / "x.aif");
  FileDescriptor folder((mFolder.path() / "x.aif").c_str());
  EXPECT_EQ(mManager.Load(folder, true, rate), 6);

  // One byte over the cap, sparse so nothing is written or read.
  const fs::path big = mFolder.path() / "big.aif";
  // The front of the file is a valid AIFF, so the size is the reason left for refusing it.
  WriteFile(big, AiffFile(1, 16, 44100.0, {1, 2}));
  fs::resize_file(big, AIFF_File::kContentCap + 1);
  FileDescriptor bigFile(big.c_str());
  EXPECT_EQ(mManager.Load(bigFile, true, rate), 6);
  EXPECT_EQ(rate, -1.0f);
  EXPECT_EQ(mManager.GetCurrentEntry(), -1);
}

// With all six entries in use, a load gives up the oldest one before it is known whether the new
// file decodes. The failure therefore costs the first file its place, while the entry of the sixth
// stays current.
TEST_F(AudioFileCache, AFailedLoadKeepsTheCurrentEntryButNotTheEvictedOne) {
  std::vector<FileDescriptor> files;
  float rate = 0.0f;
  for (int i = 0; i < 6; ++i) {
    files.push_back(WriteStereo("f" + std::to_string(i) + ".aif", 10));
    sNowMicroseconds += 1000;
    ASSERT_EQ(mManager.Load(files.back(), true, rate), 0);
  }
  const int current = mManager.GetCurrentEntry();
  const fs::path damaged = mFolder.path() / "damaged.aif";
  WriteFile(damaged, Bytes{'F', 'O', 'R', 'M'});
  FileDescriptor damagedFile(damaged.c_str());
  EXPECT_EQ(mManager.Load(damagedFile, true, rate), 6);
  EXPECT_EQ(mManager.GetCurrentEntry(), current);
  ASSERT_EQ(mManager.Load(files[0], true, rate), 0);
  // Six loads, the failed attempt, which counts as well, and the second decode of the first file.
  EXPECT_EQ(mManager.GetDecodeCount(), 8u);
}

}  // namespace
