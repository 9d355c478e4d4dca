/*
 * Keeps a process-wide stack of modal sessions, whose last entry is the current one.
 * StModalSession pushes a session and removes it at scope end; the stop functions only store a
 * code in the top session, which its owner reads through StopCode. Stopping therefore does not pop
 * the stack.
 */
#include "platform/dialogs/ModalSessions.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct ModalStack {
  std::mutex mMutex;
  std::vector<std::shared_ptr<TVQModalSessionX>> mSessions;
};

// Lives for the process, created on first use.
ModalStack& NSApplicationModalStack() {
  // Never deleted, so it can still be used while other static objects are destroyed at exit.
  static ModalStack* sStack = new ModalStack;
  return *sStack;
}

std::shared_ptr<TVQModalSessionX> TopSession() {
  ModalStack& stack = NSApplicationModalStack();
  std::lock_guard lock(stack.mMutex);
  // Returns a shared owner, so the session outlives the lock even if it is removed from the stack
  // meanwhile.
  return stack.mSessions.empty() ? nullptr : stack.mSessions.back();
}

}  // namespace

bool PanelWindow::LoadNib(const std::string& nibName) {
  if (IsLoaded()) return false;
  // An empty name means not loaded, so an unnamed layout needs a placeholder for IsLoaded to
  // become true.
  mNibName = nibName.empty() ? std::string("(unnamed)") : nibName;
  return true;
}

std::shared_ptr<TVQModalSessionX> TVQModalSessionX::sessionWithWindow(PanelWindow* window) {
  return std::make_shared<TVQModalSessionX>(window);
}

void TVQModalSessionX::initWithWindow(PanelWindow* window) {
  mWindow = window;
  mStopCode.store(kModalResponseContinue);
}

// A later code replaces an earlier one; storing kModalResponseContinue would make the session
// count as running again.
void TVQModalSessionX::stopModalWithCode(int32_t code) { mStopCode.store(code); }

int32_t TVQModalSessionX::stopCode() const { return mStopCode.load(); }

PanelWindow* NSApplicationTvqModalWindow() {
  const auto top = TopSession();
  return top ? top->modalWindow() : nullptr;
}

void NSApplicationTvqStopModalWithCode(int32_t code) {
  const auto top = TopSession();
  if (!top) throw CocoaException("NSInvalidArgumentException", "- no modal session running");
  top->stopModalWithCode(code);
}

void NSApplicationTvqStopModal() { NSApplicationTvqStopModalWithCode(kModalResponseStop); }

void NSApplicationTvqAbortModal() { NSApplicationTvqStopModalWithCode(kModalResponseAbort); }

size_t NSApplicationModalDepth() {
  ModalStack& stack = NSApplicationModalStack();
  std::lock_guard lock(stack.mMutex);
  return stack.mSessions.size();
}

StModalSession::StModalSession(PanelWindow& window) : mSession(TVQModalSessionX::sessionWithWindow(&window)) {
  ModalStack& stack = NSApplicationModalStack();
  std::lock_guard lock(stack.mMutex);
  stack.mSessions.push_back(mSession);
}

StModalSession::~StModalSession() {
  ModalStack& stack = NSApplicationModalStack();
  std::lock_guard lock(stack.mMutex);
  // Normally the top; removed wherever it is, so an unbalanced exit cannot leave it behind.
  const auto found = std::find(stack.mSessions.rbegin(), stack.mSessions.rend(), mSession);
  // A reverse iterator's base is one element further on. In a stack A, B, C with B found, base()
  // is at C, and stepping once first gives B.
  if (found != stack.mSessions.rend()) stack.mSessions.erase(std::next(found).base());
}

void NSSavePanel_Ok_Cancel::Ok() {
  // Only the top session counts: a panel whose session lies beneath another gets its standard
  // action instead.
  if (mPanel != nullptr && NSApplicationTvqModalWindow() == mPanel) {
    NSApplicationTvqStopModal();
  } else if (mPanel != nullptr) {
    mPanel->PerformOk();
  }
}

void NSSavePanel_Ok_Cancel::Cancel() {
  // Follows the same choice as Ok, but the session ends with the abort code, so its owner can tell
  // the two apart.
  if (mPanel != nullptr && NSApplicationTvqModalWindow() == mPanel) {
    NSApplicationTvqAbortModal();
  } else if (mPanel != nullptr) {
    mPanel->PerformCancel();
  }
}
