// The load button of an external file or folder: a button and, beside it, a message line whose
// text the filter supplies. A click runs the dialog of the button's load type and hands the
// choice to the filter.
#pragma once

#include "shell/controls/PixSeparatorControls.h"
#include "shell/geometry/ExternalFileEvents.h"

struct OpaqueWindowPtr;

enum FileSystemLoadType : int32_t {
  kLoadStillImage = 0,
  kLoadAudioFile = 3,
  kLoadFolder = 4,
};

// Runs the load: still images and audio files go to FilterShell::SetFileDescriptor, a folder
// to SetAlternateFolderDescriptor. True when something was chosen and handed over.
class LoadBase {
 public:
  explicit LoadBase(FileSystemLoadType type) : mLoadType(type) {}
  virtual ~LoadBase() = default;
  virtual bool Load();
  virtual void SetFilterPtr(FilterShell* filter) { mFilter = filter; }
  virtual void SetWindowPtr(OpaqueWindowPtr* window) { mWindow = window; }
  // The load type of still images, whatever the filter.
  static FileSystemLoadType DetermineStillImageFileSytemType(FilterShell*) { return kLoadStillImage; }

 protected:
  OpaqueWindowPtr* mWindow = nullptr;
  FileSystemLoadType mLoadType;
  FilterShell* mFilter = nullptr;
};

class AECustomUILoadButton : public ECWPaneControl, public LoadBase, public ExternalFileLoader {
 public:
  static constexpr uint16_t kButtonID = 135;
  static constexpr uint16_t kMessageID = 30;
  static constexpr int16_t kPaneHeight = 21;

  AECustomUILoadButton(long controlNumber, uint32_t id, const char* name, FileSystemLoadType type, int refreshParam,
                       PixSepStateFlag state);
  // The button and the message line, once.
  void InitializeSelf() override;
  bool LoadExternalFile(FilterShell& shell, PF_EventExtra& event) override;

 private:
  bool mInitialized = false;
};
