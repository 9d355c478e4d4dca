// krv-uninstall run on scratch installs: the listing, the question's refusal, the removal, and
// hostile installs that must leave everything outside the prefix alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "uninstaller/UninstallTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace uninstalltest;

// Gives each test a fresh scratch install in `prefix` and a sibling folder `outside` with a file
// that no run may touch. Tests damage the install or its manifest, call Run, then compare the exit
// status and the tree. The statuses expected are 0 for done, 1 for something left behind, 2 for a
// refused or wrong call and 3 for a manifest that is not accepted.
class UninstallRun : public ::testing::Test {
 protected:
  void SetUp() override {
    mPrefix = mRoot.path() / "prefix";
    mOutside = mRoot.path() / "outside";
    WriteText(mOutside / "keep.txt", "not ours");
    MakeScratchInstall(mPrefix);
  }
  // Worked out from mPrefix at each call, so a test that moves the install need only change
  // mPrefix.
  fs::path Manifest() const { return mPrefix / "lib/krv7/install-manifest.txt"; }
  // Names the manifest explicitly, because the program under test runs from the build and not from
  // inside the scratch install. Its output is caught in the root, beside the folders that Walk
  // compares.
  Ran Run(std::vector<std::string> args) {
    args.push_back("--manifest");
    args.push_back(Manifest().string());
    return RunUninstaller(args, mRoot.path());
  }
  void ExpectOutsideUntouched() {
    EXPECT_EQ(ReadText(mOutside / "keep.txt"), "not ours");
  }

  krvtest::TempFolder mRoot;
  fs::path mPrefix, mOutside;
};

TEST_F(UninstallRun, DryRunListsEveryEntryAndChangesNothing) {
  // Taken before the run; Walk compares names only, not contents.
  const std::vector<std::string> before = Walk(mPrefix);
  const Ran ran = Run({"--dry-run"});
  EXPECT_EQ(ran.mStatus, 0) << ran.mErr;
  for (const char* entry : {"bin/tool", "lib/krv7/libA.so", "lib/krv7/data/b.txt", "lib/krv7/install-manifest.txt",
                            "bin/", "lib/", "lib/krv7/", "lib/krv7/data/"})
    EXPECT_NE(ran.mOut.find(std::string("\t") + entry), std::string::npos) << entry << "\n" << ran.mOut;
  EXPECT_NE(ran.mOut.find(mPrefix.string()), std::string::npos);
  EXPECT_EQ(Walk(mPrefix), before);
}

TEST_F(UninstallRun, WithoutATerminalItRefusesUnlessTold) {
  const std::vector<std::string> before = Walk(mPrefix);
  // Standard input is /dev/null here, so the question cannot be put; the message must name the
  // option that replaces it.
  const Ran ran = Run({});
  EXPECT_EQ(ran.mStatus, 2);
  EXPECT_NE(ran.mErr.find("--yes"), std::string::npos);
  EXPECT_EQ(Walk(mPrefix), before);
  // An unknown option and two options that contradict each other end with the same status, before
  // anything is removed.
  EXPECT_EQ(Run({"--bogus"}).mStatus, 2);
  EXPECT_EQ(Run({"--yes", "--dry-run"}).mStatus, 2);
  EXPECT_EQ(Walk(mPrefix), before);
}

TEST_F(UninstallRun, OnATerminalItAsksAndRemovesOnlyOnYes) {
  const std::vector<std::string> before = Walk(mPrefix);
  // Run would give the program /dev/null as input, so the terminal runs get their manifest option
  // here.
  const std::vector<std::string> args{"--manifest", Manifest().string()};
  // The empty answer is a bare Enter and takes the default, N. "yess" shows that starting with y
  // is not enough.
  for (const char* answer : {"", "n", "no", "yess"}) {
    const Ran ran = RunUninstallerOnTerminal(args, answer, mRoot.path());
    EXPECT_EQ(ran.mStatus, 2) << answer << "\n" << ran.mOut << ran.mErr;
    // The 4 files are bin/tool, libA.so, b.txt and the manifest itself; the four folders are not
    // counted.
    EXPECT_NE(ran.mOut.find("Remove 4 files from " + mPrefix.string() + "? [y/N]"), std::string::npos) << ran.mOut;
    EXPECT_EQ(Walk(mPrefix), before) << answer;
  }
  // The refused runs left the install whole, so the same one serves for the accepted answer.
  const Ran ran = RunUninstallerOnTerminal(args, "y", mRoot.path());
  EXPECT_EQ(ran.mStatus, 0) << ran.mOut << ran.mErr;
  // Walk throws when its root does not exist, so this also shows that the prefix folder itself is
  // kept.
  EXPECT_TRUE(Walk(mPrefix).empty());
}

