// The file panels raise the entry points' refusal flag while they are up, so that a host
// call arriving from inside the panel's event loop returns at once instead of re-entering
// the plug-in. The panels own the flag; the entry points read it.
// The guard puts back what it found rather than clearing, so a file panel opened inside
// another (or inside the preset selector's own guard) leaves the outer one refusing.
#pragma once

#include <atomic>

// Raised by the modal file dialogs while they run: every command answers 0 at once.
extern std::atomic<bool> gTemporarilyAbortAllEventsToAvoidNestedCallbacks;
std::atomic<bool>& EntryAbortFlag();

// Raises the flag for a scope and puts back what it found, also when the panel throws, so the
// plug-in never stays deaf to the host after a failed panel.
class StFilePanelAbortFlag {
 public:
  StFilePanelAbortFlag() : mWasSet(EntryAbortFlag().exchange(true)) {}
  ~StFilePanelAbortFlag() { EntryAbortFlag().store(mWasSet); }
  StFilePanelAbortFlag(const StFilePanelAbortFlag&) = delete;
  StFilePanelAbortFlag& operator=(const StFilePanelAbortFlag&) = delete;

 private:
  bool mWasSet;
};
