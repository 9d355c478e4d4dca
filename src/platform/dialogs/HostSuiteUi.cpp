/*
 * Passes user interface requests to a table of host functions that is acquired for one request and
 * released straight after it. Each override hands WithSuite two callables: one that uses the
 * table, and one that answers when the table cannot be had. A table that is present but lacks an
 * entry does not lead to the headless answer; the request then ends as a cancel, a default or
 * nothing done. UseHostSuiteUi and DropHostSuiteUi count the uses of one shared provider and
 * decide when it is installed and removed.
 */
#include "platform/dialogs/HostSuiteUi.h"

#include <cstring>
#include <vector>

#include "aesdk/krv_host_ui.h"

namespace {

// Room for any path the host answers.
constexpr uint32_t kPathCapacity = 4096;

// The path the host wrote into a buffer, or none for a cancel or a missing terminator.
std::optional<std::string> Answered(int32_t result, const std::vector<char>& buffer) {
  if (result != KRV_HostUI_OK) return std::nullopt;
  // The search stays inside the buffer, so a host that fills it without a NUL gives none, and so
  // does an empty path.
  const void* end = std::memchr(buffer.data(), '\0', buffer.size());
  if (end == nullptr || end == buffer.data()) return std::nullopt;
  return std::string(buffer.data(), static_cast<const char*>(end));
}

std::string JoinTypes(const std::vector<std::string>& types) {
  std::string joined;
  // Types "png" and "jpg" become two lines with no newline at the end; an empty list gives an
  // empty string.
  for (const std::string& type : types) joined += (joined.empty() ? "" : "\n") + type;
  return joined;
}

HostSuiteUi& Provider() {
  // One object for the process, so its address tells whether the installed provider is this one.
  static HostSuiteUi sProvider;
  return sProvider;
}

// Guards the use count together with the install and remove decisions. It is taken before the
// provider's own mutex, never while that one is held.
std::mutex sUseMutex;
int sUses = 0;

}  // namespace

void HostSuiteUi::SetBasicSuite(const SPBasicSuite* basic) {
  std::lock_guard<std::mutex> lock(mMutex);
  mBasic = basic;
}

// Both callables must return the same type, because the return type is deduced from both return
// statements. That is why some of the lambdas spell out an optional as their result.
template <typename Ask, typename Fallback>
auto HostSuiteUi::WithSuite(Ask ask, Fallback fallback) {
  const SPBasicSuite* basic = nullptr;
  {
    // Held only to copy the pointer. A host panel can stay open for long, and a nested request
    // would deadlock on this non-recursive mutex if it were still locked.
    std::lock_guard<std::mutex> lock(mMutex);
    basic = mBasic;
  }
  const void* table = nullptr;
  if (basic == nullptr || basic->AcquireSuite == nullptr ||
      basic->AcquireSuite(kKRVHostUISuite, kKRVHostUISuiteVersion1, &table) != kSPNoError || table == nullptr) {
    return fallback();
  }
  // The answer is stored before the release, so the table is still held while the host function
  // runs.
  auto answer = ask(*static_cast<const KRV_HostUISuite1*>(table));
  if (basic->ReleaseSuite != nullptr) basic->ReleaseSuite(kKRVHostUISuite, kKRVHostUISuiteVersion1);
  return answer;
}

void HostSuiteUi::Alert(const std::string& title, const std::string& text) {
  // The zeros carry no meaning: WithSuite keeps the answer in a variable, which cannot be void.
  // The comma after the headless alert gives that branch the same int type.
  WithSuite(
      [&](const KRV_HostUISuite1& suite) {
        if (suite.Alert != nullptr) suite.Alert(title.c_str(), text.c_str());
        return 0;
      },
      [&] { return HeadlessUi::Alert(title, text), 0; });
}

void HostSuiteUi::AlertFrame(const std::string& text) {
  // Without the suite the text is dropped; there is no headless alert here.
  WithSuite(
      [&](const KRV_HostUISuite1& suite) {
        if (suite.AlertFrame != nullptr) suite.AlertFrame(text.c_str());
        return 0;
      },
      [] { return 0; });
}

std::optional<std::vector<std::string>> HostSuiteUi::OpenFile(const ui::OpenFileRequest& request) {
  return WithSuite(
      [&](const KRV_HostUISuite1& suite) -> std::optional<std::vector<std::string>> {
        if (suite.OpenFile == nullptr) return std::nullopt;
        // Zero-filled, so a host that reports OK but writes nothing yields an empty path, which
        // Answered turns into none.
        std::vector<char> path(kPathCapacity, '\0');
        // The joined types are a temporary string that lives until the end of this full
        // expression, so its pointer stays valid during the host's call.
        const auto chosen = Answered(suite.OpenFile(request.mTitle.c_str(), request.mMessage.c_str(),
                                                    JoinTypes(request.mAllowedTypes).c_str(),
                                                    request.mStartFolder.c_str(), path.data(), kPathCapacity),
                                     path);
        if (!chosen) return std::nullopt;
        // The list holds exactly one path, as the host fills a single buffer.
        return std::vector<std::string>{*chosen};
      },
      [&] { return HeadlessUi::OpenFile(request); });
}

std::optional<std::string> HostSuiteUi::ChooseFolder(const ui::ChooseFolderRequest& request) {
  return WithSuite(
      [&](const KRV_HostUISuite1& suite) -> std::optional<std::string> {
        if (suite.ChooseFolder == nullptr) return std::nullopt;
        std::vector<char> path(kPathCapacity, '\0');
        return Answered(suite.ChooseFolder(request.mStartFolder.c_str(), path.data(), kPathCapacity), path);
      },
      [&] { return HeadlessUi::ChooseFolder(request); });
}

