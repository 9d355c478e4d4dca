#include "platform/files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Closes a descriptor on every path out of a function.
class FdGuard {
 public:
  explicit FdGuard(int fd) : mFd(fd) {}
  ~FdGuard() {
    if (mFd >= 0) ::close(mFd);
  }
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;
  int Get() const { return mFd; }
  // Closes now and reports the result (a failed close can lose written data).
  int Close() {
    const int result = ::close(mFd);
    mFd = -1;
    return result;
  }

 private:
  int mFd;
};

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

int OpenRegularFileForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  const bool examined = ::fstat(fd, &info) == 0;
  if (!examined || !S_ISREG(info.st_mode)) {
    const int error = !examined ? errno : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = error;
    return -1;
  }
  // Regular files never block; the flag only mattered while opening.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool ReadRegularFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  FdGuard fd(OpenRegularFileForReading(path));
  if (fd.Get() < 0) return false;
  struct stat info;
  if (::fstat(fd.Get(), &info) != 0) return false;
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    errno = EFBIG;
    return false;
  }
  // The file may change while it is read: read to its end, never past the cap.
  std::vector<uint8_t> content(static_cast<size_t>(info.st_size));
  size_t filled = 0;
  for (;;) {
    if (filled == content.size()) {
      if (content.size() >= maxBytes) {
        uint8_t probe;
        const ssize_t more = ::read(fd.Get(), &probe, 1);
        if (more == 0) break;
        if (more < 0 && errno == EINTR) continue;
        errno = more < 0 ? errno : EFBIG;
        return false;
      }
      content.resize(static_cast<size_t>(std::min<uint64_t>(maxBytes, content.size() + 65536)));
    }
    const ssize_t got = ::read(fd.Get(), content.data() + filled, content.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  content.resize(filled);
  bytes = std::move(content);
  return true;
}

int ReplaceFileAtomically(const std::string& path, const void* data, size_t size) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  // A short name of its own, so a target name near the system's limit still has a sibling.
  std::string temporary = folder + "/.krv-save-XXXXXX";
  FdGuard fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.Get() < 0) return errno;

  struct stat existing;
  const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  const bool written = ::fchmod(fd.Get(), mode) == 0 &&
                       WriteAll(fd.Get(), static_cast<const uint8_t*>(data), size) &&
                       ::fsync(fd.Get()) == 0;
  int error = written ? 0 : errno;
  if (fd.Close() != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}
