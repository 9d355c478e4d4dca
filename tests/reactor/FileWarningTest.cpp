// The warnings drawn in place of a frame whose audio file cannot be used. The six states are
// also written to build/golden/beat_reactor_warnings.png for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixelTraits.h"
#include "platform/files/FileDescriptor.h"
#include "reactor/ExternalFileManagerBase.h"
#include "support/TempFolder.h"
#include "testhost/PngEncoder.h"

namespace {

namespace fs = std::filesystem;

// The height fixes the bands checked below: the top quarter is rows 0 to 89 and the bottom quarter
// rows 270 to 359.
constexpr int kW = 640, kH = 360;

// Rows holding anything but black.
std::vector<bool> InkedRows(const PixWorld& world) {
  std::vector<bool> rows(world.GetHeight(), false);
  for (int y = 0; y < world.GetHeight(); ++y) {
    const Pix* row = world.Line(y).pixels;
    for (int x = 0; x < world.GetWidth(); ++x) {
      // Compares whole pixels byte for byte, so a pixel that differs from black in alpha alone
      // also counts as ink.
      if (std::memcmp(&row[x], &Pix::Black, sizeof(Pix)) != 0) rows[y] = true;
    }
  }
  return rows;
}

// The range includes top and excludes bottom, so bottom may equal the number of rows but not
// exceed it.
bool InkBetween(const std::vector<bool>& rows, int top, int bottom) {
  for (int y = top; y < bottom; ++y) {
    if (rows[y]) return true;
  }
  return false;
}

// Gives the warnings a fixed file and watch folder to print, and keeps the real configuration out
// of the way by moving XDG_CONFIG_HOME to a temporary folder.
class FileWarning : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) mOldConfig = old;
    setenv("XDG_CONFIG_HOME", mFolder.path().c_str(), 1);
    ExternalFileManagerBase::ForgetWatchFolderForTesting();
    // Set after the variable is redirected and the old folder forgotten: in the other order the
    // new path would be dropped again, or could end up in the user's own settings.
    ExternalFileManagerBase::SetWatchFolderPath("/Volumes/Media/Projects/Client Reel 2026/Audio/Watch");
  }
  void TearDown() override {
    setenv("XDG_CONFIG_HOME", mOldConfig.c_str(), 1);
    ExternalFileManagerBase::ForgetWatchFolderForTesting();
  }

  krvtest::TempFolder mFolder;
  std::string mOldConfig;
  // At 94 characters this path is longer than the 65 after which WrapPathText breaks a line.
  FileDescriptor mFile{
      "/Volumes/Media/Projects/Client Reel 2026/Audio/Stems/Final Mix/drums and percussion bus 03.aif"};
};

TEST_F(FileWarning, EachStateDrawsItsTextInItsPlace) {
  std::vector<PixWorld> frames;
  for (int state = 1; state <= 6; ++state) {
    frames.emplace_back(kW, kH);
    // This reference holds only for the current pass, since the next emplace_back may move all the
    // frames.
    PixWorld& frame = frames.back();
    // Starting from white makes it visible whether a warning blackens the frame itself.
    frame.Fill(frame.Box(), Pix::White);
    // The out-of-memory state throws an int32_t, but only after drawing: its frame goes through
    // the same checks as the others.
    if (state == kQTWarningNoMemory) {
      EXPECT_THROW(ExternalFileManagerBase::DrawFileWarning(QTWarningState(state), &mFile, frame), int32_t);
    } else {
      ExternalFileManagerBase::DrawFileWarning(QTWarningState(state), &mFile, frame);
    }
    const std::vector<bool> rows = InkedRows(frame);
    // The whole frame was blackened first: the white corner is gone.
    EXPECT_EQ(std::memcmp(&frame.Line(0).pixels[0], &Pix::Black, sizeof(Pix)), 0) << state;
    // Without a file there is no path to print, so the text sits in rows 120 to 239 and leaves the
    // top and bottom quarters black.
    if (state == kQTWarningNoFile) {
      EXPECT_FALSE(InkBetween(rows, 0, kH / 4)) << "state 1 is centred";
      EXPECT_TRUE(InkBetween(rows, kH / 3, 2 * kH / 3));
      EXPECT_FALSE(InkBetween(rows, 3 * kH / 4, kH));
    } else {
      EXPECT_TRUE(InkBetween(rows, 0, kH / 4)) << state << ": text at the top";
      EXPECT_TRUE(InkBetween(rows, 3 * kH / 4, kH)) << state << ": file path at the bottom";
      // The middle band is rows 144 to 215. Ink there is required for the not-found state and
      // forbidden for the other four that reach this branch.
      EXPECT_EQ(InkBetween(rows, 2 * kH / 5, 3 * kH / 5), state == kQTWarningNotFound)
          << state << ": only state 2 shows the watch folder in the middle";
    }
  }

  // Stacked, one state under the other, for a person to look at.
  std::vector<uint8_t> rgba;
  for (const PixWorld& frame : frames) {
    for (int y = 0; y < kH; ++y) {
      const Pix* row = frame.Line(y).pixels;
      for (int x = 0; x < kW; ++x) {
        for (float c : {float(row[x].red), float(row[x].green), float(row[x].blue), float(row[x].alpha)}) {
          // Scales by the white level of the pixel type and clamps before the cast, because
          // converting an out-of-range float to uint8_t is undefined. Half of white gives 0.5 *
          // 255 + 0.5 = 128.
          const float v = c / static_cast<float>(PixelTraits<Pix>::kWhite);
          rgba.push_back(static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f));
        }
      }
    }
  }
  // The test program lives in build/tests/reactor.
  const fs::path golden = fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "golden";
  fs::create_directories(golden);
  // The height must match the number of states appended above: 6 * 360 = 2160 rows of 640 pixels,
  // four bytes each.
  const std::vector<uint8_t> png = testhost::png::EncodeRgba(kW, kH * 6, rgba);
  std::ofstream(golden / "beat_reactor_warnings.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Every other state blackens the whole frame, so one white pixel in the centre is enough to show
// that nothing was drawn.
TEST_F(FileWarning, StateZeroDrawsNothing) {
  PixWorld frame(kW, kH);
  frame.Fill(frame.Box(), Pix::White);
  ExternalFileManagerBase::DrawFileWarning(kQTWarningNone, &mFile, frame);
  EXPECT_EQ(std::memcmp(&frame.Line(kH / 2).pixels[kW / 2], &Pix::White, sizeof(Pix)), 0);
}

// Positions are counted in the text with the breaks already inserted, so they lie 66 apart: 65,
// 131 and 197. That gives three lines of 65 characters and a last one of 5, and 200 + 3 = 203 in
// all. A text of 64 characters stays as it is.
TEST(FilePathWrapping, BreaksEverySixtyFiveCharactersOfTheGrowingText) {
  EXPECT_EQ(ExternalFileManagerBase::WrapPathText(std::string(64, 'a')), std::string(64, 'a'));
  const std::string wrapped = ExternalFileManagerBase::WrapPathText(std::string(200, 'a'));
  ASSERT_EQ(wrapped.size(), 203u);
  std::vector<size_t> breaks;
  for (size_t i = 0; i < wrapped.size(); ++i) {
    if (wrapped[i] == '\n') breaks.push_back(i);
  }
  EXPECT_EQ(breaks, (std::vector<size_t>{65, 131, 197}));
}

}  // namespace
