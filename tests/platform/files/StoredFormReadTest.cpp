#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/FileDescriptor.h"
#include "platform/files/PascalString.h"
#include "platform/streams/StreamInPointer.h"

namespace {

// Builds big-endian records byte by byte.
class Bytes {
 public:
  Bytes& U16(uint16_t v) { return Add({uint8_t(v >> 8), uint8_t(v)}); }
  Bytes& I32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return Add({uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)});
  }
  Bytes& Text(const std::string& s) {
    mBytes.insert(mBytes.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& Pascal(const std::string& s) { return U8(uint8_t(s.size())).Text(s); }
  Bytes& U8(uint8_t v) { return Add({v}); }
  const std::vector<uint8_t>& Get() const { return mBytes; }

 private:
  Bytes& Add(std::initializer_list<uint8_t> bytes) {
    mBytes.insert(mBytes.end(), bytes);
    return *this;
  }
  std::vector<uint8_t> mBytes;
};

// Descriptors copy without their data block, so the result is built in place.
struct ReadResult {
  ReadResult(const std::vector<uint8_t>& bytes, int16_t formatVersion = 0) : descriptor("/before") {
    StreamInPointer<BigEndian> in(bytes.data(), static_cast<int64_t>(bytes.size()));
    in.SetFormatVersion(formatVersion);
    in >> descriptor;
    error = in.GetError();
    in.GetPosition(&position);
  }
  FileDescriptor descriptor;
  int16_t error = 0;
  int64_t position = 0;
};

TEST(StoredForm, CurrentRecordsReadTheirPath) {
  const auto r = std::make_unique<ReadResult>(Bytes().U16(0x5001).I32(8).Text("/tmp/a.b").U8(0xEE).Get());
  EXPECT_EQ(r->error, 0);
  EXPECT_EQ(r->descriptor.GetFullPath(), "/tmp/a.b");
  EXPECT_EQ(r->position, 14);  // the byte after the record is left alone
  EXPECT_FALSE(r->descriptor.HasDataBlock());
}

TEST(StoredForm, EmptyPathIsValidAndNamesNothing) {
  const auto r = std::make_unique<ReadResult>(Bytes().U16(0x5001).I32(0).Get());
  EXPECT_EQ(r->error, 0);
  EXPECT_TRUE(r->descriptor.IsValid());
  EXPECT_EQ(r->descriptor.GetFullPath(), "");
  EXPECT_FALSE(r->descriptor.Exists());
}

TEST(StoredForm, StoredPathsStopAtNulAndFallBackToMacRoman) {
  std::optional<ReadResult> r;
  r.emplace(Bytes().U16(0x5001).I32(7).Text(std::string("/a\0/etc", 7)).Get());
  EXPECT_EQ(r->descriptor.GetFullPath(), "/a");
  r.emplace(Bytes().U16(0x5001).I32(3).Text("/\x8E\x8E").Get());
  EXPECT_EQ(r->descriptor.GetFullPath(), "/\xC3\xA9\xC3\xA9");
}

TEST(StoredForm, LocalNameRecordsOfEveryVersion) {
  // Record versions 0, 3 and 4 carry a data block before the location; 1 and 2 do not.
  for (uint16_t version : {0, 1, 2, 3, 4}) {
    Bytes bytes;
    bytes.U16(uint16_t(version << 12 | 1));
    if (version == 0 || version >= 3) bytes.I32(0);
    bytes.U16(0).I32(0).Pascal("x");
    const auto r = std::make_unique<ReadResult>(bytes.Get());
    EXPECT_EQ(r->error, 0) << version;
    EXPECT_EQ(r->descriptor.GetFullPath(), "~/x") << version;
    EXPECT_EQ(r->position, int64_t(bytes.Get().size())) << version;
  }
}

TEST(StoredForm, FormatVersionsBeforeTheTag) {
  std::optional<ReadResult> r;
  r.emplace(Bytes().U16(0).I32(0).Pascal("old").Get(), 1);
  EXPECT_EQ(r->descriptor.GetFullPath(), "~/old");
  r.emplace(Bytes().I32(2).Text("db").U16(0).I32(0).Pascal("old").Get(), 3);
  EXPECT_EQ(r->error, 0);
  EXPECT_EQ(r->descriptor.GetFullPath(), "~/old");
  EXPECT_TRUE(r->descriptor.HasDataBlock());
  Str255 path;
  r->descriptor.GetPath(path);
  EXPECT_EQ(path[0], 5);
  // A copy of a descriptor with a data block has none.
  const FileDescriptor copy(r->descriptor);
  EXPECT_FALSE(copy.HasDataBlock());
  EXPECT_EQ(copy.GetFullPath(), "~/old");
}

TEST(StoredForm, FullPathInsideTheDataBlock) {
  const std::string block = std::string(1, char(9)) + "/abs/path" + "alias-rest";
  std::optional<ReadResult> r;
  r.emplace(Bytes().U16(0x3002).I32(int32_t(block.size())).Text(block).Get());
  EXPECT_EQ(r->error, 0);
  EXPECT_EQ(r->descriptor.GetFullPath(), "/abs/path");
  EXPECT_EQ(r->descriptor.GetDataBlock().size(), block.size());
  // Another kind keeps only the block; the path stays as it was before the read.
  r.emplace(Bytes().U16(0x3007).I32(3).Text("abc").Get());
  EXPECT_EQ(r->error, 0);
  EXPECT_EQ(r->descriptor.GetFullPath(), "/before");
  EXPECT_EQ(r->descriptor.GetDataBlock().size(), 3u);
}

TEST(StoredForm, NegativeLengthNamesNoPathAndKeepsTheOldOne) {
  const auto r = std::make_unique<ReadResult>(Bytes().U16(0x5001).I32(-1).Text("abc").Get());
  EXPECT_EQ(r->error, 0);
  EXPECT_EQ(r->descriptor.GetFullPath(), "/before");
  EXPECT_EQ(r->position, 6);
  EXPECT_FALSE(r->descriptor.HasDataBlock());
}

// Damaged records from project files: a nonzero error word and the descriptor as it was (its
// path and data block), never a read outside the data or an allocation the data cannot back.
TEST(StoredForm, DamagedRecordsLeaveTheDescriptorAsItWas) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int16_t error;
  };
  const Case cases[] = {
      {"empty", Bytes().Get(), -39},
      {"half a tag", Bytes().U8(0x50).Get(), -39},
      {"no length", Bytes().U16(0x5001).U16(0).Get(), -39},
      {"length past the end", Bytes().U16(0x5001).I32(9).Text("/short").Get(), -39},
      {"huge length", Bytes().U16(0x5001).I32(0x7FFFFFFF).Text("/x").Get(), -39},
      {"block past the end", Bytes().U16(0x3001).I32(100).Text("abc").Get(), -39},
      {"huge block", Bytes().U16(0x0001).I32(0x7FFFFFFF).Get(), -39},
      {"name past the end", Bytes().U16(0x1001).U16(0).I32(0).U8(10).Text("abc").Get(), -39},
      {"no folder id", Bytes().U16(0x1001).U16(0).Get(), -39},
      {"block path longer than the block", Bytes().U16(0x3002).I32(3).U8(200).Text("ab").Get(), -36},
      {"name after a good block cut short", Bytes().U16(0x3001).I32(2).Text("db").U16(0).Get(), -39},
  };
  // The descriptor first holds a location and an older record's data block.
  const std::vector<uint8_t> earlier = Bytes().U16(0x1001).U16(0).I32(0).Pascal("kept").Get();
  const std::vector<uint8_t> block = Bytes().U16(0x3007).I32(3).Text("abc").Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileDescriptor descriptor;
    for (const std::vector<uint8_t>* bytes : {&earlier, &block, &c.bytes}) {
      StreamInPointer<BigEndian> in(bytes->data(), static_cast<int64_t>(bytes->size()));
      in >> descriptor;
      EXPECT_EQ(in.GetError(), bytes == &c.bytes ? c.error : 0);
    }
    EXPECT_EQ(descriptor.GetFullPath(), "~/kept");
    EXPECT_EQ(PascalView(descriptor.GetLegacyLocation().name), "kept");
    EXPECT_EQ(descriptor.GetDataBlock(), (std::vector<uint8_t>{'a', 'b', 'c'}));
  }
}

}  // namespace
