/*
 * Stores one named preference in an XML file and reads it back, with good, missing and damaged
 * files. The fixture points XDG_CONFIG_HOME at a temporary folder, from which the preferences
 * object derives its path, so the user's own settings are not touched. Tests either go through
 * WritePreference or use Store to plant a file text that WritePreference would not produce. They
 * then compare the value and the found flag with what the caller had put there beforehand.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/prefs/AEUserPrefsXML.h"
#include "platform/xml/XmlStreams.h"
#include "support/TempFolder.h"

namespace {

// Each test gets its own preferences folder.
class Prefs : public testing::Test {
 protected:
  void SetUp() override {
    // The value is copied into a string before setenv runs, because the pointer from getenv may
    // not survive a change of the variable.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) mOld = old;
    setenv("XDG_CONFIG_HOME", mFolder.path().c_str(), 1);
  }
  void TearDown() override { setenv("XDG_CONFIG_HOME", mOld.c_str(), 1); }

  std::filesystem::path File() const { return mFolder.path() / "Tavrin" / "Tavrin SNQ XML Preferences"; }
  std::string Contents() const {
    std::ifstream in(File(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void Store(const std::string& text) const {
    // A test may store its text before any preference was written, when the folder does not exist
    // yet.
    std::filesystem::create_directories(File().parent_path());
    std::ofstream(File(), std::ios::binary) << text;
  }
  size_t FilesInFolder() const {
    size_t n = 0;
    // Counts regular files, so a leftover temporary file beside the preferences would raise the
    // result to 2.
    for (auto& entry : std::filesystem::directory_iterator(File().parent_path())) n += entry.is_regular_file();
    return n;
  }

  krvtest::TempFolder mFolder;
  std::string mOld;
  AEUserPrefsXML mPrefs;
};

TEST_F(Prefs, TheWatchFolderKeepsItsPathAcrossAReload) {
  const std::string path = "/home/artist/Audio & Beats/Caf\xC3\xA9 \"loops\"/it's";
  EXPECT_TRUE(mPrefs.WritePreference("watchfolder", path.c_str()));
  // The ampersand, quotes and UTF-8 bytes of the path are written as they are, without entities,
  // so reading back depends on a reader that accepts them raw.
  EXPECT_EQ(Contents(),
            "<?xml version=\"1.0\" encoding=\"US-ASCII\" standalone=\"yes\"?>\n"
            "<preference name=\"watchfolder\">\n"
            "\t<url>" + path + "</url>\n"
            "</preference>\n");
  std::string where;
  EXPECT_TRUE(mPrefs.GetXMLIniPath(where));
  EXPECT_EQ(where, File().string());

  // A second object has seen none of the values, so what it returns must come from the file.
  AEUserPrefsXML reloaded;
  std::string value = "old";
  bool found = false;
  reloaded.ReadPreference("watchfolder", value, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(value, path);

  // Another name is not found and leaves the caller's value alone.
  std::string other = "mine";
  bool otherFound = true;
  // Names are compared with their case, so the capital F is enough to miss.
  reloaded.ReadPreference("WatchFolder", other, otherFound);
  EXPECT_FALSE(otherFound);
  EXPECT_EQ(other, "mine");

  // Writing replaces the whole file, through a temporary file that does not stay behind.
  EXPECT_TRUE(mPrefs.WritePreference("watchfolder", "/tmp/new"));
  // The same object now returns the newer value, written through another one: reading goes to the
  // file again instead of to a remembered copy.
  reloaded.ReadPreference("watchfolder", value, found);
  EXPECT_EQ(value, "/tmp/new");
  EXPECT_EQ(FilesInFolder(), 1u);
}

// A file that is not there empties the caller's value. That differs from a file without a usable
// value, which leaves it alone, as the next test shows.
TEST_F(Prefs, AMissingFileIsNotFoundWithAnEmptyValue) {
  std::string value = "stale";
  bool found = true;
  std::string where;
  // The result tells whether the file exists; a path is filled in either way, which the test of
  // the relative folder below relies on.
  EXPECT_FALSE(mPrefs.GetXMLIniPath(where));
  mPrefs.ReadPreference("watchfolder", value, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(value, "");
}

TEST_F(Prefs, StoredFilesThatDoNotGiveAValueLeaveTheCallersValue) {
  struct Case {
    const char* mText;
    bool mFound;  // found as reported, the caller having passed true
  };
  const Case cases[] = {
      {"<preference name=\"watchfolder\"></preference>", false},                 // no url
      {"<preference name=\"watchfolder\"/>", false},                             // empty element
      {"<preference><url>/x</url></preference>", false},                         // no name
      {"<preference name=\"watchfolder\">\n\t<url>/x</url>\n<broken a=1>", true},  // malformed after the url
      {"<preference name=\"watchfolder\">\n\t<url>/x", true},                   // cut inside the url
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mText);
    Store(c.mText);
    std::string value = "caller's";
    bool found = true;
    mPrefs.ReadPreference("watchfolder", value, found);
    // In the last two cases the flag reads true although no value was delivered, so a true flag
    // does not prove that the value was replaced.
    EXPECT_EQ(found, c.mFound);
    EXPECT_EQ(value, "caller's");
  }
}

TEST_F(Prefs, ALongStoredValueReadsAsItsFirst1023Characters) {
  // 1 + 1999 = 2000 characters, well over the 1023 that a read returns.
  const std::string longPath = "/" + std::string(1999, 'p');
  Store("<preference name=\"watchfolder\"><url>" + longPath + "</url></preference>");
  std::string value;
  bool found = false;
  mPrefs.ReadPreference("watchfolder", value, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(value, longPath.substr(0, 1023));
}

TEST_F(Prefs, ValuesThatWouldNotReadBackExactlyAreRefusedAndTheFileKept) {
  ASSERT_TRUE(mPrefs.WritePreference("watchfolder", "/kept"));
  const std::string before = Contents();
  // The last value has 1 + 1023 = 1024 characters, one more than can be read back. The literal
  // with \xFF is split because a following b would be taken as another hex digit.
  const std::string refusedValues[] = {"/a<b", std::string("/a\xFF" "b"), "/a\rb", "/" + std::string(1023, 'p')};
  for (const std::string& value : refusedValues) {
    EXPECT_FALSE(mPrefs.WritePreference("watchfolder", value.c_str()));
  }
  // The name is written inside a double-quoted attribute, so a quote in it would end the attribute
  // early.
  EXPECT_FALSE(mPrefs.WritePreference("watch\"folder", "/x"));
  EXPECT_FALSE(mPrefs.WritePreference("watch\xFF", "/x"));
  // The refusals come before the file is touched, so the earlier preference survives them.
  EXPECT_EQ(Contents(), before);
  // 1 + 1022 = 1023 characters is the longest value accepted.
  EXPECT_TRUE(mPrefs.WritePreference("watchfolder", ("/" + std::string(1022, 'p')).c_str()));
}

TEST_F(Prefs, ARelativeConfigFolderFallsBackToTheHomeConfigFolder) {
  const char* home = std::getenv("HOME");
  const std::string oldHome = home ? home : "";
  setenv("HOME", mFolder.path().c_str(), 1);
  // Under the XDG rules a relative path here is invalid and has to be ignored, which leaves
  // $HOME/.config.
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  std::string where;
  mPrefs.GetXMLIniPath(where);
  EXPECT_EQ(where, (mFolder.path() / ".config" / "Tavrin" / "Tavrin SNQ XML Preferences").string());
  setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(Prefs, AFolderThatCannotBeCreatedThrowsFileException) {
  std::filesystem::create_directories(mFolder.path());
  // A plain file takes the name of the folder, so creating the folder fails even for a privileged
  // user.
  std::ofstream(mFolder.path() / "Tavrin") << "a file where the folder should be";
  EXPECT_THROW(mPrefs.WritePreference("watchfolder", "/x"), XML::FileException);
}

}  // namespace
