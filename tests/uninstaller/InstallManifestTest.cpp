/*
 * Feeds manifest texts to ReadInstallManifest and checks that a text is taken or refused as a
 * whole. Manifest() wraps a case's entries between the header and the manifest's own path, so most
 * cases state only what differs. An accepted text gives its entries in file order with a folder
 * flag for each; a refused one gives an error text and an emptied result.
 */
#include "uninstaller/InstallManifest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using uninstaller::InstallManifest;
using uninstaller::ReadInstallManifest;

const std::string kSelf = "lib/krv7/install-manifest.txt";

// Each entry must bring its own newline, since the manifest's path is appended directly as the
// last line.
std::string Manifest(const std::string& entries, const std::string& prefix = "/opt/krv") {
  return "KRV7 install manifest 1\nprefix " + prefix + "\n" + entries + kSelf + "\n";
}

TEST(InstallManifest, ReadsEntriesInOrderAndTellsFoldersFromFiles) {
  InstallManifest m;
  std::string error;
  ASSERT_TRUE(ReadInstallManifest(
      Manifest("bin\nbin/krvhost\nlib\nlib/krv7\nlib/krv7/a b.so\nlib/krv7-x\nlib/krv7/B/c\nlib/krv7/B\n"), kSelf, m,
      error))
      << error;
  EXPECT_EQ(m.mPrefix, "/opt/krv");
  // lib/krv7/B stands after lib/krv7/B/c and must still be flagged as a folder: a parent listed
  // late counts like one listed early.
  const std::vector<std::string> entries{"bin",        "bin/krvhost", "lib",        "lib/krv7", "lib/krv7/a b.so",
                                         "lib/krv7-x", "lib/krv7/B/c", "lib/krv7/B", kSelf};
  EXPECT_EQ(m.mEntries, entries);
  // "lib/krv7-x" sorts between "lib/krv7" and "lib/krv7/..." bytewise; it is a file all the same.
  const std::vector<bool> folders{true, false, true, true, false, false, false, true, false};
  EXPECT_EQ(m.mIsDirectory, folders);
}

TEST(InstallManifest, RefusesEveryMalformedManifestWhole) {
  // One byte over the longest entry accepted, 4095.
  const std::string longEntry(4096, 'a');
  std::string manyEntries;
  // With the manifest's own line these make 65537 entries, one too many.
  for (int i = 0; i < 65536; ++i) manyEntries += "f" + std::to_string(i) + "\n";
  std::string bigEntries;  // fewer than 65536 entries, but more than 1 MiB
  for (int i = 0; i < 30000; ++i) bigEntries += std::string(40, 'x') + std::to_string(i) + "\n";
  // Without its last 5 bytes this ends in "install-manifest", which is not the manifest's path.
  // Without the whole last line it ends cleanly after bin/a, and only the absent own entry gives
  // the cut away.
  const std::string full = Manifest("bin/a\n");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"another version", "KRV7 install manifest 2\nprefix /opt/krv\nbin/a\n" + kSelf + "\n"},
      {"foreign first line", "install_manifest\nprefix /opt/krv\n" + kSelf + "\n"},
      {"no prefix line", "KRV7 install manifest 1\nbin/a\n" + kSelf + "\n"},
      {"relative prefix", Manifest("bin/a\n", "opt/krv")},
      {"empty prefix", Manifest("bin/a\n", "")},
      {"prefix with a control character", Manifest("bin/a\n", "/opt/\x1b" "krv")},
      {"no entries", "KRV7 install manifest 1\nprefix /opt/krv\n"},
      {"parent component", Manifest("../outside\n")},
      {"parent component inside", Manifest("lib/../../outside\n")},
      {"dot component", Manifest("lib/./a\n")},
      {"absolute entry", Manifest("/etc/passwd\n")},
      {"empty component", Manifest("lib//a\n")},
      {"trailing slash", Manifest("lib/\n")},
      {"empty line", Manifest("\n")},
      {"control character", Manifest("lib/a\tb\n")},
      {"carriage return", Manifest("lib/a\r\n")},
      {"delete character", Manifest("lib/a\x7f\n")},
      {"duplicate", Manifest("bin/a\nlib/b\nbin/a\n")},
      {"self listed twice", Manifest(kSelf + "\n")},
      {"entry too long", Manifest(longEntry + "\n")},
      {"too many entries", Manifest(manyEntries)},
      {"larger than 1 MiB", Manifest(bigEntries)},
      {"cut inside a line", full.substr(0, full.size() - 5)},
      {"cut at a line end", full.substr(0, full.size() - kSelf.size() - 1)},
      {"entries below the manifest", Manifest("bin/a\n") + kSelf + "/x\n"},
      {"a NUL inside", Manifest(std::string("bin/a\0b\n", 8))},
  };
  for (const auto& c : cases) {
    InstallManifest m;
    // Set beforehand so that the check below proves a refusal clears what the caller passed in.
    m.mPrefix = "stale";
    std::string error;
    EXPECT_FALSE(ReadInstallManifest(c.bytes, kSelf, m, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_TRUE(m.mEntries.empty() && m.mPrefix.empty()) << c.name;
  }
}

TEST(InstallManifest, AcceptsTheLimitsExactly) {
  std::string entries;
  // The manifest's own line makes it 65536.
  for (int i = 0; i < 65535; ++i) entries += "f" + std::to_string(i) + "\n";
  InstallManifest m;
  std::string error;
  ASSERT_TRUE(ReadInstallManifest(Manifest(entries), kSelf, m, error)) << error;
  EXPECT_EQ(m.mEntries.size(), 65536u);
  // 2 + 4093 = 4095 bytes.
  const std::string longest = "d/" + std::string(4093, 'a');
  // Reads into the same m again: flag 0 belonged to the file f0 and must now be that of the folder
  // d.
  ASSERT_TRUE(ReadInstallManifest(Manifest("d\n" + longest + "\n"), kSelf, m, error)) << error;
  EXPECT_TRUE(m.mIsDirectory[0]);
}

}  // namespace
