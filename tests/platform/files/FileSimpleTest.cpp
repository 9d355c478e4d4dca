#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/files/FileSimple.h"
#include "support/TempFolder.h"

namespace {

TEST(FileSimple, OutputSizeKeepsTheWritePosition) {
  krvtest::TempFolder folder;
  FileDescriptor descriptor((folder.path() / "track.txt").c_str());
  {
    FileOutputSimple output(descriptor);
    EXPECT_EQ(output.write("0123456789", 10), 10u);
    EXPECT_EQ(output.size(), 10);
    EXPECT_EQ(output.write(std::string("ab")), 2u);
    EXPECT_EQ(output.write(std::string()), 0u);
    EXPECT_EQ(output.size(), 12);
  }
  FileInputSimple input(descriptor);
  char line[8];
  ASSERT_NE(input.gets(line, sizeof(line)), nullptr);
  EXPECT_STREQ(line, "0123456");
  char rest[16] = {};
  EXPECT_EQ(input.read(rest, sizeof(rest)), 5u);
  EXPECT_EQ(input.gets(line, sizeof(line)), nullptr);
}

TEST(FileSimple, OpenFailuresCarryErrno) {
  krvtest::TempFolder folder;
  FileDescriptor missing((folder.path() / "missing").c_str());
  try {
    FileInputSimple input(missing);
    FAIL();
  } catch (const FileExceptionSimple& e) {
    EXPECT_EQ(e.GetError(), ENOENT);
  }
  ASSERT_EQ(::mkfifo((folder.path() / "pipe").c_str(), 0600), 0);
  FileDescriptor pipe((folder.path() / "pipe").c_str());
  EXPECT_THROW(FileInputSimple input(pipe), FileExceptionSimple);  // instead of waiting forever
  FileDescriptor none;
  EXPECT_THROW(FileOutputSimple output(none), FileExceptionSimple);
}

}  // namespace