std::optional<std::string> HostSuiteUi::SaveFile(const ui::SaveFileRequest& request) {
  return WithSuite(
      [&](const KRV_HostUISuite1& suite) -> std::optional<std::string> {
        if (suite.SaveFile == nullptr) return std::nullopt;
        std::vector<char> path(kPathCapacity, '\0');
        return Answered(suite.SaveFile(request.mProposedName.c_str(), request.mExtension.c_str(),
                                       request.mStartFolder.c_str(), path.data(), kPathCapacity),
                        path);
      },
      [&] { return HeadlessUi::SaveFile(request); });
}

ui::PresetTypeChoice HostSuiteUi::PresetTypePanel() {
  return WithSuite(
      [](const KRV_HostUISuite1& suite) {
        // A missing entry and an unknown answer both end as a cancel.
        switch (suite.PresetType != nullptr ? suite.PresetType() : KRV_HostUI_PRESET_CANCEL) {
          case KRV_HostUI_PRESET_STATIC: return ui::kPresetTypeStatic;
          case KRV_HostUI_PRESET_ANIMATED: return ui::kPresetTypeAnimated;
          default: return ui::kPresetTypeCancel;
        }
      },
      [this] { return HeadlessUi::PresetTypePanel(); });
}

ui::LoadOptionsAnswer HostSuiteUi::PresetLoadOptionsPanel(const ui::LoadOptionsRequest& request) {
  return WithSuite(
      [&](const KRV_HostUISuite1& suite) {
        ui::LoadOptionsAnswer answer;
        if (suite.PresetLoadOptions == nullptr) return answer;
        // Set before the call so that the values are defined even if the host writes neither.
        int32_t preserve = KRV_HostUI_NO_SELECTION, current = KRV_HostUI_NO_SELECTION;
        answer.mOk = suite.PresetLoadOptions(request.mPreserveTimingTag, request.mCurrentFrameTag, &preserve,
                                             &current) == KRV_HostUI_OK;
        // Only the panel's two tags exist.
        auto tag = [](int32_t t) { return t == 0 || t == 1 ? t : ui::LoadOptionsAnswer::kNoSelection; };
        // The tags are filtered and stored even when the panel was not confirmed: 1 stays 1, while
        // 7 becomes kNoSelection.
        answer.mPreserveTimingTag = tag(preserve);
        answer.mCurrentFrameTag = tag(current);
        return answer;
      },
      [&] { return HeadlessUi::PresetLoadOptionsPanel(request); });
}

void HostSuiteUi::ProgressBegin(const std::string& title) {
  WithSuite(
      [&](const KRV_HostUISuite1& suite) {
        if (suite.ProgressBegin != nullptr) suite.ProgressBegin(title.c_str());
        return 0;
      },
      [] { return 0; });
}

void HostSuiteUi::ProgressShow(const ui::ProgressUpdate& update) {
  WithSuite(
      [&](const KRV_HostUISuite1& suite) {
        // Null tells the host that the update carries no text, which differs from an empty text.
        const char* text = update.mText ? update.mText->c_str() : nullptr;
        if (suite.ProgressShow != nullptr) suite.ProgressShow(text, update.mPercent);
        return 0;
      },
      [] { return 0; });
}

ui::ProgressAction HostSuiteUi::ProgressStep() {
  return WithSuite(
      [](const KRV_HostUISuite1& suite) {
        // Only the explicit cancel code stops the work; a missing entry or another value lets it
        // continue.
        const bool cancel = suite.ProgressStep != nullptr && suite.ProgressStep() == KRV_HostUI_PROGRESS_CANCEL;
        return cancel ? ui::ProgressAction::kCancel : ui::ProgressAction::kContinue;
      },
      [] { return ui::ProgressAction::kContinue; });
}

void HostSuiteUi::ProgressEnd() {
  WithSuite(
      [](const KRV_HostUISuite1& suite) {
        if (suite.ProgressEnd != nullptr) suite.ProgressEnd();
        return 0;
      },
      [] { return 0; });
}

void UseHostSuiteUi(const SPBasicSuite* basic) {
  // This acquire and release only tests whether the suite is offered; WithSuite acquires it again
  // for each request.
  if (basic == nullptr || basic->AcquireSuite == nullptr) return;
  const void* table = nullptr;
  if (basic->AcquireSuite(kKRVHostUISuite, kKRVHostUISuiteVersion1, &table) != kSPNoError || table == nullptr) return;
  if (basic->ReleaseSuite != nullptr) basic->ReleaseSuite(kKRVHostUISuite, kKRVHostUISuiteVersion1);
  std::lock_guard<std::mutex> lock(sUseMutex);
  HostSuiteUi& provider = Provider();
  ui::UiProvider* installed = ui::InstalledUi();
  // Returns before the count is raised, so a call that finds another provider adds no use.
  if (installed != nullptr && installed != &provider) return;
  // A repeated call replaces the pointer too, so later requests go through the most recent
  // caller's basic suite.
  provider.SetBasicSuite(basic);
  if (installed == nullptr) ui::InstallUi(&provider);
  ++sUses;
}

void DropHostSuiteUi() {
  std::lock_guard<std::mutex> lock(sUseMutex);
  // With two uses the first drop leaves 1 and returns, and the second reaches 0 and goes on. A
  // drop at 0 does nothing, so the count cannot become negative.
  if (sUses == 0 || --sUses > 0) return;
  // A different provider installed in the meantime is left in place. The pointer is cleared in
  // either case, so a later request through this object gets its fallback.
  if (ui::InstalledUi() == &Provider()) ui::InstallUi(nullptr);
  Provider().SetBasicSuite(nullptr);
}
