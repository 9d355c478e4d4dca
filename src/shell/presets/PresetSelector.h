// The preset selector of one preset command or one popup build: it knows the preset folder of
// the filter (or of the group whose command runs), asks where to save a new preset and of
// which kind, picks the file to load (from the open panel, or the previous or next one of the
// folder) and reads it into the filter's parameters.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/files/FileDescriptor.h"
#include "platform/presets/PresetGroups.h"

class FilterShell;

namespace krv::presets {

// Alert shown when the folder cannot be found or made (string list 420).
inline constexpr short kAlertPresetFolderNotFound = 70;

using ParamTest = std::function<bool(int32_t identifier)>;

enum PresetLoadType : int32_t { kLoadAskForFile = 0, kLoadPrevious = 1, kLoadNext = 2 };

class CSNQPresetSelector {
 public:
  // Locates the folder of the filter's GetPresetSubdirName, made and filled with the factory
  // presets on first use; alert 70 when it cannot be. The selector stays usable.
  explicit CSNQPresetSelector(FilterShell& shell);

  const FileDescriptor& GetFolder() const { return mFolder; }

  // The save panel and the write: the animated kind is offered only when the host keeps
  // key frames, the filter saves XML and a parameter the subset accepts has a key frame. The
  // file's name becomes the current name under key. False when cancelled or not written;
  // nothing else changes then. A label replaces the filter's name in the preset.
  bool AddNewPreset(uint32_t key, const ParamTest& subset, const char* label = nullptr);

  // Picks a file (open panel, or stepping in the folder) and loads it with the load kind,
  // into the parameters accept allows; the file's name becomes the current name under key.
  bool LoadFromFile(uint32_t key, PresetLoadType direction, int32_t loadKind, const ParamTest& accept);
  // Reads one file into the parameters; false for a missing file, an unsupported kind (its
  // alert) or a failed or cancelled read.
  bool LoadFromFileDesc(FileDescriptor& file, int32_t loadKind, const ParamTest& accept);

  // The file before or after the current one (by key) among the folder's ".kvs" and ".kvp"
  // files, wrapping at the ends; the first file when the current one is not among them.
  // Animated presets take no part. False in a folder without such files.
  bool GetNeighboringPresetFileDesc(FileDescriptor& out, uint32_t key, PresetLoadType direction) const;

 private:
  std::vector<FileDescriptor> SteppingFiles() const;

  FilterShell& mShell;
  FileDescriptor mFolder;
};

}  // namespace krv::presets
