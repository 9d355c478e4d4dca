/*
 * Checks reading and replacing whole files through FileData, using real files in a temporary
 * folder. Reads give either the full content of a regular file or nothing, and writes either
 * replace the file completely or leave the old one in place. The folder is listed after writes to
 * show that no temporary file stays behind.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/FileData.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Directory iteration has no fixed order, so results can be compared directly only while the
// folder holds a single entry.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

class FileDataTest : public testing::Test {
 protected:
  FileDescriptor At(const std::string& name) { return FileDescriptor((mFolder.path() / name).c_str()); }
  krvtest::TempFolder mFolder;
};

TEST_F(FileDataTest, ReadsAWholeRegularFile) {
  // The explicit length keeps the zero byte and the 'b' after it; without it the string would end
  // at "a".
  std::ofstream(mFolder.path() / "f.bin", std::ios::binary) << std::string("a\0b", 3);
  FileDescriptor descriptor = At("f.bin");
  FileData data(descriptor, 0, 0, 0);
  ASSERT_TRUE(data.IsOpen());
  const auto content = data.ReadContent();
  ASSERT_TRUE(content);
  EXPECT_EQ(std::string(content->begin(), content->end()), std::string("a\0b", 3));
  EXPECT_FALSE(data.ReadContent(2));  // larger than the cap
  data.Close();
  EXPECT_FALSE(data.ReadContent());
}

TEST_F(FileDataTest, FoldersFifosAndMissingFilesGiveNothing) {
  FileDescriptor folder(mFolder.path().c_str());
  FileData ofFolder(folder, 0, 0, 0);
  EXPECT_FALSE(ofFolder.IsOpen());
  EXPECT_FALSE(ofFolder.ReadContent());
  EXPECT_EQ(ofFolder.WriteContent("x", 1), -50);

  // Opening a FIFO for reading would wait for a writer forever.
  ASSERT_EQ(::mkfifo((mFolder.path() / "pipe").c_str(), 0600), 0);
  FileDescriptor pipe = At("pipe");
  FileData ofPipe(pipe, 0, 0, 0);
  EXPECT_FALSE(ofPipe.ReadContent());
  // This device never reaches an end, so trying to read all of it would not finish.
  FileDescriptor device("/dev/zero");
  EXPECT_FALSE(FileData(device, 0, 0, 0).ReadContent());

  FileDescriptor missing = At("missing");
  FileData ofMissing(missing, 0, 0, 0);
  EXPECT_TRUE(ofMissing.IsOpen());  // refers to it, so it can be written
  EXPECT_FALSE(ofMissing.ReadContent());
}

TEST_F(FileDataTest, WriteReplacesTheFileWholeAndLeavesNoTemporary) {
  // The old content is longer than the new, so a write that did not drop the rest would show up as
  // leftover text.
  std::ofstream(mFolder.path() / "p.kvp") << "old content that is longer";
  ::chmod((mFolder.path() / "p.kvp").c_str(), 0640);
  FileDescriptor descriptor = At("p.kvp");
  FileData data(descriptor, 3, 0, 0);
  EXPECT_EQ(data.WriteContent("new", 3), 0);
  EXPECT_EQ(ReadAll(mFolder.path() / "p.kvp"), "new");
  // The mode 0640 set above must survive, although the content was replaced.
  EXPECT_EQ(fs::status(mFolder.path() / "p.kvp").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Listing(mFolder.path()), std::vector<std::string>{"p.kvp"});
  // A null pointer is accepted with length 0 and empties the file.
  EXPECT_EQ(data.WriteContent(nullptr, 0), 0);
  EXPECT_EQ(ReadAll(mFolder.path() / "p.kvp"), "");
}

TEST_F(FileDataTest, FailedWritesAreReportedAndKeepTheOldFile) {
  std::ofstream(mFolder.path() / "p.kvp") << "old";
  FileDescriptor descriptor = At("p.kvp");
  FileData data(descriptor, 3, 0, 0);
  // A file-size limit makes the write come up short, as a full disk would.
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process when a write passes the limit. Ignoring it makes the
  // write fail with an error that can be reported.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // The limit of 1000 bytes lies below the 5000 written, so the write cannot complete.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string big(5000, 'b');
  // The result is kept and checked only after the limit and the handler are restored, because both
  // apply to the whole test process.
  const int32_t result = data.WriteContent(big.data(), big.size());
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(result, -34);
  EXPECT_EQ(ReadAll(mFolder.path() / "p.kvp"), "old");
  EXPECT_EQ(Listing(mFolder.path()), std::vector<std::string>{"p.kvp"});

  // The parent folder does not exist, and this gives a different code from the write that ran out
  // of room.
  FileDescriptor noFolder = At("no/such/folder.kvp");
  EXPECT_EQ(FileData(noFolder, 3, 0, 0).WriteContent("x", 1), -36);
}

}  // namespace
