/*
 * Puts the folder, save and open questions to the UI provider and turns confirmed answers into
 * paths or descriptor names. The save path uses the incoming url twice: first for the start
 * folder, then as the place for the result. The open query fills a CNavGetFileDialog with types,
 * runs it and copies the chosen path out, while the folder query wraps LFileChooser. Cancelled
 * panels leave the caller's path or descriptor as it was.
 */
#include "platform/dialogs/NavServicesDialogs.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "compat/ui/UiProvider.h"
#include "platform/dialogs/NavDialogs.h"
#include "platform/dialogs/PanelAbortFlag.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileExtensions.h"

namespace {

// The image types the open panel offers for a still image: what the picture decoder reads.
const char* const kStillImageTypes[] = {"png"};

// A path that is not an existing directory, including one that cannot be examined, is cut to its
// parent: "/a/b.txt" gives "/a". The error code overload keeps a failed lookup from throwing.
std::string FolderOf(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return path;
  return std::filesystem::path(path).parent_path().string();
}

bool HasExtension(const std::string& path, const std::string& extension) {
  const std::string name = std::filesystem::path(path).filename().string();
  if (extension.empty()) return true;
  // At least one character must stand before the dot. With "png", "a.png" has 5 characters against
  // a limit of 4 and passes on, while ".png" has just 4 and is refused.
  if (name.size() <= extension.size() + 1 || name[name.size() - extension.size() - 1] != '.') return false;
  for (size_t i = 0; i < extension.size(); ++i) {
    const size_t at = name.size() - extension.size() + i;
    if (std::tolower(static_cast<unsigned char>(name[at])) != std::tolower(static_cast<unsigned char>(extension[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

namespace UNavServicesDialogs {

bool LFileChooser::AskChooseFolder(std::string& url) {
  const auto chosen = ui::CurrentUi().ChooseFolder(ui::ChooseFolderRequest{});
  if (!chosen) return false;
  url = *chosen;
  return true;
}

bool AskSaveFile(const char* name, const char* extension, std::string& url) {
  StFilePanelAbortFlag refuseHostCalls;
  ui::SaveFileRequest request;
  request.mProposedName = name != nullptr ? name : "";
  request.mExtension = extension != nullptr ? extension : "";
  // The dot is dropped because HasExtension and the append below supply their own.
  if (!request.mExtension.empty() && request.mExtension.front() == '.') request.mExtension.erase(0, 1);
  request.mStartFolder = FolderOf(url);
  const auto chosen = ui::CurrentUi().SaveFile(request);
  if (!chosen || chosen->empty()) return false;
  url = *chosen;
  // With "png", "shot" becomes "shot.png" and "shot.PNG" stays as it is. An empty extension counts
  // as present, so no bare dot is added.
  if (!HasExtension(url, request.mExtension)) url += "." + request.mExtension;
  return true;
}

}  // namespace UNavServicesDialogs

bool QueryOpenNamePreview(FileDescriptor& file, OpaqueWindowPtr*, const FileExtensions& types, DlgFileType kind,
                          uint32_t) {
  // A Pascal string whose length byte is 0. Passing it as the extension makes AddFileType fall
  // back to the type code.
  static const unsigned char kEmpty[1] = {0};
  CNavGetFileDialog dialog;
  for (int16_t i = 0; i < types.GetCount(); ++i) dialog.AddFileType(kEmpty, kEmpty, types.GetCode(i));
  if (kind == kDlgStillImageFile) {
    for (const char* type : kStillImageTypes) dialog.AddFileType(type);
  } else if (kind == kDlgAudioFile) {
    // The first byte is the length, which must match the characters after it: 4 for ".aif", 5 for
    // ".aiff".
    static const unsigned char kAif[] = "\x04.aif";
    static const unsigned char kAiff[] = "\x05.aiff";
    static const unsigned char kWav[] = "\x04.wav";
    static const unsigned char kMp3[] = "\x04.mp3";
    // The extension alone becomes the allowed type; the wildcard code keeps these records out of
    // the type code check.
    dialog.AddFileType(kAif, kEmpty, kWildcardTypeCode);
    dialog.AddFileType(kAiff, kEmpty, kWildcardTypeCode);
    dialog.AddFileType(kWav, kEmpty, kWildcardTypeCode);
    dialog.AddFileType(kMp3, kEmpty, kWildcardTypeCode);
  }
  if (!dialog.Run()) return false;
  FileDescriptor chosen;
  if (dialog.GetSelectedFile(1, &chosen)) file.SetName(chosen.GetFullPath());
  return true;
}

bool QueryChooseFolder(FileDescriptor& folder, OpaqueWindowPtr*, int16_t) {
  // Raised here because AskChooseFolder does not raise the flag itself.
  StFilePanelAbortFlag refuseHostCalls;
  UNavServicesDialogs::LFileChooser chooser;
  std::string url;
  const bool confirmed = chooser.AskChooseFolder(url);
  if (confirmed && !url.empty()) folder.SetName(url);
  return confirmed;
}
