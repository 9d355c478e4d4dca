// What every external-file user shares: the process-wide watch folder (kept as a preference),
// relinking a moved file through it, the warnings drawn instead of a frame, and the texts of
// the file and folder buttons. The object carries nothing; the state is process-wide and only
// touched on the host's thread inside a host call.
#pragma once

#include <cstdint>
#include <string>

#include "aesdk/mac_types.h"

class FileDescriptor;
class PixWorld;

// The state of an external file as the warning drawing knows it.
enum QTWarningState : int32_t {
  kQTWarningNone = 0,
  kQTWarningNoFile = 1,
  kQTWarningNotFound = 2,
  kQTWarningNotStillImage = 3,  // of the shared table; the audio loader never reports it
  kQTWarningNotAudio = 4,
  kQTWarningNoMemory = 5,  // of the shared table; the audio loader never reports it
  kQTWarningInvalid = 6,
};

class ExternalFileManagerBase {
 public:
  // The folders searched for a moved file: the watch folder and four levels below it.
  static constexpr int kRelinkDepthLimit = 5;
  static constexpr const char* kWatchFolderPreference = "watchfolder";

  virtual ~ExternalFileManagerBase() = default;

  // Read from the preference once per process; later edits of the file are not seen.
  static void GetWatchFolderPath(std::string& path);
  static void SetWatchFolderPath(const std::string& path);

  // 0 the file exists (possibly after relinking, which repoints the descriptor), 1 no file
  // chosen, 2 missing. Folders that cannot be listed are skipped by the search.
  static int32_t SanityCheckAndReLinkFilePath(FileDescriptor& file, bool relinkAllowed);

  // Fills the frame with the build's opaque black and draws the state's text; state 0 draws
  // nothing. State 5 throws 4 (out of memory) after drawing.
  static void DrawFileWarning(QTWarningState state, const FileDescriptor* file, const PixWorld& frame);
  static void RenderFileName(const FileDescriptor* file, const PixWorld& frame);
  static void RenderWatchFolderName(const PixWorld& frame);
  // A line break after every 65 characters of the growing text: floor(L / 65) of them.
  static std::string WrapPathText(std::string text);

  static void GetExternalFilePathPreppedForCustomUIDisplay(const FileDescriptor* file, StringPtr text);
  static void GetWatchFolderPathPreppedForCustomUIDisplay(StringPtr text);

  // Forgets the process-wide watch folder, so the next read goes to the preference again.
  static void ForgetWatchFolderForTesting();
};
