// The provider in use when nobody installed another: every panel answers as if the person
// cancelled it (nothing changes without a user), the progress panel lets its job run to the
// end, alerts go to standard error and opened addresses are printed there; the desktop's
// opener is started only when KRV_ALLOW_XDG_OPEN=1 allows it.
#pragma once

#include "compat/ui/UiProvider.h"

namespace ui {

class HeadlessUi : public UiProvider {
 public:
  void Alert(const std::string& title, const std::string& text) override;
  void AlertFrame(const std::string& text) override;
  std::optional<std::vector<std::string>> OpenFile(const OpenFileRequest& request) override;
  std::optional<std::string> ChooseFolder(const ChooseFolderRequest& request) override;
  std::optional<std::string> SaveFile(const SaveFileRequest& request) override;
  OptionsAnswer OptionsPanel(const OptionsRequest& request) override;
  PresetTypeChoice PresetTypePanel() override;
  LoadOptionsAnswer PresetLoadOptionsPanel(const LoadOptionsRequest& request) override;
  void ProgressBegin(const std::string& title) override;
  void ProgressShow(const ProgressUpdate& update) override;
  ProgressAction ProgressStep() override;
  void ProgressEnd() override;
  int32_t PopUpMenu(const PopUpMenuRequest& request) override;
  int OpenUrl(const std::string& url) override;
  int OpenDocument(const std::string& path) override;

 private:
  int Open(const char* what, const std::string& address);
};

}  // namespace ui
