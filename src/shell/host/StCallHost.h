// A host object for a scope when the filter object has none (sequence commands, and the
// filter hooks they call, may arrive without one).
#pragma once

#include <optional>

#include "shell/FilterShell.h"
#include "shell/host/AEHost.h"

class StCallHost {
 public:
  explicit StCallHost(FilterShell& shell) {
    if (shell.GetHost() == nullptr) {
      mHost.emplace(&shell);
      mInstall.emplace(shell, &*mHost);
    }
  }

 private:
  std::optional<AEHost> mHost;
  std::optional<StInstallHost> mInstall;
};
