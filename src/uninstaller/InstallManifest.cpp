/*
 * Parses the manifest text and refuses it whole at the first rule it breaks. ReadInstallManifest
 * splits the text into lines, checks the two header lines, passes each entry through
 * IsSafeRelativePath, and then sorts the entries to find repeats and directories. `out` is filled
 * only at the end, in the file's own order.
 */
#include "uninstaller/InstallManifest.h"

#include <algorithm>

namespace uninstaller {

namespace {

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20; the
    // cast lets UTF-8 names through.
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

bool Refuse(std::string& error, std::string text, InstallManifest& out) {
  error = std::move(text);
  out = InstallManifest{};
  return false;
}

}  // namespace

bool IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.size() > kMaxEntryBytes || path.front() == '/') return false;
  if (HasControlCharacter(path)) return false;
  size_t start = 0;
  // The `<=` catches a trailing slash: for "lib/" the start reaches 4, the size, and the empty
  // component there is refused. For "lib" the start becomes 4, past the size 3, and the loop ends.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view component = path.substr(start, slash - start);
    if (component.empty() || component == "." || component == "..") return false;
    start = slash + 1;
  }
  return true;
}

bool ReadInstallManifest(std::string_view bytes, std::string_view selfEntry, InstallManifest& out,
                         std::string& error) {
  out = InstallManifest{};
  if (bytes.size() > kMaxManifestBytes) return Refuse(error, "larger than 1 MiB", out);
  if (bytes.empty() || bytes.back() != '\n') return Refuse(error, "does not end with a line end", out);

  std::vector<std::string_view> lines;
  // The lines are views into `bytes`, without their '\n'. A '\r' before it stays in the line and
  // gets the manifest refused.
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = bytes.find('\n', start);  // found: the text ends with '\n'
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  if (lines.empty() || lines[0] != kManifestFirstLine)
    return Refuse(error, "not a KRV7 install manifest of version 1", out);
  if (lines.size() < 2 || lines[1].substr(0, kManifestPrefixKey.size()) != kManifestPrefixKey)
    return Refuse(error, "no prefix line", out);
  const std::string_view prefix = lines[1].substr(kManifestPrefixKey.size());
  if (prefix.empty() || prefix.front() != '/' || prefix.size() > kMaxEntryBytes ||
      HasControlCharacter(prefix))
    return Refuse(error, "the prefix is not an absolute path", out);

  // Cannot wrap below zero, because fewer than two lines were refused above.
  const size_t entryCount = lines.size() - 2;
  if (entryCount == 0) return Refuse(error, "lists no entries", out);
  if (entryCount > kMaxManifestEntries) return Refuse(error, "lists more than 65536 entries", out);

  for (size_t i = 2; i < lines.size(); ++i) {
    if (!IsSafeRelativePath(lines[i]))
      return Refuse(error, "line " + std::to_string(i + 1) + " is not a safe relative path", out);
  }
  if (lines.back() != selfEntry)
    return Refuse(error, "cut short: its last entry is not the manifest itself", out);

  // Sorted with '/' before every other byte, the entries below a path follow it at once; so a
  // repeat is a neighbour, and an entry is a directory when its neighbour lies below it (the
  // install creates a directory only to put something in it).
  std::vector<size_t> order(entryCount);
  // Entry i is lines[i + 2] and stands on line i + 3 of the file, counted from 1. Sorting these
  // indices leaves the lines in installed order.
  for (size_t i = 0; i < entryCount; ++i) order[i] = i;
  // In plain byte order "a-b" falls between "a" and "a/c", since '-' is below '/'; the neighbour
  // test would then miss that "a" is a directory. With '/' as 0 the order is "a", "a/c", "a-b". No
  // other byte maps to 0, as control characters were refused.
  auto key = [](char c) { return c == '/' ? 0 : static_cast<unsigned char>(c); };
  auto before = [&](size_t a, size_t b) {
    const std::string_view x = lines[a + 2], y = lines[b + 2];
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [&](char p, char q) { return key(p) < key(q); });
  };
  std::sort(order.begin(), order.end(), before);
  std::vector<bool> isDirectory(entryCount, false);
  for (size_t k = 0; k + 1 < entryCount; ++k) {
    const std::string_view a = lines[order[k] + 2], b = lines[order[k + 1] + 2];
    if (a == b) {
      const size_t line = std::max(order[k], order[k + 1]) + 3;
      return Refuse(error, "line " + std::to_string(line) + " repeats an entry", out);
    }
    // The size test comes first so that b[a.size()] exists. The '/' there keeps "lib/krv7x" from
    // counting as lying below "lib/krv7".
    if (b.size() > a.size() && b[a.size()] == '/' && b.substr(0, a.size()) == a) isDirectory[order[k]] = true;
  }

  // isDirectory is indexed in installed order, so its last element belongs to the manifest's own
  // entry.
  if (isDirectory[entryCount - 1]) return Refuse(error, "lists entries below the manifest itself", out);

  out.mPrefix.assign(prefix);
  out.mEntries.reserve(entryCount);
  for (size_t i = 2; i < lines.size(); ++i) out.mEntries.emplace_back(lines[i]);
  out.mIsDirectory = std::move(isDirectory);
  return true;
}

}  // namespace uninstaller
