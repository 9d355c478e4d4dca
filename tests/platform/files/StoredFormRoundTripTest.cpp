#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compat/MemoryHandles.h"
#include "platform/files/FileDescriptor.h"
#include "platform/streams/StreamInHandle.h"
#include "platform/streams/StreamOutHandle.h"

namespace {

// Writes the descriptors one after another into a handle and reads them back.
std::vector<FileDescriptor> RoundTrip(const std::vector<FileDescriptor>& descriptors, std::vector<uint8_t>* bytes) {
  Handle handle = nullptr;
  {
    StreamOutHandle<BigEndian> out(&handle, 64);
    for (const FileDescriptor& descriptor : descriptors) {
      out << descriptor;
      EXPECT_EQ(out.GetError(), 0);
    }
  }
  bytes->assign(*handle, *handle + GetHandleSize(handle));
  std::vector<FileDescriptor> read(descriptors.size());
  {
    StreamInHandle<BigEndian> in(handle);
    for (FileDescriptor& descriptor : read) {
      in >> descriptor;
      EXPECT_EQ(in.GetError(), 0);
    }
  }
  DisposeHandle(handle);
  return read;
}

TEST(StoredForm, WritesTagLengthAndPath) {
  std::vector<uint8_t> bytes;
  const auto read = RoundTrip({FileDescriptor("/tmp/x"), FileDescriptor()}, &bytes);
  const std::vector<uint8_t> expected = {0x50, 0x01, 0, 0, 0, 6, '/', 't', 'm', 'p', '/', 'x',
                                         0x50, 0x01, 0, 0, 0, 0};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(read[0].GetFullPath(), "/tmp/x");
  // Without a path: read back as an empty path, valid but naming nothing.
  EXPECT_TRUE(read[1].IsValid());
  EXPECT_EQ(read[1].GetFullPath(), "");
  EXPECT_FALSE(read[1].Exists());
}

TEST(StoredForm, LongAndNonAsciiPathsRoundTripWhole) {
  const std::string longPath = "/" + std::string(300, 'l') + "/caf\xC3\xA9 n\xC2\xB0" "1.aif";
  std::vector<uint8_t> bytes;
  const auto read = RoundTrip({FileDescriptor(longPath.c_str())}, &bytes);
  EXPECT_EQ(read[0].GetFullPath(), longPath);
  EXPECT_EQ(bytes.size(), 6 + longPath.size());
}

}  // namespace
