/*
 * Checks how a descriptor takes names and extensions from a path, converts its text, compares and
 * copies itself, and reports on the file system. Two forms of the path are kept apart: the full
 * string, which is used to open files, and a Pascal string, which may be cut and serves for
 * display. The last tests make sure that a path too long for the system is refused and never
 * replaced by its cut form.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSimple.h"
#include "platform/files/PascalString.h"
#include "support/TempFolder.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FileDescriptor, NameAndExtensionFromThePath) {
  struct Case {
    const char* path;
    const char* name;
    const char* extension;
  };
  // Slash, backslash and colon all separate components, so "/x/old:mac:name" gives "name". A path
  // that ends in a separator has an empty name.
  const Case cases[] = {
      {"/tmp/a.b/c", "c", ".b/c"},  // the dot of a folder counts when the name has none
      {"/x/y/preset.kvs", "preset.kvs", ".kvs"},
      {"/x/old:mac:name", "name", ""},
      {"/x/dos\\name.txt", "name.txt", ".txt"},
      {"/x/folder/", "", ""},
  };
  for (const Case& c : cases) {
    const FileDescriptor descriptor(c.path);
    EXPECT_EQ(descriptor.GetName(), c.name) << c.path;
    EXPECT_EQ(descriptor.GetExtension(), c.extension) << c.path;
    Str255 pascal;
    descriptor.GetName(pascal);
    EXPECT_EQ(PascalView(pascal), c.name) << c.path;
  }
}

TEST(FileDescriptor, TextThatIsNotUtf8IsMacRoman) {
  const FileDescriptor roman("/tmp/caf\x8E");  // 0x8E is e-acute in Mac OS Roman
  EXPECT_EQ(roman.GetFullPath(), "/tmp/caf\xC3\xA9");
  const FileDescriptor utf8("/tmp/caf\xC3\xA9");
  EXPECT_EQ(utf8.GetFullPath(), "/tmp/caf\xC3\xA9");
  // Equality holds after the conversion, so the same path matches whichever encoding it came in.
  EXPECT_TRUE(roman == utf8);
}

TEST(FileDescriptor, CopiesKeepThePathButNeverTheDataBlockOrAnEmptySource) {
  FileDescriptor source("/tmp/source");
  FileDescriptor target("/tmp/target");
  target = FileDescriptor();
  EXPECT_EQ(target.GetFullPath(), "/tmp/target");  // a source without a path changes nothing
  target = source;
  EXPECT_EQ(target.GetFullPath(), "/tmp/source");
  // Even two empty descriptors differ, so comparing with an empty one cannot tell whether a path
  // is set; IsValid does that.
  EXPECT_FALSE(FileDescriptor() == FileDescriptor());  // equal only with paths
  // Assigning an empty descriptor keeps the old path, so Clear is what removes it.
  target.Clear();
  EXPECT_FALSE(target.IsValid());
}

TEST(FileDescriptor, ExistenceFolderFlagAndModificationDate) {
  krvtest::TempFolder folder;
  const std::string file = (folder.path() / "f").string();
  std::ofstream(file) << "x";
  const FileDescriptor present(file.c_str());
  EXPECT_TRUE(present.Exists());
  EXPECT_FALSE(present.IsDirectory());
  EXPECT_NE(present.GetModDate(), 0xFFFFFFFFu);
  // 2026 lies past 2^31 seconds after 1904: the low 32 bits of an unsigned count.
  EXPECT_GT(present.GetModDate(), 0x80000000u);
  const FileDescriptor directory(folder.path().c_str());
  EXPECT_TRUE(directory.IsDirectory());
  const FileDescriptor missing((folder.path() / "none").c_str());
  EXPECT_FALSE(missing.Exists());
  // This value stands for a date that could not be read, which is why the existing file above must
  // not return it.
  EXPECT_EQ(missing.GetModDate(), 0xFFFFFFFFu);
  FileDescriptor empty;
  // An empty name still counts as a path that was set, so IsValid is true although no such file
  // can exist.
  empty.SetName("");
  EXPECT_TRUE(empty.IsValid());
  EXPECT_FALSE(empty.Exists());
}

TEST(FileDescriptor, PascalFullPathIsCutForDisplayOnly) {
  // The path is 300 bytes long, more than the length byte of a Pascal string can count, so the
  // display form stops at 254.
  const std::string longPath = "/" + std::string(299, 'p');
  const FileDescriptor descriptor(longPath.c_str());
  Str255 pascal;
  descriptor.GetFullPath(pascal);
  EXPECT_EQ(pascal[0], 254);
  std::string whole;
  descriptor.GetFullPath(whole);
  EXPECT_EQ(whole, longPath);
  Str255 path;
  descriptor.GetPath(path);  // no data block: empty
  EXPECT_EQ(path[0], 0);
}

TEST(FileDescriptor, PathsTooLongForTheSystemAreRefused) {
  std::string path;
  // One component of 256 bytes is one over the usual limit of 255; the path near the end of this
  // test uses exactly 255 and is accepted.
  const std::string longComponent = "/tmp/" + std::string(256, 'n');
  // Clearing errno first keeps an older error from satisfying the check below.
  errno = 0;
  EXPECT_FALSE(FileDescriptor(longComponent.c_str()).GetPreparedPath(path));
  EXPECT_EQ(errno, ENAMETOOLONG);
  // Each round adds 101 bytes, so the path ends at 5050. Its components of 100 bytes are within
  // the limit, which leaves the total length as the reason for the refusal.
  std::string longTotal;
  while (longTotal.size() < 5000) longTotal += "/" + std::string(100, 'd');
  EXPECT_FALSE(FileDescriptor(longTotal.c_str()).GetPreparedPath(path));
  EXPECT_FALSE(FileDescriptor().GetPreparedPath(path));
  const std::string fine = "/tmp/" + std::string(255, 'n');
  EXPECT_TRUE(FileDescriptor(fine.c_str()).GetPreparedPath(path));
  EXPECT_EQ(path, fine);
}

// A path whose first 254 bytes name another file must never open that file.
TEST(FileDescriptor, LongPathDoesNotOpenTheFileItsPrefixNames) {
  krvtest::TempFolder folder;
  const std::string base = folder.path().string() + "/";
  // The name fills the path up to exactly 254 bytes, the length at which the display form is cut.
  // With a base of 20 bytes it would have 234 letters.
  const std::string prefixName(254 - base.size(), 'v');
  const std::string victim = base + prefixName;
  std::ofstream(victim) << "keep me";
  const std::string longPath = victim + "tail/of/a/longer/path.txt";
  FileDescriptor descriptor(longPath.c_str());
  Str255 cut;
  descriptor.GetFullPath(cut);
  ASSERT_EQ(PascalView(cut), victim);  // the display form would name the victim
  // Opening the cut path for output could overwrite the existing file, so the constructor must
  // throw, and the content is compared afterwards.
  EXPECT_THROW(FileOutputSimple output(descriptor), FileExceptionSimple);
  EXPECT_THROW(FileInputSimple input(descriptor), FileExceptionSimple);
  EXPECT_EQ(ReadAll(victim), "keep me");
}

}  // namespace
