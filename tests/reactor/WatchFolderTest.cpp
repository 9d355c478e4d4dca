// The watch folder: kept as a preference, searched for files that moved, shown on its button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/FileDescriptor.h"
#include "platform/files/PascalString.h"
#include "platform/prefs/AEUserPrefsXML.h"
#include "reactor/ExternalFileManagerBase.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Tests how ExternalFileManagerBase remembers the watch folder and searches it, using real files
// in a temporary folder. The path is remembered between calls and backed by a preference, so the
// fixture points XDG_CONFIG_HOME at its own folder and forgets the remembered path before and
// after each test. Moved makes a descriptor for a missing path, and SanityCheckAndReLinkFilePath
// then looks for a file of that name below the watch folder. Its results here are 0 for a file
// that was found, 1 for no file and 2 for one that stays missing.
class WatchFolder : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) mOldConfig = old;
    setenv("XDG_CONFIG_HOME", (mFolder.path() / "config").c_str(), 1);
    // Comes after the environment change, so the next read goes to the preferences in this test's
    // folder.
    ExternalFileManagerBase::ForgetWatchFolderForTesting();
    fs::create_directories(Watch());
  }
  void TearDown() override {
    setenv("XDG_CONFIG_HOME", mOldConfig.c_str(), 1);
    ExternalFileManagerBase::ForgetWatchFolderForTesting();
  }

  fs::path Watch() const { return mFolder.path() / "watch"; }
  void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }
  // A descriptor whose file has moved from elsewhere.
  FileDescriptor Moved(const std::string& name) {
    // Nothing creates the "gone" folder, so the path is missing whatever name is given.
    return FileDescriptor((mFolder.path() / "gone" / name).c_str());
  }

  krvtest::TempFolder mFolder;
  std::string mOldConfig;
};

