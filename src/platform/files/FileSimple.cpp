/*
 * Wraps C stdio files in objects that open in the constructor and close in the destructor. Both
 * constructors get their path from PathOrThrow, and each failure to open leaves as a
 * FileExceptionSimple carrying errno, so a constructed input has a usable mFile. An output may
 * have none, when a derived class uses the protected constructor.
 */
#include "platform/files/FileSimple.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/files/RegularFile.h"

namespace {

std::string PathOrThrow(const FileDescriptor& descriptor) {
  std::string path;
  if (!descriptor.GetPreparedPath(path)) throw FileExceptionSimple(errno);
  return path;
}

}  // namespace

FileInputSimple::FileInputSimple(FileDescriptor& descriptor) {
  const int fd = OpenRegularFileForReading(PathOrThrow(descriptor));
  if (fd < 0) throw FileExceptionSimple(errno);
  mFile = ::fdopen(fd, "r");
  if (mFile == nullptr) {
    // close may overwrite errno, so the reason fdopen failed is saved first. The descriptor is
    // closed here because no FILE has taken it over.
    const int error = errno;
    ::close(fd);
    throw FileExceptionSimple(error);
  }
}

FileInputSimple::~FileInputSimple() { std::fclose(mFile); }

size_t FileInputSimple::read(char* buffer, unsigned long count) {
  return std::fread(buffer, 1, count, mFile);
}

char* FileInputSimple::gets(char* buffer, unsigned long count) {
  if (count == 0) return nullptr;
  // fgets takes an int count; longer buffers read in lines of at most INT_MAX - 1.
  const int limit = count > static_cast<unsigned long>(INT_MAX) ? INT_MAX : static_cast<int>(count);
  return std::fgets(buffer, limit, mFile);
}

FileOutputSimple::FileOutputSimple(FileDescriptor& descriptor) {
  // The "e" asks for close-on-exec, so programs started later do not inherit the file.
  mFile = std::fopen(PathOrThrow(descriptor).c_str(), "we");
  if (mFile == nullptr) throw FileExceptionSimple(errno);
}

FileOutputSimple::~FileOutputSimple() {
  if (mFile != nullptr) std::fclose(mFile);
}

size_t FileOutputSimple::write(const char* bytes, unsigned long count) {
  return count == 0 || mFile == nullptr ? 0 : std::fwrite(bytes, 1, count, mFile);
}

// Ends in the virtual two-argument write, so an override of that one also receives strings.
size_t FileOutputSimple::write(const std::string& text) { return write(text.data(), text.size()); }

long FileOutputSimple::size() {
  if (mFile == nullptr) return -1;
  // The position is remembered because the length is found by seeking to the end.
  const long position = std::ftell(mFile);
  if (position < 0 || std::fseek(mFile, 0, SEEK_END) != 0) return -1;
  const long length = std::ftell(mFile);
  std::fseek(mFile, position, SEEK_SET);
  return length;
}
