#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "aesdk/mac_types.h"
#include "platform/files/FileDescriptor.h"

// Base of the objects that work on one file. The descriptor is a copy, so the object never
// refers to a descriptor that went away; without one the object is closed.
class FileOpen {
 public:
  // How the file is to be used: 0 or 2 to read, 3 to write.
  using OpenType = int32_t;

  virtual ~FileOpen() = default;
  virtual bool Open(FileDescriptor& descriptor) = 0;

  bool IsOpen() const { return mDescriptor != nullptr; }
  const FileDescriptor* GetDescriptor() const { return mDescriptor.get(); }

 protected:
  friend class FileDescriptor;
  void Refer(const FileDescriptor& descriptor) { mDescriptor = std::make_unique<FileDescriptor>(descriptor); }
  void MarkClosed() { mDescriptor.reset(); }

 private:
  std::unique_ptr<FileDescriptor> mDescriptor;
};

// A whole file read or written as one block of memory.
class FileData : public FileOpen {
 public:
  // Larger files are refused by GetContent.
  static constexpr uint64_t kDefaultContentCap = uint64_t{256} << 20;

  // Refers to the descriptor's file (closed for a folder). Neither creates nor opens the file.
  FileData(FileDescriptor& descriptor, OpenType openType, uint32_t creator, uint32_t fileType);
  ~FileData() override { Close(); }

  bool Open(FileDescriptor& descriptor) override;
  void Close() { MarkClosed(); }

  // The whole file, when it is a regular file of at most maxBytes; nothing otherwise (closed,
  // missing, a folder, FIFO or device, too large, unreadable).
  std::optional<std::vector<uint8_t>> ReadContent(uint64_t maxBytes = kDefaultContentCap) const;
  // Replaces the file with the bytes through a temporary file and a rename: 0, -50 when
  // closed or without data, else the failure (-34 disk full, -61 not writable, -36 other).
  int32_t WriteContent(const void* data, size_t size) const;

  // The same for Memory Manager handles: GetContent returns a new handle the caller disposes
  // of (nullptr on any failure); SetContent writes the handle's whole size.
  Handle GetContent(uint64_t maxBytes = kDefaultContentCap) const;
  int32_t SetContent(Handle data) const;

  OpenType GetOpenType() const { return mOpenType; }
  uint32_t GetCreator() const { return mCreator; }
  uint32_t GetFileType() const { return mFileType; }

 private:
  OpenType mOpenType;
  uint32_t mCreator;
  uint32_t mFileType;
};
