/*
 * Locates an install from its manifest and opens its prefix folder for the uninstaller.
 * OpenInstall derives the prefix from the manifest's own path, reads and parses the file, and then
 * compares that folder with the one the manifest names. On success the caller owns the descriptor
 * in mPrefixFd and hands it back through CloseInstall.
 */
#include "uninstaller/InstallLocation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace uninstaller {

namespace fs = std::filesystem;

namespace {

bool ReadSmallFile(const std::string& path, std::string& bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open it: ") + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // Checked on the open descriptor, not the path, so the answer concerns the very file that is
  // read.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) error = "not a regular file";
  bytes.clear();
  char buffer[65536];
  while (ok) {
    // The limit counts bytes read, not the reported size, so a file that grows meanwhile is
    // stopped too. Exactly 1 MiB passes; one byte more is refused.
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::string("cannot read it: ") + std::strerror(errno);
      ok = false;
    } else if (got == 0) {
      break;
    } else if (bytes.size() + static_cast<size_t>(got) > kMaxManifestBytes) {
      error = "larger than 1 MiB";
      ok = false;
    } else {
      bytes.append(buffer, static_cast<size_t>(got));
    }
  }
  ::close(fd);
  return ok;
}

// Compares device and inode, so a prefix spelled differently or reached through a symbolic link
// still matches. Both folders stay open during the comparison.
bool SameFolder(int fd, const std::string& path) {
  const int other = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (other < 0) return false;
  struct stat a {}, b {};
  const bool same = ::fstat(fd, &a) == 0 && ::fstat(other, &b) == 0 && a.st_dev == b.st_dev &&
                    a.st_ino == b.st_ino;
  ::close(other);
  return same;
}

}  // namespace

std::string DefaultManifestPath() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return {};
  // For /opt/krv/bin/tool this gives /opt/krv/lib/krv7/install-manifest.txt. Only the text is
  // worked out; whether the file exists is not tested.
  return (self.parent_path().parent_path() / kManifestEntry).lexically_normal().string();
}

bool OpenInstall(const std::string& manifestPath, InstallLocation& out, std::string& error) {
  // Overwrites mPrefixFd without closing it, so an `out` still holding an open install must go
  // through CloseInstall first.
  out = InstallLocation{};
  std::error_code ec;
  const fs::path manifest = fs::absolute(manifestPath, ec).lexically_normal();
  if (ec || manifest.filename().empty()) {
    error = manifestPath + ": not a file name";
    return false;
  }
  // /opt/krv/lib/krv7/install-manifest.txt gives the prefix /opt/krv and a `self` with two
  // slashes. The slash count catches paths that are too short: /a/m.txt stops at the root, and its
  // `self`, a/m.txt, has only one.
  const fs::path prefix = manifest.parent_path().parent_path().parent_path();
  const std::string self = manifest.lexically_relative(prefix).generic_string();
  if (!IsSafeRelativePath(self) || std::count(self.begin(), self.end(), '/') != 2) {
    error = manifest.string() + ": a manifest lies two folders below its prefix";
    return false;
  }
  std::string bytes;
  if (!ReadSmallFile(manifest.string(), bytes, error)) {
    error = manifest.string() + ": " + error;
    return false;
  }
  InstallManifest parsed;
  if (!ReadInstallManifest(bytes, self, parsed, error)) {
    error = manifest.string() + ": a damaged manifest: " + error;
    return false;
  }
  const int prefixFd = ::open(prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (prefixFd < 0) {
    error = prefix.string() + ": cannot open the prefix: " + std::strerror(errno);
    return false;
  }
  if (!SameFolder(prefixFd, parsed.mPrefix)) {
    ::close(prefixFd);
    error = manifest.string() + ": written for the prefix " + parsed.mPrefix + ", but it lies in " +
            prefix.string() + " (a moved or foreign install is not removed)";
    return false;
  }
  // Filled in only after the last check, so a failed call leaves `out` empty with mPrefixFd at -1.
  out.mManifestPath = manifest.string();
  out.mPrefixPath = prefix.string();
  out.mSelfEntry = self;
  out.mPrefixFd = prefixFd;
  out.mManifest = std::move(parsed);
  return true;
}

void CloseInstall(InstallLocation& install) {
  if (install.mPrefixFd >= 0) ::close(install.mPrefixFd);
  // Makes a second call harmless: the number could by then belong to another open file.
  install.mPrefixFd = -1;
}

}  // namespace uninstaller
