/*
 * Collects file-type records, tests names and type codes against them, and runs an open panel that
 * yields at most one path. A type added with Pascal texts becomes a record for the tests and,
 * unless it has neither an extension nor a usable code, a text entry that Run hands to the UI
 * provider. Pascal and UTF-16 names are turned into UTF-8 first, so one suffix comparison serves
 * all name forms. Types, texts and start folder must be set before Run; GetSelectedFile succeeds
 * only after a confirmed Run.
 */
#include "platform/dialogs/NavDialogs.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cctype>

#include "compat/ui/UiProvider.h"
#include "platform/dialogs/PanelAbortFlag.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/MacRomanText.h"
#include "platform/files/PascalString.h"

namespace {

// Bytes go through unsigned char because tolower is undefined for the negative values that UTF-8
// bytes take where char is signed. An empty suffix matches every text.
bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  if (suffix.size() > text.size()) return false;
  const size_t start = text.size() - suffix.size();
  for (size_t i = 0; i < suffix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[start + i])) !=
        std::tolower(static_cast<unsigned char>(suffix[i]))) {
      return false;
    }
  }
  return true;
}

// UTF-16 to UTF-8; none for a lone surrogate or a length past the record.
std::optional<std::string> Utf16ToUtf8(const HFSUniStr255& name) {
  // The length comes with the record and may exceed the 255 units it holds; the copy below would
  // then run past both arrays.
  if (name.length > 255) return std::nullopt;
  if (name.length == 0) return std::string();
  // The byte order is spelled out, since plain UTF-16 would let iconv look for a byte order mark
  // in the name.
  const char* from = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
  iconv_t converter = iconv_open("UTF-8", from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char16_t units[255];
  std::copy(name.unicode, name.unicode + name.length, units);
  char* in = reinterpret_cast<char*>(units);
  size_t inLeft = name.length * sizeof(char16_t);
  // One unit needs at most 3 bytes. A surrogate pair takes 2 units and 4 bytes, within the 6 set
  // aside for it, so the output cannot run out of room.
  std::string out(name.length * 3, '\0');
  char* outAt = out.data();
  size_t outLeft = out.size();
  const size_t converted = iconv(converter, &in, &inLeft, &outAt, &outLeft);
  iconv_close(converter);
  if (converted == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::string EncodedTypeCode(OSType typeCode) {
  // Shifting from the top byte down gives the same text on any machine: 0x41494646 becomes AIFF
  // between the quotes.
  const char bytes[4] = {static_cast<char>(typeCode >> 24), static_cast<char>(typeCode >> 16),
                         static_cast<char>(typeCode >> 8), static_cast<char>(typeCode)};
  std::string encoded(1, '\'');
  encoded.append(MacRomanToUtf8(std::string_view(bytes, 4)));
  encoded.push_back('\'');
  return encoded;
}

void CNavDialog::AddFileType(ConstStringPtr extension, ConstStringPtr description, OSType typeCode) {
  CFileType record;
  const std::string_view extensionText = PascalView(extension);
  // An empty extension stays unset, because as a suffix it would make ValidFilename accept every
  // name.
  if (!extensionText.empty()) record.mExtension = MacRomanToUtf8(extensionText);
  record.mDescription = MacRomanToUtf8(PascalView(description));
  record.mTypeCode = typeCode;
  mFileTypes.push_back(std::move(record));
}

bool CNavDialog::ValidOSType(OSType typeCode) const {
  if (typeCode == kWildcardTypeCode) return false;
  for (const CFileType& record : mFileTypes) {
    // A record with this code counts only through its extension, so it is passed over here.
    if (record.mTypeCode == kWildcardTypeCode) continue;
    if (record.mTypeCode == typeCode || record.mTypeCode == kAnyTypeCode) return true;
  }
  return false;
}

bool CNavDialog::ValidFilename(const std::string& name) const {
  for (const CFileType& record : mFileTypes) {
    if (record.mExtension && EndsWithNoCase(name, *record.mExtension)) return true;
  }
  return false;
}

bool CNavDialog::ValidFilename(const HFSUniStr255* name) const {
  if (name == nullptr) return false;
  const auto text = Utf16ToUtf8(*name);
  return text && ValidFilename(*text);
}

bool CNavDialog::ValidFilename(ConstStringPtr name) const {
  if (name == nullptr) return false;
  return ValidFilename(MacRomanToUtf8(PascalView(name)));
}

CNavGetFileDialog::CNavGetFileDialog() = default;

void CNavGetFileDialog::AddFileType(ConstStringPtr extension, ConstStringPtr description, OSType typeCode) {
  // The records serve the name and type checks of the base class.
  CNavDialog::AddFileType(extension, description, typeCode);
  const std::string_view extensionText = PascalView(extension);
  if (!extensionText.empty()) {
    std::string type = MacRomanToUtf8(extensionText);
    // The panel's types carry no dot: ".aif" goes in as "aif", while the base class record keeps
    // the dot for its suffix check.
    if (type.front() == '.') type.erase(0, 1);
    mAllowedTypes.push_back(std::move(type));
  } else if (typeCode != kWildcardTypeCode) {
    mAllowedTypes.push_back(EncodedTypeCode(typeCode));
  }
}

void CNavGetFileDialog::AddFileType(const std::string& type) { mAllowedTypes.push_back(type); }

void CNavGetFileDialog::SetTitle(const char* title) {
  if (title != nullptr) mTitle = title;
}

void CNavGetFileDialog::SetMessage(const char* message) {
  if (message != nullptr) mMessage = message;
}

void CNavGetFileDialog::SetDefaultLocation(const FileDescriptor* location) {
  if (location != nullptr && location->IsValid()) {
    mStartFolder = location->GetFullPath();
  } else {
    mStartFolder.reset();
  }
}

bool CNavGetFileDialog::Run() {
  // Declared first, so the flag is up before the provider opens the panel and is put back on
  // either return.
  StFilePanelAbortFlag refuseHostCalls;
  ui::OpenFileRequest request;
  request.mTitle = mTitle;
  request.mMessage = mMessage;
  request.mAllowedTypes = mAllowedTypes;
  request.mStartFolder = mStartFolder.value_or(std::string());
  auto chosen = ui::CurrentUi().OpenFile(request);
  // Emptied before the answer is examined, so a cancelled run leaves no path from an earlier one.
  mSelection.clear();
  if (chosen && !chosen->empty()) {
    // One file only, whatever the panel sent back.
    mSelection.push_back(std::move(chosen->front()));
    mRunResult = 1;
    return true;
  }
  mRunResult = 0;
  return false;
}

bool CNavGetFileDialog::GetSelectedFile(int32_t index, FileDescriptor* file) const {
  // After a confirmed run only index 1 passes, reading mSelection[0]. On any failure the
  // descriptor is left untouched.
  if (mRunResult == 0 || file == nullptr || index < 1 || index > GetSelectionCount()) return false;
  const std::string& path = mSelection[static_cast<size_t>(index - 1)];
  if (path.empty()) return false;
  file->SetName(path);
  return true;
}
