// `cmake --install` of this build into a temporary prefix: what it installs, its manifest, the
// installed krvhost serving the installed modules, and krv-uninstall taking it all away again.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "uninstaller/UninstallTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace uninstalltest;

// A newline at the end of the text adds no empty line, so the last element is the last entry of a
// manifest.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The caught output goes to files in `scratch`, which therefore lies outside `prefix`, away from
// the tree that is compared with the manifest.
Ran Install(const fs::path& prefix, const fs::path& scratch) {
  return RunProgram(KRV_CMAKE_COMMAND, {"--install", KRV_BUILD_FOLDER, "--prefix", prefix.string()}, scratch);
}

TEST(Install, InstallsTheSuiteWithAManifestAndUninstallsIt) {
  krvtest::TempFolder root;
  const fs::path prefix = root.path() / "P";
  fs::create_directories(prefix / "share");  // there before: not the install's to remove
  const Ran installed = Install(prefix, root.path());
  ASSERT_EQ(installed.mStatus, 0) << installed.mOut << installed.mErr;

  for (const char* file : {"lib/krv7/libKRV7_Common_64_AE.so", "lib/krv7/KRV7_AE_Float_64.so",
                           "lib/krv7/KRV7_AE_8Bit_64.so", "lib/krv7/KRV7_AE_16Bit_64.so", "lib/krv7/KRV7_filters.txt",
                           "lib/krv7/KRV7_AE_16Bit_64.bundle/Contents/Resources/CocoaResourceImageNamesMap.plist",
                           "bin/krvhost", "bin/krv-uninstall", "share/Tavrin/Tavrin Language Pack.ecs"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;

  // The manifest: its header, then every installed file and created folder exactly once.
  const fs::path manifestFile = prefix / "lib/krv7/install-manifest.txt";
  const std::vector<std::string> manifest = Lines(ReadText(manifestFile));
  // Two header lines and at least one entry: the indexing and back() below depend on it.
  ASSERT_GE(manifest.size(), 3u);
  EXPECT_EQ(manifest[0], "KRV7 install manifest 1");
  EXPECT_EQ(manifest[1], "prefix " + prefix.string());
  std::vector<std::string> entries(manifest.begin() + 2, manifest.end());
  // The manifest lists itself last, which is how ReadInstallManifest tells a complete file from
  // one cut at a line end.
  EXPECT_EQ(entries.back(), "lib/krv7/install-manifest.txt");
  // Only the folder that was there before is left out; what the install put below it is listed.
  EXPECT_EQ(std::find(entries.begin(), entries.end(), "share"), entries.end());
  // A folder comes before anything in it.
  for (size_t i = 0; i < entries.size(); ++i)
    for (size_t j = 0; j < i; ++j) EXPECT_NE(entries[j].rfind(entries[i] + "/", 0), 0u) << entries[i];
  // Sorting brings equal entries side by side for adjacent_find and matches the order Walk
  // returns. The unsorted `entries` stays as it is for the order check and the dry run.
  std::vector<std::string> sorted = entries;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  // Walk sees share as well, which the manifest must not list, so it is taken out before the two
  // are compared.
  std::vector<std::string> walked = Walk(prefix);
  walked.erase(std::remove(walked.begin(), walked.end(), "share"), walked.end());
  EXPECT_EQ(sorted, walked);

  // Installing over it writes a fresh manifest listing the same.
  const Ran again = Install(prefix, root.path());
  ASSERT_EQ(again.mStatus, 0) << again.mErr;
  EXPECT_EQ(Lines(ReadText(manifestFile)), manifest);

  // The installed host serves the installed modules.
  const Ran listed = RunProgram((prefix / "bin/krvhost").string(),
                                {"list", "--served", "--modules", (prefix / "lib/krv7").string()}, root.path());
  EXPECT_EQ(listed.mStatus, 0) << listed.mErr;
  EXPECT_NE(listed.mOut.find("Channel Blur"), std::string::npos) << listed.mOut;

  const std::string uninstaller = (prefix / "bin/krv-uninstall").string();
  const Ran dry = RunProgram(uninstaller, {"--dry-run"}, root.path());
  EXPECT_EQ(dry.mStatus, 0) << dry.mErr;
  // The listing puts a tab before each path; searching with it keeps an entry from matching in the
  // middle of a longer path.
  for (const std::string& entry : entries) EXPECT_NE(dry.mOut.find("\t" + entry), std::string::npos) << entry;
  // Standard input is /dev/null, so nobody can be asked, and without --yes the run is refused.
  EXPECT_EQ(RunProgram(uninstaller, {}, root.path()).mStatus, 2);
  // The one more is share, erased from `walked` above. Neither the dry run nor the refused run has
  // removed anything.
  EXPECT_EQ(Walk(prefix).size(), walked.size() + 1);

  // The manifest on disk does not know this file, so it must survive, and with it the folders that
  // hold it.
  WriteText(prefix / "lib/krv7/mine.txt", "added after the install");
  const Ran removed = RunProgram(uninstaller, {"--yes"}, root.path());
  EXPECT_EQ(removed.mStatus, 0) << removed.mErr;
  // bin is gone because it became empty; share stays because it was never listed.
  EXPECT_EQ(Walk(prefix), (std::vector<std::string>{"lib", "lib/krv7", "lib/krv7/mine.txt", "share"}));
}

TEST(Install, AStagedInstallListsTheFinalPrefix) {
  krvtest::TempFolder root;
  // CMake puts DESTDIR in front of the install prefix, so the files land in stage/opt/krv-staged.
  // It is set in this process because the child is started with this process's environment.
  const fs::path stage = root.path() / "stage";
  ::setenv("DESTDIR", stage.c_str(), 1);
  const Ran installed = Install("/opt/krv-staged", root.path());
  ::unsetenv("DESTDIR");
  // Checked only after DESTDIR is unset: a failing ASSERT returns at once and would leave it set
  // for later tests.
  ASSERT_EQ(installed.mStatus, 0) << installed.mErr;
  const std::vector<std::string> manifest = Lines(ReadText(stage / "opt/krv-staged/lib/krv7/install-manifest.txt"));
  ASSERT_GE(manifest.size(), 3u);
  // The manifest names the place the files will finally have, without the stage folder.
  EXPECT_EQ(manifest[1], "prefix /opt/krv-staged");
  std::vector<std::string> entries(manifest.begin() + 2, manifest.end());
  std::sort(entries.begin(), entries.end());
  // Nothing was there before this install, so here share is listed too and no entry needs to be
  // taken out.
  EXPECT_EQ(entries, Walk(stage / "opt/krv-staged"));
  EXPECT_FALSE(fs::exists("/opt/krv-staged"));
}

}  // namespace
