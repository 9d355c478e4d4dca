/*
 * Lets the user choose a file or folder and passes the choice to the filter. InitializeSelf builds
 * the pane, while LoadExternalFile binds the current filter and runs the dialog through
 * LoadBase::Load.
 */
#include "ui/AECustomUILoadButton.h"

#include "platform/dialogs/NavServicesDialogs.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileExtensions.h"
#include "shell/FilterShell.h"

namespace {

constexpr short kLoadUpPicture = 6111;
constexpr short kLoadDownPicture = 6114;

}  // namespace

// False means that nothing reached the filter: no filter was set, the dialog gave no choice, or
// the load type has no dialog here.
bool LoadBase::Load() {
  if (mFilter == nullptr) return false;
  FileDescriptor chosen;
  switch (mLoadType) {
    case kLoadStillImage:
    case kLoadAudioFile: {
      const bool audio = mLoadType == kLoadAudioFile;
      if (!QueryOpenNamePreview(chosen, mWindow, audio ? FileExtensions::Audio : FileExtensions::Images,
                                audio ? kDlgAudioFile : kDlgStillImageFile, 0)) {
        return false;
      }
      mFilter->SetFileDescriptor(chosen);
      return true;
    }
    case kLoadFolder:
      if (!QueryChooseFolder(chosen, mWindow, 86)) return false;
      mFilter->SetAlternateFolderDescriptor(chosen);
      return true;
    default: return false;
  }
}

AECustomUILoadButton::AECustomUILoadButton(long controlNumber, uint32_t id, const char* name, FileSystemLoadType type,
                                           int refreshParam, PixSepStateFlag state)
    : ECWPaneControl(controlNumber, name, id, static_cast<uint32_t>(refreshParam), state), LoadBase(type) {
  if (!sSkipSlowUI) SetControlSize(static_cast<int16_t>(GetWidth()), kPaneHeight);
}

void AECustomUILoadButton::InitializeSelf() {
  if (sSkipSlowUI) return;
  // Set before the mInitialized test, so a repeated call still renews the filter pointer but does
  // not add the button and message twice.
  SetFilterPtr(mOwner);
  if (mInitialized) return;
  AddButton(kButtonID, mOwner, {4, 4}, kLoadUpPicture, kLoadDownPicture, -1);
  const int16_t width = static_cast<int16_t>(GetWidth());
  AddMessage(kMessageID, mOwner, ShortRect{4, 25, int16_t(kPaneHeight - 4), int16_t(width - 4)});
  mInitialized = true;
}

bool AECustomUILoadButton::LoadExternalFile(FilterShell& shell, PF_EventExtra&) {
  // Load gives up without a filter, so the pointer is set first, to the shell that received the
  // event.
  SetFilterPtr(&shell);
  return Load();
}
