// Reads install manifests from the fuzzer's bytes and runs their removal plan in dry-run mode
// against a scratch prefix of its own, so every path is resolved for real (links on the way
// included) while nothing is removed. Checks that the plan handles exactly the manifest's
// entries and that the scratch prefix is left as it was.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "uninstaller/InstallManifest.h"
#include "uninstaller/RemovalPlan.h"

namespace {

void Write(const std::string& path, const char* text) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) std::abort();
  std::fputs(text, f);
  std::fclose(f);
}

// <tmp>/krv-uninstall-fuzz-XXXXXX/{prefix,outside}: the prefix holds an install-like tree with
// a file link and a folder link that point outside it.
int ScratchPrefix() {
  static int fd = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string root = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/krv-uninstall-fuzz-XXXXXX";
    if (::mkdtemp(root.data()) == nullptr) std::abort();
    static std::string scratch = root;  // this run's own folder, removed at exit
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(scratch, ignored);
    });
    const std::string prefix = root + "/prefix", outside = root + "/outside";
    for (const std::string& folder : {prefix, outside, prefix + "/bin", prefix + "/lib", prefix + "/lib/krv7",
                                      prefix + "/lib/krv7/data"})
      ::mkdir(folder.c_str(), 0755);
    Write(outside + "/keep.txt", "outside");
    Write(prefix + "/bin/krvhost", "host");
    Write(prefix + "/lib/krv7/a.so", "module");
    Write(prefix + "/lib/krv7/data/b.txt", "data");
    Write(prefix + "/lib/krv7/install-manifest.txt", "manifest");
    if (::symlink((outside + "/keep.txt").c_str(), (prefix + "/lib/krv7/link.so").c_str()) != 0 ||
        ::symlink(outside.c_str(), (prefix + "/lib/out").c_str()) != 0)
      std::abort();
    const int opened = ::open(prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) std::abort();
    return opened;
  }();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string self(uninstaller::kManifestEntry);
  uninstaller::InstallManifest manifest;
  std::string error;
  if (!uninstaller::ReadInstallManifest(bytes, self, manifest, error)) {
    if (error.empty() || !manifest.mEntries.empty()) std::abort();
    return 0;
  }
  if (manifest.mEntries.empty() || manifest.mEntries.size() != manifest.mIsDirectory.size()) std::abort();
  for (const std::string& entry : manifest.mEntries)
    if (!uninstaller::IsSafeRelativePath(entry)) std::abort();

  const int prefix = ScratchPrefix();
  const uninstaller::RemovalReport plan =
      uninstaller::RunRemoval(prefix, manifest, self, uninstaller::RemovalMode::kDryRun);
  if (plan.mOutcomes.size() != manifest.mEntries.size()) std::abort();
  for (const uninstaller::EntryOutcome& e : plan.mOutcomes)
    if (e.mOutcome == uninstaller::Outcome::kRemoved || e.mOutcome == uninstaller::Outcome::kKeptNotEmpty)
      std::abort();  // a dry run removes nothing
  struct stat st {};
  if (::fstatat(prefix, "lib/krv7/a.so", &st, 0) != 0 || ::fstatat(prefix, "lib/out/keep.txt", &st, 0) != 0)
    std::abort();
  return 0;
}