TEST_F(UninstallRun, YesRemovesWhatWasListedAndKeepsWhatWasAdded) {
  WriteText(mPrefix / "lib/krv7/mine.txt", "user file");
  WriteText(mRoot.path() / "xdg-data/Tavrin/KRV Presets 7/p.kvs", "preset");
  // Saved first, since a successful run removes the manifest too.
  const std::string savedManifest = ReadText(Manifest());
  const Ran ran = Run({"--yes"});
  EXPECT_EQ(ran.mStatus, 0) << ran.mErr;
  // mine.txt is not listed and stays; lib/krv7 and lib are listed but not empty, which is no
  // error.
  EXPECT_EQ(Walk(mPrefix), (std::vector<std::string>{"lib", "lib/krv7", "lib/krv7/mine.txt"}));
  EXPECT_NE(ran.mOut.find("Tavrin/"), std::string::npos);  // says where the presets stay

  // The manifest put back, a second run finds everything gone.
  WriteText(Manifest(), savedManifest);
  // Every listed file but the manifest is already gone. That counts as done, so a run can be
  // repeated.
  const Ran again = Run({"--yes"});
  EXPECT_EQ(again.mStatus, 0) << again.mErr;
  EXPECT_EQ(Walk(mPrefix), (std::vector<std::string>{"lib", "lib/krv7", "lib/krv7/mine.txt"}));
}

TEST_F(UninstallRun, FindsTheManifestFromItsOwnProgram) {
  // Overwrites a listed file with the real program, which then runs from bin inside the prefix
  // without --manifest. It has to find lib/krv7/install-manifest.txt from its own place, and it
  // removes itself along with the rest.
  fs::copy_file(KRV_UNINSTALL_BINARY, mPrefix / "bin/tool", fs::copy_options::overwrite_existing);
  const Ran ran = RunProgram((mPrefix / "bin/tool").string(), {"--yes"}, mRoot.path());
  EXPECT_EQ(ran.mStatus, 0) << ran.mErr;
  EXPECT_TRUE(Walk(mPrefix).empty());
}

TEST_F(UninstallRun, RefusesHostileManifestsBeforeRemovingAnything) {
  const std::string header = "KRV7 install manifest 1\nprefix " + mPrefix.string() + "\n";
  const std::string self = "lib/krv7/install-manifest.txt\n";
  // prefix and outside are siblings, so this path really leads to the file that must survive.
  const std::string outsideFromPrefix = "../outside/keep.txt\n";
  // Most cases also list bin/tool, a valid entry that exists. A program that removed entries while
  // still reading would lose it, and the Walk comparison would show that. The truncated case keeps
  // 12 bytes after the header: the 9 of "bin/tool\n" and then "lib", so it ends inside the
  // manifest's own line.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"parent path", header + "bin/tool\n" + outsideFromPrefix + self},
      {"absolute path", header + "bin/tool\n" + (mOutside / "keep.txt").string() + "\n" + self},
      {"control character", header + "bin/tool\nbin/t\x01ol\n" + self},
      {"duplicate", header + "bin/tool\nbin/tool\n" + self},
      {"truncated", (header + "bin/tool\n" + self).substr(0, header.size() + 12)},
      {"another version", "KRV7 install manifest 2\nprefix " + mPrefix.string() + "\nbin/tool\n" + self},
      {"foreign prefix", "KRV7 install manifest 1\nprefix " + mOutside.string() + "\nbin/tool\n" + self},
      {"prefix that does not exist", "KRV7 install manifest 1\nprefix /nonexistent/krv\nbin/tool\n" + self},
  };
  for (const auto& c : cases) {
    WriteText(Manifest(), c.text);
    // Taken after the manifest is rewritten. One install serves all the cases, since each must
    // leave it as it was.
    const std::vector<std::string> before = Walk(mPrefix);
    const Ran ran = Run({"--yes"});
    EXPECT_EQ(ran.mStatus, 3) << c.name << "\n" << ran.mOut << ran.mErr;
    EXPECT_EQ(Walk(mPrefix), before) << c.name;
    ExpectOutsideUntouched();
  }
  // With no manifest there is no list to go by, so nothing is removed.
  fs::remove(Manifest());
  EXPECT_EQ(Run({"--yes"}).mStatus, 3);  // missing
  EXPECT_TRUE(fs::exists(mPrefix / "bin/tool"));
}

