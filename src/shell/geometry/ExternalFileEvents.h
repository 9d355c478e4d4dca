// The effect-control-window event of a load button for external files: the button loads its
// file and the host is told to render again.
#pragma once

#include "aesdk/aesdk.h"

class FilterShell;

// What a load button for an external file offers the event handler; the overlay code's
// load-button control implements it.
class ExternalFileLoader {
 public:
  // Asks for and loads the file; true when one was loaded.
  virtual bool LoadExternalFile(FilterShell& shell, PF_EventExtra& event) = 0;

 protected:
  ~ExternalFileLoader() = default;
};

// false when the control at the event's host index is not a load button (not handled);
// otherwise *loaded tells whether a file was loaded and the answer is true. After a load the
// hosts that can re-render are asked to; Premiere also sees float parameter paramID change.
bool CustomControlEventFilterExternalFileFolder(FilterShell& shell, PF_EventExtra& event, bool* loaded, int paramID);
