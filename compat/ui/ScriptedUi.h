// A provider for tests: each panel takes the next answer scripted for its kind, every request
// is recorded, and a panel with no answer left answers cancel (recorded as unscripted). An
// answer may carry a callback that runs while the panel is up, so a test can call into the
// suite from inside a modal panel.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "compat/ui/UiProvider.h"

namespace ui {

struct UiRequest {
  enum Kind {
    kAlert,
    kAlertFrame,
    kOpenFile,
    kChooseFolder,
    kSaveFile,
    kOptions,
    kPresetType,
    kLoadOptions,
    kProgressBegin,
    kProgressShow,
    kProgressStep,
    kProgressEnd,
    kPopUpMenu,
    kOpenUrl,
    kOpenDocument,
  };
  Kind mKind = kAlert;
  std::string mTitle;  // alert, open panel and progress titles
  std::string mText;   // alert or alert-frame text, open-panel message, progress text, address or path
  std::vector<std::string> mAllowedTypes;
  std::string mStartFolder;
  std::string mProposedName;
  std::string mExtension;
  OptionsRequest mOptions;
  LoadOptionsRequest mLoadOptions;
  ProgressUpdate mProgress;
  PopUpMenuRequest mMenu;
  bool mUnscripted = false;  // no answer was scripted: the default (cancel) was given
};

class ScriptedUi : public UiProvider {
 public:
  using WhileUp = std::function<void()>;

  void AnswerOpenFile(std::vector<std::string> paths, WhileUp whileUp = {});
  void CancelOpenFile(WhileUp whileUp = {});
  void AnswerChooseFolder(std::string path, WhileUp whileUp = {});
  void CancelChooseFolder(WhileUp whileUp = {});
  // Saves under exactly this path.
  void AnswerSaveFile(std::string path, WhileUp whileUp = {});
  // Saves the proposed name in the start folder, as a person pressing Save would. A name that
  // is not one plain component ("/" or NUL in it, ".", ".." or empty) is never joined: the
  // answer is cancel.
  void AcceptProposedName(WhileUp whileUp = {});
  void CancelSaveFile(WhileUp whileUp = {});
  void AnswerOptions(OptionsAnswer answer, WhileUp whileUp = {});
  void AnswerPresetType(PresetTypeChoice choice, WhileUp whileUp = {});
  void AnswerLoadOptions(LoadOptionsAnswer answer, WhileUp whileUp = {});
  // The item with this tag is chosen from the next pop-up menu (0: closed without a choice).
  void AnswerPopUpMenu(int32_t tag, WhileUp whileUp = {});
  // The progress panel's Cancel is pressed during its step number `step` (from 1); the
  // callback, when given, runs at every step before the answer.
  void CancelProgressAtStep(int step);
  void OnProgressStep(std::function<void(int step)> hook);
  void OnProgressBegin(WhileUp hook);
  // What OpenUrl and OpenDocument answer (0 by default).
  void SetOpenResult(int result);

  std::vector<UiRequest> Requests() const;
  std::vector<UiRequest> RequestsOf(UiRequest::Kind kind) const;
  size_t UnscriptedCount() const;
  void Clear();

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
  template <typename T>
  struct Scripted {
    T mValue;
    WhileUp mWhileUp;
  };
  enum class SaveMode { kPath, kAcceptProposed, kCancel };
  struct SaveAnswer {
    SaveMode mMode = SaveMode::kCancel;
    std::string mPath;
  };

  template <typename T>
  void Push(std::deque<Scripted<T>>& queue, T value, WhileUp whileUp);
  template <typename T>
  std::optional<T> Next(std::deque<Scripted<T>>& queue, UiRequest request);
  void Record(UiRequest request);

  mutable std::mutex mMutex;
  std::vector<UiRequest> mRequests;
  std::deque<Scripted<std::optional<std::vector<std::string>>>> mOpenAnswers;
  std::deque<Scripted<std::optional<std::string>>> mFolderAnswers;
  std::deque<Scripted<SaveAnswer>> mSaveAnswers;
  std::deque<Scripted<OptionsAnswer>> mOptionsAnswers;
  std::deque<Scripted<PresetTypeChoice>> mPresetTypeAnswers;
  std::deque<Scripted<LoadOptionsAnswer>> mLoadOptionsAnswers;
  std::deque<Scripted<int32_t>> mPopUpAnswers;
  int mCancelProgressAtStep = 0;
  int mProgressSteps = 0;
  std::function<void(int)> mStepHook;
  WhileUp mBeginHook;
  int mOpenResult = 0;
};

}  // namespace ui
