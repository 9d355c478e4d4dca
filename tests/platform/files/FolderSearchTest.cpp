#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/DirectoryIterator.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/PascalString.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A folder holding a.kvp, b.kvs, d.kvpx, a subfolder s with c.kvp and a link to nothing
// that sorts between the files.
class FolderTree : public testing::Test {
 protected:
  void SetUp() override {
    Touch("a.kvp");
    Touch("b.kvs");
    Touch("d.kvpx");
    Touch("s/c.kvp");
    fs::create_symlink(mRoot.path() / "gone", mRoot.path() / "ab-broken.kvp");
  }
  void Touch(const std::string& relative) {
    const fs::path path = mRoot.path() / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }
  std::vector<std::string> Walk(CDirectoryIterator::IteratorType type, const char* extension, int depth) {
    CDirectoryIterator iterator(Root(), type, extension, 0, depth, 0);
    std::vector<std::string> found;
    FileDescriptor entry;
    while (iterator.Next(entry)) found.push_back(fs::relative(entry.GetFullPath(), mRoot.path()).string());
    EXPECT_FALSE(entry.IsValid());
    return found;
  }
  FileDescriptor Root() const { return FileDescriptor(mRoot.path().c_str()); }

  krvtest::TempFolder mRoot;
};

using Names = std::vector<std::string>;

TEST_F(FolderTree, FilesByExtensionToTheGivenDepth) {
  // The broken link is passed over and the walk goes on to the entries after it.
  EXPECT_EQ(Walk(CDirectoryIterator::kFilesWithExtensionDeep, ".kvp", 0), (Names{"a.kvp", "d.kvpx"}));
  EXPECT_EQ(Walk(CDirectoryIterator::kFilesWithExtensionDeep, ".kvp", 1),
            (Names{"a.kvp", "d.kvpx", "s/c.kvp"}));
}

TEST_F(FolderTree, FoldersAndAllFiles) {
  EXPECT_EQ(Walk(CDirectoryIterator::kFolders, ".kvp", 0), (Names{"s"}));
  EXPECT_EQ(Walk(CDirectoryIterator::kFoldersAndFilesWithExtension, ".kvs", 1), (Names{"b.kvs", "s"}));
  EXPECT_EQ(Walk(CDirectoryIterator::kFoldersAndFilesWithExtension, ".kvp", 1),
            (Names{"a.kvp", "d.kvpx", "s", "s/c.kvp"}));
  EXPECT_EQ(Walk(CDirectoryIterator::kAllFiles, nullptr, 0), (Names{"a.kvp", "b.kvs", "d.kvpx"}));
}

TEST_F(FolderTree, ExtensionsCompareOnFourCharacters) {
  CDirectoryIterator iterator(Root(), CDirectoryIterator::kAllFiles, ".kvpx", 0, 0, 0);
  const FileDescriptor longer("/x/d.kvpx");
  EXPECT_FALSE(iterator.CheckFile(&longer));  // a listed extension of five never matches
  iterator.AddFileExtension(".kvp");
  EXPECT_TRUE(iterator.CheckFile(&longer));
  const FileDescriptor upper("/x/A.KVP");
  EXPECT_FALSE(iterator.CheckFile(&upper));
  for (int i = 1; i < CDirectoryIterator::kMaxFileTypes; ++i) EXPECT_TRUE(iterator.AddFileType(i));
  EXPECT_FALSE(iterator.AddFileType(99));
}

TEST_F(FolderTree, MissingFolderIsAnEmptyWalk) {
  CDirectoryIterator missing(FileDescriptor((mRoot.path() / "none").c_str()),
                             CDirectoryIterator::kAllFiles, nullptr, 0, 0, 0);
  FileDescriptor entry("/previous");
  EXPECT_FALSE(missing.Next(entry));
  EXPECT_FALSE(entry.IsValid());
  CDirectoryIterator noPath(FileDescriptor(), CDirectoryIterator::kAllFiles, nullptr, 0, 0, 0);
  EXPECT_FALSE(noPath.Next(entry));
}

TEST_F(FolderTree, SearchComparesEntriesBeforeDescending) {
  Touch("s/t/deep.txt");
  Str255 name;
  SetPascal(name, "deep.txt");
  FileDescriptor found;
  EXPECT_FALSE(FileDescriptor::SearchForFileRecursive(found, Root(), "", name, 1, 2));
  EXPECT_TRUE(FileDescriptor::SearchForFileRecursive(found, Root(), "", name, 1, 3));
  EXPECT_EQ(found.GetFullPath(), (mRoot.path() / "s/t/deep.txt").string());
  SetPascal(name, "s");
  EXPECT_TRUE(FileDescriptor::SearchForFileRecursive(found, Root(), "", name, 6, 5) == false);
  EXPECT_TRUE(FileDescriptor::SearchForFileRecursive(found, Root(), "", name, 1, 1));
  EXPECT_EQ(found.GetFullPath(), (mRoot.path() / "s").string());
}

TEST_F(FolderTree, SearchRaisesForAMissingBaseOrAnUnlistableFolder) {
  Str255 name;
  SetPascal(name, "x");
  FileDescriptor found;
  try {
    FileDescriptor::SearchForFileRecursive(found, FileDescriptor(), "", name, 1, 5);
    FAIL();
  } catch (const FileSystemException& e) {
    EXPECT_EQ(e.GetName(), "Exception: SearchForFileRecursive");
    EXPECT_STREQ(e.what(), "basePath is null, parameter error?");
  }
  EXPECT_THROW(FileDescriptor::SearchForFileRecursive(
                   found, FileDescriptor((mRoot.path() / "none").c_str()), "", name, 1, 5),
               FileSystemException);
}

}  // namespace
