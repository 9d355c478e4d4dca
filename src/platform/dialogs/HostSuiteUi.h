// The panels of a host program that offers the "KRV Host UI Suite" (aesdk/krv_host_ui.h):
// alerts, alert frames, file panels, the preset panels and progress go to the host, the
// suite acquired and released around each request. The options panel, pop-up menus and web
// pages keep the headless answers, and so does every request while the host stops offering
// the suite.
#pragma once

#include <mutex>

#include "aesdk/sp_basic.h"
#include "compat/ui/HeadlessUi.h"

struct KRV_HostUISuite1;

class HostSuiteUi : public ui::HeadlessUi {
 public:
  void SetBasicSuite(const SPBasicSuite* basic);

  void Alert(const std::string& title, const std::string& text) override;
  void AlertFrame(const std::string& text) override;
  std::optional<std::vector<std::string>> OpenFile(const ui::OpenFileRequest& request) override;
  std::optional<std::string> ChooseFolder(const ui::ChooseFolderRequest& request) override;
  std::optional<std::string> SaveFile(const ui::SaveFileRequest& request) override;
  ui::PresetTypeChoice PresetTypePanel() override;
  ui::LoadOptionsAnswer PresetLoadOptionsPanel(const ui::LoadOptionsRequest& request) override;
  void ProgressBegin(const std::string& title) override;
  void ProgressShow(const ui::ProgressUpdate& update) override;
  ui::ProgressAction ProgressStep() override;
  void ProgressEnd() override;

 private:
  // Runs ask with the host's suite, or answers fallback when it is not offered.
  template <typename Ask, typename Fallback>
  auto WithSuite(Ask ask, Fallback fallback);

  std::mutex mMutex;
  const SPBasicSuite* mBasic = nullptr;
};

// Global setup: the host's panels become the suite's when the basic suite offers the host
// suite and no other provider is installed (a test's scripted provider wins). Each call that
// installed or found them installed counts a use; global setdown drops one, and the last
// gives the panels back to the headless default.
void UseHostSuiteUi(const SPBasicSuite* basic);
void DropHostSuiteUi();
