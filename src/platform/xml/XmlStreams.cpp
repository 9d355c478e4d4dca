/*
 * Moves bytes between the XML layer and stdio files or memory. Failure to open throws, while reads
 * and writes report counts; buffered output is confirmed only by Close.
 */
#include "platform/xml/XmlStreams.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace XML {

FileInputStream::FileInputStream(const char* path) : mFile(std::fopen(path, "rb")) {
  if (!mFile) throw FileException(errno);
}

// Needs no null test: when the constructor throws, the destructor does not run.
FileInputStream::~FileInputStream() { std::fclose(mFile); }

int32_t FileInputStream::read(void* buffer, int32_t size) {
  if (size <= 0) return 0;
  return static_cast<int32_t>(std::fread(buffer, 1, static_cast<size_t>(size), mFile));
}

FileOutputStream::FileOutputStream(const char* path, Create create)
    : mFile(std::fopen(path, create == Create::kExclusive ? "wbx" : "wb")) {
  if (!mFile) throw FileException(errno);
}

FileOutputStream::~FileOutputStream() {
  if (mFile) std::fclose(mFile);
}

int32_t FileOutputStream::write(const void* bytes, int32_t count) {
  if (!mFile || count <= 0) return 0;
  return static_cast<int32_t>(std::fwrite(bytes, 1, static_cast<size_t>(count), mFile));
}

bool FileOutputStream::Close() {
  if (!mFile) return false;
  // fflush comes first because fsync covers only what has left the stdio buffer. fclose runs even
  // after a failure, and the errno saved before it keeps the earlier cause.
  bool good = std::fflush(mFile) == 0 && fsync(fileno(mFile)) == 0;
  int savedErrno = errno;
  bool closed = std::fclose(mFile) == 0;
  mFile = nullptr;
  if (!good) errno = savedErrno;
  return good && closed;
}

int32_t MemoryInputStream::read(void* buffer, int32_t size) {
  if (size <= 0) return 0;
  // mPosition never passes mSize, so the subtraction cannot wrap: 10 bytes read 4 at a time give
  // 4, 4, 2, then 0.
  size_t n = std::min(static_cast<size_t>(size), mSize - mPosition);
  if (n > 0) std::memcpy(buffer, mBytes + mPosition, n);
  mPosition += n;
  return static_cast<int32_t>(n);
}

int32_t StringOutputStream::write(const void* bytes, int32_t count) {
  if (count <= 0) return 0;
  mText.append(static_cast<const char*>(bytes), static_cast<size_t>(count));
  return count;
}

}  // namespace XML
