/*
 * Checks that file content can be read into a memory handle and written back from one, with the
 * handle's size deciding how many bytes are written.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "compat/MemoryHandles.h"
#include "platform/files/FileData.h"
#include "support/TempFolder.h"

namespace {

TEST(FileDataHandles, ContentComesAndGoesAsHandles) {
  krvtest::TempFolder folder;
  const auto path = folder.path() / "p.kvp";
  std::ofstream(path, std::ios::binary) << "bytes";
  FileDescriptor descriptor(path.c_str());
  FileData data(descriptor, 0, 0, 0);
  Handle content = data.GetContent();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(GetHandleSize(content), 5);
  EXPECT_EQ(std::memcmp(*content, "bytes", 5), 0);

  // Shrinking the handle from 5 to 3 bytes makes the write store only "byt".
  SetHandleSize(content, 3);
  EXPECT_EQ(data.SetContent(content), 0);
  // The handle comes back unlocked and still belongs to the caller, who disposes of it.
  EXPECT_EQ(MemoryHandles::LockCount(content), 0);
  DisposeHandle(content);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "byt");

  EXPECT_EQ(data.SetContent(nullptr), -50);
  // The file now holds 3 bytes, so a cap of 2 gives no handle at all rather than a shortened one.
  EXPECT_EQ(data.GetContent(2), nullptr);  // over the cap
  FileDescriptor folderDescriptor(folder.path().c_str());
  FileData ofFolder(folderDescriptor, 0, 0, 0);
  EXPECT_EQ(ofFolder.GetContent(), nullptr);
}

}  // namespace
