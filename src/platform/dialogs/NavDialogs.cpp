#include "platform/dialogs/NavDialogs.h"

#include <cctype>

#include "compat/ui/UiProvider.h"
#include "platform/dialogs/PanelAbortFlag.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/MacRomanText.h"
#include "platform/files/PascalString.h"

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  if (suffix.size() > text.size()) return false;
  const size_t start = text.size() - suffix.size();
  for (size_t i = 0; i < suffix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[start + i])) != std::tolower(static_cast<unsigned char>(suffix[i]))) {
      return false;
    }
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// UTF-16 to UTF-8; none for a lone surrogate or a length past the record.
std::optional<std::string> Utf16ToUtf8(const HFSUniStr255& name) {
  if (name.length > 255) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < name.length; ++i) {
    const char16_t unit = name.unicode[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 >= name.length || name.unicode[i + 1] < 0xDC00 || name.unicode[i + 1] > 0xDFFF) return std::nullopt;
      const char16_t low = name.unicode[++i];
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return std::nullopt;
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace

std::string EncodedTypeCode(OSType typeCode) {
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
  if (!extensionText.empty()) record.mExtension = MacRomanToUtf8(extensionText);
  record.mDescription = MacRomanToUtf8(PascalView(description));
  record.mTypeCode = typeCode;
  mFileTypes.push_back(std::move(record));
}

bool CNavDialog::ValidOSType(OSType typeCode) const {
  if (typeCode == kWildcardTypeCode) return false;
  for (const CFileType& record : mFileTypes) {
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
  StFilePanelAbortFlag refuseHostCalls;
  ui::OpenFileRequest request;
  request.mTitle = mTitle;
  request.mMessage = mMessage;
  request.mAllowedTypes = mAllowedTypes;
  request.mStartFolder = mStartFolder.value_or(std::string());
  auto chosen = ui::CurrentUi().OpenFile(request);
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
  if (mRunResult == 0 || file == nullptr || index < 1 || index > GetSelectionCount()) return false;
  const std::string& path = mSelection[static_cast<size_t>(index - 1)];
  if (path.empty()) return false;
  file->SetName(path);
  return true;
}
