/*
 * Stands in for a user in tests. The scripting methods queue answers, one first-in first-out queue
 * per kind of panel; a panel method describes what it was asked in a UiRequest, and Next records
 * that and takes the front answer. Alerts, progress calls and opened addresses take no queued
 * answer and are recorded only, with hooks or a fixed result deciding the rest. One non-recursive
 * mutex guards all state, so callbacks and hooks run after it is released and may call back into
 * this object.
 */
#include "compat/ui/ScriptedUi.h"

#include <cctype>
#include <filesystem>

namespace ui {
namespace {

// Guards the path join in SaveFile: a name with a slash, or "..", could lead out of the start
// folder.
bool IsPlainComponent(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// Compares without regard to case and wants the dot: for "mov", "Clip.MOV" passes and "Clipmov"
// does not. An empty extension fits every name.
bool EndsWithExtension(const std::string& name, const std::string& extension) {
  // A name no longer than the extension has no room for the dot, and the index below would wrap
  // around.
  if (extension.empty() || name.size() <= extension.size()) return extension.empty();
  if (name[name.size() - extension.size() - 1] != '.') return false;
  for (size_t i = 0; i < extension.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[name.size() - extension.size() + i])) !=
        std::tolower(static_cast<unsigned char>(extension[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Takes the lock itself, so it must not be called with mMutex held.
template <typename T>
void ScriptedUi::Push(std::deque<Scripted<T>>& queue, T value, WhileUp whileUp) {
  std::lock_guard lock(mMutex);
  queue.push_back({std::move(value), std::move(whileUp)});
}

void ScriptedUi::AnswerOpenFile(std::vector<std::string> paths, WhileUp whileUp) {
  Push(mOpenAnswers, std::optional<std::vector<std::string>>(std::move(paths)), std::move(whileUp));
}

void ScriptedUi::CancelOpenFile(WhileUp whileUp) {
  // An empty optional is queued as an answer of its own, so this cancel is not counted as
  // unscripted.
  Push(mOpenAnswers, std::optional<std::vector<std::string>>(), std::move(whileUp));
}

void ScriptedUi::AnswerChooseFolder(std::string path, WhileUp whileUp) {
  Push(mFolderAnswers, std::optional<std::string>(std::move(path)), std::move(whileUp));
}

void ScriptedUi::CancelChooseFolder(WhileUp whileUp) {
  Push(mFolderAnswers, std::optional<std::string>(), std::move(whileUp));
}

void ScriptedUi::AnswerSaveFile(std::string path, WhileUp whileUp) {
  Push(mSaveAnswers, SaveAnswer{SaveMode::kPath, std::move(path)}, std::move(whileUp));
}

void ScriptedUi::AcceptProposedName(WhileUp whileUp) {
  // Only the mode is queued; the path is worked out when the panel opens, since the name and
  // folder come with that request.
  Push(mSaveAnswers, SaveAnswer{SaveMode::kAcceptProposed, {}}, std::move(whileUp));
}

void ScriptedUi::CancelSaveFile(WhileUp whileUp) {
  Push(mSaveAnswers, SaveAnswer{SaveMode::kCancel, {}}, std::move(whileUp));
}

void ScriptedUi::AnswerOptions(OptionsAnswer answer, WhileUp whileUp) {
  Push(mOptionsAnswers, answer, std::move(whileUp));
}

void ScriptedUi::AnswerPresetType(PresetTypeChoice choice, WhileUp whileUp) {
  Push(mPresetTypeAnswers, choice, std::move(whileUp));
}

void ScriptedUi::AnswerLoadOptions(LoadOptionsAnswer answer, WhileUp whileUp) {
  Push(mLoadOptionsAnswers, answer, std::move(whileUp));
}

void ScriptedUi::AnswerPopUpMenu(int32_t tag, WhileUp whileUp) { Push(mPopUpAnswers, tag, std::move(whileUp)); }

void ScriptedUi::CancelProgressAtStep(int step) {
  std::lock_guard lock(mMutex);
  // Zero or less never cancels. The number stays set and applies again to later progress panels,
  // as their steps restart from 1.
  mCancelProgressAtStep = step;
}

void ScriptedUi::OnProgressStep(std::function<void(int)> hook) {
  std::lock_guard lock(mMutex);
  // Replaces the earlier hook; an empty one removes it.
  mStepHook = std::move(hook);
}

void ScriptedUi::OnProgressBegin(WhileUp hook) {
  std::lock_guard lock(mMutex);
  mBeginHook = std::move(hook);
}

void ScriptedUi::SetOpenResult(int result) {
  std::lock_guard lock(mMutex);
  mOpenResult = result;
}

std::vector<UiRequest> ScriptedUi::Requests() const {
  std::lock_guard lock(mMutex);
  // A copy, so the caller can read it without the lock while further requests arrive.
  return mRequests;
}

std::vector<UiRequest> ScriptedUi::RequestsOf(UiRequest::Kind kind) const {
  std::lock_guard lock(mMutex);
  std::vector<UiRequest> found;
  for (const UiRequest& request : mRequests) {
    if (request.mKind == kind) found.push_back(request);
  }
  return found;
}

size_t ScriptedUi::UnscriptedCount() const {
  std::lock_guard lock(mMutex);
  size_t count = 0;
  for (const UiRequest& request : mRequests) count += request.mUnscripted ? 1 : 0;
  return count;
}

// Forgets the recorded requests and the step count only. Queued answers, hooks, the cancel step
// and the open result stay.
void ScriptedUi::Clear() {
  std::lock_guard lock(mMutex);
  mRequests.clear();
  mProgressSteps = 0;
}

void ScriptedUi::Record(UiRequest request) {
  std::lock_guard lock(mMutex);
  mRequests.push_back(std::move(request));
}

// Takes the next scripted answer and records the request; the callback runs after the lock
// is released, since it may well open another panel.
template <typename T>
std::optional<T> ScriptedUi::Next(std::deque<Scripted<T>>& queue, UiRequest request) {
  std::optional<Scripted<T>> next;
  {
    // Taking the answer and recording the request under one lock keeps both in the same order when
    // several threads ask.
    std::lock_guard lock(mMutex);
    if (!queue.empty()) {
      next = std::move(queue.front());
      queue.pop_front();
    }
    request.mUnscripted = !next.has_value();
    mRequests.push_back(std::move(request));
  }
  // Empty here means that the queue was empty. A scripted cancel of a file panel comes back as a
  // filled optional holding an empty one.
  if (!next) return std::nullopt;
  // The request is already recorded, so the callback can find it in Requests.
  if (next->mWhileUp) next->mWhileUp();
  return std::move(next->mValue);
}

void ScriptedUi::Alert(const std::string& title, const std::string& text) {
  UiRequest request;
  request.mKind = UiRequest::kAlert;
  request.mTitle = title;
  request.mText = text;
  Record(std::move(request));
}

void ScriptedUi::AlertFrame(const std::string& text) {
  UiRequest request;
  request.mKind = UiRequest::kAlertFrame;
  request.mText = text;
  Record(std::move(request));
}

std::optional<std::vector<std::string>> ScriptedUi::OpenFile(const OpenFileRequest& asked) {
  UiRequest request;
  request.mKind = UiRequest::kOpenFile;
  request.mTitle = asked.mTitle;
  request.mText = asked.mMessage;
  request.mAllowedTypes = asked.mAllowedTypes;
  request.mStartFolder = asked.mStartFolder;
  auto answer = Next(mOpenAnswers, std::move(request));
  // The outer optional says whether an answer was scripted, the inner one whether it holds paths.
  // Both empty cases reach the caller as cancel.
  return answer ? *answer : std::nullopt;
}

std::optional<std::string> ScriptedUi::ChooseFolder(const ChooseFolderRequest& asked) {
  UiRequest request;
  request.mKind = UiRequest::kChooseFolder;
  request.mStartFolder = asked.mStartFolder;
  auto answer = Next(mFolderAnswers, std::move(request));
  return answer ? *answer : std::nullopt;
}

std::optional<std::string> ScriptedUi::SaveFile(const SaveFileRequest& asked) {
  UiRequest request;
  request.mKind = UiRequest::kSaveFile;
  request.mProposedName = asked.mProposedName;
  request.mExtension = asked.mExtension;
  request.mStartFolder = asked.mStartFolder;
  const auto answer = Next(mSaveAnswers, std::move(request));
  if (!answer) return std::nullopt;
  switch (answer->mMode) {
    case SaveMode::kPath:
      // Returned as scripted: neither the extension nor the start folder is applied.
      return answer->mPath;
    case SaveMode::kAcceptProposed: {
      if (!IsPlainComponent(asked.mProposedName)) return std::nullopt;
      std::string name = asked.mProposedName;
      // With extension "mov", "take" becomes "take.mov", while "take.MOV" stays as it is.
      if (!EndsWithExtension(name, asked.mExtension)) name += "." + asked.mExtension;
      // Joined to the start folder "/tmp/a", that gives "/tmp/a/take.mov". An absolute right-hand
      // side would replace the folder, which the check for a plain component rules out.
      return (std::filesystem::path(asked.mStartFolder) / name).string();
    }
    case SaveMode::kCancel:
      break;
  }
  return std::nullopt;
}

OptionsAnswer ScriptedUi::OptionsPanel(const OptionsRequest& asked) {
  UiRequest request;
  request.mKind = UiRequest::kOptions;
  request.mTitle = asked.mProductName;
  request.mOptions = asked;
  auto answer = Next(mOptionsAnswers, std::move(request));
  // With nothing scripted, the panel is not accepted and hands back the settings it was given.
  return answer ? *answer : OptionsAnswer{false, asked.mMultiProcessing, asked.mOpenGL};
}

PresetTypeChoice ScriptedUi::PresetTypePanel() {
  UiRequest request;
  request.mKind = UiRequest::kPresetType;
  auto answer = Next(mPresetTypeAnswers, std::move(request));
  return answer ? *answer : kPresetTypeCancel;
}

LoadOptionsAnswer ScriptedUi::PresetLoadOptionsPanel(const LoadOptionsRequest& asked) {
  UiRequest request;
  request.mKind = UiRequest::kLoadOptions;
  request.mLoadOptions = asked;
  auto answer = Next(mLoadOptionsAnswers, std::move(request));
  return answer ? *answer : LoadOptionsAnswer{false, asked.mPreserveTimingTag, asked.mCurrentFrameTag};
}

void ScriptedUi::ProgressBegin(const std::string& title) {
  UiRequest request;
  request.mKind = UiRequest::kProgressBegin;
  request.mTitle = title;
  WhileUp hook;
  {
    std::lock_guard lock(mMutex);
    // Each progress panel counts its steps from 1 again.
    mProgressSteps = 0;
    mRequests.push_back(std::move(request));
    // Copied under the lock and called after it, so the hook may open panels or replace itself.
    hook = mBeginHook;
  }
  if (hook) hook();
}

void ScriptedUi::ProgressShow(const ProgressUpdate& update) {
  UiRequest request;
  request.mKind = UiRequest::kProgressShow;
  // An update without text leaves mText empty; mProgress keeps the difference between no text and
  // empty text.
  request.mText = update.mText.value_or(std::string());
  request.mProgress = update;
  Record(std::move(request));
}

ProgressAction ScriptedUi::ProgressStep() {
  int step = 0;
  bool cancel = false;
  std::function<void(int)> hook;
  {
    std::lock_guard lock(mMutex);
    step = ++mProgressSteps;
    // Decided before the hook runs, so a hook that sets the cancel step affects later steps only.
    // The match is exact: with 3 set, steps 1 and 2 continue, 3 cancels, and a step 4 would
    // continue.
    cancel = mCancelProgressAtStep > 0 && step == mCancelProgressAtStep;
    hook = mStepHook;
    UiRequest request;
    request.mKind = UiRequest::kProgressStep;
    mRequests.push_back(std::move(request));
  }
  if (hook) hook(step);
  return cancel ? ProgressAction::kCancel : ProgressAction::kContinue;
}

void ScriptedUi::ProgressEnd() {
  UiRequest request;
  request.mKind = UiRequest::kProgressEnd;
  Record(std::move(request));
}

int32_t ScriptedUi::PopUpMenu(const PopUpMenuRequest& asked) {
  UiRequest request;
  request.mKind = UiRequest::kPopUpMenu;
  request.mTitle = asked.mTitle;
  request.mMenu = asked;
  // An unscripted menu answers 0, the same as one closed without a choice.
  return Next(mPopUpAnswers, std::move(request)).value_or(0);
}

int ScriptedUi::OpenUrl(const std::string& url) {
  UiRequest request;
  request.mKind = UiRequest::kOpenUrl;
  request.mText = url;
  Record(std::move(request));
  // Record takes and releases the mutex itself, so it is locked here only afterwards; holding it
  // across that call would deadlock.
  std::lock_guard lock(mMutex);
  return mOpenResult;
}

int ScriptedUi::OpenDocument(const std::string& path) {
  UiRequest request;
  request.mKind = UiRequest::kOpenDocument;
  request.mText = path;
  Record(std::move(request));
  std::lock_guard lock(mMutex);
  return mOpenResult;
}

}  // namespace ui