TEST_F(WatchFolder, IsReadFromThePreferenceOnceAndWrittenBackOnChange) {
  ASSERT_TRUE(AEUserPrefsXML().WritePreference("watchfolder", "/first"));
  std::string path;
  ExternalFileManagerBase::GetWatchFolderPath(path);
  EXPECT_EQ(path, "/first");
  // Written without going through the manager: the value it read first is remembered, so this edit
  // is not seen.
  ASSERT_TRUE(AEUserPrefsXML().WritePreference("watchfolder", "/edited"));
  ExternalFileManagerBase::GetWatchFolderPath(path);
  EXPECT_EQ(path, "/first");

  ExternalFileManagerBase::SetWatchFolderPath("/chosen");
  ExternalFileManagerBase::GetWatchFolderPath(path);
  EXPECT_EQ(path, "/chosen");
  std::string stored;
  bool found = false;
  // Reading the preference directly shows that SetWatchFolderPath stored the folder as well as
  // remembering it.
  AEUserPrefsXML().ReadPreference("watchfolder", stored, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(stored, "/chosen");
}

TEST_F(WatchFolder, AMovedFileIsFoundByItsExactNameFourLevelsDownAtMost) {
  ExternalFileManagerBase::SetWatchFolderPath(Watch().string());
  Touch(Watch() / "a" / "b" / "song.aif");
  FileDescriptor file = Moved("song.aif");
  EXPECT_EQ(ExternalFileManagerBase::SanityCheckAndReLinkFilePath(file, true), 0);
  EXPECT_EQ(file.GetFullPath(), (Watch() / "a" / "b" / "song.aif").string());

  FileDescriptor otherCase = Moved("Song.aif");
  // Names are compared with their case, so Song.aif does not match song.aif, and the failed search
  // leaves the descriptor's path as it was.
  EXPECT_EQ(ExternalFileManagerBase::SanityCheckAndReLinkFilePath(otherCase, true), 2);
  EXPECT_EQ(otherCase.GetFullPath(), (mFolder.path() / "gone" / "Song.aif").string());

  FileDescriptor notAllowed = Moved("song.aif");
  // With false the file is not relinked, although the song.aif found above is still there.
  EXPECT_EQ(ExternalFileManagerBase::SanityCheckAndReLinkFilePath(notAllowed, false), 2);

  Touch(Watch() / "1" / "2" / "3" / "4" / "deep4.aif");
  Touch(Watch() / "1" / "2" / "3" / "4" / "5" / "deep5.aif");
  // Levels count the folders below the watch folder: 1/2/3/4 is the fourth and still searched,
  // 1/2/3/4/5 is the fifth and is not.
  FileDescriptor four = Moved("deep4.aif");
  EXPECT_EQ(ExternalFileManagerBase::SanityCheckAndReLinkFilePath(four, true), 0);
  FileDescriptor five = Moved("deep5.aif");
  EXPECT_EQ(ExternalFileManagerBase::SanityCheckAndReLinkFilePath(five, true), 2);
}

TEST_F(WatchFolder, NoFileOrNoWatchFolderGiveTheirStatus) {
  FileDescriptor none;
  EXPECT_EQ(ExternalFileManagerBase::SanityCheckAndReLinkFilePath(none, true), 1);
  FileDescriptor empty("");
  EXPECT_EQ(ExternalFileManagerBase::SanityCheckAndReLinkFilePath(empty, true), 1);
  Touch(Watch() / "song.aif");
  FileDescriptor file = Moved("song.aif");
  // song.aif does lie in Watch(), but no watch folder has been set, so the file stays missing.
  EXPECT_EQ(ExternalFileManagerBase::SanityCheckAndReLinkFilePath(file, true), 2);
  // A watch folder that does not exist gives the same status as a file that was not found.
  ExternalFileManagerBase::SetWatchFolderPath((mFolder.path() / "no such folder").string());
  EXPECT_EQ(ExternalFileManagerBase::SanityCheckAndReLinkFilePath(file, true), 2);
}

TEST_F(WatchFolder, AFolderThatCannotBeListedIsSkipped) {
  ExternalFileManagerBase::SetWatchFolderPath(Watch().string());
  Touch(Watch() / "a" / "locked" / "x.txt");
  Touch(Watch() / "b" / "song.aif");
  fs::permissions(Watch() / "a" / "locked", fs::perms::none);
  if (fs::exists(Watch() / "a" / "locked" / "x.txt")) {
    // Access is given back before the skip, so the temporary folder can be removed.
    fs::permissions(Watch() / "a" / "locked", fs::perms::owner_all);
    GTEST_SKIP() << "folder permissions are not enforced for this user";
  }
  FileDescriptor file = Moved("song.aif");
  EXPECT_EQ(ExternalFileManagerBase::SanityCheckAndReLinkFilePath(file, true), 0);
  // A name that exists nowhere forces the search through the whole tree, so it meets the locked
  // folder whatever order the folders are listed in.
  FileDescriptor nowhere = Moved("nowhere.aif");
  EXPECT_EQ(ExternalFileManagerBase::SanityCheckAndReLinkFilePath(nowhere, true), 2);
  fs::permissions(Watch() / "a" / "locked", fs::perms::owner_all);
}

TEST_F(WatchFolder, ButtonTextsPromptUntilSomethingIsChosen) {
  Str255 text;
  ExternalFileManagerBase::GetExternalFilePathPreppedForCustomUIDisplay(nullptr, text);
  EXPECT_EQ(PascalView(text), "Select File...");
  FileDescriptor none;
  ExternalFileManagerBase::GetExternalFilePathPreppedForCustomUIDisplay(&none, text);
  EXPECT_EQ(PascalView(text), "Select File...");
  FileDescriptor file("/music/set one/kick.aif");
  ExternalFileManagerBase::GetExternalFilePathPreppedForCustomUIDisplay(&file, text);
  EXPECT_EQ(PascalView(text), "kick.aif");

  ExternalFileManagerBase::GetWatchFolderPathPreppedForCustomUIDisplay(text);
  EXPECT_EQ(PascalView(text), "Select Folder...");
  // A slash and 300 letters make 301 characters. A Str255 keeps its length in one byte and holds
  // at most 255, so the last 46 are cut.
  const std::string longPath = "/" + std::string(300, 'w');
  ExternalFileManagerBase::SetWatchFolderPath(longPath);
  ExternalFileManagerBase::GetWatchFolderPathPreppedForCustomUIDisplay(text);
  EXPECT_EQ(PascalView(text), longPath.substr(0, 255));
}

}  // namespace
