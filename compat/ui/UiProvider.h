// The one interface behind every panel, alert, file dialog and opened address of the suite.
// No window system exists here: the provider stands in for the person in front of the panel.
// Providers answer at once; none ever waits for a person. The suite's code around each panel
// (what it asks, what it does with the answer, the flags and modal sessions) stays in the
// suite and calls this only for the answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// What an open panel asks: one file, of the allowed types (extensions without the dot, type
// code strings such as 'AIFF', or type identifiers), starting in a folder when one is given.
struct OpenFileRequest {
  std::string mTitle;
  std::string mMessage;
  std::vector<std::string> mAllowedTypes;
  std::string mStartFolder;  // empty: wherever the system chooses
};

struct ChooseFolderRequest {
  std::string mStartFolder;
};

// A save panel proposing a name in a folder, with one allowed extension (without the dot).
struct SaveFileRequest {
  std::string mProposedName;
  std::string mExtension;
  std::string mStartFolder;
};

struct OptionsRequest {
  std::string mProductName;
  bool mMultiProcessing = true;
  bool mOpenGL = true;
};

// The Options panel as the person left it: the check boxes, and which button ended it.
struct OptionsAnswer {
  bool mOk = false;
  bool mMultiProcessing = true;
  bool mOpenGL = true;
};

enum PresetTypeChoice : int { kPresetTypeCancel = 0, kPresetTypeStatic = 1, kPresetTypeAnimated = 2 };

// The load-options panel opens with one radio cell selected in each group (tags 0 and 1).
struct LoadOptionsRequest {
  int mPreserveTimingTag = 1;
  int mCurrentFrameTag = 1;
};

// The selected tag of each group, kNoSelection when the person left a group without one.
struct LoadOptionsAnswer {
  static constexpr int kNoSelection = -1;
  bool mOk = false;
  int mPreserveTimingTag = kNoSelection;
  int mCurrentFrameTag = kNoSelection;
};

// One look of the progress panel, shown after the job posted new values.
struct ProgressUpdate {
  std::optional<std::string> mText;  // none: the status line keeps its text
  double mPercent = 0;
};

enum class ProgressAction { kContinue, kCancel };

// A pop-up menu as the person sees it: items by title, each with the tag it answers.
struct PopUpMenuItem {
  std::string mTitle;
  int32_t mTag = 0;
  bool mSeparator = false;
  bool mEnabled = true;
  bool mChecked = false;
};

struct PopUpMenuRequest {
  std::string mTitle;
  std::vector<PopUpMenuItem> mItems;
};

class UiProvider {
 public:
  virtual ~UiProvider() = default;

  virtual void Alert(const std::string& title, const std::string& text) = 0;
  // The frame being rendered shows this alert (drawn over the source) instead of the effect,
  // while the render itself reports success; a host that can tell the user does so.
  virtual void AlertFrame(const std::string& text) = 0;

  // Each answers the chosen paths, or none when the person cancelled.
  virtual std::optional<std::vector<std::string>> OpenFile(const OpenFileRequest& request) = 0;
  virtual std::optional<std::string> ChooseFolder(const ChooseFolderRequest& request) = 0;
  virtual std::optional<std::string> SaveFile(const SaveFileRequest& request) = 0;

  virtual OptionsAnswer OptionsPanel(const OptionsRequest& request) = 0;
  virtual PresetTypeChoice PresetTypePanel() = 0;
  virtual LoadOptionsAnswer PresetLoadOptionsPanel(const LoadOptionsRequest& request) = 0;

  // The progress panel: shown with its title, updated, stepped by its modal loop (the answer
  // says whether the person pressed Cancel during that step) and closed. A hidden panel
  // (hosts that cannot show one) gets none of these calls.
  virtual void ProgressBegin(const std::string& title) = 0;
  virtual void ProgressShow(const ProgressUpdate& update) = 0;
  virtual ProgressAction ProgressStep() = 0;
  virtual void ProgressEnd() = 0;

  // The tag of the chosen item, or 0 when the menu closed without a choice.
  virtual int32_t PopUpMenu(const PopUpMenuRequest& request) = 0;

  // Opens a web address or a local document with the desktop's handler; 0 when handed over.
  virtual int OpenUrl(const std::string& url) = 0;
  virtual int OpenDocument(const std::string& path) = 0;
};

// The provider in use: a test's, or the headless default.
UiProvider& CurrentUi();
// The provider someone installed, or null while the headless default is in use.
UiProvider* InstalledUi();
// Installs a provider (none: back to the default); returns the one it replaces.
UiProvider* InstallUi(UiProvider* provider);

// Installs a provider for a scope.
class StInstallUi {
 public:
  explicit StInstallUi(UiProvider& provider) : mPrevious(InstallUi(&provider)) {}
  ~StInstallUi() { InstallUi(mPrevious); }
  StInstallUi(const StInstallUi&) = delete;
  StInstallUi& operator=(const StInstallUi&) = delete;

 private:
  UiProvider* mPrevious;
};

}  // namespace ui
