#pragma once
// Byte sources and sinks of the XML layer: files, and memory for documents held in memory.
#include <cstdint>
#include <cstdio>
#include <string>

namespace XML {

class InputStream {
 public:
  // Returns the number of bytes delivered, 0 at the end of the data.
  virtual int32_t read(void* buffer, int32_t size) = 0;
  virtual ~InputStream() = default;
};

class OutputStream {
 public:
  // Returns the number of bytes written; fewer than asked for means the write failed.
  virtual int32_t write(const void* bytes, int32_t count) = 0;
  virtual ~OutputStream() = default;
};

// A file that could not be opened (or, for output, not completely written and closed).
class FileException {
 public:
  explicit FileException(int32_t error) : mError(error) {}
  int32_t Error() const { return mError; }

 private:
  int32_t mError;
};

class FileInputStream : public InputStream {
 public:
  explicit FileInputStream(const char* path);
  ~FileInputStream() override;
  FileInputStream(const FileInputStream&) = delete;
  FileInputStream& operator=(const FileInputStream&) = delete;
  int32_t read(void* buffer, int32_t size) override;

 private:
  std::FILE* mFile;
};

class FileOutputStream : public OutputStream {
 public:
  enum class Create { kReplace, kExclusive };
  // kReplace creates or empties the file; kExclusive fails when it exists (temporary files).
  explicit FileOutputStream(const char* path, Create create = Create::kReplace);
  ~FileOutputStream() override;
  FileOutputStream(const FileOutputStream&) = delete;
  FileOutputStream& operator=(const FileOutputStream&) = delete;
  int32_t write(const void* bytes, int32_t count) override;
  // Flushes to the disk and closes; false (with errno set) when any of it failed.
  bool Close();

 private:
  std::FILE* mFile;
};

class MemoryInputStream : public InputStream {
 public:
  MemoryInputStream(const void* bytes, size_t size) : mBytes(static_cast<const uint8_t*>(bytes)), mSize(size) {}
  int32_t read(void* buffer, int32_t size) override;

 private:
  const uint8_t* mBytes;
  size_t mSize;
  size_t mPosition = 0;
};

class StringOutputStream : public OutputStream {
 public:
  int32_t write(const void* bytes, int32_t count) override;
  const std::string& Text() const { return mText; }

 private:
  std::string mText;
};

}  // namespace XML