TEST_F(UninstallRun, AMovedInstallIsRefused) {
  fs::rename(mPrefix, mRoot.path() / "moved");
  // Manifest() now finds the file in its new place, while the prefix written in it is still the
  // old one. That mismatch alone is the reason for the refusal.
  mPrefix = mRoot.path() / "moved";
  const Ran ran = Run({"--yes"});
  EXPECT_EQ(ran.mStatus, 3);
  EXPECT_TRUE(fs::exists(mPrefix / "lib/krv7/libA.so"));
}

TEST_F(UninstallRun, AListedFileNowALinkIsRemovedAsTheLink) {
  fs::remove(mPrefix / "lib/krv7/libA.so");
  // The listed path now leads outside. Removing it must take away the link and leave its target.
  fs::create_symlink(mOutside / "keep.txt", mPrefix / "lib/krv7/libA.so");
  const Ran ran = Run({"--yes"});
  EXPECT_EQ(ran.mStatus, 0) << ran.mErr;
  EXPECT_TRUE(Walk(mPrefix).empty());
  ExpectOutsideUntouched();
}

TEST_F(UninstallRun, AFolderOnTheWayNowALinkIsNeverEntered) {
  // lib/krv7 moved outside the prefix and a link left in its place; the manifest is read
  // through the link, but nothing is removed through it.
  fs::rename(mPrefix / "lib/krv7", mOutside / "krv7");
  fs::create_directory_symlink(mOutside / "krv7", mPrefix / "lib/krv7");
  const Ran ran = Run({"--yes"});
  // Status 1: the run went on to the end but had to leave entries behind.
  EXPECT_EQ(ran.mStatus, 1) << ran.mOut;
  EXPECT_NE(ran.mErr.find("lib/krv7/libA.so"), std::string::npos) << ran.mErr;
  EXPECT_NE(ran.mErr.find("symbolic link"), std::string::npos) << ran.mErr;
  // All that was moved out is still there, the manifest included, although each of these files is
  // listed by its path through the link.
  EXPECT_EQ(Walk(mOutside), (std::vector<std::string>{"keep.txt", "krv7", "krv7/data", "krv7/data/b.txt",
                                                       "krv7/install-manifest.txt", "krv7/libA.so"}));
  EXPECT_TRUE(fs::is_symlink(mPrefix / "lib/krv7"));
  EXPECT_FALSE(fs::exists(mPrefix / "bin"));  // what lies outside the link is removed
}

TEST_F(UninstallRun, AListedFolderNowALinkIsLeftAndReported) {
  fs::rename(mPrefix / "lib/krv7/data", mOutside / "data");
  // Here the link stands for a listed folder, and the listed b.txt lies behind it; neither the
  // link nor the file may go.
  fs::create_directory_symlink(mOutside / "data", mPrefix / "lib/krv7/data");
  const Ran ran = Run({"--yes"});
  EXPECT_EQ(ran.mStatus, 1);
  EXPECT_NE(ran.mErr.find("lib/krv7/data"), std::string::npos) << ran.mErr;
  EXPECT_TRUE(fs::exists(mOutside / "data/b.txt"));
  EXPECT_TRUE(fs::is_symlink(mPrefix / "lib/krv7/data"));
  // Something failed, so the manifest stays for a later run.
  EXPECT_TRUE(fs::exists(Manifest()));
  // One failure does not stop the run: files that can be reached without a link are still removed.
  EXPECT_FALSE(fs::exists(mPrefix / "lib/krv7/libA.so"));
}

}  // namespace
