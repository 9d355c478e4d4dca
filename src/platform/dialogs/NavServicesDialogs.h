// The choose-folder and save panels, and the descriptor queries that run the open and
// choose-folder panels for a control's load button.
#pragma once

#include <cstdint>
#include <string>

class FileDescriptor;
class FileExtensions;
struct OpaqueWindowPtr;

namespace UNavServicesDialogs {

class LFileChooser {
 public:
  LFileChooser() = default;
  // No options record exists.
  void* GetDialogOptions() { return nullptr; }
  // Asks for a folder; on a confirmed answer stores its path in url and returns true, else
  // leaves url alone.
  bool AskChooseFolder(std::string& url);
};

// Asks where to save: the single allowed extension (given with or without its dot), the
// folder of url's path to start in and the proposed name. On a confirmed answer url becomes
// the chosen path (the extension added when the name lacks it) and the result is true; on
// cancel url is left alone. Host calls are refused while the panel is up.
bool AskSaveFile(const char* name, const char* extension, std::string& url);

}  // namespace UNavServicesDialogs

// What a load button asks the open panel for.
enum DlgFileType : int32_t {
  kDlgStillImageFile = 0,
  kDlgAudioFile = 5,
};

// Runs the open panel for the types of the set (and, for still images, the image types this
// system decodes; for audio, the names .aif, .aiff, .wav and .mp3). A confirmed answer becomes
// the descriptor's path.
// The window and the last argument have no effect.
bool QueryOpenNamePreview(FileDescriptor& file, OpaqueWindowPtr* window, const FileExtensions& types, DlgFileType kind,
                          uint32_t flags);
// Runs the choose-folder panel with host calls refused; a confirmed folder becomes the
// descriptor's path. The window and the short have no effect.
bool QueryChooseFolder(FileDescriptor& folder, OpaqueWindowPtr* window, int16_t unused);
