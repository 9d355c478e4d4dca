// The shell's road from the external-file and watch-folder buttons to the Beat Reactor.
#include <string>

#include "platform/files/FileDescriptor.h"
#include "reactor/ExternalFileManagerBase.h"
#include "shell/FilterShell.h"
#include "reactor/SupportsAudioReactor.h"

namespace {

SupportsAudioReactor* ReactorOf(FilterShell& shell) {
  return shell.HasAudioReactor() ? dynamic_cast<SupportsAudioReactor*>(&shell) : nullptr;
}

}  // namespace

void FilterShell::SetFileDescriptor(FileDescriptor& file) {
  if (SupportsAudioReactor* reactor = ReactorOf(*this)) reactor->SetFileDescriptor(*this, file);
}

// The watch folder is the user's preference, not part of any instance's record.
void FilterShell::SetAlternateFolderDescriptor(FileDescriptor& folder) {
  std::string path;
  if (folder.GetPreparedPath(path)) ExternalFileManagerBase::SetWatchFolderPath(path);
}

void FilterShell::GetMessage(int hostIndex, unsigned char* text) {
  if (SupportsAudioReactor* reactor = ReactorOf(*this)) reactor->GetMessage(*this, hostIndex, text);
}
