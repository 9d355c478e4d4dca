/*
 * Turns each manifest entry into one recorded outcome. RunRemoval chooses the order, HandleEntry
 * decides about a single entry, and Examine and OpenParent walk to its folder and look at what is
 * there. Nothing is remembered between entries except the report, whose failure count decides what
 * happens to the manifest itself. A dry run and a real run share the same checks and part only
 * just before unlinkat.
 */
#include "uninstaller/RemovalPlan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

namespace uninstaller {

namespace {

// Owns a descriptor.
class Fd {
 public:
  explicit Fd(int fd = -1) : mFd(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : mFd(other.mFd) { other.mFd = -1; }
  // Swapping hands the old descriptor to the source, whose destructor closes it. In OpenParent
  // this closes each outer folder at the end of the loop pass that opened the next one.
  Fd& operator=(Fd&& other) noexcept {
    std::swap(mFd, other.mFd);
    return *this;
  }
  ~Fd() {
    if (mFd >= 0) ::close(mFd);
  }
  int Get() const { return mFd; }

 private:
  int mFd;
};

// Where resolving an entry's folders ended.
struct Parent {
  Fd mFd;
  std::string mLeaf;
  bool mGone = false;  // a folder on the way no longer exists
  std::string mWhy;    // set when a folder on the way cannot be opened
};

// Opens each folder before the last slash in turn and leaves the rest as the leaf:
// "lib/krv7/a.txt" opens "lib", then "krv7", and gives the leaf "a.txt". An entry without a slash
// yields the prefix itself as its folder.
Parent OpenParent(int prefixFd, std::string_view entry) {
  Parent parent;
  // A duplicate, so that closing it along the way leaves the caller's prefixFd open for the next
  // entry.
  Fd current(::fcntl(prefixFd, F_DUPFD_CLOEXEC, 0));
  if (current.Get() < 0) {
    parent.mWhy = std::string("cannot use the prefix: ") + std::strerror(errno);
    return parent;
  }
  size_t start = 0;
  for (size_t slash = entry.find('/'); slash != std::string_view::npos; slash = entry.find('/', start)) {
    const std::string component(entry.substr(start, slash - start));
    Fd next(::openat(current.Get(), component.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.Get() < 0) {
      // Saved at once, because building the string below may change errno.
      const int error = errno;
      const std::string folder(entry.substr(0, slash));
      if (error == ENOENT) {
        parent.mGone = true;
      } else if (error == ELOOP || error == ENOTDIR) {
        parent.mWhy = "\"" + folder + "\" is a symbolic link or not a folder; left in place";
      } else {
        parent.mWhy = "cannot open \"" + folder + "\": " + std::strerror(error);
      }
      return parent;
    }
    current = std::move(next);
    start = slash + 1;
  }
  parent.mFd = std::move(current);
  parent.mLeaf.assign(entry.substr(start));
  return parent;
}

// Opens the entry's folder and examines the entry itself (a link as the link). False when
// there is nothing to act on; `out` then holds why (gone, or the failure).
bool Examine(int prefixFd, std::string_view entry, Parent& parent, struct stat& st, EntryOutcome& out) {
  // On a false return mOutcome is either set to kAlreadyGone or left at the kFailed that
  // HandleEntry starts with, which is why the failure branches fill in only mWhy.
  parent = OpenParent(prefixFd, entry);
  if (parent.mGone) {
    out.mOutcome = Outcome::kAlreadyGone;
    return false;
  }
  if (parent.mFd.Get() < 0) {
    out.mWhy = parent.mWhy;
    return false;
  }
  if (::fstatat(parent.mFd.Get(), parent.mLeaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) {
      out.mOutcome = Outcome::kAlreadyGone;
    } else {
      out.mWhy = std::string("cannot examine it: ") + std::strerror(errno);
    }
    return false;
  }
  return true;
}

// A file is removed as whatever it now is but a folder (a link as the link); a folder only
// while it is a folder, and only when empty.
EntryOutcome HandleEntry(int prefixFd, const std::string& entry, bool isDirectory, RemovalMode mode) {
  EntryOutcome out{entry, isDirectory, Outcome::kFailed, {}};
  Parent parent;
  struct stat st {};
  if (!Examine(prefixFd, entry, parent, st, out)) return out;
  if (!isDirectory && S_ISDIR(st.st_mode)) {
    out.mWhy = "it is a folder now; left in place";
    return out;
  }
  if (isDirectory && !S_ISDIR(st.st_mode)) {
    out.mWhy = S_ISLNK(st.st_mode) ? "it is a symbolic link now; left in place"
                                   : "it is no longer a folder; left in place";
    return out;
  }
  if (mode == RemovalMode::kDryRun) {
    out.mOutcome = Outcome::kWouldRemove;
    return out;
  }
  // AT_REMOVEDIR makes the kernel refuse a folder that still has contents, so no separate
  // emptiness test is needed. POSIX lets that refusal be either ENOTEMPTY or EEXIST. ENOENT means
  // the entry vanished after Examine saw it.
  if (::unlinkat(parent.mFd.Get(), parent.mLeaf.c_str(), isDirectory ? AT_REMOVEDIR : 0) != 0) {
    if (isDirectory && (errno == ENOTEMPTY || errno == EEXIST)) {
      out.mOutcome = Outcome::kKeptNotEmpty;
    } else if (errno == ENOENT) {
      out.mOutcome = Outcome::kAlreadyGone;
    } else {
      out.mWhy = std::strerror(errno);
    }
    return out;
  }
  out.mOutcome = Outcome::kRemoved;
  return out;
}

size_t Depth(const std::string& entry) { return static_cast<size_t>(std::count(entry.begin(), entry.end(), '/')); }

}  // namespace

size_t RemovalReport::Count(Outcome outcome, bool directories) const {
  return static_cast<size_t>(std::count_if(mOutcomes.begin(), mOutcomes.end(), [&](const EntryOutcome& e) {
    return e.mOutcome == outcome && e.mIsDirectory == directories;
  }));
}

RemovalReport RunRemoval(int prefixFd, const InstallManifest& manifest, const std::string& selfEntry,
                         RemovalMode mode) {
  RemovalReport report;
  auto record = [&](EntryOutcome outcome) {
    if (outcome.mOutcome == Outcome::kFailed) ++report.mFailures;
    report.mOutcomes.push_back(std::move(outcome));
  };
  // The manifest's position is only noted in this pass; its fate depends on the failures of all
  // the other files, wherever it is listed.
  std::optional<size_t> self;
  std::vector<size_t> folders;
  for (size_t i = 0; i < manifest.mEntries.size(); ++i) {
    if (manifest.mIsDirectory[i]) {
      folders.push_back(i);
    } else if (manifest.mEntries[i] == selfEntry) {
      self = i;
    } else {
      record(HandleEntry(prefixFd, manifest.mEntries[i], false, mode));
    }
  }
  if (self) {
    if (report.mFailures == 0) {
      record(HandleEntry(prefixFd, manifest.mEntries[*self], false, mode));
    } else {
      // Not counted as a failure. A listed folder that holds the kept manifest is then reported as
      // not empty.
      report.mOutcomes.push_back({manifest.mEntries[*self], false, Outcome::kKept, "kept for a later run"});
    }
  }
  // Depth counts slashes, so "lib/krv7/data" (2) comes before "lib/krv7" (1) and "lib" (0). A
  // parent tried before its subfolders would still hold them and be kept. The stable sort leaves
  // folders of equal depth in manifest order.
  std::stable_sort(folders.begin(), folders.end(), [&](size_t a, size_t b) {
    return Depth(manifest.mEntries[a]) > Depth(manifest.mEntries[b]);
  });
  for (size_t i : folders) record(HandleEntry(prefixFd, manifest.mEntries[i], true, mode));
  return report;
}

}  // namespace uninstaller
