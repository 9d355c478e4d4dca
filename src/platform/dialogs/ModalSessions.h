// Panels, their modal sessions and the stack of nested sessions. A panel here is the state a
// window would have (title, shown or hidden, the standard buttons pressed from code); the
// drawing and the waiting for a person are the UI provider's.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

// The responses a modal session answers while it runs and when it is stopped.
constexpr int32_t kModalResponseStop = -1000;
constexpr int32_t kModalResponseAbort = -1001;
constexpr int32_t kModalResponseContinue = -1002;

// An exception of the application layer: a name such as "NSInvalidArgumentException" and a
// reason.
class CocoaException : public std::runtime_error {
 public:
  CocoaException(std::string name, const std::string& reason) : std::runtime_error(reason), mName(std::move(name)) {}
  const std::string& Name() const { return mName; }
  std::string Reason() const { return what(); }

 private:
  std::string mName;
};

class PanelWindow {
 public:
  PanelWindow() = default;
  PanelWindow(const PanelWindow&) = delete;
  PanelWindow& operator=(const PanelWindow&) = delete;

  // Loads the panel's layout once; later loads of the same controller change nothing.
  // Returns whether this call loaded it.
  bool LoadNib(const std::string& nibName);
  bool IsLoaded() const { return !mNibName.empty(); }
  const std::string& NibName() const { return mNibName; }

  void SetTitle(const std::string& title) { mTitle = title; }
  const std::string& Title() const { return mTitle; }
  void MakeKeyAndOrderFront() { mVisible = true; }
  void OrderOut() { mVisible = false; }
  bool IsVisible() const { return mVisible; }

  // The window's own OK and Cancel actions, for panels whose session is not on our stack.
  void PerformOk() { ++mStandardOk; }
  void PerformCancel() { ++mStandardCancel; }
  int StandardOkCount() const { return mStandardOk; }
  int StandardCancelCount() const { return mStandardCancel; }

 private:
  std::string mNibName;
  std::string mTitle;
  bool mVisible = false;
  int mStandardOk = 0;
  int mStandardCancel = 0;
};

// One entry of the nested-modal stack: the window and its stop code.
class TVQModalSessionX {
 public:
  static std::shared_ptr<TVQModalSessionX> sessionWithWindow(PanelWindow* window);
  explicit TVQModalSessionX(PanelWindow* window) { initWithWindow(window); }

  void initWithWindow(PanelWindow* window);
  void stopModalWithCode(int32_t code);
  PanelWindow* modalWindow() const { return mWindow; }
  int32_t stopCode() const;

 private:
  PanelWindow* mWindow = nullptr;
  std::atomic<int32_t> mStopCode{kModalResponseContinue};
};

// The window of the top session, or none with an empty stack (no application window exists
// here).
PanelWindow* NSApplicationTvqModalWindow();
// Stops the top session with the code; throws CocoaException "NSInvalidArgumentException"
// with the reason "- no modal session running" when the stack is empty.
void NSApplicationTvqStopModalWithCode(int32_t code);
void NSApplicationTvqStopModal();
void NSApplicationTvqAbortModal();
// How many sessions are running, innermost last.
size_t NSApplicationModalDepth();

// Runs a panel's modal session for a scope: pushed on the stack at construction, removed on
// every exit.
class StModalSession {
 public:
  explicit StModalSession(PanelWindow& window);
  ~StModalSession();
  StModalSession(const StModalSession&) = delete;
  StModalSession& operator=(const StModalSession&) = delete;

  // kModalResponseContinue until a button stops the session.
  int32_t StopCode() const { return mSession->stopCode(); }
  bool IsRunning() const { return StopCode() == kModalResponseContinue; }

 private:
  std::shared_ptr<TVQModalSessionX> mSession;
};

// Target of the OK and Cancel buttons of a save panel: stops the panel's session when the
// panel is the current modal window, else sends the panel its standard action.
class NSSavePanel_Ok_Cancel {
 public:
  explicit NSSavePanel_Ok_Cancel(PanelWindow* panel = nullptr) : mPanel(panel) {}
  PanelWindow* panel() const { return mPanel; }
  void setPanel(PanelWindow* panel) { mPanel = panel; }
  void Ok();
  void Cancel();

 private:
  PanelWindow* mPanel;
};
