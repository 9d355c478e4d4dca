/*
 * Stores and fetches one named preference as a small XML document. A write checks that the text
 * survives the round trip, builds the document in a temporary file beside the target and renames
 * it into place, so a reader finds the old content or the new, not half of it. A read parses
 * through nested handlers that fill a PreferenceRecord on the stack, and the caller's variables
 * are set from that record only after the parse has succeeded.
 */
#include "platform/prefs/AEUserPrefsXML.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/prefs/PreferencesFolder.h"
#include "platform/xml/XmlInput.h"
#include "platform/xml/XmlOutput.h"
#include "platform/xml/XmlSafeText.h"

namespace {

struct PreferenceRecord {
  std::string mRequestedName;
  char mValue[AEUserPrefsXML::kValueCapacity] = {};
  size_t mLength = 0;
  bool mMatched = false;
  bool mValueRead = false;
};

// The context must be the PreferenceRecord of the running ReadPreference call. Each call starts
// again at the front of the buffer, so a later url replaces an earlier one.
void sURLHandler(XML::Element& element, void* context) {
  auto* record = static_cast<PreferenceRecord*>(context);
  record->mLength = element.ReadData(record->mValue, sizeof record->mValue);
  record->mValue[record->mLength] = '\0';
  record->mValueRead = true;
}

void sPreferenceHandler(XML::Element& element, void* context) {
  auto* record = static_cast<PreferenceRecord*>(context);
  const char* name = element.GetAttribute("name", nullptr);
  // An element without a name attribute, or with another name, is passed over, so its url never
  // reaches the record.
  if (!name || record->mRequestedName != name) return;
  record->mMatched = true;
  const XML::Handler children[] = {XML::Handler("url", sURLHandler, nullptr), XML::Handler::END};
  element.Process(children, context);
}

std::filesystem::path PreferencesFile() { return prefs::PreferencesFolder() / AEUserPrefsXML::kFileName; }

// Only the last folder is made with mode 0700. Errors from making the parents are dropped because
// mkdir then fails too and supplies the errno to throw. EEXIST is accepted since another process
// may create the folder between the test and mkdir.
void MakeFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  if (std::filesystem::is_directory(folder, ignored)) return;
  std::filesystem::create_directories(folder.parent_path(), ignored);
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) throw XML::FileException(errno);
}

// The name must lie in the target's own folder, because rename cannot cross file systems. The
// process id separates processes and the counter separates calls within one, giving for example a
// suffix of .tmp-812-0.
std::filesystem::path TemporaryPath(const std::filesystem::path& file) {
  static std::atomic<unsigned> sCounter{0};
  std::string name = file.filename().string() + ".tmp-" + std::to_string(getpid()) + "-" +
                     std::to_string(sCounter.fetch_add(1));
  return file.parent_path() / name;
}

// The error arrives as an argument, so it is fixed before the removal can change errno. An error
// of 0 is reported as EIO.
[[noreturn]] void FailWrite(const std::filesystem::path& temporary, int error) {
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  throw XML::FileException(error != 0 ? error : EIO);
}

}  // namespace

// The path is filled in even when the file does not exist. A failed existence check counts as a
// missing file.
bool AEUserPrefsXML::GetXMLIniPath(std::string& path) const {
  std::filesystem::path file = PreferencesFile();
  path = file.string();
  std::error_code ignored;
  return std::filesystem::exists(file, ignored);
}

bool AEUserPrefsXML::WritePreference(const char* name, const char* value) {
  if (!name || !value) return false;
  std::string_view nameText(name);
  std::string_view valueText(value);
  // The value test is strict to leave room for the reader's terminating zero: 1023 bytes pass and
  // 1024 are refused.
  if (nameText.size() > kXmlMaxAttributeValue || valueText.size() >= kValueCapacity ||
      !XML::CanWriteExactly(nameText, XML::TextPlace::kAttributeValue) ||
      !XML::CanWriteExactly(valueText, XML::TextPlace::kElementText)) {
    return false;
  }

  std::filesystem::path file = PreferencesFile();
  MakeFolder(file.parent_path());
  std::filesystem::path temporary = TemporaryPath(file);
  {
    XML::FileOutputStream stream(temporary.c_str(), XML::FileOutputStream::Create::kExclusive);
    XML::Output output(stream);
    output.BeginDocument("1.0", "US-ASCII", true);
    output.BeginElementAttrs("preference");
    output.WriteAttr("name", name);
    output.EndAttrs();
    output.WriteElement("url", value);
    output.EndElement();
    errno = 0;
    bool written = output.EndDocument();
    // Saved at once, because the Close that follows may overwrite errno. If EndDocument failed,
    // this earlier error is the one reported; otherwise that of Close is.
    int writeError = errno;
    if (!stream.Close() || !written) FailWrite(temporary, written ? errno : writeError);
  }
  if (std::rename(temporary.c_str(), file.c_str()) != 0) FailWrite(temporary, errno);
  return true;
}

void AEUserPrefsXML::ReadPreference(const char* name, std::string& value, bool& found) const {
  std::string path;
  if (!GetXMLIniPath(path)) {
    found = false;
    value.clear();
    return;
  }
  PreferenceRecord record;
  // A null name is looked up as the empty name.
  record.mRequestedName = name ? name : "";
  XML::FileInputStream stream(path.c_str());
  try {
    XML::Input input(stream);
    const XML::Handler document[] = {XML::Handler("preference", sPreferenceHandler, &record), XML::Handler::END};
    input.Process(document, &record);
  } catch (const XML::ParseException&) {
    return;
  }
  found = record.mMatched && record.mValueRead;
  if (found) value.assign(record.mValue, std::strlen(record.mValue));
}
