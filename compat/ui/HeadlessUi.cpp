/*
 * Answers the interface's requests without a user, and holds the process-wide choice of provider.
 * CurrentUi gives the installed provider, or the built-in headless one when none is installed.
 * Both ways of opening something go through Open, which prints, checks and perhaps starts the
 * opener.
 */
#include "compat/ui/HeadlessUi.h"

#include <atomic>
#include <cstdio>

#include "compat/ui/DesktopOpener.h"

namespace ui {

void HeadlessUi::Alert(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

// The frame shows the alert; there is nobody else to tell.
void HeadlessUi::AlertFrame(const std::string&) {}

std::optional<std::vector<std::string>> HeadlessUi::OpenFile(const OpenFileRequest&) { return std::nullopt; }
std::optional<std::string> HeadlessUi::ChooseFolder(const ChooseFolderRequest&) { return std::nullopt; }
std::optional<std::string> HeadlessUi::SaveFile(const SaveFileRequest&) { return std::nullopt; }

OptionsAnswer HeadlessUi::OptionsPanel(const OptionsRequest& request) {
  // Not accepted, with the requested settings handed back unchanged.
  return OptionsAnswer{false, request.mMultiProcessing, request.mOpenGL};
}

PresetTypeChoice HeadlessUi::PresetTypePanel() { return kPresetTypeCancel; }

LoadOptionsAnswer HeadlessUi::PresetLoadOptionsPanel(const LoadOptionsRequest& request) {
  return LoadOptionsAnswer{false, request.mPreserveTimingTag, request.mCurrentFrameTag};
}

void HeadlessUi::ProgressBegin(const std::string&) {}
void HeadlessUi::ProgressShow(const ProgressUpdate&) {}
ProgressAction HeadlessUi::ProgressStep() { return ProgressAction::kContinue; }
void HeadlessUi::ProgressEnd() {}

int32_t HeadlessUi::PopUpMenu(const PopUpMenuRequest&) { return 0; }

int HeadlessUi::OpenUrl(const std::string& url) { return Open("open address", url); }
int HeadlessUi::OpenDocument(const std::string& path) { return Open("open document", path); }

// The address is printed before it is checked, so a refused one shows up too. The result is -1 for
// a refused address or a failed start, and 0 also when the opener is not allowed and nothing was
// started.
int HeadlessUi::Open(const char* what, const std::string& address) {
  std::fprintf(stderr, "%s: %s\n", what, address.c_str());
  if (!IsOpenableAddress(address)) return -1;
  if (DesktopOpenerAllowed()) return StartDesktopOpener(address) == 0 ? 0 : -1;
  return 0;
}

namespace {

HeadlessUi& DefaultUi() {
  // Built on first use, which C++ makes thread-safe.
  static HeadlessUi sDefault;
  return sDefault;
}

// Not owned: whoever installs a provider must keep it alive while others may use it.
std::atomic<UiProvider*> sInstalled{nullptr};

}  // namespace

UiProvider& CurrentUi() {
  UiProvider* installed = sInstalled.load(std::memory_order_acquire);
  return installed != nullptr ? *installed : DefaultUi();
}

// Null while the default is in use, unlike CurrentUi.
UiProvider* InstalledUi() { return sInstalled.load(std::memory_order_acquire); }

// Gives back the previous provider so the caller can reinstall it later; null returns to the
// default.
UiProvider* InstallUi(UiProvider* provider) { return sInstalled.exchange(provider, std::memory_order_acq_rel); }

}  // namespace ui
